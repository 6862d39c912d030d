#pragma once
// Where the sound goes. Normally the system's default output device; when none
// opens, OpenAL Soft mixes into nothing at the pace of the platform clock, so the
// programs run silently instead of stopping. Tests choose the manual output
// (RequestManualAudioOutput, or BRAKKON_AUDIO_OUTPUT=manual in the environment):
// nothing advances until RenderAudioOutput mixes a number of frames, so sounds
// and music end exactly when the test says, whatever the machine's speed.

enum class AudioOutput { None, Device, Silent, Manual };

// Frames per second of the silent and manual outputs.
constexpr int AUDIO_OUTPUT_RATE = 44100;

// Starts opening the output on a thread of its own, so that opening the device
// overlaps the rest of a program's start; the next start of the sound (sound
// device or music stream) takes the opened output over, waiting for it if need
// be. Does nothing while the output is open or being opened.
void PrepareAudioOutput();

// Waits until an output that is being opened ahead is open (returns at once
// when none is); it stays open ahead until a start of the sound takes it over.
void WaitForPreparedAudioOutput();

// Takes effect when the output opens next (before the first sound starts).
void RequestManualAudioOutput(bool manual);

// The output of the open context; None while no sound is started.
AudioOutput CurrentAudioOutput();

// Mixes the given frames of the manual output and lets every audio stream
// refill as it would have in that time; false when the output is not manual.
bool RenderAudioOutput(int frames);

// Milliseconds of the manual output as frames.
constexpr int AudioOutputFrames(int milliseconds) { return milliseconds * (AUDIO_OUTPUT_RATE / 1000); }
