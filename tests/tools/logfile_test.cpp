#include "logfile.h"

#include "scratchdir.h"

#include <gtest/gtest.h>

#include <regex>

TEST(LogFile, HeaderScreenLogAndClosingLine)
{
    ScratchDir dir;
    {
        LogFile log(dir / "shapeview.log");
        std::string header = dir.Read("shapeview.log");
        EXPECT_TRUE(std::regex_match(
            header, std::regex("Brakkon - LogFile\n\\w{3} \\w{3} [ 0-9]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}\n\n")))
            << header;
        log.WriteToLog("Create and read out game database...\n");
        log.WriteNumberToLog(2);
        log.WriteToLog(" values read out of database\n");
        EXPECT_NE(dir.Read("shapeview.log").find("database...\n2 values read out of database\n"), std::string::npos);
    }
    EXPECT_TRUE(dir.Exists("screen.log"));
    EXPECT_EQ(dir.Read("screen.log"), "");
    std::string log = dir.Read("shapeview.log");
    EXPECT_EQ(log.substr(log.size() - 17), "\n\nLogFile closed\n");
}

TEST(LogFile, ScreenLineRingKeepsTheNewest35)
{
    ScratchDir dir;
    LogFile log(dir / "t.log");
    for (int i = 1; i <= 36; ++i)
        log.AddScreenLine("L" + std::to_string(i), i);
    EXPECT_EQ(log.GetNumScreenLines(), 35);
    EXPECT_EQ(log.GetScreenLine(0), "L2");
    EXPECT_EQ(log.GetScreenLine(34), "L36");
    EXPECT_EQ(log.GetScreenLineColor(34), 36);
    EXPECT_EQ(log.GetScreenLine(35), "xxx INVALID!!! xxx");
    EXPECT_EQ(log.GetScreenLineColor(35), 0xFFFFFF);
    EXPECT_EQ(log.GetScreenLineAge(35), 0.0f);
    log.ClearScreenLines();
    EXPECT_EQ(log.GetNumScreenLines(), 0);
    EXPECT_EQ(log.GetScreenLine(0), "xxx INVALID!!! xxx");
}

TEST(LogFile, AgesAndNumbers)
{
    ScratchDir dir;
    LogFile log(dir / "t.log");
    log.AddScreenLine("old", 0);
    log.AgeScreenLines(0.5f);
    log.AgeScreenLines(0.5f);
    log.AddScreenLineNumber(0.123456789, 1);
    EXPECT_FLOAT_EQ(log.GetScreenLineAge(0), 1.0f);
    EXPECT_FLOAT_EQ(log.GetScreenLineAge(1), 0.0f);
    EXPECT_EQ(log.GetScreenLine(1), "0.12345679");
    EXPECT_EQ(log.GetScreenLineX(), 10);
    log.SetScreenLinePosition(3, 4);
    EXPECT_EQ(log.GetScreenLineY(), 4);
    log.ResetScreenLinePosition();
    EXPECT_EQ(log.GetScreenLineY(), 10);
    EXPECT_EQ(log.GetNumVisibleScreenLines(), 35);
}
