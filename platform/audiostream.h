#pragma once
// Streams of compressed audio files (WAV, Ogg, FLAC, MP3 through libsndfile),
// in the shapes the music player used: create a stream from a file, play it,
// pause, resume, stop, ask whether it is active, set its volume (0 to 100).
// The decoding runs on one feeder thread shared by all streams, which keeps
// each stream's OpenAL source queued; every other call returns at once.

#include <memory>
#include <string>

constexpr int STREAM_STOPPED = 0;  // never started, stopped or played to its end
constexpr int STREAM_PLAYING = 1;
constexpr int STREAM_PAUSED = 3;

class AudioStream {
public:
    virtual ~AudioStream() = default;
    // Starts from the beginning; false when it cannot play.
    virtual bool Play() = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual int IsActive() = 0;
    virtual void SetVolume(int volume) = 0;
};

class AudioStreamPlayer {
public:
    virtual ~AudioStreamPlayer() = default;
    // Null when the file cannot be opened or decoded.
    virtual std::unique_ptr<AudioStream> CreateFileStream(const std::string& path) = 0;
};

// The player over OpenAL and libsndfile; null when no audio device opens.
std::unique_ptr<AudioStreamPlayer> CreateOpenALStreamPlayer();
