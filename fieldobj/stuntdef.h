#pragma once
// Stunt sets of a tile: the .bst file beside the .bfl file (same base name),
// read into STUNTDEFINITION records, placed in the tile's model space and
// moved with the tile. WriteStuntFile writes the layout the stunt editor
// writes and ReadStuntDefinitions accepts.

#include "bkstring.h"
#include "vector.h"

#include <cstdint>
#include <vector>

constexpr int MAX_STUNT_DEFS = 16;
constexpr size_t MAX_STUNT_IDENTIFIER = 31;

struct STUNTDEFINITION {
    String StuntIdentifier;
    BK3DVECTOR Box1Min{0, 0, 0};
    BK3DVECTOR Box1Max{0, 0, 0};
    BK3DVECTOR Box2Min{0, 0, 0};
    BK3DVECTOR Box2Max{0, 0, 0};
    float Box1Bottom = 0;
    float Box2Bottom = 0;
    float TimeToPass = 0;
    uint8_t PrevStuntMode = 0;  // 0 none, 1 named, 2 named with a leading '!'
    String PrevStuntIdentifier;
    int32_t Score = 0;
    String ScreenText;
    uint8_t ObsoleteFlag = 0;
};

// The stunt file name of a tile file: its last three characters become "bst".
String StuntFileOfTile(const String& fieldFile);
// The stunt sets of a tile (name relative to TRKDATA/TILES); empty when the
// tile has no stunt file.
std::vector<STUNTDEFINITION> ReadStuntDefinitions(const String& fieldFile);
// Tile-corner coordinates into model coordinates (bottoms stay).
void PlaceStuntBoxes(std::vector<STUNTDEFINITION>& defs, float modelLength, float modelHeight, float modelDepth);
// Mirroring in X.
void MirrorStuntBoxes(std::vector<STUNTDEFINITION>& defs);
// Every corner through the matrix, then sorted per axis into low and high.
void TransformStuntBoxes(std::vector<STUNTDEFINITION>& defs, const float* matrix);

// One set as the stunt editor keeps it: boxes by centre and full sizes, the
// identifiers and screen text as written (with "auto", "none", "!" and "$ID ").
struct STUNTSETTEXT {
    String Identifier;
    String Prev;
    BK3DVECTOR Box1Center{0, 0, 0}, Box1Size{0, 0, 0};
    BK3DVECTOR Box2Center{0, 0, 0}, Box2Size{0, 0, 0};
    float TimeToPass = 0;
    int32_t Score = 0;
    String ScreenText;
};
// The bytes of a stunt file.
String StuntFileText(const std::vector<STUNTSETTEXT>& sets);
// A read set back in the editor's form (boxes as read, before placing).
STUNTSETTEXT StuntSetTextOf(const STUNTDEFINITION& def);
