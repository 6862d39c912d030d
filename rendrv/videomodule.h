#pragma once
// The entry of the video module (librendrv_video.so, beside the OpenGL
// driver): plays a file as PlayVideo does and returns its VideoEnd.

#include <string>

class Clock;
class VideoScreen;

constexpr const char* VIDEO_MODULE_FILE = "librendrv_video.so";
constexpr const char* VIDEO_MODULE_ENTRY = "rendrv_video_play";

using VideoPlayEntry = int (*)(const char* path, VideoScreen* screen, Clock* clock, float scaleX, float scaleY,
                               std::string* error);
