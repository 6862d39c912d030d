// Loading a tile into the editor: its stunt sets and its model, placed so that
// the tile covers x 0 to its length, z minus its depth to 0.
#include "bkfileop.h"
#include "brakkongui.h"
#include "fatalerror.h"
#include "fieldinfo.h"
#include "filename.h"
#include "inputbox.h"
#include "nativepath.h"
#include "path.h"
#include "polyobj.h"
#include "stunt.h"
#include "stuntsets.h"
#include "world.h"

namespace {

constexpr const char* SOURCE_NAME = BKSourceName(__FILE__);
constexpr const char* TILE_FOLDER = "TRKDATA/TILES";
constexpr size_t TILE_EXTENSION_LENGTH = 3;  // the stunt file replaces it with "bst"
constexpr uint32_t LOD_LEVEL_BITS[] = {MESHFLAG_ISLOD0, MESHFLAG_ISLOD2, MESHFLAG_ISLOD3, MESHFLAG_ISLOD4};

}  // namespace

// True only for a name longer than four characters with a dot exactly four from the end and no dot
// after it. For example "minijump.bfl" has twelve characters and its dot at index 8, so it passes,
// while "a.bf" is too short.
bool HasTileExtension(const String& tileName)
{
    const size_t n = tileName.size();
    return n > TILE_EXTENSION_LENGTH + 1 && tileName[n - TILE_EXTENSION_LENGTH - 1] == '.' &&
           tileName.find('.', n - TILE_EXTENSION_LENGTH) == String::npos;
}

String StuntFileOfTileName(const String& tileName)
{
    return HasTileExtension(tileName) ? ChangeFileExtension(tileName, "bst") : String();
}

float TileLength() { return StuntsInfo.Model ? StuntsInfo.Model->Length : 0.0f; }
float TileHeight() { return StuntsInfo.Model ? StuntsInfo.Model->Height : 0.0f; }
float TileDepth() { return StuntsInfo.Model ? StuntsInfo.Model->Depth : 0.0f; }

BK3DPOLYGONOBJECT* CreateTileModel(const String&, const String& modelFile)
{
    return new BK3DPOLYGONOBJECT(STUNT_TILE_OBJECT, 0, modelFile.c_str(), "", STUNT_TILE_FLAGS);
}

// StuntsInfo.Model must be set. Every mesh becomes its own current LOD at level 1, and any of the
// listed LOD bits is traded for the default-LOD flag. The asserts therefore demand that each mesh
// already carries one of those bits or the default flag.
void CheckTileMeshLODs()
{
    BK3DPOLYGONOBJECT* model = StuntsInfo.Model;
    BK3DMESH* meshes = model->GetMeshes();
    for (int n = 0; n < model->GetNumMeshes(); ++n) {
        BK3DMESH& mesh = meshes[n];
        mesh.LodLevel = 1;
        mesh.CurrentLod = &mesh;
        mesh.Flags &= ~MESHFLAG_HASANYSUBLODS;
        for (uint32_t bit : LOD_LEVEL_BITS)
            if (mesh.Flags & bit) {
                mesh.Flags &= ~bit;
                mesh.Flags |= MESHFLAG_ISLODDEFAULT;
            }
        BKASSERT(!(mesh.Flags & MESHFLAG_HASANYSUBLODS));
        BKASSERT((mesh.Flags & MESHFLAG_ISLODDEFAULT));
    }
    model->MarkMoved();
    BKWorld->UpdateDynamicObjects();
}

void LoadTileModel(GUIBaseObject*, int8_t msg)
{
    if (msg != MSG_DLG_ELEMENT2)
        return;
    const String tile = static_cast<GUIInputBox*>(StuntGUI->GetObject("inpBFLName"))->GetInputText();
    const String stunt = StuntFileOfTileName(tile);
    BKDir->ChangeDir(TILE_FOLDER);
    const String path = tile.empty() ? String() : FullFileName(tile);
    // The stunt name is empty when the tile name lacks a three-letter extension, so such a name is
    // reported the same way as a missing or directory path.
    if (stunt.empty() || !PathExists(path) || IsDirectory(path))
        ErrorMessageString("A tile object bfl-file doesn't exist!", "StuntsInfo.CurrBFLFile", tile, SOURCE_NAME,
                           __LINE__);
    const String modelFile = GetTileModelFile(tile);
    // A stunt file the editor cannot hold is refused before anything changes;
    // a page without a tile yet shows that it has no set.
    if (!LoadStuntSets(stunt)) {
        if (!StuntsInfo.Model)
            UpdateStuntControls();
        return;
    }
    // The old model is deleted only after the new sets have loaded. Model is cleared first so that
    // the tile-size getters read 0 while no model exists.
    if (StuntsInfo.Model)
        BKWorld->DeleteObject(STUNT_TILE_OBJECT, true);
    StuntsInfo.Model = nullptr;
    StuntsInfo.CurrBFLFile = tile;
    StuntsInfo.CurrBSTFile = stunt;
    StuntsInfo.CurrSet = 0;
    StuntsInfo.Model = CreateTileModel(tile, modelFile);
    StuntsInfo.Model->UpdateLighting(true);
    CheckTileMeshLODs();
    // Move is given the model's centre. A tile 40 long and 20 deep is centred at x 20 and z -10,
    // which puts its near corner at the origin.
    StuntsInfo.Model->Move(TileLength() * 0.5f, TileHeight() * 0.5f, -TileDepth() * 0.5f);
    UpdateStuntControls();
    ResetStuntCamera();
    // The freshly loaded tile starts with no unsaved change, after the controls have been
    // refilled.
    StuntsInfo.Modified = 0;
}
