// The OpenGL driver copied into a folder without its video module: a video
// cannot play, which the driver reports; the screen stays as it was and the
// driver goes on drawing.

#include "devicenode.h"
#include "gldriverfixture.h"
#include "hanglimit.h"
#include "scratchdir.h"
#include "testvideo.h"

#include <gtest/gtest.h>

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
    ScratchDir dir;
    std::string error;
    ASSERT_TRUE(WriteTestVideo(dir / "clip.avi", 64, 32, 25, {0xE02010}, error)) << error;
    for (const NodeInPlace& node : PipeAndDeviceNamed(dir.Path(), "librendrv_video.so")) {
        const std::string driver = std::filesystem::path(node.path).parent_path() / "librendrv.so";
        std::filesystem::copy_file(GL_DRIVER, driver);
        EXPECT_EXIT(
            {
                LimitChildTime();
                void* library = dlopen(driver.c_str(), RTLD_NOW | RTLD_LOCAL);
                auto init = library ? reinterpret_cast<RendrvInitFunction>(dlsym(library, "rendrv_init")) : nullptr;
                WindowHandle window = nullptr;
                RenderDriverInterface* rendrv = init ? init(nullptr, &window, "-4:3", IgnoreMessage) : nullptr;
                if (!rendrv)
                    _exit(2);
                rendrv->PlayVideoFile((dir / "clip.avi").c_str(), 0, 1.0f, 1.0f);
                rendrv->Shutdown();
                _exit(0);
            },
            testing::ExitedWithCode(0),
            "rendrv: video '[^']*clip\\.avi': [^\n]*/librendrv_video\\.so is " + node.kind + ", not a file\n")
            << node.kind;
    }
}
