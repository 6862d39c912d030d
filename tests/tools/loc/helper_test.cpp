// Number, time, place, money and race texts.

#include "helper.h"

#include "locfixture.h"
#include "scratchdir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include <functional>

namespace {

TEST(Helper, HashAndNumberTexts)
{
    // Each byte is added to 131 times the running hash, starting from 0, so "ab" gives 97 * 131 +
    // 98 = 12805.
    EXPECT_EQ(StringHash(""), 0);
    EXPECT_EQ(StringHash("a"), 97);
    EXPECT_EQ(StringHash("ab"), 97 * 131 + 98);
    EXPECT_EQ(StringHash("\xFF"), 255);  // bytes count unsigned
    EXPECT_EQ(ConvertIntToString(-42), "-42");
    // FloatToString prints six decimals, like "%f", while FloatToStringFormat takes the printf
    // format from the caller.
    EXPECT_EQ(FloatToString(0.5f), "0.500000");
    EXPECT_EQ(FloatToStringFormat(3.14159f, "%.2f"), "3.14");
}

TEST(Helper, RaceTimes)
{
    struct Case {
        float Seconds;
        int NoMsec;
        const char* Expected;
    };
    // The cases cover these behaviours: a negative time prints as zero, 0.007 keeps "007" as
    // milliseconds, NoMsec 1 drops the fraction, and 6000 seconds prints three minute digits in
    // the String form.
    const Case cases[] = {
        {65.5f, 0, "01'05.500"},  {65.5f, 1, "01'05"},        {-3.0f, 0, "00'00.000"},
        {0.007f, 0, "00'00.007"}, {3599.25f, 0, "59'59.250"}, {6000.0f, 1, "100'00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RaceTimeToString(c.Seconds, c.NoMsec), c.Expected) << c.Seconds;
        char buffer[16];
        // RaceTimeToBuffer writes into the caller's array and returns a pointer to its terminating
        // null, which the next check confirms against strlen.
        char* end = RaceTimeToBuffer(c.Seconds, buffer, c.NoMsec);
        EXPECT_EQ(end, buffer + std::strlen(buffer));
        // Below 6000 seconds the buffer form must match the String form exactly.
        if (c.Seconds < 6000.0f)
            EXPECT_STREQ(buffer, c.Expected) << c.Seconds;
        else
            EXPECT_STREQ(buffer, "00'00");  // two minute digits only
    }
}

TEST(Helper, ChampionshipClassesAndSmallTexts)
{
    struct Race {
        int Number, Tier, Stage, Index;
    };
    // The rows pin the stage boundaries: race 11 is stage 1 index 7 and race 12 is stage 2 index
    // 0, and race 28 is the last valid number, since 29 is fatal below.
    const Race races[] = {{0, 1, 0, 0},  {3, 1, 0, 0},  {4, 1, 1, 0},  {11, 1, 1, 7}, {12, 2, 2, 0},
                          {19, 2, 2, 7}, {20, 3, 3, 0}, {27, 3, 3, 7}, {28, 3, 4, 1}};
    for (const Race& r : races) {
        EXPECT_EQ(GetChampionshipTier(r.Number), r.Tier) << r.Number;
        EXPECT_EQ(GetChampionshipStage(r.Number), r.Stage) << r.Number;
        EXPECT_EQ(GetStageRaceIndex(r.Number), r.Index) << r.Number;
    }
    // Class letters are accepted in either case and go two apart, from E at 0 up to A at 8.
    EXPECT_EQ(CarClassToIndex("a"), 8);
    EXPECT_EQ(CarClassToIndex("E"), 0);
    EXPECT_EQ(CarClassToIndex("c"), 4);
    EXPECT_TRUE(IsMiniGameTrack("mini_chase_2.trk"));
    // The capitalised name is rejected, so this match is case-sensitive.
    EXPECT_FALSE(IsMiniGameTrack("Mini_chase_2.trk"));
    uint16_t high = 0, low = 0;
    // The packed version must unpack to 1.1.
    UnpackVersion(GetPackedVersion(), high, low);
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 1);
    struct Trim {
        const char* Text;
        const char* Leading;
        const char* Trailing;
    };
    // The tab in front of "a" is kept by the leading trim, so only spaces count as blanks there.
    const Trim trims[] = {{"  a b  ", "a b  ", "  a b"}, {"   ", "   ", ""}, {"", "", ""}, {"\ta ", "\ta ", "\ta"}};
    for (const Trim& t : trims) {
        String leading = t.Text, trailing = t.Text;
        TrimLeadingBlanks(leading);
        TrimTrailingBlanks(trailing);
        EXPECT_EQ(leading, t.Leading);
        EXPECT_EQ(trailing, t.Trailing);
    }
    // Lines are separated by '|'. An empty text still counts as one line, and a trailing '|' adds
    // none.
    EXPECT_EQ(CountTextLines(""), 1);
    EXPECT_EQ(CountTextLines("a|b"), 2);
    EXPECT_EQ(CountTextLines("a|b|"), 2);
}

TEST(HelperDeathTest, MisuseIsFatal)
{
    struct Case {
        std::function<void()> Call;
        const char* Message;
    };
    // Each misuse ends the process with code 255 and prints the failed check. GetRaceModesName
    // fails here because no LocServices has created BKLocalize.
    const Case cases[] = {
        {[] { CarClassToIndex("F"); }, "The car quality class passed value must be one of A,B,C,D,E!\ntempstring = F"},
        {[] { GetChampionshipTier(29); }, "racenum >= 0 && racenum < CHAMPIONSHIP_RACES"},
        {[] { RaceTimeToString(1.0f, 2); }, "nomsec == 0 || nomsec == 1"},
        {[] { GetPlaceText(-1); }, "rank >= 0"},
        {[] { GetRaceModesName(0); }, "BKLocalize != NULL"},
    };
    for (const Case& c : cases)
        EXPECT_EXIT(c.Call(), testing::ExitedWithCode(255), testing::HasSubstr(c.Message));
}

class HelperLocTest : public testing::Test {
protected:
    // Every test gets a fresh scratch folder holding the sample localization.
    void SetUp() override { WriteSampleLocalization(dir.Path()); }
    ScratchDir dir;
};

TEST_F(HelperLocTest, PlaceMoneyAndModeTextsFollowTheLanguage)
{
    struct Case {
        const char* Code;
        int8_t Rank;
        const char* Place;
    };
    // English ranks 11 to 13 take "th" while 21 takes "st" and 102 takes "nd". German ranks only
    // gain a period, and rank 0 gives "-".
    const Case places[] = {{"eng", 0, "-"},     {"eng", 1, "1st"},     {"eng", 2, "2nd"},   {"eng", 3, "3rd"},
                           {"eng", 4, "4th"},   {"eng", 11, "11th"},   {"eng", 12, "12th"}, {"eng", 13, "13th"},
                           {"eng", 21, "21st"}, {"eng", 102, "102nd"}, {"ger", 1, "1."},    {"ger", 12, "12."}};
    for (const Case& c : places) {
        // The services are rebuilt for each case, so the language follows the case's code and is
        // torn down at the end of the iteration.
        LocServices services(dir.Path(), c.Code);
        EXPECT_EQ(GetPlaceText(c.Rank), c.Place) << c.Code << " " << int(c.Rank);
    }
    struct Money {
        const char* Code;
        int Amount;
        const char* Text;
    };
    // Amounts above 99,999,999 are clamped to it, a negative amount gives an empty text, and the
    // separator follows the language.
    const Money money[] = {{"eng", 0, "0"},
                           {"eng", 999, "999"},
                           {"eng", 1234, "1,234"},
                           {"eng", 1234567, "1,234,567"},
                           {"ger", 1234567, "1.234.567"},
                           {"ger", 99999999, "99.999.999"},
                           {"ger", 100000000, "99.999.999"},
                           {"eng", 100000000, "99,999,999"},
                           {"eng", -5, ""}};
    for (const Money& m : money) {
        LocServices services(dir.Path(), m.Code);
        EXPECT_STREQ(MoneyToText(m.Amount), m.Text) << m.Code << " " << m.Amount;
    }
    {
        LocServices services(dir.Path(), "ger");
        EXPECT_EQ(GetRaceModesName(6), "Hei\xDF"
                                       "e Bombe");
        EXPECT_EQ(GetRaceModesNameShort(3), "REN");
        // Only modes 0 to 7 are valid, so 8 and -1 are fatal.
        EXPECT_EXIT(GetRaceModesName(8), testing::ExitedWithCode(255),
                    testing::HasSubstr("Unsupported race mode for conversion in GetRaceModesName()!\nmode = 8"));
        EXPECT_EXIT(GetRaceModesNameShort(-1), testing::ExitedWithCode(255),
                    testing::HasSubstr("GetRaceModesNameShort()!\nmode = -1"));
    }
    LocServices services(dir.Path(), "eng");
    EXPECT_EQ(GetRaceModesName(0), "Wrecking");
    EXPECT_EQ(GetRaceModesNameShort(7), "MIN");
}

TEST_F(HelperLocTest, CachedPlaceTextsStayBounded)
{
    LocServices services(dir.Path(), "eng");
    char out[16];
    // The cached form gives " " for rank 0, where GetPlaceText gives "-".
    GetPlaceTextCached(0, out);
    EXPECT_STREQ(out, " ");
    for (int rank = 1; rank <= 40; ++rank) {  // more ranks than the cache holds
        // Each cached text must still equal the uncached one after the cache has overflowed.
        GetPlaceTextCached(static_cast<int8_t>(rank), out);
        EXPECT_EQ(String(out), GetPlaceText(static_cast<int8_t>(rank)));
    }
    // Three bytes hold exactly "22" plus its terminating null.
    char small[3];
    GetPlaceTextCached(22, small);
    EXPECT_STREQ(small, "22");
}

}  // namespace
