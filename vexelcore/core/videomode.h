#pragma once
// VIDEOMODE: the engine's display-mode record, also the element of the mode
// list. The 2D space is 480 units high and Width2D units wide.

#include <cstdint>

#include "bkstring.h"

constexpr int32_t VIDEOMODE_DEPTH = 32;
constexpr int16_t MAX_VIDEOMODES = 256;
constexpr float WINDOW_WIDTH = 640.0f;
constexpr float WINDOW_HEIGHT = 480.0f;
constexpr float SPACE2D_WIDTH = 640.0f;
constexpr float SPACE2D_HEIGHT = 480.0f;

struct VIDEOMODE {
    float Width = WINDOW_WIDTH;
    float Height = WINDOW_HEIGHT;
    int32_t Depth = VIDEOMODE_DEPTH;
    float ScaleX = 1.0f;       // pixels per 2D unit horizontally
    float ScaleY = 1.0f;       // pixels per 2D unit vertically
    float RefreshRate = 0.0f;  // 0: the window
    float Width2D = SPACE2D_WIDTH;
};

// The list of full-screen modes the driver offers (EnumVideoModes).
struct DDRAWDRIVER {
    String Name;
    String Description;
    int16_t NumModes = 0;
    VIDEOMODE Modes[MAX_VIDEOMODES];
    int32_t Depth = VIDEOMODE_DEPTH;
};
