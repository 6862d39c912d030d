// Streams over OpenAL and libsndfile with one feeder thread: every few
// milliseconds it refills the processed buffers of each playing stream and
// notices the streams that have played to their end.

#include "audiooutput.h"
#include "audiostream.h"
#include "fileopen.h"
#include "openalcontext.h"

#include <AL/al.h>
#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

// Four buffers of 4096 frames make up the queue. At 44100 Hz that holds about 0.37 s of sound,
// which feeds every 10 ms refill long before it runs out.
constexpr int STREAM_BUFFERS = 4;
constexpr int STREAM_FRAMES = 4096;  // frames decoded into one buffer
constexpr auto FEED_INTERVAL = std::chrono::milliseconds(10);

class OpenALStreamPlayer;

// A file stream on its own source. Every member and OpenAL call is guarded by the player's lock,
// because Feed runs on the feeder thread or in the manual refill while the owner calls in.
class OpenALStream : public AudioStream {
public:
    OpenALStream(OpenALStreamPlayer& player, SNDFILE* file, const SF_INFO& info);
    ~OpenALStream() override;

    bool Play() override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    int IsActive() override;
    void SetVolume(int volume) override;

    // On the feeder thread, with the player's lock held.
    void Feed();

private:
    // Decodes into the buffer and queues it; false at the end of the file.
    bool Queue(ALuint buffer);

    OpenALStreamPlayer& Player;
    SNDFILE* File;
    SF_INFO Info;
    ALuint Source = 0;
    ALuint Buffers[STREAM_BUFFERS] = {};
    std::vector<short> Scratch;
    // Feed moves this to STREAM_STOPPED once the source has played everything.
    int State = STREAM_STOPPED;
    bool Ended = false;  // the decoder reached the end of the file
};

class OpenALStreamPlayer : public AudioStreamPlayer {
public:
    // manual: the output mixes only on request and refills the streams after
    // each piece; otherwise the feeder thread refills them.
    explicit OpenALStreamPlayer(bool manual)
    {
        // In manual mode the refill runs after each piece that RenderAudioOutput mixes, so no
        // thread is started. The destructor then removes the callback instead of joining.
        if (manual)
            SetOpenALStreamFeeder([this] { FeedAll(); });
        else
            Feeder = std::thread([this] { Run(); });
    }
    ~OpenALStreamPlayer() override
    {
        {
            std::lock_guard<std::mutex> guard(Lock);
            Quit = true;
        }
        // Quit was set under the lock, so Run sees it at its next check, and the notify ends its
        // wait at once.
        Wake.notify_all();
        if (Feeder.joinable())
            Feeder.join();
        else
            SetOpenALStreamFeeder(nullptr);
        // Releases the reference that CreateOpenALStreamPlayer acquired. Streams must be destroyed
        // first, because their destructors lock this player.
        ReleaseOpenALContext();
    }

    std::unique_ptr<AudioStream> CreateFileStream(const std::string& path) override
    {
        // Opened through the kit's door: a pipe would make the open wait.
        std::string error;
        const int fd = OpenFileToRead(path, error);
        if (fd < 0)
            return nullptr;
        SF_INFO info{};
        SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);  // closes fd, also when it fails
        if (!file)
            return nullptr;
        // Queue can only map mono and stereo to OpenAL formats.
        if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0) {
            sf_close(file);
            return nullptr;
        }
        std::lock_guard<std::mutex> guard(Lock);
        auto stream = std::make_unique<OpenALStream>(*this, file, info);
        Streams.insert(stream.get());
        return stream;
    }

    std::mutex Lock;
    std::set<OpenALStream*> Streams;

private:
    void FeedAll()
    {
        std::lock_guard<std::mutex> guard(Lock);
        for (OpenALStream* s : Streams)
            s->Feed();
    }

    void Run()
    {
        // The lock is released only during the wait, so calls from other threads on the streams
        // fall between two feeds.
        std::unique_lock<std::mutex> guard(Lock);
        while (!Quit) {
            for (OpenALStream* s : Streams)
                s->Feed();
            Wake.wait_for(guard, FEED_INTERVAL);
        }
    }

    std::condition_variable Wake;
    bool Quit = false;
    std::thread Feeder;
};

OpenALStream::OpenALStream(OpenALStreamPlayer& player, SNDFILE* file, const SF_INFO& info)
    : Player(player), File(file), Info(info), Scratch(static_cast<size_t>(STREAM_FRAMES) * info.channels)
{
    alGenSources(1, &Source);
    alGenBuffers(STREAM_BUFFERS, Buffers);
    alSourcei(Source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(Source, AL_ROLLOFF_FACTOR, 0);
}

OpenALStream::~OpenALStream()
{
    std::lock_guard<std::mutex> guard(Player.Lock);
    Player.Streams.erase(this);
    alSourceStop(Source);
    alSourcei(Source, AL_BUFFER, 0);
    alDeleteSources(1, &Source);
    alDeleteBuffers(STREAM_BUFFERS, Buffers);
    sf_close(File);
}

bool OpenALStream::Queue(ALuint buffer)
{
    if (Ended)
        return false;
    // A short read marks the end. A last read of 1000 frames is still queued, but it sets Ended,
    // so the next call returns false without reading.
    const sf_count_t frames = sf_readf_short(File, Scratch.data(), STREAM_FRAMES);
    if (frames <= 0) {
        Ended = true;
        return false;
    }
    alBufferData(buffer, Info.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, Scratch.data(),
                 static_cast<ALsizei>(frames * Info.channels * sizeof(short)), Info.samplerate);
    alSourceQueueBuffers(Source, 1, &buffer);
    if (frames < STREAM_FRAMES)
        Ended = true;
    return true;
}

bool OpenALStream::Play()
{
    std::lock_guard<std::mutex> guard(Player.Lock);
    // Stopping and detaching empties the whole queue, so all four buffers can be filled again from
    // the start of the file.
    alSourceStop(Source);
    alSourcei(Source, AL_BUFFER, 0);
    sf_seek(File, 0, SEEK_SET);
    Ended = false;
    int queued = 0;
    for (ALuint b : Buffers)
        if (Queue(b))
            ++queued;
    if (queued == 0) {
        State = STREAM_STOPPED;
        return false;
    }
    alSourcePlay(Source);
    State = alGetError() == AL_NO_ERROR ? STREAM_PLAYING : STREAM_STOPPED;
    return State == STREAM_PLAYING;
}

void OpenALStream::Stop()
{
    std::lock_guard<std::mutex> guard(Player.Lock);
    alSourceStop(Source);
    alSourcei(Source, AL_BUFFER, 0);
    State = STREAM_STOPPED;
}

void OpenALStream::Pause()
{
    std::lock_guard<std::mutex> guard(Player.Lock);
    if (State != STREAM_PLAYING)
        return;
    alSourcePause(Source);
    State = STREAM_PAUSED;
}

void OpenALStream::Resume()
{
    std::lock_guard<std::mutex> guard(Player.Lock);
    if (State != STREAM_PAUSED)
        return;
    alSourcePlay(Source);
    State = STREAM_PLAYING;
}

int OpenALStream::IsActive()
{
    std::lock_guard<std::mutex> guard(Player.Lock);
    return State;
}

void OpenALStream::SetVolume(int volume)
{
    std::lock_guard<std::mutex> guard(Player.Lock);
    // Volume is a percentage: 50 gives gain 0.5, and a negative volume counts as 0.
    alSourcef(Source, AL_GAIN, std::max(0, volume) / 100.0f);
}

void OpenALStream::Feed()
{
    if (State != STREAM_PLAYING)
        return;
    ALint processed = 0;
    alGetSourcei(Source, AL_BUFFERS_PROCESSED, &processed);
    // Each processed buffer is refilled and queued again at the back. Once the file has ended,
    // Queue leaves it out, so the queue shrinks as the tail plays.
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(Source, 1, &buffer);
        Queue(buffer);
    }
    ALint state = AL_STOPPED, queued = 0;
    alGetSourcei(Source, AL_SOURCE_STATE, &state);
    alGetSourcei(Source, AL_BUFFERS_QUEUED, &queued);
    // If the source stopped with buffers queued and more file left, it starved between two feeds
    // and is restarted. With nothing queued, or the source stopped at the end of the file, the
    // stream has played out.
    if (state != AL_PLAYING) {
        if (queued > 0 && !Ended) {
            alSourcePlay(Source);  // ran dry before the refill: go on
        } else if (queued == 0 || state == AL_STOPPED) {
            State = STREAM_STOPPED;
        }
    }
}

}  // namespace

std::unique_ptr<AudioStreamPlayer> CreateOpenALStreamPlayer()
{
    // The output kind is read after acquiring, so it describes the context this player holds.
    if (AcquireOpenALContext() != 0)
        return nullptr;
    return std::make_unique<OpenALStreamPlayer>(CurrentAudioOutput() == AudioOutput::Manual);
}
