#pragma once
// Video playback of the render driver's video slot: the pictures of a file,
// each shown when its time has come by the platform clock, scaled to fit the
// screen; a key ends it early, the end of the file ends it otherwise.

#include <cstdint>
#include <string>

class Clock;

struct VideoRect {
    int X = 0, Y = 0, Width = 0, Height = 0;
};

// Where the pictures go: the driver's window, or a test's stand-in.
class VideoScreen {
public:
    virtual ~VideoScreen() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Shows one picture of rect's size (BGRA rows top first, pitch bytes
    // apart) at rect, the rest of the screen black.
    virtual void Show(const uint8_t* bgra, int pitch, const VideoRect& rect) = 0;
    // True once the user has pressed a key (or asked to close the window)
    // since playback began.
    virtual bool Interrupted() = 0;
};

enum class VideoEnd { Finished, Interrupted, Failed };

// Milliseconds between two looks at the keys while a picture is waiting.
constexpr uint32_t VIDEO_POLL_MS = 10;

// The rectangle of a width x height picture on the screen: as large as fits
// at the picture's aspect ratio, times scaleX and scaleY, centred.
VideoRect FitVideo(int width, int height, int screenWidth, int screenHeight, float scaleX, float scaleY);

// Plays the file; Failed with the reason in error when it cannot be opened or
// decoded before its first picture (a fault later ends playback as the end).
VideoEnd PlayVideo(const std::string& path, VideoScreen& screen, Clock& clock, float scaleX, float scaleY,
                   std::string& error);
