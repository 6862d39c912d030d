#pragma once
// The sound device in DirectSound's shapes: a primary volume, a 3D listener,
// and secondary buffers (one per play slot) with frequency, volume and 3D
// position; 3D values are deferred until CommitDeferredSettings.
// Volumes are attenuations in hundredths of a decibel (0 full, -10000 silent)
// and become the gain 10^(mB/2000). CreateOpenALSoundDevice gives the real
// device (OpenAL Soft, inverse-clamped distance); NullSoundDevice
// (nullsound.h) records what it is told, for tests.

#include <cstddef>
#include <cstdint>
#include <memory>

constexpr int SOUND_ATTENUATION_SILENT = -10000;
constexpr uint32_t SOUNDSTATUS_PLAYING = 1;
constexpr uint32_t SOUNDSTATUS_BUFFERLOST = 2;
constexpr int SOUND3D_MODE_NORMAL = 0;
constexpr int SOUND3D_MODE_DISABLE = 2;  // no 3D processing: played as it is

struct SoundVector {
    float x = 0, y = 0, z = 0;
};

struct Sound3DParameters {
    SoundVector Position, Velocity;
    float MinDistance = 1, MaxDistance = 1000000000.0f;
    int Mode = SOUND3D_MODE_NORMAL;
};

struct SoundListenerParameters {
    SoundVector Position, Velocity, Front{0, 0, 1}, Top{0, 1, 0};
    float DistanceFactor = 1, RolloffFactor = 1, DopplerFactor = 1;
};

struct SoundBufferFormat {
    int Channels = 1;
    int SamplesPerSecond = 22050;
    size_t Bytes = 0;  // 16-bit samples
    bool ThreeD = false;
    bool MuteAtMaxDistance = false;
};

class SoundBuffer {
public:
    virtual ~SoundBuffer() = default;
    // Copies the samples into the buffer; false when it could not be locked.
    virtual bool Fill(const int16_t* values, size_t count) = 0;
    // Hz; 0 plays at the buffer's own rate.
    virtual void SetFrequency(int frequency) = 0;
    virtual void SetVolume(int attenuation) = 0;
    virtual void Set3DParameters(const Sound3DParameters& parameters) = 0;
    virtual void Play(bool loop) = 0;
    virtual void Stop() = 0;
    virtual uint32_t GetStatus() = 0;
    virtual void Restore() = 0;
};

class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    // 0 when the device plays; otherwise the step that failed: 1 the device,
    // 2 the cooperative level, 3 the primary buffer, 4 its format, 5 the listener.
    virtual int Start() = 0;
    virtual void Stop() = 0;
    virtual void SetPrimaryVolume(int attenuation) = 0;
    // Null when the buffer cannot be created.
    virtual std::unique_ptr<SoundBuffer> CreateBuffer(const SoundBufferFormat& format) = 0;
    virtual void SetListener(const SoundListenerParameters& listener) = 0;
    virtual SoundVector GetListenerPosition() = 0;
    // Applies the deferred 3D values of the listener and every buffer.
    virtual bool CommitDeferredSettings() = 0;
};

std::unique_ptr<SoundDevice> CreateOpenALSoundDevice();

// 10^(attenuation / 2000), 0 at SOUND_ATTENUATION_SILENT and below.
float GainFromAttenuation(int attenuation);
