// The vegetation page: binding of its elements, its process callback (world,
// vegetation table, per-step camera and area editing, drawing), the scan of
// the vegetation folder, and loading and saving a tile through the page.

#include "vegdisplay.h"
#include "vegeditor.h"
#include "vegsection.h"

#include "bbmmanag.h"
#include "bkfileop.h"
#include "brakkongui.h"
#include "checker.h"
#include "controlinterface.h"
#include "fatalerror.h"
#include "filename.h"
#include "inputbox.h"
#include "listbox.h"
#include "logfile.h"
#include "path.h"
#include "platform/nativepath.h"
#include "polyobj.h"
#include "saverefusal.h"
#include "sceneservices.h"
#include "slider.h"
#include "soundengine.h"
#include "vegobject.h"
#include "world.h"

#include <algorithm>

VEGFILES VegFiles[MAX_VEG_FILES];
int16_t NumVegFiles = 0;
String StartTile = "field.bfl";
VEGPAGEELEMENTS VegPage;
BrakkonGUI* VegPageManager = nullptr;

namespace {

constexpr const char* TILE_OBJECT_NAME = "temppolyobject";
constexpr float WORLD_SIZE = 160.0f;
constexpr uint16_t TILE_OBJECT_FLAGS = 0x1A;  // ever visible, polygon data, line queries

template <typename T>
T* Bind(BrakkonGUI* gui, const char* name)
{
    return static_cast<T*>(gui->GetObject(name));
}

String Lower(String s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool EndsWithVeg(const String& name) { return name.size() >= 3 && name.compare(name.size() - 3, 3, "veg") == 0; }

}  // namespace

void InitVegetationPage(BrakkonGUI* gui)
{
    VegPageManager = gui;
    BKSound->SetWaveSoundOn(0);
    BKSound->SetMusicOn(0);
    BKRender->SetViewRange(1000.0f);
    BKRender->SetVegetationMode(VEGETATION_3D_BEST);
    BKRender->SetBestLodLevel(3);
    PForgeInfo.CurrBFLFile = GetFileNameFromPath(StartTile);
    PForgeInfo.CurrSet = 0;
    PForgeInfo.Changed = 0;
    PForgeInfo.NumSets = 0;
    PForgeInfo.UseReference = 0;
    PForgeInfo.ReferenceFile = DEFAULT_REFERENCE_TILE;
    ResetAreaDrag();

    VEGPAGEELEMENTS& e = VegPage;
    e.BFLName = Bind<GUIInputBox>(gui, "inpBFLName");
    e.LoadBFL = Bind<GUIBaseObject>(gui, "btnLoadBFL");
    e.SaveBFL = Bind<GUIBaseObject>(gui, "btnSaveBFL");
    e.VegSets = Bind<GUISlider>(gui, "sldBFLVegSets");
    e.AddDecoObj = Bind<GUIBaseObject>(gui, "btnAddDecoObj");
    e.RemoveDecoObj = Bind<GUIBaseObject>(gui, "btnRemoveDecoObj");
    e.ReferenceVegetation = Bind<GUIChecker>(gui, "chkReferenceVegetation");
    e.ReferenceFile = Bind<GUIInputBox>(gui, "inpReferenceFile");
    e.VegFileList = Bind<GUIListBox>(gui, "lstVegFiles");
    e.VegFileQuickInfo = Bind<GUIBaseObject>(gui, "lblVegFileQuickInfo");
    e.Probability = Bind<GUIInputBox>(gui, "inpProbability");
    e.YPos = Bind<GUIInputBox>(gui, "inpYPos");
    e.YPosAuto = Bind<GUIChecker>(gui, "chkYPosAuto");
    e.Buttons = Bind<GUIBaseObject>(gui, "lblButtons");
    e.CenterX = Bind<GUIInputBox>(gui, "inpCenterX");
    e.CenterZ = Bind<GUIInputBox>(gui, "inpCenterZ");
    e.BoxX = Bind<GUIInputBox>(gui, "inpBoxX");
    e.BoxZ = Bind<GUIInputBox>(gui, "inpBoxZ");

    const struct {
        const char* name;
        GUIObjectFunction handler;
    } handlers[] = {
        {"inpBFLName", OnTileName},
        {"btnLoadBFL", OnLoadTile},
        {"btnSaveBFL", OnSaveTile},
        {"sldBFLVegSets", SetSelectedVegSet},
        {"btnAddDecoObj", AddVegSet},
        {"btnRemoveDecoObj", RemoveVegSet},
        {"chkReferenceVegetation", OnReferenceCheck},
        {"inpReferenceFile", OnReferenceFile},
        {"lstVegFiles", OnVegFileList},
        {"lblVegFileQuickInfo", nullptr},
        {"inpProbability", OnProbability},
        {"inpYPos", OnYPos},
        {"chkYPosAuto", OnYPosAuto},
        {"lblButtons", nullptr},
        {"inpCenterX", OnCenterX},
        {"inpCenterZ", OnCenterZ},
        {"inpBoxX", OnBoxX},
        {"inpBoxZ", OnBoxZ},
    };
    for (const auto& h : handlers)
        gui->SetObjectFunction(h.name, h.handler);
    BKRender->SetViewCentre(256.0f, 216.0f);
}

void ProcessVegetationPage(void* param, int8_t msg)
{
    if (param != nullptr)
        ErrorMessage("A process function for a gui page has a non-NULL parameter!", BKSourceName(__FILE__), __LINE__);
    switch (msg) {
    case MSG_INIT:
        BKWorld = new BK3DWORLD(WORLD_SIZE, WORLD_SIZE);
        ScanVegetationFolder();
        CreateAreaMarkers();
        VegPage.BFLName->SetInputText(PForgeInfo.CurrBFLFile);
        LoadTileWithVegetation(nullptr, MSG_DLG_ELEMENT2);
        break;
    case MSG_UPDATE:
        BKASSERT_TEXT(PForgeInfo.Model != nullptr, "PForgeInfo.Model != NULL");
        if (!PForgeInfo.UseReference && PForgeInfo.NumSets != 0)
            HandleAreaDrag();
        UpdateModelView();
        BKWorld->UpdateDynamicObjects();
        break;
    case MSG_RENDER:
        BKASSERT_TEXT(PForgeInfo.Model != nullptr, "PForgeInfo.Model != NULL");
        BKWorld->RenderWorld();
        if (PForgeInfo.NumSets != 0)
            DrawSetVegetation();
        FlushAlphaCache();
        break;
    case MSG_DESTROY:
        BKASSERT_TEXT(BKWorld != nullptr, "BKWorld != NULL");
        delete BKWorld;
        BKWorld = nullptr;
        BKRender->DereferenceTexture(AREA_TEXTURE);
        PForgeInfo.Model = nullptr;
        for (VEGFILES& v : VegFiles)
            v.VegObject = nullptr;
        break;
    default: break;
    }
}

void ScanVegetationFolder()
{
    NumVegFiles = 0;
    VegPage.VegFileList->Clear();
    BKDir->ChangeDir("TRKDATA/VEGETAT");
    // "../vegetat/" names the folder itself, seen from inside it; held as a
    // full name, since reading the vegetation files changes the folder.
    const std::string folder = FullFileName("../vegetat");
    if (!IsDirectory(folder))
        ErrorMessage("Error in Grovekit!\nVegetation file folder is empty or non-existing! (trkdata/vegetat/)!\n",
                     BKSourceName(__FILE__), __LINE__);
    for (const std::string& entry : ListDirectory(folder)) {
        if (!IsRegularFile(folder + "/" + entry))
            continue;
        const String name = Lower(entry);
        if (!EndsWithVeg(name))
            continue;
        // A name the tile file could not hold: '#' starts a comment there, and
        // the tile reader refuses a name as long as an object name's limit.
        if (name.find('#') != String::npos) {
            if (BKLog)
                BKLog->WriteToLog("Vegetation file '" + name + "' skipped: its name holds a '#'.\n");
            continue;
        }
        if (name.size() >= static_cast<size_t>(MAX_OBJNAME_LENGTH)) {
            if (BKLog)
                BKLog->WriteToLog("Vegetation file '" + name + "' skipped: its name is longer than " +
                                  IntToString(MAX_OBJNAME_LENGTH - 1) + " characters.\n");
            continue;
        }
        VEGFILES& v = VegFiles[NumVegFiles++];
        VegPage.VegFileList->AddEntry(name, 0);
        v.VegName = name;
        v.VegObject = FindOrCreateVegetationObject(name);
        if (NumVegFiles == MAX_VEG_FILES)
            break;
    }
}

void CheckTileMeshLODs()
{
    BKASSERT_TEXT(PForgeInfo.Model != nullptr, "PForgeInfo.Model != NULL");
    BK3DMESH* meshes = PForgeInfo.Model->GetMeshes();
    for (int i = 0; i < PForgeInfo.Model->GetNumMeshes(); ++i) {
        BK3DMESH* MeshPtr = &meshes[i];
        MeshPtr->LodLevel = 1;
        MeshPtr->CurrentLod = MeshPtr;
        if (MeshPtr->Flags & MESHFLAG_ISANYSUBLOD)
            MeshPtr->Flags |= MESHFLAG_ISLODDEFAULT;
        MeshPtr->Flags &= ~(MESHFLAG_ISANYSUBLOD | MESHFLAG_HASANYSUBLODS);
        // clang-format off: the reports show the conditions as written
        BKASSERT(!(MeshPtr->Flags & MESHFLAG_HASANYSUBLODS));
        BKASSERT((MeshPtr->Flags & MESHFLAG_ISLODDEFAULT));
        // clang-format on
    }
}

void LoadTileWithVegetation(GUIBaseObject*, int8_t msg)
{
    if (msg != MSG_DLG_ELEMENT2)
        return;
    const String name = VegPage.BFLName->GetInputText();
    BKDir->ChangeDir("TRKDATA/TILES");
    if (name.empty() || !IsRegularFile(FullFileName(name)))
        ErrorMessageString("A tile object bfl-file doesn't exist!", "PForgeInfo.CurrBFLFile", name,
                           BKSourceName(__FILE__), __LINE__);
    // A tile that cannot be read, or whose section marker lies beyond the head
    // buffer, cannot be edited: say why and keep the tile shown, with its name
    // back in the field, so that the next save does not go over the refused
    // tile.
    String unreadable;
    if (!ReadTileHead(name, unreadable)) {
        const String why = unreadable.empty() ? String("has no VEGETATION section within its first 16000 bytes!")
                                              : "cannot be read: " + unreadable;
        if (!PForgeInfo.Model)
            ErrorMessageString("Tile " + why, "bfl", name, BKSourceName(__FILE__), __LINE__);
        VegPage.BFLName->SetInputText(PForgeInfo.CurrBFLFile);
        OnTileName(VegPage.BFLName, MSG_INPUT);
        VegPageManager->OpenInfoDialog("Load failed!", "BFL file '" + name + "' " + why, "OK", nullptr);
        return;
    }
    if (PForgeInfo.Model) {
        BKWorld->DeleteObject(TILE_OBJECT_NAME, true);
        PForgeInfo.Model = nullptr;
    }
    PForgeInfo.CurrBFLFile = name;
    PForgeInfo.CurrSet = 0;
    PForgeInfo.NumSets = 0;
    String file = name;
    BKfopen(file, "r");
    ReadTextLine();
    ReadTextLine();
    const String model = ReadTextLine();
    BKfclose();
    LoadVegetationSets(name, false);
    PForgeInfo.Model = new BK3DPOLYGONOBJECT(TILE_OBJECT_NAME, 0, model.c_str(), "", TILE_OBJECT_FLAGS);
    BKASSERT_TEXT(PForgeInfo.Model != nullptr, "PForgeInfo.Model != NULL");
    CheckTileMeshLODs();
    BK3DPOLYGONOBJECT& m = *PForgeInfo.Model;
    m.MarkMoved();
    BKWorld->UpdateDynamicObjects();
    m.Move(m.Length / 2, m.Height / 2, -m.Depth / 2);
    UpdateVegetationControls();
    ResetModelView();
    PForgeInfo.Changed = 0;
}

namespace {

void SaveTile(ChangedHead changedHead);

// The answer to the question about a head changed on disk: Yes saves over it.
void SaveOverChangedHead(GUIBaseObject*, int8_t msg)
{
    if (msg == MSG_DLG_ELEMENT2)
        SaveTile(ChangedHead::Replace);
}

// A save that wrote nothing: the dialog's text says so before the reason.
void RefuseSave(const String& reason)
{
    VegPageManager->OpenInfoDialog("Save failed!", SaveRefusedText(reason), "OK", nullptr);
}

void SaveTile(ChangedHead changedHead)
{
    const String name = VegPage.BFLName->GetInputText();
    if (name.empty()) {
        // No path to write to (nor one for the reason to name).
        RefuseSave("BFL file '' could not be written: the tile has no file name!");
        return;
    }
    String error;
    PForgeInfo.ReferenceFile = Lower(PForgeInfo.ReferenceFile);
    const VegSaveResult result = WriteTileWithVegetation(name, error, changedHead);
    switch (result) {
    case VegSaveResult::Saved: break;
    // The loaded tile's head was edited on disk since it was loaded: the save
    // would write the kept head back over that edit. No keeps the file.
    case VegSaveResult::HeadChanged:
        VegPageManager->Open2ButtonDialog(
            "WARNING!",
            "'" + name + "' was changed on disk before its vegetation! Saving loses that change. Really overwrite?",
            "Yes", "No", SaveOverChangedHead);
        return;
    case VegSaveResult::ReadOnly:
        VegPageManager->OpenInfoDialog("File read-only!", "Save failed because file is read-only!", "OK", nullptr);
        return;
    case VegSaveResult::OwnReference:
        RefuseSave("BFL file '" + name + "' can't use its own vegetation! Reference another tile.");
        return;
    case VegSaveResult::BadReference:
    case VegSaveResult::UsedAsReference: RefuseSave(error); return;
    case VegSaveResult::Unreadable: RefuseSave("BFL file '" + name + "' cannot be read: " + error); return;
    case VegSaveResult::Failed: RefuseSave("BFL file '" + name + "' could not be written: " + error); return;
    }
    PForgeInfo.CurrBFLFile = name;
    VegPage.LoadBFL->SetEnabled(1);
    PForgeInfo.Changed = 0;
}

}  // namespace

void SaveVegetationSets(GUIBaseObject*, int8_t msg)
{
    if (msg == MSG_DLG_ELEMENT2)
        SaveTile(ChangedHead::Refuse);
}
