// Music files of any content played as audio streams (libsndfile decoding
// into OpenAL on the manual output): a file is either refused or gives a
// stream that plays, pauses, resumes, plays again from the start and stops.
// The output mixes a bounded time, so a file that claims hours of sound costs
// no more than one that ends at once.

#include "audiooutput.h"
#include "audiostream.h"
#include "fuzzcheck.h"
#include "fuzzscratch.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int PIECE_MS = 50;
constexpr int MAX_PIECES = 40;

AudioStreamPlayer& Player()
{
    static AudioStreamPlayer* player = [] {
        RequestManualAudioOutput(true);
        return CreateOpenALStreamPlayer().release();
    }();
    Check(player != nullptr);
    return *player;
}

// Mixes until the stream has played to its end or the time is up.
void PlayOut(AudioStream& stream, int pieces)
{
    for (int i = 0; i < pieces && stream.IsActive() != STREAM_STOPPED; ++i)
        Check(RenderAudioOutput(AudioOutputFrames(PIECE_MS)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AudioStreamPlayer& player = Player();
    static const std::string path = (FuzzScratchFolder("music") / "track.ogg").string();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        __builtin_trap();
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    std::unique_ptr<AudioStream> stream = player.CreateFileStream(path);
    if (!stream)
        return 0;
    Check(stream->IsActive() == STREAM_STOPPED);
    stream->SetVolume(size > 0 ? data[0] : 100);
    if (!stream->Play()) {
        Check(stream->IsActive() == STREAM_STOPPED);
        return 0;
    }
    PlayOut(*stream, 2);
    stream->Pause();
    Check(stream->IsActive() != STREAM_PLAYING);
    RenderAudioOutput(AudioOutputFrames(PIECE_MS));
    stream->Resume();
    PlayOut(*stream, MAX_PIECES / 2);
    if (stream->Play())
        PlayOut(*stream, MAX_PIECES / 2);
    stream->Stop();
    Check(stream->IsActive() == STREAM_STOPPED);
    return 0;
}
