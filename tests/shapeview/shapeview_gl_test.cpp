// shapeview with the OpenGL driver under a display: the screenshot key (F5)
// reads the frame buffer through its lock; a picture with the model shown and
// one with every mesh hidden differ where the model is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "shapeview.h"
#include "shapeviewfixture.h"

namespace {

std::vector<unsigned char> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

class ShapeViewGl : public ShapeViewFixture {};

TEST_F(ShapeViewGl, TheFrameBufferShowsTheModel)
{
    auto* input = new ViewerScriptInput;
    input->Script[8] = [](ViewerScriptInput& in) { in.PressKey("F5"); };
    input->Script[9] = [](ViewerScriptInput& in) {
        in.ReleaseAllKeys();
        in.PressKey("B");
    };
    input->Script[10] = [](ViewerScriptInput& in) { in.ReleaseAllKeys(); };
    input->Script[14] = [](ViewerScriptInput& in) { in.PressKey("F5"); };
    input->Script[15] = [](ViewerScriptInput& in) { in.ReleaseAllKeys(); };
    EXPECT_EQ(Run("samplecar.p3d", input), 1);

    std::vector<unsigned char> shown = ReadFile(root + "/shot0000.tga");
    std::vector<unsigned char> hidden = ReadFile(root + "/shot0001.tga");
    ASSERT_GT(shown.size(), 18u);
    ASSERT_EQ(shown.size(), hidden.size());
    size_t differing = 0;
    for (size_t i = 18; i < shown.size(); ++i)
        differing += shown[i] != hidden[i];
    // The car covers a good part of the 640x480 window.
    EXPECT_GT(differing, 1000u);
}
