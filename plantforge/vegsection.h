#pragma once
// The VEGETATION section of a tile file as the vegetation editor reads and
// writes it. A tile is loaded by keeping every byte before the section (the
// head) and reading the section into the editor state; it is saved as that
// head, unchanged, followed by a newly written section. The file is replaced
// whole (temporary file, then rename): a failed save leaves the old tile.

#include "bkstring.h"
#include "fieldinfo.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class BK3DPOLYGONOBJECT;

constexpr size_t TILE_HEAD_SIZE = 16000;     // the bytes of a tile file kept before its section
constexpr int16_t MAX_EDITOR_VEG_SETS = 63;  // the most sets the section reader reads back
constexpr const char* DEFAULT_REFERENCE_TILE = "street.bfl";

// The editor state.
struct PFORGEINFO {
    String CurrBFLFile;
    int16_t CurrSet = 0;
    uint8_t Changed = 0;
    BK3DPOLYGONOBJECT* Model = nullptr;
    int16_t NumSets = 0;
    VEGETATIONINSTANCETEMP Set[MAX_VEGETATION_SETS];
    uint8_t UseReference = 0;
    String ReferenceFile = DEFAULT_REFERENCE_TILE;
};
extern PFORGEINFO PForgeInfo;

// The bytes of the loaded tile before its section marker.
extern std::vector<uint8_t> TileHead;

// The length of a tile file's head: the bytes before the section marker as
// the section reader finds it, the first line that starts with "---" once its
// leading blanks are skipped and its '#' comment cut ("---" inside a line or a
// comment ends nothing). false when no marker lies within the first
// TILE_HEAD_SIZE bytes.
bool FindTileHead(const uint8_t* data, size_t size, size_t& headLength);

// The section as written from the editor state: marker, empty line, then
// SAME_VEGETATION_AS with the reference, NO_VEGETATION, or the sets.
String BuildVegetationSection(const PFORGEINFO& info);

// Reads the section of a tile of TRKDATA/TILES into PForgeInfo; reading a
// reference fills the sets of the referenced tile for display. Every fault
// is fatal (source plantforge).
void LoadVegetationSets(const String& file, bool reference);

// Whether the tile of TRKDATA/TILES named file uses the vegetation of another
// tile itself (its section is SAME_VEGETATION_AS): such a tile cannot be a
// reference, since the game follows one reference only.
bool TileUsesAReference(const String& file);

// Reads the head of a tile of TRKDATA/TILES into TileHead. false (TileHead
// unchanged) when the tile has no section marker within its first
// TILE_HEAD_SIZE bytes or cannot be read.
bool ReadTileHead(const String& file);

// Whether the tile of TRKDATA/TILES named file is the loaded tile and no
// longer begins with TileHead: its head was edited on disk since it was loaded
// (or its section marker is gone), and a save of the kept head would undo that.
bool LoadedTileHeadChanged(const String& file);

enum class VegSaveResult { Saved, ReadOnly, OwnReference, HeadChanged, Failed };
enum class ChangedHead { Refuse, Replace };
// Writes TileHead and the section of PForgeInfo as the tile file of
// TRKDATA/TILES named file. error holds the reason of a failure. A tile whose
// reference names itself is not written (OwnReference): neither the game nor
// the section reader could read its vegetation. Nor is the loaded tile whose
// head was changed on disk (HeadChanged), unless told to replace it.
VegSaveResult WriteTileWithVegetation(const String& file, String& error, ChangedHead changedHead = ChangedHead::Refuse);
