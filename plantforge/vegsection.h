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

// What the VEGETATION section of a tile holds: sets of its own, no
// vegetation (NO_VEGETATION), or the name of the tile whose vegetation it
// uses (SAME_VEGETATION_AS).
enum class VegSectionForm { OwnSets, NoVegetation, SameAs };

// The form in which the editor state is written.
VegSectionForm SectionFormOf(const PFORGEINFO& info);

// Reads the tile of TRKDATA/TILES named file line by line, up to its section's
// keyword and the name after it (what follows is never read), and gives the
// form of its section and, for SameAs, the tile it names in reference. A tile
// without a section marker names no tile and counts as OwnSets. false with the
// reason in error when the tile cannot be read.
bool ReadTileSection(const String& file, VegSectionForm& form, String& reference, String& error);

// Whether the tile of TRKDATA/TILES named file can give its vegetation to
// another tile. The game follows one reference only and needs sets at its
// end: a tile that uses another tile's vegetation itself, or has none, is
// Refused; one that cannot be read is Unreadable. why holds the sentence
// that says so, naming the tile.
enum class ReferenceUse { Usable, Unreadable, Refused };
ReferenceUse CheckReferenceTile(const String& file, String& why);

// The tiles of TRKDATA/TILES (sorted by name) whose section names the tile
// file after SAME_VEGETATION_AS, as the game finds that name. A tile that
// cannot be read is none of them.
std::vector<String> TilesUsingVegetationOf(const String& file);

// Reads the head of a tile of TRKDATA/TILES into TileHead, reading no more of
// the file than its first TILE_HEAD_SIZE bytes. false (TileHead unchanged)
// when the tile cannot be read (error holds why) or has no section marker
// within those bytes (error empty).
bool ReadTileHead(const String& file, String& error);
inline bool ReadTileHead(const String& file)
{
    String error;
    return ReadTileHead(file, error);
}

// Whether the tile of TRKDATA/TILES named file, when it is the loaded tile,
// still begins with TileHead (only its first TILE_HEAD_SIZE bytes are read).
// Changed: its head was edited on disk since it was loaded (or its section
// marker is gone), and a save of the kept head would undo that. Unreadable:
// it cannot be read now (error holds why).
enum class LoadedHead { Kept, Changed, Unreadable };
LoadedHead CheckLoadedTileHead(const String& file, String& error);

enum class VegSaveResult {
    Saved,
    ReadOnly,
    OwnReference,
    BadReference,
    UsedAsReference,
    Unreadable,
    HeadChanged,
    Failed
};
enum class ChangedHead { Refuse, Replace };
// Writes TileHead and the section of PForgeInfo as the tile file of
// TRKDATA/TILES named file. error holds the reason of a refusal or failure.
// Not written: a tile whose reference names itself (OwnReference), since
// neither the game nor the section reader could read its vegetation; a tile
// whose reference CheckReferenceTile refuses (BadReference), since the game
// could not load it; a tile without sets of its own (a reference or
// NO_VEGETATION) whose vegetation other tiles use (UsedAsReference), since
// they would no longer load; the loaded tile when it cannot be read
// (Unreadable) or its head was changed on disk (HeadChanged), unless told to
// replace a changed head.
VegSaveResult WriteTileWithVegetation(const String& file, String& error, ChangedHead changedHead = ChangedHead::Refuse);
