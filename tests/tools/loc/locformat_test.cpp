// Filling localized templates, and the C-string assembly helpers.

#include "locfixture.h"

#include "logfile.h"
#include "scratchdir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include <functional>

namespace {

class LocFormatTest : public testing::Test {
protected:
    void SetUp() override { WriteLocFixture(dir.Path()); }
    ScratchDir dir;
};

TEST_F(LocFormatTest, TemplatesTakeTheirValuesInOrder)
{
    // BKLog is set so that the marker-mismatch warning lands in format.log. It is deleted and
    // nulled before that file is read.
    BKLog = new LogFile(dir / "format.log");
    {
        LocServices services(dir.Path(), "ger");
        const char* g = "gametext/general.txt";
        struct Case {
            const char* What;
            std::function<const char*()> Format;
            const char* Expected;
        };
        const Case cases[] = {
            {"no markers", [&] { return BKLocalize->GetLocalizedStringFormatted(g, "ERROR"); }, "Fehler!"},
            {"%s and %d", [&] { return BKLocalize->GetLocalizedStringFormatted(g, "GREETING", "Anna", 3); },
             "Hallo Anna,||du hast 3 Punkte."},
            {"TODO uses English", [&] { return BKLocalize->GetLocalizedStringFormatted(g, "SCORE", 3, 0.5); },
             "Score: 3 of 0.500000"},
            {"wrong marker in the translation", [&] { return BKLocalize->GetLocalizedStringFormatted(g, "POINTS", 7); },
             "7 points"},
            {"any integer type is an int value",
             [&] { return BKLocalize->GetLocalizedStringFormatted(g, "SCORE", size_t{7}, 1.5f); },
             "Score: 7 of 1.500000"},
            {"translation fits", [&] { return BKLocalize->GetLocalizedStringFormatted(g, "POINTS", "sieben"); },
             "sieben Punkte"},
        };
        for (const Case& c : cases)
            EXPECT_STREQ(c.Format(), c.Expected) << c.What;
        // Too few values for the translation and for the English text: fatal.
        EXPECT_EXIT(BKLocalize->GetLocalizedStringFormatted(g, "GREETING", "Anna"), testing::ExitedWithCode(255),
                    testing::HasSubstr("Unsupported type in variable argument list\nfor localization string!\n"
                                       "LOCChars = Hello %s,||you have %d points."));
    }
    delete BKLog;
    BKLog = nullptr;
    EXPECT_NE(dir.Read("format.log")
                  .find("Localized string for id 'POINTS' in file/section 'gametext/general.txt' "
                        "has markers that don't fit its values, the English text is used: "
                        "'%s Punkte'\n"),
              std::string::npos);
}

TEST_F(LocFormatTest, LongResultsAreCutAtTheOutputBuffer)
{
    LocServices services(dir.Path(), "ger");
    const std::string longText(20000, 'a');
    const char* result = BKLocalize->GetLocalizedStringFormatted("gametext/general.txt", "POINTS", longText);
    // The result is cut to LOC_OUTPUT_SIZE - 1 characters, leaving room for the terminating null.
    EXPECT_EQ(std::strlen(result), LOC_OUTPUT_SIZE - 1);
}

TEST(LocFormat, FormatLocalizedStringWritesIntoTheCallersBuffer)
{
    char buffer[64];
    char* end = FormatLocalizedString("a %d b %s c %f", buffer, -3, "x", 0.5f);
    EXPECT_STREQ(buffer, "a -3 b x c 0.500000");
    EXPECT_EQ(end, buffer + std::strlen(buffer));
    char small[8];
    // The eight-byte array takes seven characters plus the null, and the returned end points at
    // that null.
    end = FormatLocalizedString("%s", small, "abcdefghij");
    EXPECT_STREQ(small, "abcdefg");
    EXPECT_EQ(end, small + 7);
    // With no markers and no values, the template is copied as it stands.
    EXPECT_STREQ((FormatLocalizedString("plain", buffer), buffer), "plain");
}

TEST(LocFormat, StrCpyCatNAndStrCatN)
{
    char buffer[16] = "old";
    // StrCpyCatN copies its first piece over the old content and appends the rest, while StrCatN
    // only appends. Both take the piece count first. The 16-byte buffer takes at most 15
    // characters, so the 15-character path leaves no room for more, and two 10-character pieces
    // are cut to 15.
    StrCpyCatN(buffer, 1, "a");
    EXPECT_STREQ(buffer, "a");
    StrCpyCatN(buffer, 3, "loc/", "ger", "/x");
    EXPECT_STREQ(buffer, "loc/ger/x");
    StrCatN(buffer, 2, ".p", "lain");
    EXPECT_STREQ(buffer, "loc/ger/x.plain");
    StrCatN(buffer, 1, "123456789");
    EXPECT_STREQ(buffer, "loc/ger/x.plain");  // full: nothing more fits
    StrCpyCatN(buffer, 2, "0123456789", "0123456789");
    EXPECT_STREQ(buffer, "012345678901234");
}

TEST(LocFormatDeathTest, BadMarkersAndCountsAreFatal)
{
    char buffer[64];
    struct Case {
        std::function<void()> Call;
        const char* Message;
    };
    // Neither "%%" nor a trailing '%' is accepted. A value of the wrong type, too few values, a
    // count of 0, and a count larger than the pieces given are all fatal.
    const Case cases[] = {
        {[&] { FormatLocalizedString("100%% sure", buffer); }, "String(org) = 100%% sure"},
        {[&] { FormatLocalizedString("ends in %", buffer, 1); }, "String(org) = ends in %"},
        {[&] { FormatLocalizedString("%d", buffer, "text"); }, "Unsupported type in variable argument list"},
        {[&] { FormatLocalizedString("%d %d", buffer, 1); }, "Unsupported type in variable argument list"},
        {[&] { StrCpyCatN(buffer, 0); }, "Assertion failed!\nn\n"},
        {[&] { StrCpyCatN(buffer, 2, "a"); }, "Assertion failed!"},
    };
    for (const Case& c : cases)
        EXPECT_EXIT(c.Call(), testing::ExitedWithCode(255), testing::HasSubstr(c.Message));
}

}  // namespace
