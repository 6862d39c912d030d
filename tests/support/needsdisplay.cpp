// Linked into the test programs whose every test draws through the OpenGL
// driver: without a display their tests are skipped, not failed, so a run by
// hand on a machine without one says what it needs (run them under xvfb-run).

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class DisplayEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs a display (run under xvfb-run)";
    }
};

testing::Environment* const Display = testing::AddGlobalTestEnvironment(new DisplayEnvironment);

}  // namespace
