#pragma once
// tileview, the tile viewer: shows one track tile of the game (a .bfl file of
// the game folder) alone in the engine's world under an orbit camera. Keys
// cycle the time of day and the specular quality (each rebuilds the tile) and
// switch the overlay of the tile's AI links; every frame draws the world, the
// checkpoint area, the AI links, the level-of-detail panel, the title and the
// help line. The entry creates every engine service in a fixed order, runs the
// message loop with fixed steps of the game timer, caps the frame rate and
// deletes the services again.

#include <cstdint>
#include <memory>

#include "bkstring.h"
#include "inputdevice.h"
#include "sounddevice.h"

class AmbienceSystem;
class BK3DFIELDOBJECT;

constexpr const char* TILEVIEW_LOG = "tileview.log";
constexpr const char* TILEVIEW_TITLE = "TileView";
constexpr const char* TILEVIEW_LOG_TITLE = "-- Tile View --\n\n";
constexpr const char* TILE_OBJECT_NAME = "testfield";
constexpr const char* TILE_FLARE_NAME = "flare";
constexpr const char* TILEVIEW_FIRST_MOOD = "day.amb";
constexpr const char* WINDOWED_ARGUMENT = "-windowed";

// The fatal reports of the start.
constexpr const char* NO_TILE_ARGUMENT_TEXT =
    "You need to pass in a BFL file as application argument. Make sure this BFL file is located inside the "
    "Brakkon directory.";
constexpr const char* NO_GAME_ROOT_TEXT =
    "Unable to locate Brakkon installation directory! Make sure you only load BFL files located inside of this "
    "directory!";

// Engine set-up of the viewer.
constexpr float TILEVIEW_WORLD_SIZE = 120.0f;
constexpr float TILEVIEW_VIEW_RANGE = 1000.0f;
constexpr int8_t TILEVIEW_VEGETATION_MODE = 4;  // VEGETATION_3D_BEST
constexpr int8_t TILEVIEW_BEST_LOD = 3;
constexpr float TILEVIEW_CAMERA_FOV = 44.0f;

// The orbit camera.
constexpr float START_CAMERA_ANGLE = 64.0f;  // 256ths of a full turn
constexpr float START_CAMERA_HEIGHT = 7.0f;
constexpr float START_CAMERA_ZOOM = 1.0f;
constexpr float MIN_CAMERA_ZOOM = 0.1f;
constexpr float MIN_CAMERA_HEIGHT = 1.0f;
constexpr float ZOOM_RATE = 1.5f;     // per second
constexpr float HEIGHT_RATE = 15.0f;  // units per second
constexpr float TURN_RATE = 60.0f;    // 256ths of a turn per second
constexpr float AUTO_TURN_RATE = 30.0f;
constexpr int TILEVIEW_INPUT_STRIDE = 4;  // the input devices are read on every fourth step

// The frame cap: at most 100 frames a second.
constexpr int64_t MIN_FRAME_MILLISECONDS = 10;

// The specular line colour and the textures of the overlays.
constexpr int SPECULAR_LINE_COLOR = 0x2ABF27;
constexpr const char* WHITE_TEXTURE_NAME = "colwhite.tga";
constexpr const char* CIRCLE_TEXTURE_NAME = "intrface/circle.tga";
constexpr const char* RED_TEXTURE_NAME = "colred.tga";

// Module state.
extern String MoodFile;
extern String TileModelName;
extern uint8_t ShowAIInfo;
extern uint8_t AutoRotate;

// State of the running entry.
struct TILEVIEWSTATE {
    String ProgramFolder;
    String TilePath;
    AmbienceSystem* Ambience = nullptr;
    BK3DFIELDOBJECT* Tile = nullptr;
    float CameraAngle = START_CAMERA_ANGLE;
    float CameraHeight = START_CAMERA_HEIGHT;
    float CameraZoom = START_CAMERA_ZOOM;
    uint16_t WhiteTexture = 0;
    uint16_t CircleTexture = 0;
    uint16_t RedTexture = 0;
    int64_t NextFrame = 0;  // the frame cap: the clock counter's reading at which the next frame may go on
};
extern TILEVIEWSTATE TileView;

// The devices behind the controller interface and the sound engine; null takes
// the real ones (SDL input, OpenAL Soft). Tests hand in scripted devices.
struct TileViewDevices {
    std::unique_ptr<InputDevice> Input;
    std::unique_ptr<SoundDevice> Sound;
};

// The program entry: argument 1 the tile file, argument 2 optionally "-windowed".
// Answers 1 after a normal end; every failure is a fatal report.
int TileViewerMain(int argc, char** argv, TileViewDevices devices = {});

// Rebuilds (tileviewrebuild.cpp).
// The time of day after the given one: day, evening, morning, day; any other stays.
String NextMoodFile(const String& mood);
// The specular quality after the given one (OFF, LOW, MEDIUM, HIGH, ULTRA, OFF)
// and the screen line that names it.
uint8_t NextSpecularQuality(uint8_t quality);
String SpecularQualityLine(uint8_t quality);
// Creates the tile from the tile path under its name in the world.
void CreateViewerTile();
// X: the next time of day, the tile and the flare made again.
void ChangeMoodAndRebuild();
// S: the next specular quality, the tile (with its vegetation planted anew) and the flare made again.
void ChangeSpecularAndRebuild();

// One fixed step (tileviewstep.cpp): keys and camera; false when Escape ends the program.
bool TileViewStep();
// Places the orbit camera around the tile.
void PlaceTileCamera();
// The frame cap (tileviewframecap.cpp): sleeps on the platform clock until
// MIN_FRAME_MILLISECONDS have passed since the frame before went on; a slower
// frame goes on at once.
void WaitForFrameCap(int64_t& nextFrame);

// Overlays (tileviewoverlay.cpp, tileviewpanel.cpp), drawn inside the open
// scene after the world, in this order.
void DrawCheckpointArea();
void DrawAILinks();
void DrawLodPanel();
void DrawTitleAndHelp();
void DrawTileViewOverlays();

// The colour of an AI link: purple when either end is a jump slot (offset
// height above 10), else from red (quality 0) over yellow (50) to green (100).
uint32_t LinkColor(int16_t quality, float fromHeight, float toHeight);
// Text and colour of a node radius code (0 to 4).
const char* RadiusText(int radius);
uint32_t RadiusColor(int radius);
// The level-of-detail panel's rows (y 420 to 460) as drawn: text, colour, alpha.
struct LODPANELROW {
    float Y;
    String Text;
    uint32_t Color;
    float Alpha;
};
void BuildLodPanel(LODPANELROW rows[5]);
