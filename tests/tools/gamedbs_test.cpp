/*
 * Tests the game-value database: parsing name and value lines from a buffer and, through
 * TextReader, from a file, two paths that must agree; the status for a missing EOF line, an
 * overlong name and too many values; and loading through the global BKValue, whose constructor
 * reads game.dbs from the game folder and ends the program on failure. Size tests check that a
 * database larger than the small-text-file limit loads, that bytes after EOF are not read and that
 * a line with no end is never held whole.
 */
#include "gamedbs.h"

#include "allocationwatch.h"
#include "bytereader.h"
#include "bytesread.h"
#include "gamefolder.h"
#include "reportcapture.h"
#include "textfile.h"

#include <fstream>

#include <gtest/gtest.h>

namespace {

// In the bare-LF case the expected values show that the first two lines are passed over even when
// they are not comments.
const std::string HEADER = "# game database\r\n# name value\r\n";

struct Parsed {
    GameDatabaseStatus status;
    std::vector<std::pair<std::string, float>> values;
};

// Each entry's stored Length must equal its name's length, checked for every entry parsed.
Parsed Values(GameDatabaseStatus status, const std::vector<GAMEDBSENTRY>& entries)
{
    Parsed p{status, {}};
    for (const GAMEDBSENTRY& e : entries) {
        EXPECT_EQ(static_cast<size_t>(e.Length), std::string(e.Name).size());
        p.values.emplace_back(e.Name, e.Value);
    }
    return p;
}

Parsed Parse(const std::string& text)
{
    std::vector<GAMEDBSENTRY> entries;
    const GameDatabaseStatus status = ParseGameDatabase(text.data(), static_cast<int>(text.size()), entries);
    return Values(status, entries);
}

// The same text read from a file, line by line.
Parsed ParseFile(const std::string& text)
{
    ScratchDir dir;
    dir.Write("game.dbs", text);
    // Binary mode keeps CR LF line ends unchanged on their way to the reader.
    std::FILE* f = std::fopen((dir / "game.dbs").c_str(), "rb");
    TextReader in(f);
    std::vector<GAMEDBSENTRY> entries;
    const GameDatabaseStatus status = ReadGameDatabase(in, entries);
    std::fclose(f);
    return Values(status, entries);
}

// A line of 127 characters: the name's number, then filling.
std::string LongName(int n)
{
    const std::string number = "Value" + std::to_string(n) + ".";
    // For n = 12 the prefix Value12. has 8 characters and x fills the rest up to GAMEDBS_MAXNAME -
    // 1, the longest name the parser accepts.
    return number + std::string(GAMEDBS_MAXNAME - 1 - number.size(), 'x');
}

// A game.dbs of count values with names of 127 characters, the two kinds of
// comment: whole lines of more characters than a line holds, and trailing ones.
std::string FullDatabase(int count)
{
    std::string text = HEADER;
    // About 160 bytes per value line plus room for the header, comment lines and EOF, so the
    // string is seldom regrown while built.
    text.reserve(static_cast<size_t>(count) * 160 + (1u << 16));
    // Each such line is 10 characters longer than TEXT_MAXLINE, so the reader must pass over a
    // line longer than it holds.
    const std::string commentLine = "# " + std::string(TEXT_MAXLINE + 10, '=') + "\r\n";
    for (int i = 0; i < count; ++i) {
        if (i % 4096 == 0)
            text += commentLine;
        // Value i is i + 0.5, so the last of count values is count - 1 + 0.5; odd values also
        // carry a trailing comment.
        text.append(LongName(i)).append(" ").append(std::to_string(i)).append(".5");
        text.append(i % 2 ? "   # was 0\r\n" : "\r\n");
    }
    return text + "EOF\r\n";
}

// Bytes the process has read (the kernel's count), or -1 where it is not kept.
long long BytesRead()
{
    // rchar counts all bytes passed through read calls, cached or not; where the file does not
    // exist the loop never finds the key and -1 comes back.
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return -1;
}

}  // namespace

TEST(GameDatabase, ValueLines)
{
    using V = std::vector<std::pair<std::string, float>>;
    struct Case {
        const char* what;
        std::string text;
        GameDatabaseStatus status;
        V values;
    } cases[] = {
        {"two values and an empty line", HEADER + "Physics.TOIModifier 0.5\r\nMissile.ExploImpulse 2\r\n\r\nEOF\r\n",
         GameDatabaseStatus::Ok, V{{"Physics.TOIModifier", 0.5f}, {"Missile.ExploImpulse", 2.0f}}},
        {"trailing comment", HEADER + "A.B\t1.5 # old 1.2\r\nEOF\r\n", GameDatabaseStatus::Ok, V{{"A.B", 1.5f}}},
        {"not a number", HEADER + "A.B abc\r\nEOF\r\n", GameDatabaseStatus::Ok, V{{"A.B", 0.0f}}},
        {"nothing read after EOF", HEADER + "A 1\r\nEOF\r\nB 2\r\n", GameDatabaseStatus::Ok, V{{"A", 1.0f}}},
        {"a name alone takes the next line's value", HEADER + "A\r\n1\r\nB 2\r\nEOF\r\n", GameDatabaseStatus::Ok,
         V{{"A", 1.0f}, {"B", 2.0f}, {"EOF", 0.0f}}},
        {"bare LF line ends", "h1\nh2\nA 1\nB 2\nEOF\n", GameDatabaseStatus::Ok, V{{"A", 1.0f}, {"B", 2.0f}}},
        {"no EOF line", HEADER + "A 1\r\nB 2\r\n", GameDatabaseStatus::NoEndLine, V{}},
        {"empty file", "", GameDatabaseStatus::NoEndLine, V{}},
        {"name of 128 characters", HEADER + std::string(128, 'n') + " 1\r\nEOF\r\n", GameDatabaseStatus::NameTooLong,
         V{}},
        {"name of 127 characters", HEADER + std::string(127, 'n') + " 1\r\nEOF\r\n", GameDatabaseStatus::Ok,
         V{{std::string(127, 'n'), 1.0f}}},
    };
    // Each case runs through both the buffer parser and the file reader; the values are compared
    // only where the status is Ok.
    for (const Case& c : cases)
        for (const Parsed& p : {Parse(c.text), ParseFile(c.text)}) {
            EXPECT_EQ(p.status, c.status) << c.what;
            if (c.status == GameDatabaseStatus::Ok) {
                EXPECT_EQ(p.values, c.values) << c.what;
            }
        }
}

TEST(GameDatabase, TooManyValues)
{
    std::string text = HEADER;
    // The loop runs GAMEDBS_MAXENTRIES + 1 times, one value past the limit.
    for (int i = 0; i <= GAMEDBS_MAXENTRIES; ++i)
        text += "V 1\r\n";
    text += "EOF\r\n";
    EXPECT_EQ(Parse(text).status, GameDatabaseStatus::TooManyValues);
}

// The fullest database, far beyond the size of a small text file, loads, and a
// tail of gigabytes after "EOF" (sparse, it takes no room) is never read.
TEST(GameDatabase, TheFullestDatabaseLoadsAndTheTailIsNotRead)
{
    const std::string full = FullDatabase(GAMEDBS_MAXENTRIES);
    // A text above MAX_TEXT_FILE_BYTES shows that the database is not loaded under the
    // small-text-file bound.
    ASSERT_GT(full.size(), MAX_TEXT_FILE_BYTES);
    constexpr uint64_t TAIL = uint64_t{5} << 30;
    struct Case {
        const char* what;
        std::string text;
        uint64_t tail;
        int count;
        std::string last;
    } cases[] = {
        {"32767 values of 127 characters", full, 0, GAMEDBS_MAXENTRIES, LongName(GAMEDBS_MAXENTRIES - 1)},
        {"gigabytes after EOF", HEADER + "A 1\r\nLast 1.5\r\nEOF\r\n", TAIL, 2, "Last"},
    };
    for (const Case& c : cases) {
        GameFolder game;
        ScratchDir logDir;
        game.Dir().Write("Game/game.dbs", c.text);
        // resize_file extends the file with 5 GiB of zero bytes, which the existing test comment
        // calls sparse.
        if (c.tail)
            std::filesystem::resize_file(game.Root() + "/game.dbs", c.text.size() + c.tail);
        BKLog = new LogFile(logDir / "t.log");
        BKDir = new BrakkonDirectory();
        const long long before = BytesRead();
        BKValue = new GameDatabase();
        const long long read = BytesRead() - before;
        EXPECT_EQ(BKValue->GetNumValues(), c.count) << c.what;
        // For the full case the last value is 32766 + 0.5; in the tail case count is 2 and Last
        // reads 1.5.
        EXPECT_FLOAT_EQ(BKValue->GetValue(c.last.c_str()), static_cast<float>(c.count - 1) + 0.5f) << c.what;
        // The bound is three times the text plus 64 MiB, far below the 5 GiB tail, so reading into
        // the tail fails it; without /proc/self/io the check is skipped.
        if (before >= 0) {
            EXPECT_LT(static_cast<uint64_t>(read), 3 * c.text.size() + (uint64_t{64} << 20)) << c.what;
        }
        delete BKLog;
        BKLog = nullptr;
    }
}

TEST(GameDatabase, SampleGameValues)
{
    GameFolder game;
    ScratchDir logDir;
    BKLog = new LogFile(logDir / "t.log");
    BKDir = new BrakkonDirectory();
    BKValue = new GameDatabase();
    EXPECT_FLOAT_EQ(BKValue->GetValue("Physics.TOIModifier"), 0.5f);
    EXPECT_GT(BKValue->GetValue("GlobalWind.WindBlowVegBendSpeed"), 0.0f);
    // The sample game folder's game.dbs holds six values, which the log line below must also
    // report.
    EXPECT_EQ(BKValue->GetNumValues(), 6);
    delete BKLog;
    BKLog = nullptr;
    EXPECT_NE(logDir.Read("t.log").find("Create and read out game database...\n6 values read out of database\n"
                                        "Game database created\n\n"),
              std::string::npos);
}

TEST(GameDatabase, FailuresEndTheProgram)
{
    struct Case {
        const char* what;
        std::string gamedbs;  // "" removes the file
        const char* lookup;
        std::string expected;
    } cases[] = {
        {"lookup is case-sensitive", "keep", "physics.toimodifier",
         "Error in game database!\nValue couldn't be found!\nname = physics.toimodifier\n"},
        {"missing file", "", nullptr, "Error!\nThe game database 'game.dbs' could not be found!\n"},
        {"no EOF", HEADER + "A 1\r\n", nullptr, "Error in game database!\nThe file ends before its line EOF!\n"},
        {"long name", HEADER + std::string(200, 'n') + " 1\r\nEOF\r\n", nullptr,
         "Assertion failed!\nTemp.length()<128\n"},
        {"32768 values", FullDatabase(GAMEDBS_MAXENTRIES + 1), nullptr,
         "Error in game database!\nToo many values! A game database holds at most 32767 values.\nFileName = "},
    };
    // A 200-character name ends in an assertion on the name's length, not in the parser's
    // NameTooLong status; the last message is matched only up to "FileName = ".
    for (const Case& c : cases) {
        GameFolder game;
        // "keep" leaves the sample database in place and only the lookup fails.
        if (c.gamedbs.empty())
            std::filesystem::remove(game.Root() + "/game.dbs");
        else if (c.gamedbs != "keep")
            game.Dir().Write("Game/game.dbs", c.gamedbs);
        ReportCapture capture(game.Dir());
        const char* lookup = c.lookup;
        EXPECT_EXIT(
            {
                capture.Arm();
                BKDir = new BrakkonDirectory();
                BKValue = new GameDatabase();
                if (lookup)
                    BKValue->GetValue(lookup);
            },
            testing::ExitedWithCode(255), "")
            << c.what;
        EXPECT_NE(capture.Events().find(c.expected), std::string::npos) << c.what << "\n" << capture.Events();
    }
}

// A game.dbs of one long line without a line end is read a line's bound at a
// time, never held: its end comes before the line EOF, which ends the program.
TEST(GameDatabase, NoLineIsHeldWhole)
{
    if (!CanWatchTheHeap())
        GTEST_SKIP() << "the allocations are watched through the address sanitizer's allocator";
    GameFolder game;
    const std::string head = HEADER + "Physics.TOIModifier 0.5";
    // The file holds the header and one value line, then LONG_LINE_BYTES with no line end, written
    // sparse.
    ASSERT_TRUE(WriteSparseFile(game.Root() + "/game.dbs", {head.begin(), head.end()}, LONG_LINE_BYTES));
    ReportCapture capture(game.Dir());
    // The heap watch begins after the directory object is built, so it covers only the database
    // load.
    EXPECT_EXIT(
        {
            capture.Arm();
            BKDir = new BrakkonDirectory();
            WatchTheHeapToTheEnd(FAR_BELOW_THE_LINE);
            BKValue = new GameDatabase();
        },
        testing::ExitedWithCode(255), "");
    EXPECT_NE(capture.Events().find("Error in game database!\nThe file ends before its line EOF!\n"), std::string::npos)
        << capture.Events();
}
