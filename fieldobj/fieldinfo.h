#pragma once
// Tile files (.bfl in TRKDATA/TILES): the header record FIELDINFO, the
// vegetation sets of the VEGETATION section and the readers of a tile file.
//
// ReadFieldInfo reads the header only; ReadTileFile reads the header, the
// shifting constraints and the vegetation sets, as the tile object's
// constructor does. Every malformed file ends the program through the fatal
// reporters with the reader's own texts; so does a file that ends before a
// value the reader needs, or with a line too long for the text reader (the
// rest of that line would be read as the next value), and a vegetation set
// whose file name is too long to name its vegetation object.

#include "bkstring.h"
#include "vector.h"

#include <cstdint>
#include <vector>

constexpr uint16_t FIELDFLAG_HEADER1 = 0x01;
constexpr uint16_t FIELDFLAG_HEADER2 = 0x02;
constexpr uint16_t FIELDFLAG_GROUND_FLAT = 0x04;
constexpr uint16_t FIELDFLAG_GROUND_EDGE = 0x08;
constexpr uint16_t FIELDFLAG_GROUND_SIDE = 0x10;
constexpr uint16_t FIELDFLAG_IS_CHECKPOINT = 0x20;
constexpr uint16_t FIELDFLAG_HEADER3 = 0x40;

constexpr int MAX_VEGETATION_SETS = 64;    // the loader's table of vegetation sets
constexpr int MAX_VEGETATION_COPIES = 20;  // planted copies of one tile
constexpr int MAX_SHIFT_CONSTRAINT_WORDS = 5;
constexpr float DEFAULT_PROBE_HEIGHT = 100.0f;

// The marker line the vegetation editor writes before the VEGETATION section.
inline constexpr const char* VEGETATION_MARKER = "------------------- VEGETATION -------------------";

// The tile readers' report of a tile file that ends before the last value of
// its VEGETATION section: no set is made up of values the file does not hold.
inline constexpr const char* TILE_VEGETATION_ENDS_EARLY =
    "Error while reading tile info vegetation data!\nThe file ends before its vegetation section is complete.";

struct STUNTDEFINITION;
struct VEGETATIONINSTANCE;
class NODELIST;

// One vegetation set of a tile.
struct VEGETATIONINSTANCETEMP {
    String VegFile;
    BK3DVECTOR Center{0, 0, 0};
    BK3DVECTOR Box{0, 0, 0};
    uint8_t YPosAuto = 0;
    float YPos = 0;
    float Probability = 0;
    int16_t NumCopies = 0;
};

// The header of a tile file with the tile's runtime lists.
struct FIELDINFO {
    String FieldFile;
    uint16_t FieldFlags = 0;
    String FieldName;
    String ModelFile;
    String HillReplacement;
    int16_t SizeX = 0;
    int16_t SizeY = 0;
    float AuxValue = 0;
    float ProbeHeight = 0;
    int16_t NumVegetation = 0;
    VEGETATIONINSTANCE* VegetationObj[MAX_VEGETATION_COPIES] = {};
    NODELIST* Nodelist = nullptr;
    int16_t NumStuntDefs = 0;
    STUNTDEFINITION* StuntDef = nullptr;
    BK3DVECTOR CheckpointGate[2] = {{0, 0, 0}, {0, 0, 0}};
    uint8_t ShiftConstraint[4] = {0, 0, 0, 0};  // h1, h2, v1, v2
};

// Everything the tile object's constructor reads from a tile file.
struct TILEFILE {
    FIELDINFO Field;
    std::vector<VEGETATIONINSTANCETEMP> VegetationSets;  // empty for NO_VEGETATION
};

// The header of a tile file (name relative to TRKDATA/TILES, with extension).
FIELDINFO ReadFieldInfo(const String& fieldFile);
// The third line of a tile file: its P3D model.
String GetTileModelFile(const String& fieldFile);
// Header, shifting constraints and vegetation sets.
TILEFILE ReadTileFile(const String& fieldFile);
