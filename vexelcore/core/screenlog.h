#pragma once
// On-screen overlays drawn at the end of every frame: the log's screen lines
// and the state log, in which any code shows a named value, point, vector or
// box for some seconds; the profiler's statistics panel; video-frame and
// screenshot output through the frame-buffer lock.

#include <cstdint>

#include "bkstring.h"
#include "vector.h"

class RenderEngine;

constexpr int MAX_STATELOG_ENTRIES = 160;
constexpr float SCREENLINE_LIFETIME = 7.0f;
constexpr float SCREENLINE_FADE = 0.25f;
constexpr float SCREENLINE_STEP = 12.0f;
constexpr int MAX_PROFILE_ROWS = 21;

struct SCREENLOGMESSAGE {
    uint8_t Used = 0;
    uint8_t Kind = 0;  // 0 text, 1 point, 2 vector, 3 box
    String Name;
    float TimeLeft = 0;
    String Text;
    BK3DVECTOR Point{0, 0, 0};
    BK3DVECTOR Vector{0, 0, 0};
    BK3DVECTOR Start{0, 0, 0};
    BK3DVECTOR CornerA{0, 0, 0};
    BK3DVECTOR CornerB{0, 0, 0};
};

class ScreenOverlays {
public:
    void ResetStateLog();
    void SetStateLogEnabled(uint8_t state);
    uint8_t IsStateLogEnabled() const { return StateLogEnabled; }
    void ShowStateText(const String& name, const String& text, float seconds);
    void ShowStateValue(const String& name, float value, float seconds);
    void ShowStatePoint(const String& name, const BK3DVECTOR& point, float seconds);
    void ShowStateVector(const String& name, const BK3DVECTOR& start, const BK3DVECTOR& vector, float scale,
                         float seconds);
    void ShowStateBox(const String& name, const BK3DVECTOR& cornerA, const BK3DVECTOR& cornerB, float seconds);
    void RenderStateLog();
    void RenderScreenLog();
    // Switching on makes the game root's "vidoutput" folder when it is missing;
    // a folder that cannot be made is reported in the log and on the screen
    // ("Couldn't create the folder 'vidoutput': <reason>") and frame output
    // stays off.
    void SetFrameOutputMode(uint8_t mode);
    uint8_t GetFrameOutputMode() const { return FrameOutputMode; }
    // The profiler's panel (only when it has records): one row per record and,
    // when BKWorld exists, its sector and dynamic-object counts and the number
    // of loaded textures.
    void RenderProfilingStatistics();
    // The frame buffer as a 32-bit TGA: empty name = next free "shotNNNN.tga"
    // in the game root, else the name in VIDOUTPUT (made again when it has
    // gone). A file or folder that cannot be written is reported in the log
    // and on the screen; false then.
    bool TakeScreenshot(const String& name);
    // The next frame of the video recording; a frame that cannot be written
    // is reported and ends the recording.
    void RecordVideoFrame();
    // "Couldn't write '<file>': <reason>" in the log and on the screen.
    void ReportOutputFailure(const String& file, const String& reason);

    uint8_t StateLogEnabled = 1;
    int32_t StateLogCount = 0;
    SCREENLOGMESSAGE StateLog[MAX_STATELOG_ENTRIES];
    uint8_t FrameOutputMode = 0;
    static constexpr int OUTPUT_FAILURE_COLOR = 0xFF4040;
    String FrameOutputName;
    int32_t FrameOutputCounter = 0;

private:
    RenderEngine& Engine();
    // The text in the log and as a screen line in OUTPUT_FAILURE_COLOR.
    void ReportFailureLine(const String& text);
    // Makes the video folder the current folder, made first when it is
    // missing; false (reported) when it cannot be made or entered.
    bool EnterFrameFolder();
    SCREENLOGMESSAGE& TakeStateEntry(const String& name, uint8_t kind, float seconds);
    void DrawLabelledSquare(const BK3DVECTOR& point, const String& name);
};
