// tileview's fixed step: the keys and the orbit camera.
#include <algorithm>
#include <cmath>

#include "controlinterface.h"
#include "engine.h"
#include "fieldobject.h"
#include "gametimer.h"
#include "messagebox.h"
#include "tileview.h"

namespace {

constexpr int16_t KEY_ESCAPE = 1;
constexpr int16_t KEY_S = 31;
constexpr int16_t KEY_X = 45;
constexpr int16_t KEY_N = 49;
constexpr int16_t KEY_SPACE = 57;
constexpr int16_t KEY_F5 = 63;
constexpr int16_t KEY_UP = 200;
constexpr int16_t KEY_PAGEUP = 201;
constexpr int16_t KEY_LEFT = 203;
constexpr int16_t KEY_RIGHT = 205;
constexpr int16_t KEY_DOWN = 208;
constexpr int16_t KEY_PAGEDOWN = 209;
// With the division by 256 in PlaceTileCamera, CameraAngle counts 256ths of a turn, so 64 is a
// quarter turn.
constexpr float TWO_PI = 6.283185f;

bool Down(int16_t key) { return BKControl->IsInputDown(key); }

}  // namespace

// Puts the camera on a circle of radius length * zoom around (length/2, -length/2) at
// CameraHeight, aimed at the tile's centre. With length 8 and zoom 1, angle 0 gives x 12, z -4,
// and angle 64 gives x 4, z -12.
void PlaceTileCamera()
{
    const float length = TileView.Tile->Length;
    const float depth = TileView.Tile->Depth;
    const float height = TileView.Tile->Height;
    const float a = TileView.CameraAngle * TWO_PI / 256.0f;
    const float zoom = TileView.CameraZoom;
    BKRender->Camera.SetCameraPositionXYZ(length / 2 + length * zoom * std::cos(a), TileView.CameraHeight,
                                          -length / 2 - length * zoom * std::sin(a));
    BKRender->Camera.CameraLookAt(BK3DVECTOR(length / 2, height / 2, -depth / 2), nullptr);
    BKRender->Camera.StoreCameraSnapshot();
}

bool TileViewStep()
{
    // Input is refreshed only on ticks where the count modulo TILEVIEW_INPUT_STRIDE is 1.
    if (GameTimer->GetTimerTicks() % TILEVIEW_INPUT_STRIDE == 1) {
        BKControl->ClearInputStates();
        BKControl->UpdateControls();
    }
    if (Down(KEY_F5)) {
        BKControl->ReleaseInput(KEY_F5);
        BKRender->TakeScreenshot("");
        Beep();
    }
    if (Down(KEY_N)) {
        BKControl->ReleaseInput(KEY_N);
        // 1 - x flips between 0 and 1.
        ShowAIInfo = static_cast<uint8_t>(1 - ShowAIInfo);
    }
    // Escape ends the step with false before any rebuild or camera change; every other path
    // returns true.
    if (BKControl->GetLastInput() == KEY_ESCAPE)
        return false;
    if (Down(KEY_X))
        ChangeMoodAndRebuild();
    if (Down(KEY_S))
        ChangeSpecularAndRebuild();
    if (Down(KEY_PAGEUP))
        TileView.CameraZoom = std::max(TileView.CameraZoom - BKRender->GetFrameTime() * ZOOM_RATE, MIN_CAMERA_ZOOM);
    if (Down(KEY_PAGEDOWN))
        TileView.CameraZoom += BKRender->GetFrameTime() * ZOOM_RATE;
    if (Down(KEY_UP))
        TileView.CameraHeight += BKRender->GetFrameTime() * HEIGHT_RATE;
    if (Down(KEY_DOWN))
        TileView.CameraHeight =
            std::max(TileView.CameraHeight - BKRender->GetFrameTime() * HEIGHT_RATE, MIN_CAMERA_HEIGHT);
    // Manual turning is scaled by frame time, auto rotation by the game timer step.
    if (Down(KEY_LEFT))
        TileView.CameraAngle -= BKRender->GetFrameTime() * TURN_RATE;
    if (Down(KEY_RIGHT))
        TileView.CameraAngle += BKRender->GetFrameTime() * TURN_RATE;
    if (Down(KEY_SPACE)) {
        AutoRotate = static_cast<uint8_t>(1 - AutoRotate);
        BKControl->ReleaseInput(KEY_SPACE);
        Beep();
    }
    if (AutoRotate)
        TileView.CameraAngle += GameTimer->GetTimerStep() * AUTO_TURN_RATE;
    // Placed after all the changes above, so this step's zoom, height and angle take effect at
    // once.
    PlaceTileCamera();
    return true;
}
