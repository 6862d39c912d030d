// Engine start-up and shutdown on the sample game folder with the recording driver.

#include "enginefixture.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "recordlog.h"

namespace {

// Counts matches that may overlap, because the search restarts one past each hit: "aa" is found
// twice in "aaa".
size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
        ++n;
    return n;
}

}  // namespace

TEST_F(EngineFixture, NormalStartLoadsFontsStandardTexturesAndLighting)
{
    RenderEngine* e = Start();
    const std::string log = LogText();
    const size_t first = log.find("Initialise VexelFX-Engine...\n");
    ASSERT_NE(first, std::string::npos);
    // No other line containing "Initialise" comes before the engine's start line.
    EXPECT_EQ(log.find("Initialise", 0), first);  // the engine's first line
    EXPECT_EQ(log.substr(log.size() - std::strlen("VexelFX-Engine initialised\n\n")), "VexelFX-Engine initialised\n\n");
    // The default ambience is switched to once, not once per step of the start.
    EXPECT_EQ(Count(log, "Switching to default ambience...\n"), 1u);

    // The font textures take the first NUM_FONTS texture ids, one per font, in font order.
    for (int f = 0; f < NUM_FONTS; ++f) {
        EXPECT_EQ(e->Fonts[f].TextureId, f);
        EXPECT_EQ(e->Fonts[f].Name, "../textures/fonts/font" + std::to_string(f) + ".tga");
        EXPECT_GT(e->Fonts[f].CharWidth['A'], 0.0f);
    }
    const BK3DTEXID standard[NUM_STANDARD_TEXTURES] = {
        e->FadeTexture,          e->WhiteTexture,        e->SpecularTexture,     e->CoronaTexture,
        e->CoronaDiffuseTexture, e->FlareDiffuseTexture, e->LensFlareTexture[0], e->LensFlareTexture[1],
        e->LensFlareTexture[2],  e->LensMiscTexture};
    // The standard textures follow the fonts with no gap, in the order of StandardTextureNames.
    for (int i = 0; i < NUM_STANDARD_TEXTURES; ++i) {
        EXPECT_EQ(standard[i], NUM_FONTS + i);
        EXPECT_EQ(e->GetTextureName(standard[i]), StandardTextureNames[i]);
    }
    EXPECT_EQ(e->Texture[e->LensMiscTexture].BBM->GetPictureFrameCount(), 9);
    EXPECT_EQ(e->SkyTexture, NUM_FONTS + NUM_STANDARD_TEXTURES);
    EXPECT_EQ(e->GetTextureName(e->SkyTextureH), "ambience/defh.tga");
    // Two textures beyond the fonts and standard ones: the sky texture and the one for
    // ambience/defh.tga.
    EXPECT_EQ(e->NumTextures, NUM_FONTS + NUM_STANDARD_TEXTURES + 2);

    // The gamma ramp reaches the driver: 768 values, identity map until the
    // default ambience: entry 255 of each channel is 255 x 256.
    const auto ramps = Calls("SetGammaRamp");
    ASSERT_FALSE(ramps.empty());
    ASSERT_EQ(ramps[0]->Size, 768 * sizeof(uint16_t));
    const auto* ramp = static_cast<const uint16_t*>(ramps[0]->Data);
    // The ramp holds the three channels one after another, 256 entries each, so entry c * 256 + i
    // is entry i of channel c.
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(ramp[c * 256 + 0], 0);
        EXPECT_EQ(ramp[c * 256 + 255], 65280);
    }
    EXPECT_EQ(EngineRunning, 1);

    // Stop() must clear EngineRunning and end the log with the shut-down line.
    Stop();
    EXPECT_EQ(EngineRunning, 0);
    const std::string after = LogText();
    EXPECT_NE(after.find("\nShut down VexelFX-Engine...\n"), std::string::npos);
    EXPECT_EQ(after.substr(after.size() - std::strlen("VexelFX-Engine shut down\n\n")), "VexelFX-Engine shut down\n\n");
}

TEST_F(EngineFixture, ShutdownLeavesNoTextureReferenced)
{
    RenderEngine* e = Start();
    // Two references taken before the stop must also be released by it, not only the textures the
    // start loaded.
    e->ReferenceTexture("walls/brick.tga", 0);
    e->ReferenceTexture("shading/specvertex.tga", 0);
    e->StopEngine();
    EXPECT_EQ(e->NumTextures, 0);
    // Every slot is checked, not only the first NumTextures, so a texture left in a later slot is
    // found too.
    for (int i = 0; i < MAX_BBM_TEXTURES; ++i) {
        EXPECT_FALSE(e->Texture[i].Used) << i;
        EXPECT_EQ(e->Texture[i].TexRefCounter, 0) << i;
    }
    e->CheckTextureLeaks();
    EXPECT_NE(LogText().find("-> All textures correctly unloaded!\n"), std::string::npos);
}

// A process that deletes its engine and builds another (every test program
// does, test after test) starts the bound driver's device again.
TEST_F(EngineFixture, ASecondEngineOfTheProcessStartsTheDriverAgain)
{
    Start();
    Stop();
    // Calls made before this point belong to the first engine; counting from here checks the
    // second engine alone.
    const size_t from = CallCount();
    RenderEngine* e = Start();
    EXPECT_EQ(Calls("rendrv_init", from).size(), 1u);
    e->BeginScene();
    e->EndScene();
    e->PresentFrame();
    EXPECT_EQ(Calls("Present", from).size(), 1u);
}

TEST_F(EngineFixture, SetupModeSkipsStandardTexturesAndWritesSettings)
{
    RenderEngine* e = Start(STARTUP_3DSETUP);
    const std::string log = LogText();
    EXPECT_NE(log.find("Start up in 3D setup mode...\n"), std::string::npos);
    EXPECT_NE(log.find("3DSetup creates vexelfx.cfg...\n"), std::string::npos);
    EXPECT_EQ(log.find("Switching to default ambience"), std::string::npos);
    // In set-up mode neither fonts nor standard textures are loaded, so no texture is in use.
    EXPECT_EQ(e->NumTextures, 0);
    EXPECT_EQ(log.substr(log.size() - std::strlen("VexelFX-Engine initialised\n\n")), "VexelFX-Engine initialised\n\n");
    EXPECT_TRUE(dir.Exists("Game/vexelfx.cfg"));
    Stop();
    EXPECT_NE(LogText().find("VexelFX-Engine shut down\n\n"), std::string::npos);
}

TEST_F(EngineFixture, EffectFallbacksAndMissingEffects)
{
    std::filesystem::remove(root + "/shader/postfx.fx");
    // With only the 1_1 file left, the start goes on with it, and without postfx.fx the post
    // effect is left null instead of stopping.
    std::filesystem::rename(root + "/shader/specularStatic_2_0.fx", root + "/shader/specularStatic_1_1.fx");
    RenderEngine* e = Start();
    EXPECT_EQ(e->PostEffect, nullptr);
    ASSERT_NE(e->SpecularStaticEffect, nullptr);
    EXPECT_FALSE(Calls("CreateEffect shader/specularStatic_1_1.fx").empty());
}

TEST_F(EngineFixture, MissingCoreEffectIsFatal)
{
    std::filesystem::remove(root + "/shader/diffuse.fx");
    // EXPECT_EXIT runs Start in a child process, which must exit with code 255 and this text.
    EXPECT_EXIT(Start(), testing::ExitedWithCode(255), "Failed to create shaders on current hardware!");
}

// A damaged font database is refused naming itself and what is wrong, before
// a font without a texture would ask for the textures folder as its picture.
TEST_F(EngineFixture, ADamagedFontDatabaseIsNamedWithItsFault)
{
    const std::string path = root + "/Textures/fonts/fontinfo.dbs";
    std::ifstream in(path, std::ios::binary);
    const std::string dbs((std::istreambuf_iterator<char>(in)), {});
    const size_t font3 = dbs.find("fonts/font3.tga");
    ASSERT_NE(font3, std::string::npos);
    // The position just past the CRLF ending font 3's line, so the second case can drop that whole
    // line.
    const size_t font3End = dbs.find("\r\n", font3) + 2;
    const struct {
        std::string text, fault;
    } cases[] = {
        {dbs.substr(0, font3), "The line of font 3 \\(line 6\\) names no font texture: it is empty or missing!"},
        {dbs.substr(0, font3) + "\r\n" + dbs.substr(font3End),
         "The line of font 3 \\(line 6\\) names no font texture: it is empty or missing!"},
        {dbs.substr(0, font3) + std::string(5000, 'x') + dbs.substr(font3),
         "Line 6 is too long \\(4095 characters or more\\)!"},
    };
    for (const auto& c : cases) {
        // The database is rewritten before each start, and each start dies in its own child
        // process, so the cases do not affect each other.
        std::ofstream(path, std::ios::binary) << c.text;
        EXPECT_EXIT(Start(), testing::ExitedWithCode(255),
                    "Error in font database!\n" + c.fault + "\nFontDatabase = [^\n]*/Textures/fonts/fontinfo\\.dbs\n");
    }
}
