// Render states, the frame and 2D drawing through the recording driver.

#include "enginefixture.h"

#include <cstring>
#include <filesystem>

#include "displaymodelog.h"
#include "handle.h"
#include "logfile.h"
#include "nativepath.h"
#include "recordlog.h"
#include "shadinginfo.h"

namespace {

// Reads a recorded call's data as the screen vertices that were sent to the driver.
const SCREENVERTEX* Vertices(const RecordedCall* c) { return static_cast<const SCREENVERTEX*>(c->Data); }

}  // namespace

TEST_F(EngineFixture, SetRenderStatesSubstitutesAndSkipsRepeats)
{
    RenderEngine* e = Start();
    // The substituted types below show that the alpha texture turns DIFFUSE, SCREENFADE and
    // ADDITIVEBLEND into their ALPHA forms, while the plain texture keeps them.
    const int plain = e->ReferenceTexture("shading/plain.tga", 0);
    const int alpha = e->ReferenceTexture("shading/alpha.tga", 0);
    // The commits field says whether the call reached ApplyRenderStateBlock.
    struct Case {
        int32_t type;
        int texture;
        uint8_t frame;
        int32_t current;  // CurrentShaderType afterwards
        bool commits;
    } cases[] = {
        {SHADER_DIFFUSE, plain, 1, SHADER_DIFFUSE, true},
        {SHADER_DIFFUSE, plain, 1, SHADER_DIFFUSE, false},  // same type, texture and frame: nothing
        {SHADER_DIFFUSE, plain, 2, SHADER_DIFFUSE, true},
        {SHADER_DIFFUSE, alpha, 1, SHADER_DIFFUSEALPHA, true},
        {SHADER_SCREENFADE, alpha, 1, SHADER_SCREENFADEALPHA, true},
        {SHADER_ADDITIVEBLEND, alpha, 1, SHADER_ADDITIVEBLENDALPHA, true},
        {SHADER_ALPHATEST, plain, 1, SHADER_ALPHATEST, false},  // changes the type, applies no pass
        {SHADER_SELECTFROMTEXTURE, alpha, 1, SHADER_DIFFUSEALPHA, true},
    };
    // The cases run in order and each depends on the state the previous one left; for example, the
    // second case repeats the first exactly and so commits nothing. Each call is judged only by
    // the calls recorded after it.
    for (const Case& c : cases) {
        const size_t from = CallCount();
        // The arguments are the shader type, texture, frame and pass.
        e->SetRenderStates(c.type, static_cast<uint16_t>(c.texture), c.frame, 0);
        EXPECT_EQ(e->CurrentShaderType, c.current) << c.type;
        EXPECT_EQ(!Calls("ApplyRenderStateBlock", from).empty(), c.commits) << c.type << " " << c.texture;
    }
    // After a one-stage pass, stage 1 of the block is off.
    EXPECT_EQ(SharedRenderStateBlock.Stages[1].ColorOp, TOP_DISABLE);
    // The last case (SELECTFROMTEXTURE run as DIFFUSEALPHA) leaves blending enabled.
    EXPECT_EQ(SharedRenderStateBlock.AlphaBlendEnable, 1);
    // Only pass 0 is accepted; pass 1 ends the process.
    EXPECT_EXIT(e->SetRenderStates(SHADER_DIFFUSE, 0, 1, 1), testing::ExitedWithCode(255), "pass == 0");
}

TEST_F(EngineFixture, EnvironmentReflectionColumns)
{
    RenderEngine* e = Start();
    // This copy is taken before any call, so each change is measured against the starting values.
    const REFLECTIONMAPPARAMETERS atStart = e->ReflectionMapParameters;  // the environment-map defaults
    e->SetEnvironmentReflection(SHADER_SPECULARMAPPING, 0.5f, 0, 0);
    EXPECT_EQ(e->ReflectionMapParameters.SplitU, atStart.SplitU);  // only a = 1.0 changes anything
    e->SetEnvironmentReflection(SHADER_SPECULARMAPPING, 1.0f, 0, 0);
    // With a = 1.0, specular mapping sets SplitU to 0.5 and leaves GlareScaleU unchanged.
    EXPECT_EQ(e->ReflectionMapParameters.SplitU, 0.5f);
    EXPECT_EQ(e->ReflectionMapParameters.GlareScaleU, atStart.GlareScaleU);
    // For env mapping, the last two arguments 0.25 and 0.75 give StrengthRange 0.5, their
    // difference, and MirrorU is set to twice SplitU.
    e->SetEnvironmentReflection(SHADER_ENVMAP, 2, 0.25f, 0.75f);
    EXPECT_EQ(e->ReflectionMapParameters.StrengthRange, 0.5f);
    EXPECT_EQ(e->ReflectionMapParameters.MirrorU, 2 * e->ReflectionMapParameters.SplitU);
    EXPECT_EXIT(e->SetEnvironmentReflection(SHADER_DIFFUSE, 0, 0, 0), testing::ExitedWithCode(255),
                "Environmental reflection not supported for shader type!");
}

TEST_F(EngineFixture, FrameOpensClearsAndCloses)
{
    RenderEngine* e = Start();
    const size_t from = CallCount();
    // Opening the scene sets the flag and issues exactly one target clear.
    e->BeginScene();
    EXPECT_EQ(e->SceneInProgress, 1);
    const auto clears = Calls("ClearTarget", from);
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_STREQ(clears[0]->Text, "ClearTarget 0 1 0 0 0");
    e->EndScene();
    EXPECT_EQ(e->SceneInProgress, 0);
    EXPECT_EQ(Calls("EndDeviceScene", from).size(), 1u);
    // Closing a scene that is not open ends the process.
    EXPECT_EXIT(e->EndScene(), testing::ExitedWithCode(255), "although there's no scene");
}

TEST_F(EngineFixture, PictureAlphaRulesAndRectangles)
{
    RenderEngine* e = Start();
    e->ReferenceTexture("walls/brick.tga", 0);  // 64 x 32 texels
    e->BeginScene();
    size_t from = CallCount();
    // Worked case: alpha 0.5 with DIFFUSE draws as SCREENFADE with vertex alpha 127. The texture
    // coordinates start one texel in, at 1/64 on u and 1 - 1/32 on v, and x is multiplied by
    // ScaleX from 2D units.
    e->RenderBBM("walls/brick.tga", 1, 10, 20, 110, 70, 0.5f, SHADER_DIFFUSE, 0xFFFFFF);
    auto draws = Calls("DrawScreenVertices", from);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_STREQ(draws[0]->Text, "DrawScreenVertices 4 6");
    const SCREENVERTEX* v = Vertices(draws[0]);
    EXPECT_EQ(e->CurrentShaderType, SHADER_SCREENFADE);
    EXPECT_EQ(v[0].Diffuse >> 24, 127u);
    EXPECT_FLOAT_EQ(v[0].u, 1.0f / 64);
    EXPECT_FLOAT_EQ(v[2].v, 1.0f - 1.0f / 32);
    EXPECT_FLOAT_EQ(v[2].x, 110 * e->CurrVMode->ScaleX);

    from = CallCount();
    // With ADDITIVEBLEND, the alpha goes into the colour instead. Each channel of the
    // gamma-corrected colour is halved (shift right one, mask 0x7F7F7F) and the alpha stays full.
    e->RenderBBM("walls/brick.tga", 1, 10, 20, 110, 70, 0.5f, SHADER_ADDITIVEBLEND, 0x804020);
    v = Vertices(Calls("DrawScreenVertices", from)[0]);
    EXPECT_EQ(v[0].Diffuse, 0xFF000000u | ((e->GammaCorrectColor(0x804020) >> 1) & 0x7F7F7F));

    // A mirrored section insets toward its inside.
    from = CallCount();
    e->RenderBBMSection("walls/brick.tga", 1, 0, 0, 10, 10, 0.75f, 0.25f, 0.25f, 0.25f, 1.0f, SHADER_DIFFUSE, 0xFFFFFF);
    v = Vertices(Calls("DrawScreenVertices", from)[0]);
    // Here u runs from 0.75 down to 0.25, so each end moves one texel, 1/64, toward the middle.
    EXPECT_FLOAT_EQ(v[0].u, 0.75f - 1.0f / 64);
    EXPECT_FLOAT_EQ(v[1].u, 0.25f + 1.0f / 64);
    EXPECT_FLOAT_EQ(v[0].v, 0.25f);

    from = CallCount();
    // A bordered rectangle goes out as four draws of 16 vertices each.
    e->RenderRect(RECT_BORDER, 10, 10, 20, 20, SHADER_DIFFUSE, 0xFFFFFF);
    EXPECT_EQ(Calls("DrawScreenVertices 16 6", from).size(), 4u);

    // A polyline of 300 points: 255 segments, then 44.
    std::vector<SCREENVERTEX> points(300);
    for (int i = 0; i < 300; ++i)
        points[static_cast<size_t>(i)].x = static_cast<float>(i), points[static_cast<size_t>(i)].y = 5;
    from = CallCount();
    // Each segment takes six vertices, so the two draws carry 255 × 6 = 1530 and 44 × 6 = 264.
    e->RenderLineStrip2D(points.data(), 300, SHADER_DIFFUSE, 0xFFFFFF);
    draws = Calls("DrawScreenVertices", from);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_STREQ(draws[0]->Text, "DrawScreenVertices 1530 4");
    EXPECT_STREQ(draws[1]->Text, "DrawScreenVertices 264 4");
    e->EndScene();
    // Once the scene is closed, drawing a picture is fatal.
    EXPECT_EXIT(e->RenderBBM("walls/brick.tga", 1, 0, 0, 1, 1, 1, 1, 0), testing::ExitedWithCode(255),
                "Started rendering without opening a scene!");
}

TEST_F(EngineFixture, DefaultAmbienceAndGamma)
{
    RenderEngine* e = Start();
    // The default colour map runs from 0 to 255 on every channel.
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(e->ColorTables[c][0], 0);
        EXPECT_EQ(e->ColorTables[c][255], 255);
    }
    // The sun's power and exponent come out as 0.8 × 1.5 = 1.2 and 0.5 × 4 = 2.
    EXPECT_FLOAT_EQ(e->Sun.LightPower, 0.8f * 1.5f);
    EXPECT_FLOAT_EQ(e->Sun.LightExponent, 0.5f * 4.0f);
    EXPECT_EQ(e->SkyBoxName, "ambience/def");
    EXPECT_EQ(e->SkyBoxPolygons[0].Color1, e->DefaultColor);
    // Applying the same sky again keeps its textures.
    const BK3DTEXID sky = e->SkyTexture;
    // Setting up the current sky again keeps its texture ID and leaves its reference count at 1,
    // so it is not referenced twice.
    e->SetupSkyBox("ambience/def");
    EXPECT_EQ(e->SkyTexture, sky);
    EXPECT_EQ(e->GetTextureRefCount("ambience/def.tga"), 1);
}

TEST_F(EngineFixture, StateLogEntries)
{
    RenderEngine* e = Start();
    e->ShowStateValue("speed", 1.5f, 0.5f);
    // A second value under the same name updates the existing entry rather than adding one, and
    // its text is the number printed with six decimals.
    e->ShowStateValue("speed", 2.5f, 0.5f);
    EXPECT_EQ(e->StateLogCount, 1);
    EXPECT_EQ(e->StateLog[0].Text, "2.500000");  // the number text of the helpers
    for (int i = 1; i < MAX_STATELOG_ENTRIES; ++i)
        e->ShowStateText("n" + std::to_string(i), "x", 10.0f + static_cast<float>(i));
    EXPECT_EQ(e->StateLogCount, MAX_STATELOG_ENTRIES);
    e->ShowStateText("new", "y", 5);  // replaces the entry with the least time left
    EXPECT_EQ(e->StateLog[0].Name, "new");
    // Each frame takes FrameTime off every entry's time, so two frames of 0.3 leave the new entry
    // with time still to run.
    e->FrameTime = 0.3f;
    e->BeginScene();
    e->EndScene();
    e->BeginScene();
    e->EndScene();
    EXPECT_EQ(e->StateLog[0].Used, 1);  // 5 - 0.6 left
}

TEST_F(EngineFixture, VideoFramesTakeTheNextFreeName)
{
    RenderEngine* e = Start();
    // A first frame of anim0000 already exists, so output moves on to the next free base name.
    dir.Write("Game/VidOutput/anim0000_00000.tga", "x");
    e->SetFrameOutputMode(1);
    EXPECT_EQ(e->FrameOutputName, "anim0001");
    e->BeginScene();
    // Each closed scene writes one picture and advances the counter, so the second frame is
    // written as number 00001.
    e->EndScene();
    e->BeginScene();
    e->EndScene();
    EXPECT_EQ(e->FrameOutputCounter, 2);
    const std::string frame = dir.Read("Game/VidOutput/anim0001_00001.tga");
    const int width = static_cast<int>(e->CurrVMode->Width), height = static_cast<int>(e->CurrVMode->Height);
    // The expected size is an 18-byte header plus 4 bytes per pixel of the current mode.
    EXPECT_EQ(frame.size(), 18u + static_cast<size_t>(width * height * 4));
    // Setting the mode it already has is fatal.
    EXPECT_EXIT(e->SetFrameOutputMode(1), testing::ExitedWithCode(255), "FrameOutputMode != mode");
}

// A frame or screenshot that cannot be written is reported; the recording stops there.
TEST_F(EngineFixture, FailedScreenshotsAndVideoFramesAreReported)
{
    RenderEngine* e = Start();
    // A folder standing where the second frame's file goes makes that write fail.
    dir.Write("Game/VidOutput/anim0000_00001.tga/blocks", "a folder where the second frame goes");
    e->SetFrameOutputMode(1);
    ASSERT_EQ(e->FrameOutputName, "anim0000");
    // Across three frames, the first is written and the second fails and turns output off, so the
    // third writes nothing and the counter stays at 1.
    for (int i = 0; i < 3; ++i) {
        e->BeginScene();
        e->EndScene();
    }
    EXPECT_EQ(e->FrameOutputCounter, 1);
    EXPECT_EQ(e->GetFrameOutputMode(), 0);
    // The failure appears as the newest screen line, and the stop is written to the log.
    const std::string line = BKLog->GetScreenLine(static_cast<uint16_t>(BKLog->GetNumScreenLines() - 1));
    EXPECT_EQ(line.rfind("Couldn't write 'anim0000_00001.tga': ", 0), 0u) << line;
    EXPECT_NE(LogText().find("Video recording stopped.\n"), std::string::npos);

    // A screenshot to a blocked name returns false and logs the reason, while another name in the
    // same folder still succeeds.
    dir.Write("Game/VidOutput/shot.tga/blocks", "a folder");
    EXPECT_FALSE(e->TakeScreenshot("shot.tga"));
    EXPECT_NE(LogText().find("Couldn't write 'shot.tga': "), std::string::npos);
    EXPECT_TRUE(e->TakeScreenshot("fine.tga"));
    EXPECT_TRUE(dir.Exists("Game/VidOutput/fine.tga"));
}

// Frame output whose folder cannot be made says why, in the log and on the
// screen, and stays off; the frames go on without it. A folder that goes
// while the frames are written is made again.
TEST_F(EngineFixture, FrameOutputWithoutItsFolder)
{
    RenderEngine* e = Start();
    std::filesystem::remove_all(root + "/VidOutput");
    // A plain file where the output folder goes keeps the folder from being made.
    dir.Write("Game/VidOutput", "a file where the folder goes");
    // Output stays off and the name stays empty. The system's reason is shown on screen in the
    // failure colour and written to the log.
    e->SetFrameOutputMode(1);
    EXPECT_EQ(e->GetFrameOutputMode(), 0);
    EXPECT_EQ(e->FrameOutputName, "");
    const std::string said = "Couldn't create the folder 'vidoutput': Not a directory";
    const auto last = static_cast<uint16_t>(BKLog->GetNumScreenLines() - 1);
    EXPECT_EQ(BKLog->GetScreenLine(last), said);
    EXPECT_EQ(BKLog->GetScreenLineColor(last), ScreenOverlays::OUTPUT_FAILURE_COLOR);
    EXPECT_NE(LogText().find(said + "\n"), std::string::npos);
    // A frame with output off writes nothing, and the counter stays at 0.
    e->BeginScene();
    e->EndScene();
    EXPECT_EQ(e->FrameOutputCounter, 0);

    // With the blocking file gone, output starts. After the first frame, the folder is deleted
    // along with that frame, and the next frame makes the folder again and writes frame 00001.
    std::filesystem::remove(root + "/VidOutput");
    e->SetFrameOutputMode(1);
    ASSERT_EQ(e->GetFrameOutputMode(), 1);
    EXPECT_EQ(e->FrameOutputName, "anim0000");
    e->BeginScene();
    e->EndScene();
    ASSERT_EQ(std::filesystem::remove_all(ResolvePath(root + "/vidoutput")), 2u);  // the folder and the first frame
    e->BeginScene();
    e->EndScene();
    EXPECT_EQ(e->GetFrameOutputMode(), 1);
    EXPECT_EQ(e->FrameOutputCounter, 2);
    EXPECT_TRUE(IsRegularFile(root + "/vidoutput/anim0000_00001.tga"));
}

TEST_F(EngineFixture, DisplayModeLine)
{
    // In these two lines, a refresh of 0 for the engine's mode prints WINDOW and 60 prints
    // FULLSCREEN.
    EXPECT_EQ(DisplayModeLine("start", 1920, 1080, 32, 60, 1024, 768, 0),
              "DISPLAY (start): 1920x1080x32 (60) - VEXELFX: 1024x768 (0 / WINDOW)\n");
    EXPECT_EQ(DisplayModeLine("full", 1024, 768, 32, 75, 800, 600, 60),
              "DISPLAY (full): 1024x768x32 (75) - VEXELFX: 800x600 (60 / FULLSCREEN)\n");
    // Before any engine bound the driver (a fresh process: earlier tests of this
    // one leave it bound), the handle's accessor asserts.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(LogDisplayMode("early"), testing::ExitedWithCode(255), "Assertion failed!\nx\n");
    RenderEngine* e = Start();
    LogDisplayMode("test");
    DRIVERMODE mode;
    // The expected line is built from the driver's own mode, read with index -1, so the check
    // holds for whatever mode the driver reports.
    RenderDriver->GetDisplayMode(&mode, -1);
    EXPECT_NE(LogText().find(DisplayModeLine("test", 1024, 768, 32, 60, static_cast<int>(mode.Width),
                                             static_cast<int>(mode.Height), static_cast<int>(mode.RefreshRate))),
              std::string::npos)
        << LogText();
    (void)e;
}

// The folder keys the loaders change into.
TEST_F(EngineFixture, TexturesLoadFromTheTextureFolderKey)
{
    RenderEngine* e = Start();
    EXPECT_EQ(e->GetModelFolderKey(), "EDITOR");
    EXPECT_EQ(e->GetTextureFolderKey(), "TEXTURES");
    // A texture that exists only under Editor loads once the texture key points there, and the
    // working directory then is the Editor folder.
    std::filesystem::copy_file(root + "/Textures/a.tga", root + "/Editor/only_here.tga");
    e->SetTextureFolderKey("EDITOR");
    EXPECT_EQ(e->GetTextureFolderKey(), "EDITOR");
    EXPECT_GE(e->ReferenceTexture("only_here.tga", 0), 0);
    EXPECT_EQ(std::filesystem::current_path().string(), std::filesystem::canonical(root + "/Editor").string());
    // The texture key is restored before the model key is shown to take a nested path.
    e->SetTextureFolderKey("TEXTURES");
    e->SetModelFolderKey("TRKDATA/CARS");
    EXPECT_EQ(e->GetModelFolderKey(), "TRKDATA/CARS");
}

TEST(EngineQueue, RingOfValues)
{
    EngineQueue q;
    for (uint32_t round = 0; round < 3; ++round) {  // wraps past the end twice
        for (uint32_t i = 0; i < QUEUE_CAPACITY; ++i)
            q.QueuePush(i + round);
        // A full queue refuses one more push.
        EXPECT_EXIT(q.QueuePush(1), testing::ExitedWithCode(255), "NumEntries<QUEUE_CAPACITY");
        for (uint32_t i = 0; i < QUEUE_CAPACITY; ++i) {
            // Values come out in the order they were pushed.
            EXPECT_EQ(q.QueueFront(), i + round);
            q.QueuePop();
        }
    }
    // Popping an empty queue is fatal.
    EXPECT_EXIT(q.QueuePop(), testing::ExitedWithCode(255), "NumEntries>0");
}

TEST_F(EngineFixture, NewSkyReplacesTheEnvironmentTextures)
{
    RenderEngine* e = Start();
    namespace fs = std::filesystem;
    const fs::path textures = fs::path(root) / "Textures";
    fs::copy_file(textures / "shading/plain.tga", textures / "shading/env.tga");
    // The .tex file makes the copied texture environment-mapped. Its stages then hold SkyTexture
    // in stage 0's second entry and SkyTextureH in stage 1's first.
    dir.Write("Game/Textures/shading/env.tex", "\r\n\r\ndefault\r\ndiffuseenvmap\r\n1\r\n0.2\r\n0.8\r\n");
    // The night sky files are copies of the default ones, so the new sky can be loaded.
    fs::copy_file(textures / "Ambience/def.tga", textures / "Ambience/night.tga");
    fs::copy_file(textures / "Ambience/defh.tga", textures / "Ambience/nighth.tga");
    const int env = e->ReferenceTexture("shading/env.tga", 0);
    ASSERT_EQ(e->Texture[env].ShaderType, SHADER_ENVMAP);
    EXPECT_EQ(e->Texture[env].Stage[0].Stage[1].Texture, e->SkyTexture);
    EXPECT_EQ(e->Texture[env].Stage[1].Stage[0].Texture, e->SkyTextureH);

    LIGHTINGSETUP setup;
    setup.Light.Position = BK3DVECTOR(0, -2, 0);
    const float adjustment[5] = {128, 128, 128, 0.3f, 0.8f};
    const float extra[2] = {0.7f, 0};
    // Applying a different sky name loads it and points the environment texture's stages at the
    // new sky textures. The old sky then reports a reference count of -1.
    e->ApplyLightingSetup(setup, adjustment, e->GetDefaultColorMap(), FOGBLOCK{}, SUNDATA{}, extra, "ambience/night",
                          1);
    EXPECT_EQ(e->GetTextureName(e->SkyTexture), "ambience/night.tga");
    EXPECT_EQ(e->Texture[env].Stage[0].Stage[1].Texture, e->SkyTexture);
    EXPECT_EQ(e->Texture[env].Stage[1].Stage[0].Texture, e->SkyTextureH);
    EXPECT_EQ(e->GetTextureRefCount("ambience/def.tga"), -1);
    EXPECT_FLOAT_EQ(e->SunDirection.y, -1.0f);  // the sun light's position, normalised
    // The lighting block shows the values just applied.
    setup.VegetationVertexColor = 0x123456;
    setup.TileVertexColor = 0x654321;
    const float warmer[5] = {140, 128, 120, 0.3f, 0.8f};
    e->ApplyLightingSetup(setup, warmer, e->GetDefaultColorMap(), FOGBLOCK{}, SUNDATA{}, extra, "ambience/night", 1);
    // The block points into the engine, so Sun and ColorMap show the latest apply.
    const LIGHTINGBLOCK block = e->GetLightingBlock();
    EXPECT_EQ(block.Sun->VegetationVertexColor, 0x123456u);
    EXPECT_EQ(block.Sun->TileVertexColor, 0x654321u);
    EXPECT_EQ(block.ColorAdjustment[0], 140.0f);
    EXPECT_EQ(block.ColorMap, &e->ColorMapBlock);
    e->BeginScene();
    // Changing the sky while a scene is open is fatal.
    EXPECT_EXIT(e->SetupSkyBox("ambience/def"), testing::ExitedWithCode(255), "SceneInProgress == 0");
    e->EndScene();
}

TEST_F(EngineFixture, ScreenLinesFadeAndSlideUp)
{
    RenderEngine* e = Start();
    // Starting from an empty list means only the two lines added here are drawn.
    BKLog->ClearScreenLines();
    BKLog->AddScreenLine("old", 0xFFFFFF);
    BKLog->AgeScreenLines(6.875f - e->FrameTime);  // the frame adds FrameTime
    BKLog->AddScreenLine("new", 0xFFFFFF);
    e->BeginScene();
    const size_t from = CallCount();
    e->EndScene();
    // EndScene draws one call per screen line, the older line first.
    const auto draws = Calls("DrawScreenVertices", from);
    ASSERT_EQ(draws.size(), 2u);
    const auto* first = static_cast<const SCREENVERTEX*>(draws[0]->Data);
    const auto* second = static_cast<const SCREENVERTEX*>(draws[1]->Data);
    EXPECT_EQ(first[0].Diffuse >> 24, 127u);                                   // alpha 0.5
    EXPECT_NEAR(second[0].y - first[0].y, 6.0f * e->CurrVMode->ScaleY, 1e-3);  // 12 units, less 6 while it fades
}
