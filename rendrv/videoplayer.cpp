// The video player's pacing: pictures by their time on the platform clock.

#include "videoplayer.h"

#include "clock.h"
#include "videodecoder.h"

#include <algorithm>
#include <cmath>

namespace {

// Waits until the clock reaches the counter value `due`, looking at the keys
// while it waits; false when a key ends playback first. A picture that is due
// is shown before the keys are looked at, so every playback shows its first.
bool WaitUntil(int64_t due, VideoScreen& screen, Clock& clock)
{
    const int64_t frequency = clock.CounterFrequency();
    for (;;) {
        const int64_t now = clock.Counter();
        if (now >= due)
            return true;
        if (screen.Interrupted())
            return false;
        const int64_t left = (due - now) * 1000 / frequency + 1;
        clock.Sleep(static_cast<uint32_t>(std::min<int64_t>(left, VIDEO_POLL_MS)));
    }
}

int64_t Ticks(double seconds, int64_t frequency)
{
    return static_cast<int64_t>(std::llround(seconds * static_cast<double>(frequency)));
}

}  // namespace

VideoRect FitVideo(int width, int height, int screenWidth, int screenHeight, float scaleX, float scaleY)
{
    VideoRect r;
    if (width <= 0 || height <= 0 || screenWidth <= 0 || screenHeight <= 0)
        return r;
    const double fit = std::min(static_cast<double>(screenWidth) / width, static_cast<double>(screenHeight) / height);
    r.Width = std::clamp(static_cast<int>(std::lround(width * fit * scaleX)), 1, screenWidth);
    r.Height = std::clamp(static_cast<int>(std::lround(height * fit * scaleY)), 1, screenHeight);
    r.X = (screenWidth - r.Width) / 2;
    r.Y = (screenHeight - r.Height) / 2;
    return r;
}

VideoEnd PlayVideo(const std::string& path, VideoScreen& screen, Clock& clock, float scaleX, float scaleY,
                   std::string& error)
{
    VideoDecoder decoder;
    if (!decoder.Open(path, error))
        return VideoEnd::Failed;
    const VideoRect rect = FitVideo(decoder.Width(), decoder.Height(), screen.Width(), screen.Height(), scaleX, scaleY);
    if (rect.Width == 0) {
        error = "no room for the video on the screen";
        return VideoEnd::Failed;
    }
    const int64_t frequency = clock.CounterFrequency();
    const int64_t start = clock.Counter();
    double end = 0;
    bool shown = false;
    std::string fault;
    while (decoder.Next(fault)) {
        if (!WaitUntil(start + Ticks(decoder.Time(), frequency), screen, clock))
            return VideoEnd::Interrupted;
        const uint8_t* pixels = decoder.Scaled(rect.Width, rect.Height);
        if (pixels) {
            screen.Show(pixels, decoder.Pitch(), rect);
            shown = true;
        }
        // Also when decoding falls behind and no picture has to wait.
        if (screen.Interrupted())
            return VideoEnd::Interrupted;
        end = std::max(end, decoder.Time() + decoder.FrameDuration());
    }
    if (!shown) {
        error = fault.empty() ? "the video has no pictures" : fault;
        return VideoEnd::Failed;
    }
    // The last picture stays for its time.
    return WaitUntil(start + Ticks(end, frequency), screen, clock) ? VideoEnd::Finished : VideoEnd::Interrupted;
}
