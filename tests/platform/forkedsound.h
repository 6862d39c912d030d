#pragma once
// For the tests of the sound output in a process forked from the program: a
// child that ends with exit, and the program's own sound that must still play.

#include "audiooutput.h"
#include "sounddevice.h"

#include <functional>
#include <string>

constexpr int FORKED_EXIT_STATUS = 3;

// The exit status of a forked child that calls exit with FORKED_EXIT_STATUS
// (-1 when it ended otherwise: at the hang limit, by its alarm); found says
// how it ended.
int ExitStatusOfAForkedChild(std::string& found);

// Waits until done answers yes, or at most a generous limit; the answer then.
bool WaitFor(const std::function<bool()>& done);

// A short sound on the device plays to its end: the output still mixes.
void ExpectASoundToPlayToItsEnd(SoundDevice& device);

// The output opened ahead (as `output`) and a forked child that exits before
// the program takes it over: the child ends with its status, and the program
// then takes the output over, plays a sound to its end and closes it.
void ExpectAPreparedOutputToOutliveAForkedExit(AudioOutput output);
