// The OpenGL driver copied into a folder without its video module: a video
// cannot play, which the driver reports; the screen stays as it was and the
// driver goes on drawing.

#include "devicenode.h"
#include "gldriverfixture.h"
#include "hanglimit.h"
#include "scratchdir.h"
#include "testvideo.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

intptr_t IgnoreMessage(WindowHandle, uint32_t, uintptr_t, intptr_t) { return 0; }

class DriverWithoutVideoModule : public GLDriverFixture {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs a display (run under xvfb-run)";
        ASSERT_NO_FATAL_FAILURE(OpenDriver(IgnoreMessage));
    }
    ScratchDir dir_;
};

}  // namespace

TEST_F(DriverWithoutVideoModule, AVideoCannotPlayAndTheScreenStays)
{
    std::string error;
    ASSERT_TRUE(WriteTestVideo(dir_ / "clip.avi", 64, 32, 25, {0xE02010, 0x1030D0}, error)) << error;
    driver_->ClearTarget(0, 1, 0.0f, 1.0f, 0.0f);
    driver_->Present();
    for (int attempt = 0; attempt < 2; ++attempt) {
        testing::internal::CaptureStderr();
        driver_->PlayVideoFile((dir_ / "clip.avi").c_str(), 0, 1.0f, 1.0f);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("rendrv: video '" + (dir_ / "clip.avi") + "'"), std::string::npos) << said;
        EXPECT_NE(said.find("librendrv_video.so"), std::string::npos) << said;
        for (int y : {2, 60, 117})
            EXPECT_EQ(Pixel(80, y) & 0xFFFFFF, 0x00FF00u) << attempt << ", " << y;
    }
    driver_->ClearTarget(0, 1, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(Pixel(80, 60) & 0xFFFFFF, 0x0000FFu);
}

// A named pipe where the video module belongs would hold the first video in
// the loader's open: a pipe or a device is no module, the video cannot play at
// once, and the driver says what stands there. Each case runs a copy of the
// driver beside the node, in a child process of its own.
TEST(DriverBesideNoModule, APipeOrADeviceIsNoVideoModule)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* kind;
        bool pipe;
    } cases[] = {{"a named pipe", true}, {"a character device", false}};
    for (const auto& c : cases) {
        ScratchDir dir;
        std::filesystem::copy_file(GL_DRIVER, dir / "librendrv.so");
        const std::string module = dir / "librendrv_video.so";
        if (c.pipe ? mkfifo(module.c_str(), 0600) != 0 : !MakePrivateDevice(module))
            continue;  // device nodes need root
        std::string error;
        ASSERT_TRUE(WriteTestVideo(dir / "clip.avi", 64, 32, 25, {0xE02010}, error)) << error;
        EXPECT_EXIT(
            {
                LimitChildTime();
                void* library = dlopen((dir / "librendrv.so").c_str(), RTLD_NOW | RTLD_LOCAL);
                auto init = library ? reinterpret_cast<RendrvInitFunction>(dlsym(library, "rendrv_init")) : nullptr;
                WindowHandle window = nullptr;
                RenderDriverInterface* driver = init ? init(nullptr, &window, "-4:3", IgnoreMessage) : nullptr;
                if (!driver)
                    _exit(2);
                driver->PlayVideoFile((dir / "clip.avi").c_str(), 0, 1.0f, 1.0f);
                driver->Shutdown();
                _exit(0);
            },
            testing::ExitedWithCode(0),
            std::string("rendrv: video '[^']*clip\\.avi': [^\n]*/librendrv_video\\.so is ") + c.kind + ", not a file\n")
            << c.kind;
    }
}
