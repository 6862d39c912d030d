// The sound device over OpenAL Soft: one source and one buffer per slot,
// inverse-clamped distance, the listener's rolloff on every 3D source and its
// Doppler factor on the context; 3D values wait until the commit.

#include "openalcontext.h"
#include "sounddevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cmath>
#include <set>

namespace {

class OpenALSoundDevice;

// One OpenAL source with one buffer attached. SetVolume and distance muting meet in ApplyGain. 3D
// parameters wait in Pending and reach the source only when the device's commit calls Commit.
class OpenALSoundBuffer : public SoundBuffer {
public:
    OpenALSoundBuffer(OpenALSoundDevice& device, const SoundBufferFormat& format, ALuint source, ALuint buffer)
        : Owner(device), Format(format), Source(source), Buffer(buffer)
    {}
    ~OpenALSoundBuffer() override;

    bool Fill(const int16_t* values, size_t count) override
    {
        // The buffer is detached first, because OpenAL rejects new data for a buffer that a source
        // still holds.
        alSourcei(Source, AL_BUFFER, 0);
        // count is in samples, so the byte size is count times two, whether the data is mono or
        // stereo.
        alBufferData(Buffer, Format.Channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, values,
                     static_cast<ALsizei>(count * sizeof(int16_t)), Format.SamplesPerSecond);
        if (alGetError() != AL_NO_ERROR)
            return false;
        alSourcei(Source, AL_BUFFER, static_cast<ALint>(Buffer));
        return alGetError() == AL_NO_ERROR;
    }
    void SetFrequency(int frequency) override
    {
        // Pitch is the ratio of the requested rate to the buffer's own rate: 44100 on a 22050 Hz
        // buffer gives pitch 2. A rate of 0 or below restores pitch 1.
        const float pitch = frequency <= 0 ? 1.0f : static_cast<float>(frequency) / Format.SamplesPerSecond;
        alSourcef(Source, AL_PITCH, pitch);
    }
    void SetVolume(int attenuation) override
    {
        Gain = GainFromAttenuation(attenuation);
        ApplyGain();
    }
    void Set3DParameters(const Sound3DParameters& parameters) override
    {
        Pending = parameters;
        HasPending = true;
    }
    void Play(bool loop) override
    {
        alSourcei(Source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcePlay(Source);
    }
    void Stop() override { alSourceStop(Source); }
    uint32_t GetStatus() override
    {
        ALint state = AL_STOPPED;
        alGetSourcei(Source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING ? SOUNDSTATUS_PLAYING : 0;
    }
    void Restore() override {}

    void Commit(const SoundListenerParameters& listener)
    {
        if (HasPending) {
            const Sound3DParameters& p = Pending;
            // With 3D disabled, the source sits at the listener (relative, at the origin) with no
            // rolloff, so distance never lowers its level.
            if (p.Mode == SOUND3D_MODE_DISABLE) {
                alSourcei(Source, AL_SOURCE_RELATIVE, AL_TRUE);
                alSource3f(Source, AL_POSITION, 0, 0, 0);
                alSource3f(Source, AL_VELOCITY, 0, 0, 0);
                alSourcef(Source, AL_ROLLOFF_FACTOR, 0);
            } else {
                alSourcei(Source, AL_SOURCE_RELATIVE, AL_FALSE);
                // z is negated to turn the caller's z axis into OpenAL's. CommitDeferredSettings
                // flips the listener's vectors the same way, so both stay in one frame.
                alSource3f(Source, AL_POSITION, p.Position.x, p.Position.y, -p.Position.z);
                alSource3f(Source, AL_VELOCITY, p.Velocity.x, p.Velocity.y, -p.Velocity.z);
                alSourcef(Source, AL_REFERENCE_DISTANCE, p.MinDistance);
                alSourcef(Source, AL_MAX_DISTANCE, p.MaxDistance);
                alSourcef(Source, AL_ROLLOFF_FACTOR, listener.RolloffFactor);
            }
            // Applied keeps the parameters now on the source. The mute test below uses them even
            // on commits that have nothing pending.
            Applied = p;
            HasPending = false;
        }
        Muted = false;
        // The distances are compared squared, which avoids a square root. With MaxDistance 10, a
        // source at (11,0,0) and the listener at the origin gives 121 > 100, so the source is
        // muted. Both positions are in the caller's axes, so no flip is needed here.
        if (Format.MuteAtMaxDistance && Applied.Mode != SOUND3D_MODE_DISABLE) {
            const float dx = Applied.Position.x - listener.Position.x, dy = Applied.Position.y - listener.Position.y,
                        dz = Applied.Position.z - listener.Position.z;
            Muted = dx * dx + dy * dy + dz * dz > Applied.MaxDistance * Applied.MaxDistance;
        }
        ApplyGain();
    }

private:
    // Muting overrides the volume without touching Gain, so unmuting brings the last volume back.
    void ApplyGain() { alSourcef(Source, AL_GAIN, Muted ? 0.0f : Gain); }

    OpenALSoundDevice& Owner;
    SoundBufferFormat Format;
    ALuint Source, Buffer;
    float Gain = 1;
    bool Muted = false;
    Sound3DParameters Pending, Applied;
    bool HasPending = false;
};

// Holds one reference to the shared context while Running. It also keeps the set of live buffers,
// so a commit reaches each of them.
class OpenALSoundDevice : public SoundDevice {
public:
    ~OpenALSoundDevice() override { Stop(); }

    int Start() override
    {
        if (Running)
            return 0;
        const int result = AcquireOpenALContext();
        if (result != 0)
            return result;
        Running = true;
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        alListenerf(AL_GAIN, 1.0f);
        // 5 reports an OpenAL error from these settings. Running is already true, so Stop still
        // releases the context.
        return alGetError() == AL_NO_ERROR ? 0 : 5;
    }
    void Stop() override
    {
        if (!Running)
            return;
        Running = false;
        ReleaseOpenALContext();
    }
    void SetPrimaryVolume(int attenuation) override { alListenerf(AL_GAIN, GainFromAttenuation(attenuation)); }

    std::unique_ptr<SoundBuffer> CreateBuffer(const SoundBufferFormat& format) override
    {
        if (!Running || format.Channels < 1 || format.Channels > 2 || format.SamplesPerSecond <= 0)
            return nullptr;
        // Clears any earlier error, so the checks below see only the errors of these calls.
        alGetError();
        ALuint source = 0, buffer = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR)
            return nullptr;
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteSources(1, &source);
            return nullptr;
        }
        auto b = std::make_unique<OpenALSoundBuffer>(*this, format, source, buffer);
        Live.insert(b.get());
        return b;
    }

    void SetListener(const SoundListenerParameters& listener) override
    {
        Listener = listener;
        ListenerPending = true;
    }
    SoundVector GetListenerPosition() override { return Listener.Position; }

    bool CommitDeferredSettings() override
    {
        if (!Running)
            return false;
        // The listener is sent only after a change. Every live buffer is still committed each
        // time, because its mute depends on the listener's position.
        if (ListenerPending) {
            const SoundListenerParameters& l = Listener;
            alListener3f(AL_POSITION, l.Position.x, l.Position.y, -l.Position.z);
            alListener3f(AL_VELOCITY, l.Velocity.x, l.Velocity.y, -l.Velocity.z);
            const ALfloat orientation[6] = {l.Front.x, l.Front.y, -l.Front.z, l.Top.x, l.Top.y, -l.Top.z};
            alListenerfv(AL_ORIENTATION, orientation);
            alDopplerFactor(l.DopplerFactor);
            ListenerPending = false;
        }
        for (OpenALSoundBuffer* b : Live)
            b->Commit(Listener);
        return alGetError() == AL_NO_ERROR;
    }

    void Forget(OpenALSoundBuffer* buffer) { Live.erase(buffer); }

private:
    bool Running = false;
    SoundListenerParameters Listener;
    bool ListenerPending = false;
    std::set<OpenALSoundBuffer*> Live;
};

// The source is stopped and its buffer detached before deletion, since OpenAL will not delete a
// buffer still attached. Leaving the live set keeps later commits away from this object, so the
// device must outlive its buffers.
OpenALSoundBuffer::~OpenALSoundBuffer()
{
    alSourceStop(Source);
    alSourcei(Source, AL_BUFFER, 0);
    alDeleteSources(1, &Source);
    alDeleteBuffers(1, &Buffer);
    Owner.Forget(this);
}

}  // namespace

std::unique_ptr<SoundDevice> CreateOpenALSoundDevice() { return std::make_unique<OpenALSoundDevice>(); }

// Attenuation is in hundredths of a decibel, and gain is 10^(attenuation/2000). For example, -600
// gives about 0.5 and -2000 gives 0.1.
float GainFromAttenuation(int attenuation)
{
    if (attenuation <= SOUND_ATTENUATION_SILENT)
        return 0.0f;
    if (attenuation >= 0)
        return 1.0f;
    return static_cast<float>(std::pow(10.0, attenuation / 2000.0));
}
