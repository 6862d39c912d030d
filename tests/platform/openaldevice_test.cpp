// A process forked from the program that ends with exit leaves the program's
// output device alone. The device here is OpenAL Soft's wave writer: like a
// sound server's connection, its file is shared with every forked process, and
// a close there would write into it under the program's hands.
#include "audiooutput.h"
#include "forkedsound.h"
#include "scratchdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// The output opened ahead and not yet taken over is closed at exit, but only
// by the program; the program's recording keeps its header.
TEST(OpenALDeviceInAForkedProcess, ExitLeavesAPreparedDeviceAlone)
{
    ScratchDir dir;
    // Read when the sound library first opens a device: nothing here did yet.
    dir.Write("alsoft.conf", "[wave]\nfile = " + dir / "output.wav" + "\n");
    setenv("ALSOFT_CONF", (dir / "alsoft.conf").c_str(), 1);
    ExpectAPreparedOutputToOutliveAForkedExit(AudioOutput::Device);

    const std::string wave = dir.Read("output.wav");
    ASSERT_GT(wave.size(), 16u);
    EXPECT_EQ(wave.substr(0, 4), "RIFF");
    EXPECT_EQ(wave.substr(8, 8), "WAVEfmt ");
}
