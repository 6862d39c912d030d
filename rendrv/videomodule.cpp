// The video module librendrv_video.so: the video player with FFmpeg's
// libraries, loaded by the OpenGL driver the first time a video plays, so that
// starting the driver loads none of them.

#include "videomodule.h"

#include "videoplayer.h"

extern "C" __attribute__((visibility("default"))) int rendrv_video_play(const char* path, VideoScreen* screen,
                                                                       Clock* clock, float scaleX, float scaleY,
                                                                       std::string* error)
{
    return static_cast<int>(PlayVideo(path, *screen, *clock, scaleX, scaleY, *error));
}
