#pragma once
// The OpenGL driver loaded on its own, in a 160 x 120 window mode, and the
// pixels of its frame read back through the frame-buffer lock.

#include "rendrvinterface.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>

class GLDriverFixture : public testing::Test {
protected:
    // Loads the driver with the window callback and sets the mode (call
    // through ASSERT_NO_FATAL_FAILURE).
    void OpenDriver(WindowCallback callback)
    {
        library_ = dlopen(GL_DRIVER, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << dlerror();
        auto init = reinterpret_cast<RendrvInitFunction>(dlsym(library_, "rendrv_init"));
        ASSERT_NE(init, nullptr);
        driver_ = init(nullptr, &window_, "-4:3", callback);
        ASSERT_NE(driver_, nullptr);
        ASSERT_NE(window_, nullptr);
        DRIVERMODE mode;
        mode.Width = 160;
        mode.Height = 120;
        ASSERT_TRUE(driver_->SetDisplayMode(&mode));
    }
    void TearDown() override
    {
        if (driver_)
            driver_->Shutdown();
    }

    // The BGRA pixel (x, y) of the locked frame, as 0xAARRGGBB.
    uint32_t Pixel(int x, int y)
    {
        SURFACEDESC desc;
        auto* pixels = static_cast<const uint8_t*>(driver_->LockFrameBuffer(&desc));
        EXPECT_NE(pixels, nullptr);
        if (!pixels)
            return 0;
        const uint8_t* p = pixels + y * desc.Pitch + x * 4;
        const uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
        driver_->UnlockFrameBuffer();
        return v;
    }

    void* library_ = nullptr;
    WindowHandle window_ = nullptr;
    RenderDriverInterface* driver_ = nullptr;
};
