#pragma once
// The vegetation editor's page: the table of vegetation files, the bound page
// elements, the page callbacks and the element handlers. Everything lives
// once per program, as the editor state (PForgeInfo, vegsection.h) does.

#include "bkstring.h"

#include <cstdint>

class BrakkonGUI;
class GUIBaseObject;
class GUIButton;
class GUIChecker;
class GUIInputBox;
class GUILabel;
class GUIListBox;
class GUISlider;
class VEGETATIONOBJECT;

constexpr int MAX_VEG_FILES = 64;  // the vegetation files the editor lists

// One vegetation file of TRKDATA/VEGETAT: its name in lower case and its
// object in the world.
struct VEGFILES {
    String VegName;
    VEGETATIONOBJECT* VegObject = nullptr;
};
extern VEGFILES VegFiles[MAX_VEG_FILES];
extern int16_t NumVegFiles;

// The tile the editor opens first (the first argument replaces it).
extern String StartTile;

// The page's elements, bound by the init callback in this order.
struct VEGPAGEELEMENTS {
    GUIInputBox* BFLName = nullptr;
    GUIBaseObject* LoadBFL = nullptr;
    GUIBaseObject* SaveBFL = nullptr;
    GUISlider* VegSets = nullptr;
    GUIBaseObject* AddDecoObj = nullptr;
    GUIBaseObject* RemoveDecoObj = nullptr;
    GUIChecker* ReferenceVegetation = nullptr;
    GUIInputBox* ReferenceFile = nullptr;
    GUIListBox* VegFileList = nullptr;
    GUIBaseObject* VegFileQuickInfo = nullptr;
    GUIInputBox* Probability = nullptr;
    GUIInputBox* YPos = nullptr;
    GUIChecker* YPosAuto = nullptr;
    GUIBaseObject* Buttons = nullptr;
    GUIInputBox* CenterX = nullptr;
    GUIInputBox* CenterZ = nullptr;
    GUIInputBox* BoxX = nullptr;
    GUIInputBox* BoxZ = nullptr;
};
extern VEGPAGEELEMENTS VegPage;
extern BrakkonGUI* VegPageManager;

// Page callbacks.
void InitVegetationPage(BrakkonGUI* gui);
void ProcessVegetationPage(void* param, int8_t msg);
void ScanVegetationFolder();

// Tile loading and saving through the page (dialog callbacks, acting on the
// first dialog button's message only).
void LoadTileWithVegetation(GUIBaseObject* obj, int8_t msg);
void SaveVegetationSets(GUIBaseObject* obj, int8_t msg);
void CheckTileMeshLODs();

// Element handlers and their helpers.
void OnTileName(GUIBaseObject* obj, int8_t msg);
void OnLoadTile(GUIBaseObject* obj, int8_t msg);
void OnSaveTile(GUIBaseObject* obj, int8_t msg);
void SetSelectedVegSet(GUIBaseObject* obj, int8_t msg);
void AddVegSet(GUIBaseObject* obj, int8_t msg);
void RemoveVegSet(GUIBaseObject* obj, int8_t msg);
void OnReferenceCheck(GUIBaseObject* obj, int8_t msg);
void OnReferenceFile(GUIBaseObject* obj, int8_t msg);
void OnVegFileList(GUIBaseObject* obj, int8_t msg);
void OnProbability(GUIBaseObject* obj, int8_t msg);
void OnYPos(GUIBaseObject* obj, int8_t msg);
void OnYPosAuto(GUIBaseObject* obj, int8_t msg);
void OnCenterX(GUIBaseObject* obj, int8_t msg);
void OnCenterZ(GUIBaseObject* obj, int8_t msg);
void OnBoxX(GUIBaseObject* obj, int8_t msg);
void OnBoxZ(GUIBaseObject* obj, int8_t msg);
void ApplyReference(GUIBaseObject* obj, int8_t msg);
void UpdateVegetationControls();
void ShowVegFileInfo(const String& vegFile);

// The tile model's size box (length x, height y, depth z); zero without a model.
float TileLength();
float TileHeight();
float TileDepth();
