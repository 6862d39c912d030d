#pragma once
// A video file decoded with FFmpeg's libraries (libavformat, libavcodec,
// libswscale): the pictures of its first video stream in order, each with its
// time, scaled to a size of the caller's choice as top-down BGRA rows.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VideoDecoder {
public:
    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Opens the file and its video stream's decoder; false with the reason in error.
    bool Open(const std::string& path, std::string& error);
    // Size of the pictures in pixels (as the stream declares it).
    int Width() const;
    int Height() const;
    // Seconds one picture stays on screen when the file gives no better time.
    double FrameDuration() const;

    // Decodes the next picture; false at the end of the stream (error empty)
    // or on a fault (error says which).
    bool Next(std::string& error);
    // Time of the picture that Next decoded, in seconds from the stream's start.
    double Time() const;
    // The decoded picture scaled to width x height: BGRA rows top first,
    // Pitch() bytes apart.
    const uint8_t* Scaled(int width, int height);
    int Pitch() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};
