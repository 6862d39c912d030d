/*
 * Tests the fatal-report functions: first the texts they build, then, in a death-test child, the
 * full report, which shows a message box, writes the fatal block to the log, shuts down the
 * services whose hooks are set, beeps and exits with status 255. ReportCapture records the box,
 * hook events and beeps as one event string and hands back the log, both read by the parent after
 * the child ends. Hooks and the message-box handler are globals, so a test that sets them outside
 * a death test resets them before it returns.
 */
#include "fatalerror.h"

#include "reportcapture.h"

#include <gtest/gtest.h>

namespace {

// The trace section ends every report text here except FileMissingText's, which stops after the
// file name or the added reason.
const std::string TRACE = "\nTrace stack:\n\n\n";

}  // namespace

TEST(FatalError, ReportTexts)
{
    struct Case {
        std::string got, expected;
    } cases[] = {
        {ErrorMessageText("Boom", "x.cpp", 12), "Boom\n(this message was produced in:\nfile x.cpp, line 12)\n" + TRACE},
        {ErrorMessageValueText("Boom", "n", "-5", "x.cpp", 12),
         "Boom\nn = -5\n(this message was produced in:\n x.cpp, line 12)\n" + TRACE},
        {AssertFailedText("Size>0", "x.cpp", 12), "Assertion failed!\nSize>0\n\n(file x.cpp, line 12)\n" + TRACE},
        {AssertFailedValueText("a<b", "a", "1.5", "x.cpp", 3),
         "Assertion failed!\na<b\na = 1.5\n(file x.cpp, line 3)\n" + TRACE},
        {FileMissingText("brknpath.ini"), "File missing or corrupted!\n\n(file brknpath.ini)\n"},
        {FileMissingText("brknpath.ini", "why"), "File missing or corrupted!\n\n(file brknpath.ini)\nwhy\n"},
        {FormatSignificant(2.0, 8), "2"},
        {FormatSignificant(0.123456789, 8), "0.12345679"},
        {FormatSignificant(3.14159f, 3), "3.14"},
        {DirectXErrorDescription(0x80004005u), "Generic failure."},
        {DirectXErrorDescription(0x12345678u), "Unrecognized error value."},
    };
    // FormatSignificant keeps at most the given count of significant digits and drops trailing
    // zeros: 0.123456789 rounds to 0.12345679 and 2.0 prints as 2; a DirectX code with no known
    // description gets the generic text.
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(FatalError, TheErrorReportShowsLogsShutsDownAndExits)
{
    ScratchDir dir;
    ReportCapture capture(dir);
    EXPECT_EXIT(
        {
            capture.Arm();
            ErrorMessage("Boom", "x.cpp", 12);
        },
        testing::ExitedWithCode(255), "");
    const std::string text = "Boom\n(this message was produced in:\nfile x.cpp, line 12)\n" + TRACE;
    // The box is titled "Error!" and shows the same text ErrorMessageText builds; the forty beeps
    // come only after the box is closed.
    EXPECT_EQ(capture.Events(), "box[Error!]" + text + "[end]\n" + FortyBeeps());
    std::string log = capture.Log();
    const std::string block = "\n\n!!! Fatal error !!!\n" + text;
    // The fatal block is written twice, and the log still ends with its closing line after both.
    EXPECT_EQ(CountOf(log, block), 2);
    EXPECT_EQ(log.substr(log.size() - std::string("\n\nLogFile closed\n").size()), "\n\nLogFile closed\n");
    // The log header sits at offset 0, ahead of both fatal blocks.
    EXPECT_EQ(log.find("Brakkon - LogFile\n"), 0u);
}

TEST(FatalError, OnlyTheRunningServicesAreShutDownInOrder)
{
    ScratchDir dir;
    ReportCapture capture(dir);
    EXPECT_EXIT(
        {
            capture.Arm();
            ReleaseLastInputHook = [] { ReportCapture::Event("release input"); };
            DisplayResetHook = [] { ReportCapture::Event("display reset"); };
            ShutdownSoundHook = [] { ReportCapture::Event("sound shut down"); };
            AssertFailed("Size>0", "x.cpp", 12);
        },
        testing::ExitedWithCode(255), "");
    // Input release and display reset happen before the box appears and sound shutdown after it;
    // the engine and control hooks are unset here and add no events.
    EXPECT_EQ(capture.Events(), "release input\ndisplay reset\nbox[Assertion failed!]Assertion failed!\nSize>0\n\n"
                                "(file x.cpp, line 12)\n" +
                                    TRACE + "[end]\nsound shut down\n" + FortyBeeps());
}

TEST(FatalError, AllServicesRunning)
{
    ScratchDir dir;
    ReportCapture capture(dir);
    EXPECT_EXIT(
        {
            capture.Arm(false);
            ShutdownEngineHook = [] { ReportCapture::Event("engine"); };
            ShutdownSoundHook = [] { ReportCapture::Event("sound"); };
            ShutdownControlHook = [] { ReportCapture::Event("control"); };
            ErrorMessageInt("Boom", "n", -5, "x.cpp", 12);
        },
        testing::ExitedWithCode(255), "");
    std::string events = capture.Events();
    // With engine, sound and control hooks all set, they run after the box in that order and
    // before the beep.
    EXPECT_NE(events.find("[end]\nengine\nsound\ncontrol\nbeep\n"), std::string::npos) << events;
    EXPECT_NE(events.find("Boom\nn = -5\n(this message was produced in:\n x.cpp, line 12)\n"), std::string::npos);
}

// A library that gives up with an exit of its own during the report (Xlib
// does when the display goes away under the box) ends the process at once with
// the report's status: the program's exit handlers do not run.
TEST(FatalError, AnExitDuringTheReportKeepsTheFatalStatus)
{
    ScratchDir dir;
    ReportCapture capture(dir);
    // The handler is registered inside the child after Arm, so an event would appear if exit
    // handlers ran.
    EXPECT_EXIT(
        {
            capture.Arm();
            std::atexit([] { ReportCapture::Event("exit handler"); });
            ShutdownEngineHook = [] { std::exit(1); };
            ErrorMessage("Boom", "x.cpp", 12);
        },
        testing::ExitedWithCode(255), "");
    EXPECT_EQ(capture.Events().find("exit handler"), std::string::npos) << capture.Events();
}

TEST(FatalError, ANestedReportReturnsAtOnce)
{
    ScratchDir dir;
    ReportCapture capture(dir);
    EXPECT_EXIT(
        {
            capture.Arm();
            // A check that fails while the services are shut down.
            ShutdownSoundHook = [] {
                // This second report starts while the first is shutting services down; it returns
                // at once and the first report goes on to its own exit.
                ErrorMessage("Second", "y.cpp", 1);
                ReportCapture::Event("nested returned");
            };
            ErrorMessageString("First", "name", "value", "x.cpp", 12);
        },
        testing::ExitedWithCode(255), "");
    std::string events = capture.Events();
    // Only the first report shows a box, and the second one never reaches the log.
    EXPECT_EQ(CountOf(events, "box["), 1);
    EXPECT_NE(events.find("nested returned\n"), std::string::npos);
    EXPECT_EQ(capture.Log().find("Second"), std::string::npos);
}

TEST(FatalError, FileMissingShowsTheEnglishTextWithoutLocalization)
{
    ScratchDir dir;
    ReportCapture capture(dir);
    EXPECT_EXIT(
        {
            capture.Arm();
            FileMissingError("brknpath.ini");
        },
        testing::ExitedWithCode(255), "");
    // The box gets fixed English wording without the file name, while the log's fatal block keeps
    // the name.
    EXPECT_EQ(capture.Events(), "box[Error!]A file required to run the program has been deleted or is corrupted!\n"
                                "Please reinstall the application.[end]\n" +
                                    FortyBeeps());
    EXPECT_EQ(CountOf(capture.Log(), "\n\n!!! Fatal error !!!\nFile missing or corrupted!\n\n(file brknpath.ini)\n"),
              2);
}

TEST(FatalError, FileMissingUsesLocalizedTextsOnlyWhenBothExist)
{
    struct Case {
        bool (*lookup)(const String&, const String&, String&);
        std::string expectedBox;
    } cases[] = {
        {[](const String& file, const String& key, String& text) {
             // This lookup answers every key with "file:key", so both the title and the message
             // come from it.
             text = file + ":" + key;
             return true;
         },
         "box[gametext/general.txt:ERROR]gametext/errors.txt:GENERICFILEERROR[end]\n"},
        {[](const String&, const String& key, String& text) {
             // Only the title is found here; one localized text alone is not used, so the box
             // falls back to the English title and message together.
             if (key != "ERROR")
                 return false;
             text = "Fehler";
             return true;
         },
         "box[Error!]A file required to run the program has been deleted or is corrupted!\n"
         "Please reinstall the application.[end]\n"},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        ReportCapture capture(dir);
        EXPECT_EXIT(
            {
                capture.Arm();
                LocalizedTextHook = c.lookup;
                FileMissingError("game.dbs");
            },
            testing::ExitedWithCode(255), "");
        EXPECT_EQ(capture.Events(), c.expectedBox + FortyBeeps());
    }
}

TEST(FatalError, AssertionMacroNamesTheExpressionAndSourceFile)
{
    ScratchDir dir;
    ReportCapture capture(dir);
    EXPECT_EXIT(
        {
            capture.Arm(false);
            int size = 0;
            BKASSERT(size > 0);
        },
        testing::ExitedWithCode(255), "");
    // The macro passes the expression as written and the source file's name without its folder;
    // the line number is left unchecked.
    EXPECT_NE(
        capture.Events().find("box[Assertion failed!]Assertion failed!\nsize > 0\n\n(file fatalerror_test.cpp, line "),
        std::string::npos);
}

TEST(FatalError, DirectXErrorTextOfSuccessDoesNothing)
{
    // Code 0 returns without any report, so this call can run in the test process itself.
    DirectXErrorText(0, "x.cpp", 1);
    ScratchDir dir;
    ReportCapture capture(dir);
    EXPECT_EXIT(
        {
            capture.Arm();
            DirectXErrorText(0x80004005u, "x.cpp", 7);
        },
        testing::ExitedWithCode(255), "");
    // A DirectX report has its own box title and log heading, and no beeps follow the box.
    EXPECT_EQ(capture.Events(), "box[DirectX error!]Generic failure.\n(file x.cpp, line 7)\n[end]\n");
    EXPECT_NE(capture.Log().find("\n\n!!! Fatal DirectX error\nGeneric failure.\n(file x.cpp, line 7)\n"),
              std::string::npos);
}

// With the end hook set (fuzz targets) a report ends in the hook instead of
// the process, and the next report runs in full again.
TEST(FatalError, TheEndHookReplacesTheExit)
{
    struct Ended {};
    FatalEndHook = [] { throw Ended{}; };
    SetMessageBoxHandler([](const std::string&, const std::string&) {});
    for (int i = 0; i < 2; ++i)
        EXPECT_THROW(ErrorMessage("Boom", "x.cpp", 12), Ended) << i;
    // Both are reset so later tests end in a real exit and show the box again.
    FatalEndHook = nullptr;
    SetMessageBoxHandler(nullptr);
}
