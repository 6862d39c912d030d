// The times of day of the sample game handed to the engine (recording driver).
#include "vexelcore/core/enginefixture.h"

#include "allocationwatch.h"
#include "ambsys.h"
#include "bytesread.h"
#include "logfile.h"

#include <cfloat>
#include <filesystem>
#include <fstream>

class Ambience : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        Start();
    }
    void TearDown() override
    {
        delete ambience;
        ambience = nullptr;
        EngineFixture::TearDown();
    }
    AmbienceSystem* ambience = nullptr;
};

TEST_F(Ambience, TheTimesOfDayAreReadAndNamed)
{
    ambience = new AmbienceSystem();
    ASSERT_EQ(ambience->GetNumAmbiences(), 3);
    const char* files[] = {"day.amb", "even.amb", "morn.amb"};
    const char* names[] = {"Day", "Evening", "Morning"};  // day.amb has a localized name
    for (int16_t i = 0; i < 3; ++i) {
        EXPECT_EQ(ambience->GetAmbience(i).FileName, files[i]);
        EXPECT_EQ(ambience->GetAmbience(i).DisplayName, names[i]);
    }
    EXPECT_TRUE(ambience->IsAmbienceAvailable("RANDOM"));
    EXPECT_FALSE(ambience->IsAmbienceAvailable("DAY.AMB"));
    EXPECT_NE(LogText().find("AmbienceSystem created: 3 times of day available\n\n"), std::string::npos);
    EXPECT_DEATH(ambience->GetCurrentAmbienceIndex(), "You probably requested the ambience number for 'DEFAULT'.");
}

TEST_F(Ambience, ChoosingATimeOfDaySetsTheEngine)
{
    ambience = new AmbienceSystem();
    RenderEngine& e = *BKRender;
    ambience->ChooseAmbience("day.amb");
    EXPECT_EQ(ambience->GetCurrentAmbienceIndex(), 0);
    EXPECT_EQ(e.Sun.Light.Color, 0xFDFDD5u);
    EXPECT_FLOAT_EQ(e.Sun.LightPower, 0.8f * 1.5f);
    EXPECT_FLOAT_EQ(e.Sun.LightExponent, 0.5f * 4.0f);
    EXPECT_EQ(e.Sun.AmbientSkyColor, 0xF0CA6Eu);
    EXPECT_EQ(e.Sun.AmbientGroundColor, 0x182600u);
    EXPECT_EQ(e.Sun.ColorD, 0xE1D27Bu);
    EXPECT_FLOAT_EQ(e.Sun.SunAngle, 16.0f);
    EXPECT_FLOAT_EQ(e.Sun.Extra[1], 1.5f);
    EXPECT_EQ(e.FogBlock.Color1, 0x96AAB4u);
    EXPECT_EQ(e.FogBlock.Color2, 0x788296u);
    EXPECT_FLOAT_EQ(e.FogBlock.Amount1, 0.002f);
    EXPECT_FLOAT_EQ(e.FogBlock.Amount2, 0.004f);
    EXPECT_EQ(e.SunData.Color, 0xFFFAE6u);
    EXPECT_FLOAT_EQ(e.SunData.Values[1], 1.5f);
    EXPECT_FLOAT_EQ(e.SunExtra[0], 0.7f);
    EXPECT_FLOAT_EQ(e.ColorMapBlock.Exponent[0], 1.02f);
    EXPECT_FLOAT_EQ(e.ColorAdjustment[3], 0.3f);
    EXPECT_EQ(e.SkyBoxName, "ambience/day");
    const std::string log = LogText();
    EXPECT_NE(log.find("Choosing ambience 'day.amb'\n"), std::string::npos);
    ambience->ChooseAmbience("day.amb");  // the same again: not even the log line
    EXPECT_EQ(LogText(), log);
    ambience->ChooseAmbience("even.amb");
    EXPECT_EQ(e.ColorMapBlock.NumColorMapPoints, 3);
    EXPECT_FLOAT_EQ(e.ColorMapBlock.Out[0][1], 120 / 255.0f);
    EXPECT_FLOAT_EQ(e.ColorMapBlock.Out[2][1], 136 / 255.0f);
    ambience->ChooseAmbience("RANDOM");
    EXPECT_TRUE(ambience->IsAmbienceAvailable(ambience->GetCurrentAmbience()));
    EXPECT_NE(ambience->GetCurrentAmbience(), "RANDOM");
    EXPECT_DEATH(ambience->ChooseAmbience("DAY.AMB"), "The preferred time of day isnt available!");
    delete ambience;
    ambience = nullptr;
    EXPECT_EQ(e.SkyBoxName, "ambience/def");  // the default again
}

namespace {

// day.amb's text with line `line` (1-based) replaced.
std::string AmbienceWith(const std::string& sample, int line, const std::string& replacement)
{
    std::string out;
    size_t start = 0;
    for (int n = 1; start < sample.size(); ++n) {
        size_t end = sample.find("\r\n", start);
        if (end == std::string::npos)
            end = sample.size();
        out += (n == line ? replacement : sample.substr(start, end - start)) + "\r\n";
        start = end + 2;
    }
    return out;
}

}  // namespace

// A time of day is read as far as its values go: a first line of megabytes of
// comment and gigabytes after the last value (sparse, they take no room) load.
TEST_F(Ambience, LongCommentsAndATailAfterTheValuesLoad)
{
    const std::string path = root + "/Textures/Ambience/day.amb";
    std::ifstream in(path, std::ios::binary);
    const std::string day((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::string text = AmbienceWith(day, 1, "# " + std::string(size_t{5} << 20, '-'));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    std::filesystem::resize_file(path, text.size() + (uintmax_t{5} << 30));
    ambience = new AmbienceSystem();
    ambience->ChooseAmbience("day.amb");
    EXPECT_EQ(BKRender->Sun.Light.Color, 0xFDFDD5u);
    EXPECT_EQ(BKRender->SkyBoxName, "ambience/day");
    EXPECT_EQ(ambience->GetAmbience(0).DisplayName, "Day");
}

// A time of day of one long line without a line end (its rest a hole of
// zeros) is read a line's bound at a time, never held: the words the line
// gives in place of the gamma ramp's type name none, which ends the program.
TEST_F(Ambience, NoLineIsHeldWhole)
{
    if (!CanWatchTheHeap())
        GTEST_SKIP() << "the allocations are watched through the address sanitizer's allocator";
    const std::string head = "Day";
    ASSERT_TRUE(WriteSparseFile(root + "/Textures/Ambience/day.amb", {head.begin(), head.end()}, LONG_LINE_BYTES));
    EXPECT_EXIT(
        {
            WatchTheHeapToTheEnd(FAR_BELOW_THE_LINE);
            ambience = new AmbienceSystem();
        },
        testing::ExitedWithCode(255), "Unknown gamma ramp type! Must be 'use_gammaramp' or 'use_colormap'");
}

TEST_F(Ambience, ValuesAsTheTokenizerReadsThem)
{
    std::ifstream in(root + "/Textures/Ambience/even.amb", std::ios::binary);
    const std::string even((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto read = [](const std::string& text) {
        AMBIENCE_ENTRY entry;
        ReadAmbienceText(text.data(), static_cast<int>(text.size()), entry);
        return entry;
    };
    AMBIENCE_ENTRY e = read(AmbienceWith(even, 4, "300 256 -1"));
    EXPECT_EQ(e.Lighting.Light.Color, 0x2C00FFu);  // each component cut to 8 bits
    // Numbers beyond their type's range read as its nearest end.
    e = read(AmbienceWith(even, 5, "1e300"));
    EXPECT_EQ(e.Lighting.LightPower, FLT_MAX);
    e = read(AmbienceWith(even, 4, "99999999999999999999 -99999999999999999999 7"));
    EXPECT_EQ(e.Lighting.Light.Color, 0xFF0007u);
    e = read(AmbienceWith(even, 22, "0->0 100- 255->255"));
    EXPECT_FLOAT_EQ(e.Gamma.In[0][1], 100 / 255.0f);
    EXPECT_FLOAT_EQ(e.Gamma.Out[0][1], 0.0f);  // "-" as the last character
    EXPECT_EQ(e.ExtraName, "haze");
    struct Case {
        int line;
        const char* text;
        const char* report;
    } fatal[] = {
        {20, "use_gamma", "Unknown gamma ramp type! Must be 'use_gammaramp' or 'use_colormap'"},
        {21, "17", "entry->ColorMap.NumColorMapPoints <= MAX_COLMAP_POINTS"},
        {22, "0->0 100 255->255", "Error in gamma ramp values!"},
        {16, "2", "TempInt\\[0\\] == 0 \\|\\| TempInt\\[0\\] == 1"},
        {31, "1.5", "TempFloat\\[0\\] >= 0 && TempFloat\\[0\\] <= 1"},
    };
    for (const Case& c : fatal)
        EXPECT_DEATH(read(AmbienceWith(even, c.line, c.text)), c.report) << c.line;
}
