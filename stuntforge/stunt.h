#pragma once
// stuntforge, the stunt-set editor: one GUI page beside a 3D view of a tile
// with the two boxes of the current stunt set. The page (stuntpage.cpp) edits
// StuntsInfo through its elements; the boxes, the orbit camera, the mouse drag
// of a box (stuntview.cpp) and the loading of a tile (stunttile.cpp) draw and
// fill it; stuntfile.cpp reads and saves the stunt file; winmain.cpp starts and
// ends the program.

#include <cstdint>

#include "bkstring.h"
#include "brakkongui.h"
#include "vector.h"

class BK3DPOLYGONOBJECT;

constexpr const char* STUNTFORGE_LOG = "stuntforge.log";
constexpr const char* STUNTFORGE_TITLE = "Stuntforge - add stunts to BFL track pieces";
constexpr const char* STUNTFORGE_PAGE = "/tools/stuntforge/stuntforge.bgf";
constexpr const char* STUNT_TILE_OBJECT = "temppolyobject";
constexpr const char* STUNT_BOX_TEXTURE = "misc/stuntbox.tga";
constexpr uint16_t STUNT_TILE_FLAGS = 0x1A;
constexpr float STUNT_WORLD_SIZE = 160.0f;
constexpr float STUNT_VIEW_CENTER_X = 256.0f;
constexpr float STUNT_VIEW_CENTER_Y = 216.0f;
constexpr float STUNT_BOX_FLOOR = -10.0f;  // no box reaches below this height
constexpr float STUNT_MIN_EXTENSION = 0.5f;
constexpr float STUNT_MIN_TIME = 0.1f;
constexpr float STUNT_MAX_TIME = 5.0f;
constexpr int32_t STUNT_MIN_SCORE = 50;

// The tile the editor opens first (the command line's first argument).
extern String StartTile;
// The manager that runs the page (set by InitStuntPage).
extern BrakkonGUI* StuntGUI;

// Page (stuntpage.cpp).
void InitStuntPage(BrakkonGUI* gui);
void ProcessStuntPage(void* param, int8_t msg);
void UpdateStuntControls();
// The default values of the first set added.
void SetDefaultStunt(struct SINGLESTUNT& set);
// Escape or the window's close: asks first while changes are unsaved;
// QuitStuntForge is the question's callback.
void RequestStuntForgeQuit();
void QuitStuntForge(GUIBaseObject* obj, int8_t msg);
// The editor's refusals and reports, as info dialogs.
void ShowStuntMessage(const String& caption, const String& text);
// A save that wrote nothing: the text, which is all the dialog draws, says so
// before the reason.
void RefuseStuntSave(const String& caption, const String& reason);

// Stunt file (stuntfile.cpp): dialog callbacks acting on MSG_DLG_ELEMENT2.
// LoadStuntSets answers false when the file was refused (nothing changed).
bool LoadStuntSets(const String& stuntFile);
void SaveStuntSets(GUIBaseObject* obj, int8_t msg);
// The question before a save over an existing stunt file; it names the loss
// when the editor cannot read that file (refused or unreadable).
String OverwriteQuestion(const String& stuntFile);
// Enables the load button when the tile named in inpBFLName exists.
void UpdateLoadButton();
// Tile names (stunttile.cpp). The stunt file name of a tile name: its
// three-letter extension replaced by "bst"; "" for a name without one, which
// has no stunt file (replacing its last three letters would mangle the name).
String StuntFileOfTileName(const String& tileName);
constexpr const char* TOO_MANY_SETS_CAPTION = "Too many stunts!";
extern const char* const TOO_MANY_SETS_TEXT;

// Tile (stunttile.cpp).
void LoadTileModel(GUIBaseObject* obj, int8_t msg);
void CheckTileMeshLODs();
// The 3D object that shows a tile's model, joined to BKWorld under STUNT_TILE_OBJECT.
BK3DPOLYGONOBJECT* CreateTileModel(const String& tileFile, const String& modelFile);
// Length, height and depth of the tile model (0 without one).
float TileLength();
float TileHeight();
float TileDepth();

// View (stuntview.cpp): camera, mouse drag and the two boxes.
struct STUNTDRAGSTATE {
    uint8_t Dragging = 0;
    uint8_t GroundPlane = 1;
    float StartX = 0, StartY = 0;
    BK3DVECTOR Offset{0, 0, 0};
};
struct STUNTCAMERASTATE {
    float Distance = 0;
    float Yaw = 0, Pitch = 0;
    BK3DVECTOR Offset{0, 0, 0};
    int16_t LastMouseX = 0, LastMouseY = 0;
};
extern STUNTDRAGSTATE StuntDrag;
extern STUNTCAMERASTATE StuntCamera;
void ResetStuntCamera();
void UpdateStuntCamera();
void HandleStuntBoxMouse();
void CreateStuntBoxes();
void ReleaseStuntBoxes();
void UpdateStuntBoxGeometry();
void RenderStuntBoxes();
// Puts a dropped box centre on the half-unit grid and back inside the tile.
BK3DVECTOR SnapDroppedBox(BK3DVECTOR centre, const BK3DVECTOR& extension, float length, float depth);
// The drawn corners of box 0 or 1 of the current set (after UpdateStuntBoxGeometry).
const BK3DVECTOR* StuntBoxCorners(int box);

// Program (winmain.cpp). Null devices take the real ones; tests hand in scripted devices.
int StuntForgeMain(int argc, char** argv, GUIDeviceFactories devices = {});
