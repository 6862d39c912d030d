/*
 * Implements the null device's buffers as thin handles over shared records. CreateBuffer makes a
 * record, appends it to the device's Buffers list and returns a buffer object that writes every
 * call into that record. The device keeps its own shared pointer, so a test can still read a
 * record after its buffer object is destroyed. The destructor therefore marks the record Released
 * instead of removing it, and CommitDeferredSettings and LiveBuffers skip released records.
 */
#include "nullsound.h"

namespace {

class NullSoundBuffer : public SoundBuffer {
public:
    explicit NullSoundBuffer(std::shared_ptr<NullSoundBufferState> state) : State(std::move(state)) {}
    ~NullSoundBuffer() override
    {
        State->Released = true;
        State->Playing = false;
    }
    bool Fill(const int16_t* values, size_t count) override
    {
        State->Samples.assign(values, values + count);
        return true;
    }
    void SetFrequency(int frequency) override
    {
        // A frequency of 0 goes back to the format's own rate: on a 22050 Hz buffer,
        // SetFrequency(0) gives Frequency 22050.
        State->Frequency = frequency == 0 ? State->Format.SamplesPerSecond : frequency;
    }
    void SetVolume(int attenuation) override { State->Attenuation = attenuation; }
    void Set3DParameters(const Sound3DParameters& parameters) override { State->Pending = parameters; }
    void Play(bool loop) override
    {
        State->Playing = true;
        State->Loop = loop;
        ++State->Plays;
    }
    void Stop() override { State->Playing = false; }
    uint32_t GetStatus() override
    {
        return (State->Playing ? SOUNDSTATUS_PLAYING : 0) | (State->Lost ? SOUNDSTATUS_BUFFERLOST : 0);
    }
    void Restore() override
    {
        State->Lost = false;
        ++State->Restores;
    }

    std::shared_ptr<NullSoundBufferState> State;
};

}  // namespace

int NullSoundDevice::Start()
{
    // FailStep is both the answer and the switch: 0 starts the device, and any other value leaves
    // it stopped and is returned as the failing step.
    Started = FailStep == 0;
    return FailStep;
}

std::unique_ptr<SoundBuffer> NullSoundDevice::CreateBuffer(const SoundBufferFormat& format)
{
    if (FailBuffers)
        return nullptr;
    auto state = std::make_shared<NullSoundBufferState>();
    state->Format = format;
    state->Frequency = format.SamplesPerSecond;
    Buffers.push_back(state);
    return std::make_unique<NullSoundBuffer>(state);
}

bool NullSoundDevice::CommitDeferredSettings()
{
    if (FailCommit)
        return false;
    ++Commits;
    for (auto& b : Buffers)
        if (!b->Released)
            b->Committed = b->Pending;
    return true;
}

int NullSoundDevice::LiveBuffers() const
{
    int n = 0;
    for (const auto& b : Buffers)
        n += b->Released ? 0 : 1;
    return n;
}
