// The OpenAL context: the default output device, or, when none opens, a
// loopback device of OpenAL Soft mixed into nothing by a pacing thread; the
// manual output is the same loopback device mixed only on request.

#include "audiooutput.h"
#include "clock.h"
#include "openalcontext.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

constexpr int MIX_PIECE_FRAMES = 512;  // frames mixed between two stream refills
constexpr auto SILENT_PACE = std::chrono::milliseconds(10);

std::mutex ContextLock;
int ContextUsers = 0;
ALCdevice* Device = nullptr;
ALCcontext* Context = nullptr;
AudioOutput Output = AudioOutput::None;
bool ManualRequested = false;
std::function<void()> Feeder;

LPALCLOOPBACKOPENDEVICESOFT LoopbackOpen = nullptr;
LPALCRENDERSAMPLESSOFT RenderSamples = nullptr;

// The output's threads: the one that mixes the silent output in step with the
// platform clock (the clock in place when the output opens), with the buffer it
// mixes into, and the one that opens the output ahead (PrepareAudioOutput).
// Never destroyed: the pacing thread of an output prepared and never taken
// over mixes on while the exit handlers run, up to the closer below; and a
// process forked from the program holds copies that name threads it does not
// have, and their destructors would wait there for good (on a wake-up that a
// thread of the program waited on) or end the process (a thread still
// joinable). The program ends the threads itself: the last
// release ends the pacing thread; the first user, or the closer below, waits
// for the preparing one.
struct OutputThreads {
    std::thread Pacer;
    std::mutex PacerLock;
    std::condition_variable PacerWake;
    bool PacerQuit = false;
    std::vector<short> Mixed;  // ContextLock held
    std::thread Preparer;
};
OutputThreads& Threads = *new OutputThreads;

bool WantsManual()
{
    const char* env = std::getenv("BRAKKON_AUDIO_OUTPUT");
    return ManualRequested || (env && std::strcmp(env, "manual") == 0);
}

ALCdevice* OpenLoopback()
{
    LoopbackOpen =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    RenderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!LoopbackOpen || !RenderSamples)
        return nullptr;
    return LoopbackOpen(nullptr);
}

ALCcontext* CreateContext(ALCdevice* device, bool loopback)
{
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 AUDIO_OUTPUT_RATE,
                                 0};
    return alcCreateContext(device, loopback ? attributes : nullptr);
}

// Mixes frames of the loopback device into a buffer that nobody hears.
void Mix(int frames)
{
    Threads.Mixed.resize(static_cast<size_t>(frames) * 2);
    RenderSamples(Device, Threads.Mixed.data(), frames);
}

void RunPacer()
{
    Clock& clock = CurrentClock();
    const int64_t frequency = clock.CounterFrequency();
    int64_t last = clock.Counter();
    std::unique_lock<std::mutex> guard(Threads.PacerLock);
    while (!Threads.PacerQuit) {
        Threads.PacerWake.wait_for(guard, SILENT_PACE);
        const int64_t elapsed = clock.Counter() - last;
        const int frames = static_cast<int>(elapsed * AUDIO_OUTPUT_RATE / frequency);
        if (frames <= 0)
            continue;
        last += static_cast<int64_t>(frames) * frequency / AUDIO_OUTPUT_RATE;
        std::lock_guard<std::mutex> context(ContextLock);
        if (Device)
            Mix(frames);
    }
}

// The context opened ahead by PrepareAudioOutput: whether it holds a
// reference that no user has taken over yet, and the process that started it.
std::mutex PreparerLock;
bool PreparedReference = false;
std::atomic<pid_t> PreparerProcess{0};

void CloseDevice()
{
    if (Context)
        alcDestroyContext(Context);
    if (Device)
        alcCloseDevice(Device);
    Context = nullptr;
    Device = nullptr;
    Output = AudioOutput::None;
}

// Opens the context for its first user or counts one more; ContextLock held.
int OpenContext()
{
    if (ContextUsers == 0) {
        const bool manual = WantsManual();
        Device = manual ? nullptr : alcOpenDevice(nullptr);
        Output = AudioOutput::Device;
        if (!Device) {
            Device = OpenLoopback();
            Output = manual ? AudioOutput::Manual : AudioOutput::Silent;
        }
        if (!Device) {
            Output = AudioOutput::None;
            return 1;
        }
        Context = CreateContext(Device, Output != AudioOutput::Device);
        if (!Context || !alcMakeContextCurrent(Context)) {
            CloseDevice();
            return 2;
        }
        if (Output == AudioOutput::Silent) {
            Threads.PacerQuit = false;
            Threads.Pacer = std::thread(RunPacer);
        }
    }
    ++ContextUsers;
    return 0;
}

void WaitForPreparer()
{
    std::lock_guard<std::mutex> guard(PreparerLock);
    if (Threads.Preparer.joinable())
        Threads.Preparer.join();
}

// At exit, a context prepared but never taken over is closed (its pacing
// thread must not go on mixing while the process ends). Only by the process
// that prepared it: a process forked from the program has neither the threads
// nor the device (whose connection or file it shares with the program), and
// may hold a lock that one of those threads held.
struct PreparedContextCloser {
    ~PreparedContextCloser()
    {
        if (PreparerProcess.load() != getpid())
            return;
        WaitForPreparer();
        bool release = false;
        {
            std::lock_guard<std::mutex> lock(ContextLock);
            release = PreparedReference;
            PreparedReference = false;
        }
        if (release)
            ReleaseOpenALContext();
    }
} ClosePreparedContext;

}  // namespace

void PrepareAudioOutput()
{
    std::lock_guard<std::mutex> guard(PreparerLock);
    if (Threads.Preparer.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(ContextLock);
        if (ContextUsers > 0)
            return;
    }
    PreparerProcess = getpid();
    Threads.Preparer = std::thread([] {
        std::lock_guard<std::mutex> lock(ContextLock);
        PreparedReference = OpenContext() == 0;
    });
}

void WaitForPreparedAudioOutput() { WaitForPreparer(); }

int AcquireOpenALContext()
{
    WaitForPreparer();
    std::lock_guard<std::mutex> lock(ContextLock);
    if (PreparedReference) {
        PreparedReference = false;  // taken over: its reference is this user's
        return 0;
    }
    return OpenContext();
}

void ReleaseOpenALContext()
{
    std::unique_lock<std::mutex> lock(ContextLock);
    if (ContextUsers == 0 || --ContextUsers > 0)
        return;
    if (Threads.Pacer.joinable()) {
        lock.unlock();
        {
            std::lock_guard<std::mutex> guard(Threads.PacerLock);
            Threads.PacerQuit = true;
        }
        Threads.PacerWake.notify_all();
        Threads.Pacer.join();
        lock.lock();
    }
    alcMakeContextCurrent(nullptr);
    CloseDevice();
}

void SetOpenALStreamFeeder(std::function<void()> feeder)
{
    std::lock_guard<std::mutex> lock(ContextLock);
    Feeder = std::move(feeder);
}

void RequestManualAudioOutput(bool manual)
{
    std::lock_guard<std::mutex> lock(ContextLock);
    ManualRequested = manual;
}

AudioOutput CurrentAudioOutput()
{
    std::lock_guard<std::mutex> lock(ContextLock);
    return Output;
}

bool RenderAudioOutput(int frames)
{
    while (frames > 0) {
        std::function<void()> feed;
        {
            std::lock_guard<std::mutex> lock(ContextLock);
            if (Output != AudioOutput::Manual)
                return false;
            const int piece = frames < MIX_PIECE_FRAMES ? frames : MIX_PIECE_FRAMES;
            Mix(piece);
            frames -= piece;
            feed = Feeder;
        }
        if (feed)
            feed();
    }
    return true;
}
