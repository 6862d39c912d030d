#include "usersettings.h"

#include "allocationwatch.h"
#include "bytesread.h"
#include "devicenode.h"
#include "hanglimit.h"
#include "scratchdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Each case in a child of its own: the settings folder comes from the
// environment, and a reader that waits on a pipe ends by the alarm, not by
// itself.
void ExpectSetting(const std::string& configHome, const std::string& expected, const char* what)
{
    EXPECT_EXIT(
        {
            LimitChildTime();
            setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
            std::string value = "(none)";
            ReadUserSetting("paths", "npclient", value);
            std::fputs(value.c_str(), stderr);
            std::_Exit(value == expected ? 0 : 1);
        },
        testing::ExitedWithCode(0), "")
        << what;
}

// The npclient value of the settings text, or "(none)".
std::string NpClient(const std::string& text)
{
    ScratchDir d;
    d.Write("settings.ini", text);
    std::string value = "(none)", problem;
    ReadSettingsValue(d / "settings.ini", "paths", "npclient", value, problem);
    EXPECT_EQ(problem, "");
    return value;
}

}  // namespace

TEST(UserSettings, TheKeyOfItsSection)
{
    const std::string comment = std::string(size_t{5} << 20, '-');
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"file", "; kit\r\n[other]\r\nnpclient = /no\r\n[Paths]\r\n NPClient = /lib/np \r\n"},
        {"megabytes of comments",
         "; " + comment + "\r\n[Paths]\r\n  # " + comment + "\nnpclient=/lib/np\n; " + comment},
    };
    for (const auto& c : cases) {
        ScratchDir d;
        d.Write("brakkon-modkit/settings.ini", c.text);
        ExpectSetting(d.Path(), "/lib/np", c.what);
    }
}

// A pipe or a device in place of the settings file is no settings file: its
// read would wait forever or never end.
TEST(UserSettings, APipeOrADeviceIsNoSettingsFile)
{
    ScratchDir d;
    std::filesystem::create_directories(d / "pipe/brakkon-modkit");
    ASSERT_EQ(mkfifo((d / "pipe/brakkon-modkit/settings.ini").c_str(), 0600), 0);
    ExpectSetting(d / "pipe", "(none)", "pipe");
    std::filesystem::create_directories(d / "device/brakkon-modkit");
    if (!MakePrivateDevice(d / "device/brakkon-modkit/settings.ini"))
        GTEST_SKIP() << "device nodes need root";
    ExpectSetting(d / "device", "(none)", "device");
}

// A line is held up to SETTINGS_LINE_MOST characters after its leading blanks,
// which takes a value that is a path as long as the system allows. A longer
// line counts for nothing: not as the key, and as a header for no section.
TEST(UserSettings, ALineIsHeldUpToItsBound)
{
    const std::string longestPath = "/" + std::string(PATH_MAX - 2, 'p');
    // A key line of length characters: the value filled up with 'v'.
    const auto keyLine = [](size_t length) {
        const std::string key = "npclient = /";
        return key + std::string(length - key.size(), 'v');
    };
    const std::string atTheBound = keyLine(SETTINGS_LINE_MOST);
    const std::string header = "[paths" + std::string(SETTINGS_LINE_MOST - 7, ' ') + "]";
    const struct {
        const char* what;
        std::string text;
        std::string value;
    } cases[] = {
        {"a path as long as the system allows", "[paths]\r\nnpclient = " + longestPath + "\r\n", longestPath},
        {"a line at the bound", "[paths]\r\n" + atTheBound + "\r\n", atTheBound.substr(11)},
        {"blanks before it", "[paths]\r\n \t  " + atTheBound, atTheBound.substr(11)},
        {"a line past the bound", "[paths]\r\n" + keyLine(SETTINGS_LINE_MOST + 1) + "\r\n", "(none)"},
        {"the key after a line past the bound",
         "[paths]\r\n" + keyLine(SETTINGS_LINE_MOST + 1) + "\r\nnpclient = /lib/np\r\n", "/lib/np"},
        {"the rest of a line past the bound",
         "[paths]\r\n" + std::string(SETTINGS_LINE_MOST, 'x') + "npclient = /x\r\n", "(none)"},
        {"a header at the bound", header + "\r\nnpclient = /lib/np\r\n", "/lib/np"},
        {"blanks before a header at the bound", "[other]\r\n \t" + header + "\r\nnpclient = /lib/np\r\n", "/lib/np"},
        {"a header past the bound", "[paths]\r\n" + header + "x\r\nnpclient = /lib/np\r\n", "(none)"},
        {"the header after a header past the bound", "[paths]\r\n" + header + "x\r\n[paths]\r\nnpclient = /lib/np\r\n",
         "/lib/np"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NpClient(c.text), c.value) << c.what;
}

// A settings file of one long line without a line end is read past a bound's
// worth at a time, never held: a key line that it holds is no key.
TEST(UserSettings, NoLineIsHeldWhole)
{
    if (!CanWatchTheHeap())
        GTEST_SKIP() << "the allocations are watched through the address sanitizer's allocator";
    ScratchDir d;
    const std::string head = "[paths]\r\nnpclient = /lib/np";
    ASSERT_TRUE(WriteSparseFile(d / "settings.ini", {head.begin(), head.end()}, LONG_LINE_BYTES));
    std::string value = "(none)", problem = "old";
    const HeapUse use =
        WatchTheHeap([&] { EXPECT_FALSE(ReadSettingsValue(d / "settings.ini", "paths", "npclient", value, problem)); });
    EXPECT_LT(use.peakLiveBytes, FAR_BELOW_THE_LINE);
    EXPECT_TRUE(value == "(none)") << value.size() << " characters";
    EXPECT_EQ(problem, "");
}
