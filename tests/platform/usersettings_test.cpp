#include "usersettings.h"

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
