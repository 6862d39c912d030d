// Where a message box goes: on the screen whenever a display is there, also
// before SDL's video is started; never when scripted runs ask for standard error.
#include "messagebox.h"

#include <gtest/gtest.h>

TEST(MessageBox, ShownWheneverADisplayIsThere)
{
    struct Case {
        bool videoUp;
        const char *display, *wayland, *mode;
        bool screen;
    } cases[] = {
        {false, ":0", "", "", true},  // an early error on a desktop
        {false, "", "wayland-0", "", true}, {true, "", "", "", true},
        {false, "", "", "", false},  // a terminal without a display
        {true, ":0", "", "stderr", false},  {false, ":0", "", "box", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageBoxGoesToScreen(c.videoUp, c.display, c.wayland, c.mode), c.screen)
            << c.videoUp << " '" << c.display << "' '" << c.wayland << "' '" << c.mode << "'";
}
