#pragma once
// The sound engine behind the global pointer BKSound. So far only what the
// fatal reporters need of it: the running flag and the destructor. While it
// runs (from the end of its constructor until its destructor) it keeps the
// reporters' hook ShutdownSoundHook installed (fatalerror.h).

class SoundEngine {
public:
    SoundEngine();
    // Writes "\nShut down sound engine...\n", stops the play slots, releases the
    // music player and the device, writes "Sound engine shut down\n\n" and
    // clears SoundRunning; the caller frees the object and sets BKSound to null.
    virtual ~SoundEngine();
    SoundEngine(const SoundEngine&) = delete;
    SoundEngine& operator=(const SoundEngine&) = delete;
};

extern SoundEngine* BKSound;
// 1 from the end of the SoundEngine constructor until its destructor.
extern unsigned char SoundRunning;
