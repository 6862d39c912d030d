#pragma once
// shapeview, the P3D model viewer: shows one model of the game folder in the
// engine's 3D view under a time of day, with an orbit camera, a list of the
// model's meshes that keys switch on and off, and a few display switches. The
// entry creates every engine service in a fixed order, runs the message loop
// with fixed steps of the game timer and deletes the services in reverse.

#include <cstdint>
#include <memory>

#include "bkstring.h"
#include "inputdevice.h"
#include "sounddevice.h"

class BK3DPOLYGONOBJECT;

constexpr const char* SHAPEVIEW_LOG = "shapeview.log";
constexpr const char* SHAPEVIEW_TITLE = "Shapeview - P3D model viewer";
constexpr const char* VIEWER_MODEL_NAME = "testfield";
constexpr const char* VIEWER_FLARE_NAME = "flare";
constexpr uint16_t VIEWER_MODEL_FLAGS = 26;
constexpr float VIEWER_WORLD_SIZE = 120.0f;
constexpr float VIEWER_VIEW_RANGE = 1000.0f;
constexpr int8_t VIEWER_VEGETATION_MODE = 4;
constexpr int8_t VIEWER_BEST_LOD = 3;
constexpr float VIEWER_CAMERA_FOV = 44.0f;
constexpr float VIEWER_MIN_ZOOM = 0.01f;
constexpr int VIEWER_INPUT_STRIDE = 4;  // input is read on every fourth step

// Program state.
extern String CurrentMood;
extern BK3DPOLYGONOBJECT* ViewerModel;
extern uint8_t AutoRotate;
extern uint8_t ShowMeshList;
// The orbit camera: angle in 256ths of a turn, height, zoom (times the model's length).
extern float CameraAngle;
extern float CameraHeight;
extern float CameraZoom;

// The devices behind the controller interface and the sound engine; null takes
// the real ones (SDL input, OpenAL Soft). Tests hand in scripted devices.
struct ShapeViewDevices {
    std::unique_ptr<InputDevice> Input;
    std::unique_ptr<SoundDevice> Sound;
};

// The program entry: argument 1 the P3D file, argument 2 optionally "-windowed".
// Answers 1 after a normal end; every failure is a fatal report.
int ShapeViewMain(int argc, char** argv, ShapeViewDevices devices = {});

// The model path of the program argument: '\\' becomes '/', and a path with a
// folder that runs through "trkdata/cars/" (in any case) is rewritten to
// "../trkdata/cars/...".
String ShapeViewModelPath(const String& argument);

// Makes every mesh of ViewerModel a plain default-level mesh, so that all
// level-of-detail variants of the file show as meshes of their own.
void FlattenMeshLods();

// The time of day CurrentMood is chosen; the sun flare and ViewerModel are made again.
void RecreateViewerObjects();

// Keys (shapeviewkeys.cpp): handles the keys of one step; false when Escape ends the program.
bool HandleViewerKeys(float step);
// The scan code of the key that switches mesh n (0 to 57), 0 for none.
int16_t MeshKeyScanCode(int mesh);
// The label of mesh n's key in the mesh list ("1", "Ctrl]+[Q", ...), empty from mesh 58 on.
String MeshKeyLabel(int mesh);
// The next time of day after the given one.
String NextMood(const String& mood);

// Texts (shapeviewtexts.cpp): the mesh list and the totals of the shown meshes.
void BuildViewerTexts(String& meshList, String& totals);
// Draws the four texts over the 3D view (inside the open scene).
void DrawViewerTexts(const String& meshList, const String& totals);
