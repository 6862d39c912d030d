// The stunt file as the editor reads and writes it: byte for byte round trips,
// every field form kept as typed, and the files the editor refuses.

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "noisebytes.h"
#include "samplegame.h"
#include "stuntsets.h"

namespace {

// Passes the data with an explicit length rather than relying on a terminator, so a NUL byte
// inside the text, as in the last test, reaches the parser.
STUNTFILEREAD Parse(const std::string& text) { return ParseStuntFile(text.data(), static_cast<int>(text.size())); }

std::string Write(const std::vector<SINGLESTUNT>& sets)
{
    // An empty vector gives a count of 0, which must still produce the header.
    return StuntFileBytes(sets.data(), static_cast<int>(sets.size()));
}

// Both boxes get the same numbers SetText writes, so sets built here differ only in identifier,
// previous stunt, screen text, time and score.
SINGLESTUNT Set(const std::string& id, const std::string& prev, const std::string& text, float time, int score)
{
    SINGLESTUNT s;
    s.StuntIdentifier = id;
    s.PrevStuntIdentifier = prev;
    s.ScreenText = text;
    s.TimeToPass = time;
    s.Score = score;
    s.Center[0] = BK3DVECTOR(10, 1, -5);
    s.Extension[0] = BK3DVECTOR(4, 2, 2);
    s.Center[1] = BK3DVECTOR(10, 1, -15);
    s.Extension[1] = BK3DVECTOR(4, 2, 2);
    return s;
}

// The count starts at index 34, right after the 34-character title line and its CRLF; the count
// cases below replace one character at 34 with other count text.
std::string Header(int count) { return "Brakkon tile's stunt definitions\r\n" + std::to_string(count) + "\r\n\r\n"; }

// A set in the writer's layout with the given first lines.
std::string SetText(int n, const std::string& id = "auto", const std::string& screen = "Stunt!")
{
    // Each value is padded with spaces before its '#' comment and the set ends with an empty line,
    // the writer's layout; an empty id or screen text leaves only the padding.
    return "Next: " + std::to_string(n) + "\r\nID: " + id +
           "              # stunt identifier string (or 'auto')\r\n"
           "Prev: none            # previous stunt required to be completed (or 'none')\r\n"
           "10.0 1.0 -5.0                 # box 1 center position\r\n"
           "4.0 2.0 2.0              # box 1 extensions\r\n"
           "10.0 1.0 -15.0                 # box 2 center position\r\n"
           "4.0 2.0 2.0              # box 2 extensions\r\n"
           "1.0                  # maximum time to pass both boxes\r\n"
           "100                       # score\r\n" +
           screen +
           "             # stunt name displayed on screen\r\n"
           "1            # obsolete, should be 1\r\n"
           "\r\n";
}

// Sets are numbered 1 to count in their Next lines, so Sets(0) is just the header.
std::string Sets(int count)
{
    std::string t = Header(count);
    for (int i = 1; i <= count; ++i)
        t += SetText(i);
    return t;
}

}  // namespace

TEST(StuntFile, SampleTileStuntFileRoundTripsByteForByte)
{
    const std::string bytes = SampleMiniJumpStunts();
    const STUNTFILEREAD read = Parse(bytes);
    ASSERT_EQ(read.Status, STUNTFILEREAD::OK);
    ASSERT_EQ(read.Sets.size(), 2u);
    EXPECT_EQ(read.Sets[0].StuntIdentifier, "");
    EXPECT_EQ(read.Sets[1].StuntIdentifier, "minijump_far");
    EXPECT_FLOAT_EQ(read.Sets[1].Center[1].z, -34.5f);
    EXPECT_EQ(read.Sets[1].Score, 500);
    // The write reproduces the input exactly, so the sample is already in the writer's layout, its
    // empty first identifier included.
    EXPECT_EQ(Write(read.Sets), bytes);
}

TEST(StuntFile, EveryFieldFormIsKeptAsTyped)
{
    // identifier, previous stunt, screen text as kept; time, score
    const std::vector<SINGLESTUNT> sets = {
        Set("", "", "Stunt!", 1.0f, 100),                                          // auto and none
        Set("loop_one", "!street_!_0", "$ID gametext/stunts.txt LOOP", 0.1f, 50),  // '!' and a localised text
        Set("jump", "loop_one", "", 5.0f, 2147483647),                             // an empty screen text
        Set("a b", "auto", "Two  words", 2.3f, -7),                                // blanks inside, "auto" as previous
    };
    const std::string bytes = Write(sets);
    // An empty identifier is written as the word auto and an empty previous stunt as none, yet
    // both read back as empty strings below.
    EXPECT_NE(bytes.find("ID: auto              # stunt identifier string (or 'auto')\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("Prev: none            # previous stunt"), std::string::npos);
    // An empty screen text leaves a line that begins straight with the padding.
    EXPECT_NE(bytes.find("\r\n             # stunt name displayed on screen\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("$ID gametext/stunts.txt LOOP             #"), std::string::npos);
    // None of these sets gives a tab: the writer pads with spaces only.
    EXPECT_EQ(bytes.find("\t"), std::string::npos);
    const STUNTFILEREAD read = Parse(bytes);
    ASSERT_EQ(read.Status, STUNTFILEREAD::OK);
    // Each field reads back as typed, including INT_MAX and -7 as scores and "auto" as a previous
    // stunt, which stays that word rather than turning empty.
    ASSERT_EQ(read.Sets.size(), sets.size());
    for (size_t i = 0; i < sets.size(); ++i) {
        EXPECT_EQ(read.Sets[i].StuntIdentifier, sets[i].StuntIdentifier) << i;
        EXPECT_EQ(read.Sets[i].PrevStuntIdentifier, sets[i].PrevStuntIdentifier) << i;
        EXPECT_EQ(read.Sets[i].ScreenText, sets[i].ScreenText) << i;
        EXPECT_FLOAT_EQ(read.Sets[i].TimeToPass, sets[i].TimeToPass) << i;
        EXPECT_EQ(read.Sets[i].Score, sets[i].Score) << i;
    }
    EXPECT_EQ(Write(read.Sets), bytes);
}

TEST(StuntFile, NumbersAreWrittenWithOneDecimal)
{
    struct Case {
        float Value;
        const char* Box;   // "%2.1f"
        const char* Time;  // "%1.1f"
    };
    // 2.25 and -3.75 are exact halves in binary and the expected text takes the even last digit
    // (2.2, -3.8); 123.45f is stored just below 123.45 and so falls to 123.4; -0.04 keeps its
    // sign. Width 2 pads none of these, each being at least three characters.
    const Case cases[] = {{2.25f, "2.2", "2.2"},
                          {-3.75f, "-3.8", "-3.8"},
                          {0.0f, "0.0", "0.0"},
                          {123.45f, "123.4", "123.4"},
                          {-0.04f, "-0.0", "-0.0"}};
    for (const Case& c : cases) {
        // The value goes in both as the time and as box 1's centre x, so one write checks both
        // formats.
        SINGLESTUNT s = Set("", "", "x", c.Value, 1);
        s.Center[0] = BK3DVECTOR(c.Value, 0, 0);
        const std::string bytes = Write({s});
        EXPECT_NE(bytes.find(std::string(c.Box) + " 0.0 0.0                 # box 1 center"), std::string::npos)
            << c.Box;
        EXPECT_NE(bytes.find(std::string(c.Time) + "                  # maximum time"), std::string::npos) << c.Time;
    }
}

TEST(StuntFile, TheGamesLayoutReadsAndIsSavedInTheEditorsLayout)
{
    // The layout of the sample street tile, tabs before the comments.
    const std::string game = Header(1) +
                             "Next: 1\r\n"
                             "ID: street_jump\t\t# stunt identifier string (or 'auto')\r\n"
                             "Prev: !street_!_0\t\t# previous stunt required to be completed (or 'none')\r\n"
                             "10.0 6.0\t-8.0\t\t# box 1 center position\r\n"
                             "6.0 2.0\r\n2.0\t\t# box 1 extensions, spread over two lines\r\n"
                             "10.0 6.0 -12.0\t\t# box 2 center position\r\n"
                             "6.0 2.0 2.0\t\t# box 2 extensions\r\n"
                             "1.0\t\t# maximum time to pass both boxes\r\n"
                             "1000\t\t# score\r\n"
                             "  Street jump  \t\t# stunt name displayed on screen\r\n"
                             "1\t\t# obsolete, should be 1\r\n"
                             "\r\n";
    // Tabs separate values from comments, box 1's extension spans two lines and the screen text
    // has blanks around it; the parser accepts all three.
    const STUNTFILEREAD read = Parse(game);
    ASSERT_EQ(read.Status, STUNTFILEREAD::OK);
    ASSERT_EQ(read.Sets.size(), 1u);
    const SINGLESTUNT& s = read.Sets[0];
    EXPECT_EQ(s.StuntIdentifier, "street_jump");
    EXPECT_EQ(s.PrevStuntIdentifier, "!street_!_0");
    EXPECT_EQ(s.ScreenText, "Street jump");
    EXPECT_FLOAT_EQ(s.Center[0].z, -8.0f);
    EXPECT_FLOAT_EQ(s.Extension[0].z, 2.0f);
    EXPECT_FLOAT_EQ(s.Center[1].z, -12.0f);
    EXPECT_EQ(s.Score, 1000);
    // The saved bytes are not compared with the game text, only checked to be a fixed point:
    // parsing and writing them again gives the same bytes.
    const std::string saved = Write(read.Sets);
    const STUNTFILEREAD again = Parse(saved);
    ASSERT_EQ(again.Status, STUNTFILEREAD::OK);
    EXPECT_EQ(Write(again.Sets), saved);
}

TEST(StuntFile, AFileWithoutSetsIsHeaderCountAndOneEmptyLine)
{
    // With no sets the file ends after the count line and one empty line, and that text parses as
    // OK.
    EXPECT_EQ(Write({}), "Brakkon tile's stunt definitions\r\n0\r\n\r\n");
    const STUNTFILEREAD read = Parse(Write({}));
    EXPECT_EQ(read.Status, STUNTFILEREAD::OK);
    EXPECT_TRUE(read.Sets.empty());
}

TEST(StuntFile, CountsTheEditorCannotHoldAreRefused)
{
    struct Case {
        std::string Text;
        STUNTFILEREAD::Result Status;
        size_t Sets;
    };
    // 63 sets are read and 64 are refused as BAD_COUNT before any set is read; a count that
    // overflows int either way is BAD_COUNT too, while a leading '+' is accepted and text that is
    // no whole number alone on its line, empty input and noise give NO_COUNT.
    const Case cases[] = {
        {Sets(63), STUNTFILEREAD::OK, 63},
        {Sets(17), STUNTFILEREAD::OK, 17},
        {Header(64) + SetText(1), STUNTFILEREAD::BAD_COUNT, 0},
        {Header(-1), STUNTFILEREAD::BAD_COUNT, 0},
        {Header(0).replace(34, 1, "99999999999999999999"), STUNTFILEREAD::BAD_COUNT, 0},
        {Header(0).replace(34, 1, "-99999999999999999999"), STUNTFILEREAD::BAD_COUNT, 0},
        {Header(1).replace(34, 1, "+1") + SetText(1), STUNTFILEREAD::OK, 1},
        {Header(1).replace(34, 1, "one") + SetText(1), STUNTFILEREAD::NO_COUNT, 0},
        {Header(1).replace(34, 1, "1 set") + SetText(1), STUNTFILEREAD::NO_COUNT, 0},
        {Header(1).replace(34, 1, "1.0") + SetText(1), STUNTFILEREAD::NO_COUNT, 0},
        {Header(1).replace(34, 1, "") + SetText(1), STUNTFILEREAD::NO_COUNT, 0},
        {"", STUNTFILEREAD::NO_COUNT, 0},
        {NoiseBytes(2000), STUNTFILEREAD::NO_COUNT, 0},
    };
    for (const Case& c : cases) {
        const STUNTFILEREAD read = Parse(c.Text);
        EXPECT_EQ(read.Status, c.Status) << c.Text.substr(0, 60);
        // In every refused case Sets is empty, so no partial list comes back.
        EXPECT_EQ(read.Sets.size(), c.Sets);
    }
}

TEST(StuntFile, BrokenSetsAndLongIdentifiersAreReported)
{
    // A misspelt Next line in the second set gives NO_NEXT; SetIndex is zero-based, so 1 names
    // that set, and the complete first set is dropped too.
    STUNTFILEREAD read = Parse(Header(2) + SetText(1) + "Nxt: 2\r\n");
    EXPECT_EQ(read.Status, STUNTFILEREAD::NO_NEXT);
    EXPECT_EQ(read.SetIndex, 1);
    EXPECT_TRUE(read.Sets.empty());


    // 31 characters is the longest identifier accepted; 32 gives LONG_IDENTIFIER with the text in
    // Identifier.
    const std::string id31(31, 'a'), id32(32, 'a');
    read = Parse(Header(1) + SetText(1, id31));
    EXPECT_EQ(read.Status, STUNTFILEREAD::OK);
    read = Parse(Header(2) + SetText(1) + SetText(2, id32));
    EXPECT_EQ(read.Status, STUNTFILEREAD::LONG_IDENTIFIER);
    EXPECT_EQ(read.Identifier, id32);
    EXPECT_EQ(read.SetIndex, 1);
}

// A box value or time that is no finite number is refused like a count that
// is no number: the editor would show it, clamp nothing and write it back.
TEST(StuntFile, NumbersThatAreNotFiniteAreRefused)
{
    // As the second set after a good first one, every broken number is reported with SetIndex 1.
    const std::string set = SetText(2);
    const struct {
        std::string from, to, number;
    } cases[] = {
        {"10.0 1.0 -5.0 ", "nan 1.0 -5.0 ", "nan"},
        {"10.0 1.0 -15.0 ", "10.0 1.0 -INF ", "-INF"},
        {"4.0 2.0 2.0              # box 1", "4.0 2.0 1e999              # box 1", "1e999"},
        {"4.0 2.0 2.0              # box 2", "4.0 2.0 NaN(7)              # box 2", "NaN(7)"},
        {"1.0                  # maximum", "infinity                  # maximum", "infinity"},
    };
    for (const auto& c : cases) {
        std::string broken = set;
        // Only the first match is replaced; the trailing text in each from string picks one field,
        // as '# box 1' tells box 1's extension from box 2's.
        broken.replace(broken.find(c.from), c.from.size(), c.to);
        const STUNTFILEREAD read = Parse(Header(2) + SetText(1) + broken);
        EXPECT_EQ(read.Status, STUNTFILEREAD::NOT_FINITE) << c.to;
        // Number holds the refused text as typed, such as NaN(7) or -INF.
        EXPECT_EQ(read.Number, c.number);
        EXPECT_EQ(read.SetIndex, 1) << c.to;
        EXPECT_TRUE(read.Sets.empty()) << c.to;
    }
    // A finite number beyond a float's range is its nearest end, which is
    // written back as a number.
    std::string large = set;
    // Only box 1's first extension value is replaced, giving "-1e39 2.0 2.0"; -1e39 lies beyond
    // -FLT_MAX (about -3.4e38), so it reads as -FLT_MAX rather than being refused.
    large.replace(large.find("4.0 2.0 2.0"), 3, "-1e39");
    const STUNTFILEREAD read = Parse(Header(1) + large);
    ASSERT_EQ(read.Status, STUNTFILEREAD::OK);
    EXPECT_EQ(read.Sets[0].Extension[0].x, -FLT_MAX);
    // Written with one decimal and parsed again, the clamped value stays -FLT_MAX.
    EXPECT_EQ(Parse(Write(read.Sets)).Sets[0].Extension[0].x, -FLT_MAX);
}

// Cut anywhere before the obsolete line of its last set, a file is refused;
// what is missing would otherwise read as 0 or empty.
TEST(StuntFile, AFileCutInsideASetIsRefused)
{
    const std::string whole = Sets(2);
    // Header(2) ends in "2\r\n\r\n", so subtracting 4 puts the cut right after the digit.
    const size_t countEnd = Header(2).size() - 4;  // just after the count
    const size_t firstObsolete = whole.find("1            # obsolete");
    const size_t lastObsolete = whole.rfind("1            # obsolete");
    for (size_t cut = countEnd; cut <= lastObsolete; ++cut) {
        const STUNTFILEREAD read = Parse(whole.substr(0, cut));
        ASSERT_EQ(read.Status, STUNTFILEREAD::ENDS_EARLY) << cut;
        // At cut == firstObsolete the first set still lacks its '1' and fails at index 0; one byte
        // more completes it and the failure moves to set 1.
        EXPECT_EQ(read.SetIndex, cut > firstObsolete ? 1 : 0) << cut;
        EXPECT_TRUE(read.Sets.empty()) << cut;
    }
    // The final empty line may go, the obsolete line's text but its first
    // character too.
    for (size_t cut = lastObsolete + 1; cut <= whole.size(); ++cut) {
        // At lastObsolete + 1 the text ends right after that '1' with no line end, and both sets
        // still read.
        const STUNTFILEREAD read = Parse(whole.substr(0, cut));
        EXPECT_EQ(read.Status, STUNTFILEREAD::OK) << cut;
        EXPECT_EQ(read.Sets.size(), 2u) << cut;
    }
}

TEST(StuntFile, AHashInATextEndsItWhenReadBack)
{
    // '#' starts a comment even inside a screen text and the blank before it is trimmed, so "Big #
    // jump" is written whole but reads back as "Big".
    const STUNTFILEREAD read = Parse(Write({Set("", "", "Big # jump", 1, 100)}));
    ASSERT_EQ(read.Sets.size(), 1u);
    EXPECT_EQ(read.Sets[0].ScreenText, "Big");
}

TEST(StuntFile, ATextEndsAtANulByteAndIsTrimmedThere)
{
    // The identifier holds three blanks and a NUL before the 'x'; the read stops at the NUL and
    // trims the blanks.
    std::string text = Header(1) + SetText(1, std::string("jump   ") + '\0' + "x");
    const STUNTFILEREAD read = Parse(text);
    ASSERT_EQ(read.Status, STUNTFILEREAD::OK);
    EXPECT_EQ(read.Sets[0].StuntIdentifier, "jump");
    // Once trimmed, the identifier is stable through a further write, parse and write.
    EXPECT_EQ(Write(Parse(Write(read.Sets)).Sets), Write(read.Sets));
}
