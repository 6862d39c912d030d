#pragma once
// The sound device tests use: nothing is heard; every buffer and the listener
// record what they were told, and tests decide when a buffer stops playing or
// is lost, or which steps fail.

#include "sounddevice.h"

#include <vector>

struct NullSoundBufferState {
    SoundBufferFormat Format;
    std::vector<int16_t> Samples;
    int Frequency = 0;
    int Attenuation = 0;
    Sound3DParameters Pending, Committed;
    bool Playing = false, Loop = false, Lost = false, Released = false;
    int Plays = 0, Restores = 0;
};

class NullSoundDevice : public SoundDevice {
public:
    int FailStep = 0;          // Start answers this step
    bool FailBuffers = false;  // CreateBuffer answers null
    bool FailCommit = false;
    bool Started = false;
    int PrimaryAttenuation = 0;
    SoundListenerParameters Listener;
    int Commits = 0;
    // One record per buffer ever created, in order; kept after release.
    std::vector<std::shared_ptr<NullSoundBufferState>> Buffers;

    int Start() override;
    void Stop() override { Started = false; }
    void SetPrimaryVolume(int attenuation) override { PrimaryAttenuation = attenuation; }
    std::unique_ptr<SoundBuffer> CreateBuffer(const SoundBufferFormat& format) override;
    void SetListener(const SoundListenerParameters& listener) override { Listener = listener; }
    SoundVector GetListenerPosition() override { return Listener.Position; }
    bool CommitDeferredSettings() override;
    // Buffers that are not released.
    int LiveBuffers() const;
};
