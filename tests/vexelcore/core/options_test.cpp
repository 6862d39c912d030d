// Render options: defaults, setters with their stored forms, range checks and
// the screen format's scales.

#include <gtest/gtest.h>

#include "engine.h"
#include "fakedriver.h"
#include "renderstateblock.h"

namespace {

// Every test gets a new engine built from these constructor arguments, so no option set in one
// test carries into the next. The shared render state block is the exception, since it lives
// outside the engine.
class OptionsTest : public testing::Test {
protected:
    RenderEngine engine{nullptr, 0, "test", STARTUP_NORMAL};
};

TEST_F(OptionsTest, Defaults)
{
    // The view range and its square are stored side by side. The default range of 800 gives the
    // stored square 640000.
    engine.SetDefaultRenderOptions();
    EXPECT_EQ(engine.GetTextureQuality(), TEX_QUALITY_HIGH);
    EXPECT_EQ(engine.GetViewRange(), 800.0f);
    EXPECT_EQ(engine.ViewRangeSquared, 640000.0f);
    EXPECT_EQ(engine.GetParticleMode(), PARTICLES_ALWAYS);
    EXPECT_EQ(engine.GetEnvMapMode(), ENVMAP_COMPLEX);
    EXPECT_EQ(engine.GetSpecularQuality(), SPECULAR_HIGH);
    EXPECT_EQ(engine.GetRenderSwitchB(), 1);
    EXPECT_EQ(engine.GetBestLodLevel(), LOD_LEVEL0MAX);
    EXPECT_EQ(engine.GetVegetationMode(), 3);
    EXPECT_EQ(engine.GetRenderSwitchA(), 1);
    EXPECT_EQ(engine.GetCoronaOption(), 1);
    // The getter reports switch C as 1 while the options struct holds 0, so code reading the
    // struct directly sees the opposite value.
    EXPECT_EQ(engine.GetRenderSwitchC(), 1);
    EXPECT_EQ(engine.GetRenderOptions().RenderSwitchC, 0);  // stored inverted
    EXPECT_EQ(engine.GetTextureStatistics(), 0);
    EXPECT_FALSE(engine.IsPostEffectOn());
    EXPECT_EQ(engine.GetGamma(), 1.0f);
    // The view centre defaults to the middle of the 640 x 480 2D space.
    EXPECT_EQ(engine.ViewCentre[0], 320.0f);
    EXPECT_EQ(engine.ViewCentre[1], 240.0f);
}

TEST_F(OptionsTest, StoredForms)
{
    // ENVMAP_SIMPLE reads back as ENVMAP_COMPLEX, so the simple mode is stored as the complex one.
    engine.SetEnvMapMode(ENVMAP_SIMPLE);
    EXPECT_EQ(engine.GetEnvMapMode(), ENVMAP_COMPLEX);
    engine.SetRenderSwitchC(1);
    EXPECT_EQ(engine.GetRenderOptions().RenderSwitchC, 0);
    EXPECT_EQ(engine.GetRenderSwitchC(), 1);
    engine.SetRenderSwitchC(0);
    EXPECT_EQ(engine.GetRenderSwitchC(), 0);
    // SetViewRange also updates the stored square: a range of 10 gives 100.
    engine.SetViewRange(10.0f);
    EXPECT_EQ(engine.ViewRangeSquared, 100.0f);
    engine.SetVegetationMode(VEGETATION_3D_BEST);
    EXPECT_EQ(engine.GetVegetationMode(), 4);
    // Both 2.0 and 0.5 lie on the inclusive ends of the range checked in the death test, and the
    // later call is the one GetGamma reports.
    engine.SetGamma(2.0f);
    engine.SetGamma(0.5f);
    EXPECT_EQ(engine.GetGamma(), 0.5f);
}

TEST_F(OptionsTest, ActivateRenderSettingsWritesSharedBlock)
{
    // The shared block is global, so it is first set to the opposite of what
    // ActivateRenderSettings writes; otherwise a leftover value could pass the checks.
    SharedRenderStateBlock.ZWriteEnable = 0;
    SharedRenderStateBlock.AlphaTestEnable = 1;
    // With switch A at 0, alpha test is turned off and Reserved988 written as 0. Setting switch A
    // to 1 and activating again writes Reserved988 as 1.
    engine.SetRenderSwitchA(0);
    engine.ActivateRenderSettings();
    EXPECT_EQ(SharedRenderStateBlock.ZWriteEnable, 1);
    EXPECT_EQ(SharedRenderStateBlock.ZEnable, 1);
    EXPECT_EQ(SharedRenderStateBlock.AlphaTestEnable, 0);
    EXPECT_EQ(SharedRenderStateBlock.Reserved988, 0);
    engine.SetRenderSwitchA(1);
    engine.ActivateRenderSettings();
    EXPECT_EQ(SharedRenderStateBlock.Reserved988, 1);
}

TEST_F(OptionsTest, WideScreenScales)
{
    // Worked case at 1024 x 768: ScaleY is 768 / 480 = 1.6. Wide format sets AspectFactor to
    // 1.1875, so ScaleX becomes 1.6 / 1.1875 ≈ 1.347 and the 2D width grows to 640 × 1.1875 = 760.
    engine.CurrVMode->Width = 1024;
    engine.CurrVMode->Height = 768;
    engine.SetScreenFormat(SCREEN_WIDE);
    EXPECT_FLOAT_EQ(engine.AspectFactor, 1.1875f);
    EXPECT_FLOAT_EQ(engine.CurrVMode->ScaleX, 1024.0f / 640.0f / 1.1875f);
    EXPECT_FLOAT_EQ(engine.CurrVMode->ScaleY, 1.6f);
    EXPECT_FLOAT_EQ(engine.CurrVMode->Width2D, 760.0f);
    // Back in normal format, the 2D width is 640 again and ScaleX matches ScaleY at 1024 / 640 =
    // 1.6.
    engine.SetScreenFormat(SCREEN_NORMAL);
    EXPECT_FLOAT_EQ(engine.CurrVMode->Width2D, 640.0f);
    EXPECT_FLOAT_EQ(engine.CurrVMode->ScaleX, 1.6f);
}

TEST_F(OptionsTest, PostEffectOffReleasesTargetOnce)
{
    // The fake target counts how often it is released.
    FakeRenderTarget target;
    engine.SetPostEffect(5);
    EXPECT_TRUE(engine.IsPostEffectOn());
    engine.PostEffectTarget = &target;
    // Turning the effect off releases the target and clears the pointer. The second off call finds
    // no target, so the count stays at 1.
    engine.SetPostEffect(0);
    EXPECT_EQ(target.Releases, 1);
    EXPECT_EQ(engine.PostEffectTarget, nullptr);
    engine.SetPostEffect(0);
    EXPECT_EQ(target.Releases, 1);
}

using OptionsDeathTest = OptionsTest;

TEST_F(OptionsDeathTest, OutOfRangeValuesEndTheProgram)
{
    // Each case pairs a setter call with the condition text it trips. EXPECT_EXIT matches that
    // text as a regular expression, which is why the '|' signs are escaped.
    struct Case {
        void (*set)(RenderEngine&);
        const char* text;
    } cases[] = {
        {[](RenderEngine& e) { e.SetBestLodLevel(4); }, "best >= LOD_LEVEL3MAX"},
        {[](RenderEngine& e) { e.SetBestLodLevel(-1); }, "best >= LOD_LEVEL3MAX"},
        {[](RenderEngine& e) { e.SetGamma(2.01f); }, "gamma >= 0.5 && gamma <= 2.0"},
        {[](RenderEngine& e) { e.SetViewRange(0.0f); }, "range > 0"},
        {[](RenderEngine& e) { e.SetTextureQuality(3); }, "texqual == TEX_QUALITY_HIGH"},
        {[](RenderEngine& e) { e.SetSpecularQuality(5); }, "qual == SPECULAR_OFF"},
        {[](RenderEngine& e) { e.SetVegetationMode(5); }, "use >= VEGETATION_NONE"},
        {[](RenderEngine& e) { e.SetRenderSwitchC(2); }, "state == 0 \\|\\| state == 1"},
        {[](RenderEngine& e) { e.SetScreenFormat(2); }, "format == SCREEN_NORMAL"},
        {[](RenderEngine& e) { e.SetParticleMode(3); }, "use == PARTICLES_NEVER"},
        {[](RenderEngine& e) { e.SetEnvMapMode(3); }, "use == ENVMAP_OFF"},
    };
    // Values just outside each range end the process with code 255. Both sides of the LOD range
    // and 2.01 just above the gamma limit are covered.
    for (const Case& c : cases)
        EXPECT_EXIT(c.set(engine), testing::ExitedWithCode(255), std::string("Assertion failed!\n") + c.text);
}

}  // namespace
