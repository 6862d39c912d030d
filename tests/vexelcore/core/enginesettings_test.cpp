// The engine settings file "vexelfx.cfg": byte-exact round trip, the 64-byte
// file, short and hostile files, and the file the 3D set-up writes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "bytesread.h"
#include "bytewriter.h"
#include "engine.h"
#include "fakedriver.h"
#include "logfile.h"
#include "path.h"
#include "scratchdir.h"

namespace {

// The 68 bytes of vexelfx.cfg in file order: a 2-byte driver index, 24 bytes of mode, one zero
// byte, the 28-byte option block, two refresh floats, the format byte and a 4-byte gamma (2 + 24 +
// 1 + 28 + 4 + 4 + 1 + 4 = 68). Without the gamma the file is the 64-byte one.
struct SettingsValues {
    int16_t driver = 0;
    float width = 1024, height = 768;
    int32_t depth = 32;
    // Indices into this block match the patches below: 0 texture quality, 9 environment map, 12
    // best LOD, 13 vegetation, 14 switch A, 16 switch C. Bytes 4 to 7 are always replaced by
    // viewRange in Bytes(), so their values here never reach the file.
    uint8_t options[28] = {2,
                           0,
                           0,
                           0,
                           /* view range */ 0,
                           0,
                           0,
                           0,
                           /* particle .. texture statistics */ 1,
                           0,
                           4,
                           0,
                           2,
                           4,
                           0,
                           1,
                           1,
                           1,
                           0,
                           0,
                           /* texture memory */ 0x10,
                           0x20,
                           0,
                           0,
                           /* post effect */ 1,
                           0,
                           0,
                           0};
    float viewRange = 650;
    float displayRefresh = 60, configuredRefresh = 75;
    uint8_t format = SCREEN_WIDE;
    float gamma = 1.5f;

    std::vector<uint8_t> Bytes() const
    {
        ByteWriter w;
        w.I16(driver);
        // The width, height and depth are written twice, identically, so both 12-byte copies
        // always agree.
        for (int copy = 0; copy < 2; ++copy) {
            w.F32(width);
            w.F32(height);
            w.I32(depth);
        }
        w.U8(0);
        std::vector<uint8_t> block(options, options + 28);
        // The view range float goes into bytes 4 to 7 of the block in host byte order, as the
        // memcpy copies it.
        std::memcpy(&block[4], &viewRange, 4);
        w.Bytes(block.data(), block.size());
        w.F32(displayRefresh);
        w.F32(configuredRefresh);
        w.U8(format);
        w.F32(gamma);
        return w.Data();
    }
};

// Turns what the scratch folder reads back into bytes, so a saved file can be compared with
// SettingsValues::Bytes().
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

class SettingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The desktop values are what the engine falls back to: the short-file, missing-file and
        // set-up tests expect 1280 x 1024 x 32 at 85 from here, not the driver's mode.
        DesktopWidth = 1280;
        DesktopHeight = 1024;
        DesktopDepth = 32;
        DesktopRefreshRate = 85;
        // Installed() resets the shared driver, so Modes, Requests and AcceptModes start fresh in
        // each test before the current mode is set.
        driver = &FakeDriver::Installed();
        driver->Current = FakeDriver::Mode(1024, 768, 60);
        // The engine finds vexelfx.cfg through BKDir, so it reads and writes the file in this
        // test's scratch folder.
        BKDir = new BrakkonDirectory(root.Path());
    }
    void TearDown() override
    {
        delete BKDir;
        BKDir = nullptr;
        // Only the short-file test creates a log; deleting it here keeps it from reaching the next
        // test.
        delete BKLog;
        BKLog = nullptr;
    }
    // Each call builds a new engine and the unique_ptr then deletes the previous one, so the loop
    // in the range test gives every case its own engine. The defaults are set before any
    // LoadEngineSettings call, so the load writes over them or, for a short file, leaves them.
    RenderEngine* Start(uint8_t mode)
    {
        engine.reset(new RenderEngine(nullptr, 0, "test", mode));
        engine->StartDisplay();
        engine->SetDefaultRenderOptions();
        return engine.get();
    }
    void Write(const std::vector<uint8_t>& bytes) { root.Write("vexelfx.cfg", bytes); }

    ScratchDir root;
    FakeDriver* driver = nullptr;
    std::unique_ptr<RenderEngine> engine;
};

TEST_F(SettingsTest, RoundTripByteForByte)
{
    SettingsValues v;
    Write(v.Bytes());
    RenderEngine* e = Start(STARTUP_NORMAL);
    e->LoadEngineSettings();
    EXPECT_EQ(e->DisplayDriver, 0);
    EXPECT_EQ(e->ConfiguredMode.Width, 1024);
    // The configured refresh comes from the second refresh float (75), not the first (60).
    EXPECT_EQ(e->ConfiguredMode.RefreshRate, 75);
    EXPECT_EQ(e->GetTextureQuality(), TEX_QUALITY_LOW);
    EXPECT_EQ(e->GetViewRange(), 650);
    EXPECT_EQ(e->ViewRangeSquared, 650.0f * 650.0f);
    EXPECT_EQ(e->GetSpecularQuality(), SPECULAR_ULTRA);
    EXPECT_EQ(e->GetBestLodLevel(), 2);
    // Switch C reads 0 although the file stores 1.
    EXPECT_EQ(e->GetRenderSwitchC(), 0);  // stored 1
    // Block bytes 20 and 21, 0x10 and 0x20, read low byte first as 0x2010.
    EXPECT_EQ(e->GetTextureMemory(), 0x2010);
    EXPECT_TRUE(e->IsPostEffectOn());
    EXPECT_EQ(e->GetScreenFormat(), SCREEN_WIDE);
    EXPECT_EQ(e->AspectFactor, 1.1875f);
    EXPECT_EQ(e->GetGamma(), 1.5f);

    ASSERT_TRUE(e->SaveEngineSettings());
    // The save must reproduce every byte it was given, including the switch C byte that loaded as
    // 0 and the driver index.
    EXPECT_EQ(Bytes(root.Read("vexelfx.cfg")), v.Bytes());
}

// Only the settings are read: gigabytes after them (sparse, they take no room)
// change nothing, and are not read (the kernel counts the bytes read).
TEST_F(SettingsTest, WhatFollowsTheSettingsIsNotRead)
{
    SettingsValues v;
    Write(v.Bytes());
    // Grows the file to 5 GiB (5 << 30). The added part is a hole, so it takes no disk space but
    // would be read as zeros.
    ASSERT_EQ(truncate((root / "vexelfx.cfg").c_str(), off_t{5} << 30), 0);
    RenderEngine* e = Start(STARTUP_NORMAL);
    uint64_t before = 0, after = 0;
    // Where the counter is not available, only the loaded values are checked; otherwise the load
    // may read less than 1 MiB.
    const bool counted = BytesReadSoFar(before);
    e->LoadEngineSettings();
    if (counted && BytesReadSoFar(after)) {
        EXPECT_LT(after - before, uint64_t{1} << 20);
    }
    EXPECT_EQ(e->ConfiguredMode.Width, 1024);
    EXPECT_EQ(e->GetViewRange(), 650);
    EXPECT_EQ(e->GetGamma(), 1.5f);
}

TEST_F(SettingsTest, DriverIndexIsAlwaysZeroAfterLoading)
{
    SettingsValues v;
    v.driver = 5;
    Write(v.Bytes());
    RenderEngine* e = Start(STARTUP_NORMAL);
    e->LoadEngineSettings();
    EXPECT_EQ(e->DisplayDriver, 0);
}

TEST_F(SettingsTest, FileWithoutGammaLoadsGammaOne)
{
    std::vector<uint8_t> bytes = SettingsValues().Bytes();
    // Cutting 68 bytes to 64 drops only the trailing gamma float.
    bytes.resize(64);
    Write(bytes);
    RenderEngine* e = Start(STARTUP_NORMAL);
    // A gamma other than 1 before loading shows that a file without gamma sets 1.0 instead of
    // keeping the earlier value.
    e->SetGamma(0.7f);
    e->LoadEngineSettings();
    EXPECT_EQ(e->GetGamma(), 1.0f);
    EXPECT_EQ(e->GetViewRange(), 650);
    EXPECT_EQ(e->GetScreenFormat(), SCREEN_WIDE);
}

TEST_F(SettingsTest, ShortFileGivesTheDefaults)
{
    // The log must exist for the too-short message to be written; TearDown deletes it.
    BKLog = new LogFile(root / "test.log");
    std::vector<uint8_t> bytes = SettingsValues().Bytes();
    // At 40 bytes the file ends inside the option block, short even of the 64-byte form, so
    // nothing from it is used: quality, view range, gamma and width are all defaults.
    bytes.resize(40);
    Write(bytes);
    RenderEngine* e = Start(STARTUP_NORMAL);
    e->LoadEngineSettings();
    EXPECT_EQ(e->GetTextureQuality(), TEX_QUALITY_HIGH);
    EXPECT_EQ(e->GetViewRange(), 800);
    EXPECT_EQ(e->GetGamma(), 1.0f);
    EXPECT_EQ(e->ConfiguredMode.Width, 1280);
    EXPECT_NE(root.Read("test.log")
                  .find("Load engine settings... -> vexelfx.cfg is too short, the default settings are used!\n"),
              std::string::npos);
}

// Each case changes one stored value and checks what the engine keeps: gamma is kept in 0.5 to 2
// with NaN giving 1, and a view range of zero or less gives 800. The byte 0xFD is -3 read as
// signed.
TEST_F(SettingsTest, ValuesOutOfRangeAreKeptInTheSettersRanges)
{
    struct Case {
        const char* what;
        void (*patch)(SettingsValues&);
        bool (*check)(const RenderEngine&);
    } cases[] = {
        {"gamma 0", [](SettingsValues& v) { v.gamma = 0; }, [](const RenderEngine& e) { return e.GetGamma() == 0.5f; }},
        {"gamma -3", [](SettingsValues& v) { v.gamma = -3; },
         [](const RenderEngine& e) { return e.GetGamma() == 0.5f; }},
        {"gamma 5", [](SettingsValues& v) { v.gamma = 5; }, [](const RenderEngine& e) { return e.GetGamma() == 2.0f; }},
        {"gamma NaN", [](SettingsValues& v) { v.gamma = std::numeric_limits<float>::quiet_NaN(); },
         [](const RenderEngine& e) { return e.GetGamma() == 1.0f; }},
        {"view range 0", [](SettingsValues& v) { v.viewRange = 0; },
         [](const RenderEngine& e) { return e.GetViewRange() == 800.0f; }},
        {"view range -5", [](SettingsValues& v) { v.viewRange = -5; },
         [](const RenderEngine& e) { return e.GetViewRange() == 800.0f; }},
        {"screen format 9", [](SettingsValues& v) { v.format = 9; },
         [](const RenderEngine& e) { return e.GetScreenFormat() == SCREEN_WIDE; }},
        {"texture quality 7", [](SettingsValues& v) { v.options[0] = 7; },
         [](const RenderEngine& e) { return e.GetTextureQuality() == TEX_QUALITY_LOW; }},
        {"env map 1", [](SettingsValues& v) { v.options[9] = 1; },
         [](const RenderEngine& e) { return e.GetEnvMapMode() == ENVMAP_COMPLEX; }},
        {"best lod -3", [](SettingsValues& v) { v.options[12] = 0xFD; },
         [](const RenderEngine& e) { return e.GetBestLodLevel() == 0; }},
        {"vegetation 9", [](SettingsValues& v) { v.options[13] = 9; },
         [](const RenderEngine& e) { return e.GetVegetationMode() == 4; }},
        {"switch A 2", [](SettingsValues& v) { v.options[14] = 2; },
         [](const RenderEngine& e) { return e.GetRenderSwitchA() == 1; }},
        {"switch C 2", [](SettingsValues& v) { v.options[16] = 2; },
         [](const RenderEngine& e) { return e.GetRenderSwitchC() == 0; }},
        {"width NaN", [](SettingsValues& v) { v.width = std::numeric_limits<float>::quiet_NaN(); },
         [](const RenderEngine& e) { return e.ConfiguredMode.Width == 1280.0f; }},
        {"refresh -1", [](SettingsValues& v) { v.configuredRefresh = -1; },
         [](const RenderEngine& e) { return e.ConfiguredMode.RefreshRate == 0.0f; }},
    };
    for (const Case& c : cases) {
        SettingsValues v;
        c.patch(v);
        Write(v.Bytes());
        RenderEngine* e = Start(STARTUP_NORMAL);
        e->LoadEngineSettings();
        EXPECT_TRUE(c.check(*e)) << c.what;
    }
}

TEST_F(SettingsTest, NormalStartWithoutFileWritesNothing)
{
    RenderEngine* e = Start(STARTUP_NORMAL);
    e->LoadEngineSettings();
    EXPECT_FALSE(root.Exists("vexelfx.cfg"));
    // Without a file the driver index stays at -1 and the mode width is the desktop's.
    EXPECT_EQ(e->DisplayDriver, -1);
    EXPECT_EQ(e->ConfiguredMode.Width, 1280);
}

TEST_F(SettingsTest, SetupStartWithoutFileWritesTheDefaults)
{
    // A driver mode unlike the desktop's, with refresh 0, shows which values the set-up writes:
    // the width, height, depth and configured refresh come from the desktop, and the display
    // refresh written is 0, as the driver's mode has here.
    driver->Current = FakeDriver::Mode(640, 480, 0);
    RenderEngine* e = Start(STARTUP_3DSETUP);
    e->LoadEngineSettings();
    ASSERT_TRUE(root.Exists("vexelfx.cfg"));
    SettingsValues expected;
    expected.driver = 0;
    expected.width = 1280;
    expected.height = 1024;
    expected.depth = 32;
    // Bytes 4 to 7 are zero here only because Bytes() puts viewRange (800) over them.
    const uint8_t defaults[28] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 1, 3, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::memcpy(expected.options, defaults, 28);
    expected.viewRange = 800;
    expected.displayRefresh = 0;
    expected.configuredRefresh = 85;
    expected.format = SCREEN_NORMAL;
    expected.gamma = 1.0f;
    EXPECT_EQ(Bytes(root.Read("vexelfx.cfg")), expected.Bytes());
}

}  // namespace
