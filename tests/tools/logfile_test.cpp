/*
 * Checks LogFile: the header and closing line it writes to its file, the empty screen.log it
 * leaves beside it, the ring of on-screen lines with their colors, ages and position, and that a
 * named pipe in place of either file is never opened. Each test works in a ScratchDir of its own,
 * so the files start absent.
 */
#include "logfile.h"

#include "hanglimit.h"
#include "scratchdir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <regex>

TEST(LogFile, HeaderScreenLogAndClosingLine)
{
    ScratchDir dir;
    {
        // The header must be complete as soon as the constructor returns: a title line, a
        // timestamp in the fixed form of day name, month, space-padded day, time and year, then a
        // blank line.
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
    // The closing line is written only when log goes out of scope, so these checks come after the
    // block. Its 17 characters are two line ends, the 14 characters of the text and a final line
    // end.
    EXPECT_TRUE(dir.Exists("screen.log"));
    EXPECT_EQ(dir.Read("screen.log"), "");
    std::string log = dir.Read("shapeview.log");
    EXPECT_EQ(log.substr(log.size() - 17), "\n\nLogFile closed\n");
}

TEST(LogFile, ScreenLineRingKeepsTheNewest35)
{
    ScratchDir dir;
    LogFile log(dir / "t.log");
    // Thirty-six lines go into a ring of 35, so the first is dropped: index 0 holds L2 and index
    // 34 holds L36 with color 36.
    for (int i = 1; i <= 36; ++i)
        log.AddScreenLine("L" + std::to_string(i), i);
    EXPECT_EQ(log.GetNumScreenLines(), 35);
    EXPECT_EQ(log.GetScreenLine(0), "L2");
    EXPECT_EQ(log.GetScreenLine(34), "L36");
    EXPECT_EQ(log.GetScreenLineColor(34), 36);
    // An index past the lines held does not fail; it returns the marker text, white as the color
    // and zero as the age.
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
    // Two ages of 0.5 add up to 1.0 for the line already there. The line added afterwards starts
    // at age zero.
    log.AgeScreenLines(0.5f);
    log.AgeScreenLines(0.5f);
    log.AddScreenLineNumber(0.123456789, 1);
    EXPECT_FLOAT_EQ(log.GetScreenLineAge(0), 1.0f);
    EXPECT_FLOAT_EQ(log.GetScreenLineAge(1), 0.0f);
    // The number is written with eight decimals, rounded, so 0.123456789 becomes 0.12345679.
    EXPECT_EQ(log.GetScreenLine(1), "0.12345679");
    // The position starts at 10, and a reset brings Y back from 4 to 10.
    EXPECT_EQ(log.GetScreenLineX(), 10);
    log.SetScreenLinePosition(3, 4);
    EXPECT_EQ(log.GetScreenLineY(), 4);
    log.ResetScreenLinePosition();
    EXPECT_EQ(log.GetScreenLineY(), 10);
    EXPECT_EQ(log.GetNumVisibleScreenLines(), 35);
}

// Overlapping matches count too, because each search restarts one character past the previous hit.
size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// A pipe where the log or screen.log belongs is not opened (its open would
// wait for a reader forever): the log goes on without the file, standard error
// says so once for each, and the pipes stay pipes. Run in a child that would
// hang on the pipe without the check; it must end by itself.
TEST(LogFile, APipeInPlaceOfTheLogIsNotWritten)
{
    ScratchDir dir;
    for (const char* name : {"shapeview.log", "screen.log"})
        ASSERT_EQ(mkfifo((dir / name).c_str(), 0600), 0);
    EXPECT_EXIT(
        {
            LimitChildTime();
            // Standard error into a file of the child's own, to count its lines.
            const int saved = dup(2);
            const int captured = open((dir / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(captured, 2);
            {
                LogFile log(dir / "shapeview.log");
                log.WriteToLog("Create BrakkonDirectory object...\n");
            }
            dup2(saved, 2);
            const std::string err = dir.Read("stderr.txt");
            std::fputs(err.c_str(), stderr);
            const bool once =
                Occurrences(err, "Log not written: " + (dir / "shapeview.log") + " is a named pipe, not a file\n") ==
                    1 &&
                Occurrences(err, "Log not written: " + (dir / "screen.log") + " is a named pipe, not a file\n") == 1 &&
                Occurrences(err, "Log not written") == 2 &&
                Occurrences(err, "Create BrakkonDirectory object...\n") == 1;
            std::_Exit(once ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    for (const char* name : {"shapeview.log", "screen.log"}) {
        struct stat st {};
        // lstat looks at the name itself, so anything left in a pipe's place, such as a regular
        // file, fails S_ISFIFO.
        EXPECT_TRUE(lstat((dir / name).c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) << name;
    }
}
