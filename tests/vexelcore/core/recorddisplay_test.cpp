// Display switching through the real driver binding with the recording driver:
// a full-screen mode the driver does not list is refused and the engine stays
// in its window; a listed one is taken.

#include <gtest/gtest.h>

#include <memory>

#include "engine.h"
#include "rendrv/init.h"

namespace {

TEST(RecordDriverDisplay, RefusedAndAcceptedFullScreenModes)
{
    LoadRenderDriver("rendrv.dll", nullptr, EngineWindowCallback);
    auto engine = std::make_unique<RenderEngine>(nullptr, 0, "test", STARTUP_NORMAL);
    engine->StartDisplay();
    engine->SetDefaultRenderOptions();
    engine->QueryVideoMode();
    EXPECT_EQ(engine->CurrVMode->RefreshRate, 0.0f);

    engine->SetVideoMode(1000, 700, 32, 60);  // not among the driver's modes
    engine->ToggleFullscreen();
    EXPECT_FALSE(engine->IsFullscreen());
    EXPECT_FALSE(engine->NeedsDisplayReset());

    engine->SetVideoMode(800, 600, 32, 60);
    engine->ToggleFullscreen();
    EXPECT_TRUE(engine->IsFullscreen());
    EXPECT_TRUE(engine->NeedsDisplayReset());
    EXPECT_EQ(engine->QueryVideoMode()->Width, 800.0f);
    EXPECT_EQ(engine->GetVideoMode(), engine->CurrVMode);
    EXPECT_FLOAT_EQ(engine->CurrVMode->ScaleX, 1.25f);

    DDRAWDRIVER* modes = EnumVideoModes();
    ASSERT_EQ(modes->NumModes, 3);
    EXPECT_EQ(modes->Modes[2].Width, 1024.0f);

    engine->ToggleFullscreen();
    EXPECT_FALSE(engine->IsFullscreen());
    EXPECT_EQ(engine->GetVideoMode()->Width, 640.0f);
}

}  // namespace
