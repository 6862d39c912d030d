// Case tables and units of a language.

#include "locfixture.h"

#include "scratchdir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include <climits>
#include <cstring>

namespace {

class LocCaseTest : public testing::Test {
protected:
    // Every test starts from the full fixture in its own scratch folder.
    void SetUp() override { WriteLocFixture(dir.Path()); }
    ScratchDir dir;
};

struct CaseConversion {
    const char* Code;
    const char* Text;
    const char* Upper;   // String form
    const char* UpperC;  // C-string form
    // A single Lower field is enough, because the String and C-string lower forms always agree in
    // these cases.
    const char* Lower;
};

TEST_F(LocCaseTest, CaseConversionFollowsTheLanguagesTable)
{
    // With the German table the String form turns the \xDF byte into "SS" while the C-string form
    // keeps the byte. The English table has no pair for the non-ASCII bytes, so they pass through
    // unchanged, and digits, '_' and '.' never change.
    const CaseConversion cases[] = {
        {"ger",
         "stra\xDF"
         "e",
         "STRASSE",
         "STRA\xDF"
         "E",
         "stra\xDF"
         "e"},
        {"ger", "\xE4rger \xC4RGER", "\xC4RGER \xC4RGER", "\xC4RGER \xC4RGER", "\xE4rger \xE4rger"},
        {"ger", "Car_01.TGA", "CAR_01.TGA", "CAR_01.TGA", "car_01.tga"},
        {"eng",
         "stra\xDF"
         "e",
         "STRA\xDF"
         "E",
         "STRA\xDF"
         "E",
         "stra\xDF"
         "e"},
        {"eng", "\xE4rger", "\xE4RGER", "\xE4RGER", "\xE4rger"},  // no umlaut pair in English
    };
    for (const CaseConversion& c : cases) {
        LocServices services(dir.Path(), c.Code);
        EXPECT_EQ(BKLocalize->ToUpperLocalized(String(c.Text)), c.Upper) << c.Code << " " << c.Text;
        EXPECT_STREQ(BKLocalize->ToUpperLocalized(c.Text), c.UpperC) << c.Code << " " << c.Text;
        EXPECT_EQ(BKLocalize->ToLowerLocalized(String(c.Text)), c.Lower) << c.Code << " " << c.Text;
        EXPECT_STREQ(BKLocalize->ToLowerLocalized(c.Text), c.Lower) << c.Code << " " << c.Text;
        char name[64];
        std::strcpy(name, c.Text);
        // FoldName lowers the name in place and must give the same result as ToLowerLocalized.
        BKLocalize->FoldName(name);
        EXPECT_STREQ(name, c.Lower);
    }
}

TEST_F(LocCaseTest, EmptyCaseTableKeepsEveryCharacter)
{
    // An empty table has no pairs, so even ASCII letters stay as they are: the table alone decides
    // every conversion.
    dir.Write("Loc/GER/lowerupper.txt", "");
    LocServices services(dir.Path(), "ger");
    EXPECT_EQ(BKLocalize->ToLowerLocalized(String("ABC\xC4")), "ABC\xC4");
    EXPECT_STREQ(BKLocalize->ToUpperLocalized("abc\xE4"), "abc\xE4");
}

TEST_F(LocCaseTest, UnitsConvertAndFormat)
{
    LocServices services(dir.Path(), "ger");
    struct Case {
        uint8_t System;
        int8_t Unit;
        int Value;
        int Converted;
        const char* Text;   // String form
        const char* TextC;  // C forms
    };
    // In system 0 the factor from units.ini is applied and the result truncated, so 3 kg times 2.2
    // is 6.6, giving 6 lbs, and 1500 km times 0.5 gives 750 mi. System 1 leaves values unchanged.
    // A magnitude of 1,000,000,000 or more is written as "inf" or "-inf". The String form puts a
    // space before the unit and the C forms do not.
    const Case cases[] = {
        {1, UNIT_DISTANCE, 1500, 1500, "1500\\- km\\+", "1500\\-km\\+"},
        {0, UNIT_DISTANCE, 1500, 750, "750\\- mi\\+", "750\\-mi\\+"},
        {0, UNIT_MASS, 3, 6, "6\\- lbs\\+", "6\\-lbs\\+"},  // 6.6 truncated
        {0, UNIT_MASS, -3, -6, "-6\\- lbs\\+", "-6\\-lbs\\+"},
        {1, UNIT_TIME, 0, 0, "0\\- sec\\+", "0\\-sec\\+"},
        {1, UNIT_SPEED, 999999999, 999999999, "999999999\\- km/h\\+", "999999999\\-km/h\\+"},
        {1, UNIT_SPEED, 1000000000, 1000000000, "inf", "inf"},
        {1, UNIT_SPEED, -999999999, -999999999, "-999999999\\- km/h\\+", "-999999999\\-km/h\\+"},
        {1, UNIT_SPEED, -1000000000, -1000000000, "-inf", "-inf"},
        {0, UNIT_LENGTH, 999999999, INT_MAX, "2147483647\\- ft\\+", "2147483647\\-ft\\+"},  // stays in range
        {0, UNIT_TORQUE, INT_MIN + 1, INT_MAX, "-inf", "-inf"},
    };
    for (const Case& c : cases) {
        // The system is set for each case because the cases switch between 0 and 1.
        BKLocalize->SetUnitSystem(c.System);
        EXPECT_EQ(BKLocalize->GetUnitSystem(), c.System);
        EXPECT_EQ(BKLocalize->ConvertUnitValue(c.Unit, c.Value), c.Converted) << c.Value;
        EXPECT_EQ(BKLocalize->FormatUnitValue(c.Unit, c.Value), c.Text) << c.Value;
        EXPECT_STREQ(BKLocalize->FormatUnitValueCStr(c.Unit, c.Value), c.TextC) << c.Value;
        char buffer[64];
        // The buffer form returns the end of what it wrote, which is checked against strlen below.
        char* end = BKLocalize->FormatUnitValue(c.Unit, c.Value, buffer);
        EXPECT_STREQ(buffer, c.TextC);
        EXPECT_EQ(end, buffer + std::strlen(c.TextC));
    }
    BKLocalize->SetUnitSystem(1);
    EXPECT_EQ(BKLocalize->GetUnitName(UNIT_TIME), "sec");
    BKLocalize->SetUnitSystem(0);
    EXPECT_STREQ(BKLocalize->GetUnitNameCStr(UNIT_TIME), "s");
    char small[3];
    // A three-byte buffer cuts "lb-ft" to "lb".
    BKLocalize->GetUnitName(UNIT_TORQUE, small);
    EXPECT_STREQ(small, "lb");
    char tiny[4];
    // Four bytes leave room for three characters, so the returned end is tiny + 3.
    EXPECT_EQ(BKLocalize->FormatUnitValue(UNIT_MASS, 1, tiny), tiny + 3);
}

TEST_F(LocCaseTest, UnitsFallBackToTheRootAndBoundLongNames)
{
    // Without the German units.ini the engine falls back to the root copy. That copy holds only a
    // mass entry, with a 40-character metric name.
    std::remove((dir / "Loc/GER/units.ini").c_str());
    dir.Write("units.ini", CrLf("# units\n#\n#\n" + std::string(40, 'k') + "\nlbs\n2\n"));  // a short file
    LocServices services(dir.Path(), "ger");
    // Unit names are cut to 31 characters. Units beyond a short file get empty names and convert
    // to 0.
    EXPECT_EQ(BKLocalize->GetUnitName(UNIT_MASS), std::string(31, 'k'));
    EXPECT_EQ(BKLocalize->GetUnitName(UNIT_TIME), "");
    BKLocalize->SetUnitSystem(0);
    EXPECT_EQ(BKLocalize->ConvertUnitValue(UNIT_TIME, 5), 0);
}

using LocCaseDeathTest = LocCaseTest;

TEST_F(LocCaseDeathTest, MisuseAndMissingFilesAreFatal)
{
    {
        LocServices services(dir.Path(), "ger");
        // Only unit systems 0 and 1 exist, and unit 7 lies past UNIT_TIME.
        EXPECT_EXIT(BKLocalize->SetUnitSystem(2), testing::ExitedWithCode(255),
                    testing::HasSubstr("state == 0 || state == 1"));
        EXPECT_EXIT(BKLocalize->ConvertUnitValue(7, 1), testing::ExitedWithCode(255),
                    testing::HasSubstr("unit >= UNIT_MASS && unit <= UNIT_TIME"));
    }
    // Without a case table, constructing the engine is fatal.
    std::remove((dir / "Loc/GER/lowerupper.txt").c_str());
    EXPECT_EXIT(LocServices(dir.Path(), "ger"), testing::ExitedWithCode(255),
                testing::HasSubstr("Lower-upper case conversion table not found!\nLower2UpperConvFileName = "
                                   "ger/lowerupper.txt"));
    std::remove((dir / "units.ini").c_str());
    std::remove((dir / "Loc/GER/units.ini").c_str());
    // An empty case table is written back so that construction gets past the case table and fails
    // on units.ini, now that both copies are gone.
    dir.Write("Loc/GER/lowerupper.txt", "");
    EXPECT_EXIT(LocServices(dir.Path(), "ger"), testing::ExitedWithCode(255),
                testing::HasSubstr("File not found!\nThis file is required to run the program!\npathandfile = "
                                   "units.ini"));
}

}  // namespace
