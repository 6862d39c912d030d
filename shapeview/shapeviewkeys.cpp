// shapeview's keys: mesh switches, times of day, display switches and the camera.
#include "shapeview.h"

#include "controlinterface.h"
#include "engine.h"
#include "messagebox.h"
#include "polyobj.h"
#include "renderoptions.h"

namespace {

constexpr int NUM_MESH_KEYS = 29;
// The 29 keys cover 58 meshes: alone for meshes 0 to 28, and with Ctrl for 29 to 57.
constexpr int NUM_KEYED_MESHES = 2 * NUM_MESH_KEYS;
// Scan codes of the mesh keys 1-9, 0, Q-T, Y (44, where a German keyboard has it), U-P, A-L.
constexpr int16_t MESH_KEY_CODES[NUM_MESH_KEYS] = {2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 16, 17, 18, 19, 20,
                                                   44, 22, 23, 24, 25, 30, 31, 32, 33, 34, 35, 36, 37, 38};
constexpr const char* MESH_KEY_LABELS[NUM_MESH_KEYS] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0",
                                                        "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P",
                                                        "A", "S", "D", "F", "G", "H", "J", "K", "L"};
// NextMood cycles in this order. CurrentMood's start value "day.amb" is the second entry.
constexpr const char* MOODS[] = {"DEFAULT", "day.amb", "even.amb", "morn.amb"};

constexpr int16_t KEY_ESCAPE = 1;
constexpr int16_t KEY_LCTRL = 29;
constexpr int16_t KEY_LSHIFT = 42;
constexpr int16_t KEY_X = 45;
constexpr int16_t KEY_B = 48;
constexpr int16_t KEY_N = 49;
constexpr int16_t KEY_M = 50;
constexpr int16_t KEY_SPACE = 57;
constexpr int16_t KEY_F1 = 59;
constexpr int16_t KEY_F2 = 60;
constexpr int16_t KEY_F4 = 62;
constexpr int16_t KEY_F5 = 63;
constexpr int16_t KEY_F7 = 65;
constexpr int16_t KEY_RCTRL = 157;
constexpr int16_t KEY_UP = 200;
constexpr int16_t KEY_PAGEUP = 201;
constexpr int16_t KEY_LEFT = 203;
constexpr int16_t KEY_RIGHT = 205;
constexpr int16_t KEY_DOWN = 208;
constexpr int16_t KEY_PAGEDOWN = 209;

constexpr float ZOOM_SPEED = 2.0f;
constexpr float HEIGHT_SPEED = 10.0f;
constexpr float TURN_SPEED = 20.0f;

// A key that acts once per press: true when it is down, and then released.
bool Pressed(int16_t key)
{
    // Releasing the key makes a held key act only once. The camera keys in HandleViewerKeys read
    // IsInputDown without a release, so they act on every step they are held.
    if (!BKControl->IsInputDown(key))
        return false;
    BKControl->ReleaseInput(key);
    return true;
}

void SetAllMeshesShown(bool shown)
{
    BK3DMESH* meshes = ViewerModel->GetMeshes();
    for (int n = 0; n < ViewerModel->GetNumMeshes(); ++n) {
        if (shown)
            meshes[n].Flags |= MESHFLAG_VISIBLE;
        else
            meshes[n].Flags &= ~MESHFLAG_VISIBLE;
    }
    ViewerModel->MarkMoved();
}

}  // namespace

int16_t MeshKeyScanCode(int mesh)
{
    if (mesh < 0 || mesh >= NUM_KEYED_MESHES)
        return 0;
    // Worked: mesh 30 gives 30 % 29 = 1, the scan code 3 of the "2" key, pressed with Ctrl.
    return MESH_KEY_CODES[mesh % NUM_MESH_KEYS];
}

String MeshKeyLabel(int mesh)
{
    if (mesh < 0 || mesh >= NUM_KEYED_MESHES)
        return String();
    if (mesh < NUM_MESH_KEYS)
        return MESH_KEY_LABELS[mesh];
    // Mesh 30 gives "Ctrl]+[2", and BuildViewerTexts wraps it in brackets to show "[Ctrl]+[2]".
    return String("Ctrl]+[") + MESH_KEY_LABELS[mesh - NUM_MESH_KEYS];
}

String NextMood(const String& mood)
{
    constexpr int count = sizeof(MOODS) / sizeof(MOODS[0]);
    for (int i = 0; i < count; ++i)
        if (mood == MOODS[i])
            return MOODS[(i + 1) % count];
    // A mood that is not in the table falls back to "DEFAULT".
    return MOODS[0];
}

bool HandleViewerKeys(float step)
{
    bool ctrl = BKControl->IsInputDown(KEY_LCTRL) || BKControl->IsInputDown(KEY_RCTRL);
    for (int k = 0; k < NUM_MESH_KEYS; ++k) {
        // With either Ctrl key held, all 29 keys address the second half of the meshes in this
        // step.
        int mesh = ctrl ? k + NUM_MESH_KEYS : k;
        // Keys past the model's mesh count do nothing, and they are not released.
        if (mesh >= ViewerModel->GetNumMeshes() || !BKControl->IsInputDown(MESH_KEY_CODES[k]))
            continue;
        BKControl->ReleaseInput(MESH_KEY_CODES[k]);
        ViewerModel->GetMeshes()[mesh].Flags ^= MESHFLAG_VISIBLE;
        ViewerModel->MarkMoved();
    }
    if (Pressed(KEY_B))
        SetAllMeshesShown(false);
    if (Pressed(KEY_N))
        SetAllMeshesShown(true);
    if (Pressed(KEY_X)) {
        CurrentMood = NextMood(CurrentMood);
        RecreateViewerObjects();
    }
    if (Pressed(KEY_SPACE)) {
        AutoRotate = 1 - AutoRotate;
        Beep();
    }
    // Only F4 is released, so Shift may stay held for repeated toggles.
    if (BKControl->IsInputDown(KEY_LSHIFT) && BKControl->IsInputDown(KEY_F4)) {
        BKRender->ToggleFullscreen();
        BKControl->ReleaseInput(KEY_F4);
    }
    if (Pressed(KEY_M))
        ShowMeshList = 1 - ShowMeshList;
    // Checked after the switches above, so keys pressed together with Escape still act in this
    // step.
    if (BKControl->GetLastInput() == KEY_ESCAPE)
        return false;
    if (Pressed(KEY_F1)) {
        uint8_t mode = BKRender->GetEnvMapMode();
        // F1 cycles off, simple, complex, then off again; any other mode goes to off.
        if (mode == ENVMAP_OFF) {
            BKRender->SetEnvMapMode(ENVMAP_SIMPLE);
            Beep();
        } else if (mode == ENVMAP_SIMPLE) {
            BKRender->SetEnvMapMode(ENVMAP_COMPLEX);
        } else {
            BKRender->SetEnvMapMode(ENVMAP_OFF);
        }
    }
    if (Pressed(KEY_F2))
        BKRender->SetCoronaOption(BKRender->GetCoronaOption() ? 0 : 1);
    if (Pressed(KEY_F5))
        BKRender->TakeScreenshot("");
    if (Pressed(KEY_F7))
        BKRender->WriteTextureLog();
    if (BKControl->IsInputDown(KEY_PAGEUP)) {
        // Zoom has a lower bound of VIEWER_MIN_ZOOM and no upper bound. Height has neither bound.
        CameraZoom -= ZOOM_SPEED * step;
        if (CameraZoom < VIEWER_MIN_ZOOM)
            CameraZoom = VIEWER_MIN_ZOOM;
    }
    if (BKControl->IsInputDown(KEY_PAGEDOWN))
        CameraZoom += ZOOM_SPEED * step;
    if (BKControl->IsInputDown(KEY_UP))
        CameraHeight += HEIGHT_SPEED * step;
    if (BKControl->IsInputDown(KEY_DOWN))
        CameraHeight -= HEIGHT_SPEED * step;
    // Worked: at TURN_SPEED 20, a full turn of 256 takes 12.8 units of step. The angle is never
    // wrapped, since cos and sin take any value.
    if (BKControl->IsInputDown(KEY_LEFT))
        CameraAngle -= TURN_SPEED * step;
    if (BKControl->IsInputDown(KEY_RIGHT))
        CameraAngle += TURN_SPEED * step;
    // Auto rotation adds to the right arrow, so holding the right arrow as well turns at twice the
    // speed.
    if (AutoRotate)
        CameraAngle += TURN_SPEED * step;
    return true;
}
