// Car Keeper started with no display to open (an ssh session without X
// forwarding) says so and ends with the fatal status.
#include "privatedisplay.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

TEST(CarKeeperProgram, WithNoDisplayItSaysSoAndEnds)
{
    const std::string display = DisplayWithoutServer();
    const struct {
        std::string variables, line;
    } cases[] = {{"-u DISPLAY", "No display could be opened: DISPLAY is not set.\n"},
                 {"DISPLAY=" + display, "No display could be opened: DISPLAY is \"" + display + "\".\n"}};
    for (const auto& c : cases) {
        const std::string command = "env -u WAYLAND_DISPLAY " + c.variables + " '" + CARKEEPER_PROGRAM + "' 2>&1";
        std::string output;
        FILE* run = popen(command.c_str(), "r");
        ASSERT_NE(run, nullptr);
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, run))
            output += buffer;
        const int status = pclose(run);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 255) << c.variables << ": " << status;
        EXPECT_EQ(output, c.line) << c.variables;
    }
}
