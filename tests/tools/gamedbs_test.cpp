#include "gamedbs.h"

#include "bytereader.h"
#include "gamefolder.h"
#include "reportcapture.h"

#include <gtest/gtest.h>

namespace {

const std::string HEADER = "# game database\r\n# name value\r\n";

struct Parsed {
    GameDatabaseStatus status;
    std::vector<std::pair<std::string, float>> values;
};

Parsed Parse(const std::string& text)
{
    std::vector<GAMEDBSENTRY> entries;
    Parsed p{ParseGameDatabase(text.data(), static_cast<int>(text.size()), entries), {}};
    for (const GAMEDBSENTRY& e : entries) {
        EXPECT_EQ(static_cast<size_t>(e.Length), std::string(e.Name).size());
        p.values.emplace_back(e.Name, e.Value);
    }
    return p;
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
    for (const Case& c : cases) {
        Parsed p = Parse(c.text);
        EXPECT_EQ(p.status, c.status) << c.what;
        if (c.status == GameDatabaseStatus::Ok) {
            EXPECT_EQ(p.values, c.values) << c.what;
        }
    }
}

TEST(GameDatabase, TooManyValues)
{
    std::string text = HEADER;
    for (int i = 0; i <= GAMEDBS_MAXENTRIES; ++i)
        text += "V 1\r\n";
    text += "EOF\r\n";
    EXPECT_EQ(Parse(text).status, GameDatabaseStatus::TooManyValues);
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
        // Sparse, it takes no room; it is refused before it is read.
        {"larger than a text file can be", "large", nullptr,
         "/game.dbs is 4194305 bytes long, more than the 4194304 bytes that a file of its kind can be\nFileName = "},
    };
    for (const Case& c : cases) {
        GameFolder game;
        if (c.gamedbs.empty())
            std::filesystem::remove(game.Root() + "/game.dbs");
        else if (c.gamedbs == "large")
            std::filesystem::resize_file(game.Root() + "/game.dbs", MAX_TEXT_FILE_BYTES + 1);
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
