#include "fieldinfo.h"

#include "bkfileop.h"
#include "fatalerror.h"
#include "path.h"
#include "tiletext.h"

#include <algorithm>

namespace {

const char* const TILE_FOLDER = "TRKDATA/TILES";

// False only while a fatal report is already under way.
bool OpenTileFile(const String& fieldFile)
{
    if (!TileDataFileExists(TILE_FOLDER, fieldFile)) {
        BKERRORSTRING("A tile object file doesn't exist!", "fieldfile", fieldFile);
        return false;
    }
    String name = fieldFile;
    return BKfopen(name, "r") == 0;
}

// Steps of the header after the file is open; the file stays open.
void ReadHeader(FIELDINFO& field)
{
    const String& fieldfile = field.FieldFile;
    NextTextLine();  // title
    field.FieldName = NextTextLine();
    field.ModelFile = NextTextLine();
    // A size beyond the 16-bit field is refused as too big or too small, never
    // as the value it would wrap to.
    field.SizeX = TextToBoundedInt16(NextTextWord().c_str());
    field.SizeY = TextToBoundedInt16(NextTextLine().c_str());
    if (field.SizeX > 2 || field.SizeY > 2)
        BKERRORSTRING("Tile objects can't be bigger than 2x2 field units!\n", "fieldfile", fieldfile);
    // Placing, node slots and the AI net know tiles of 1 or 2 fields a side only.
    if (field.SizeX == 0 || field.SizeY == 0)
        BKERRORSTRING("Tile objects can't have 0 field units in width or height!\n", "fieldfile", fieldfile);
    if (field.SizeX < 0 || field.SizeY < 0)
        BKERRORSTRING("Tile objects can't have less than 1 field unit in width or height!\n", "fieldfile", fieldfile);

    const String ground = NextTextWord();
    if (ground == "GROUND_FLAT")
        field.FieldFlags |= FIELDFLAG_GROUND_FLAT;
    else if (ground == "GROUND_SIDE")
        field.FieldFlags |= FIELDFLAG_GROUND_SIDE;
    else if (ground == "GROUND_EDGE")
        field.FieldFlags |= FIELDFLAG_GROUND_EDGE;
    else
        BKERRORSTRING("Error while reading a Tile object file!\nThe ground surface must be GROUND_FLAT, "
                      "GROUND_SIDE or GROUND_EDGE!\n",
                      "fieldfile", fieldfile);

    if (TextToBoundedInt(NextTextLine()) != 0)
        field.FieldFlags |= FIELDFLAG_HEADER1;
    field.HillReplacement = NextTextLine();
    if ((field.SizeX > 1 || field.SizeY > 1) && field.HillReplacement != "NONE")
        BKERRORSTRING("Tile objects with a size larger than 1x1 cannot have a replacement\nfor a hill gradient!\n",
                      "fieldfile", fieldfile);
    field.AuxValue = TextToBoundedFloat(NextTextLine());
    if (TextToBoundedInt(NextTextLine()) != 0)
        field.FieldFlags |= FIELDFLAG_HEADER2;

    const String TempString = NextTextLine();
    if (TempString != "0") {
        BKASSERT_TEXT(TempString == "1" || TempString == "ctftarget",
                      "TempString == \"1\" || TempString == \"ctftarget\"");
        field.FieldFlags |= FIELDFLAG_IS_CHECKPOINT;
        const float a1 = TextToBoundedFloat(NextTextWord());
        const float b1 = TextToBoundedFloat(NextTextWord());
        const float a2 = TextToBoundedFloat(NextTextWord());
        const float b2 = TextToBoundedFloat(NextTextWord());
        field.CheckpointGate[0] = BK3DVECTOR(a1, b1, 0);
        field.CheckpointGate[1] = BK3DVECTOR(a2, b2, 0);
    }

    if (TextToBoundedInt(NextTextLine()) != 0)
        field.FieldFlags |= FIELDFLAG_HEADER3;
    const String probe = NextTextLine();
    field.ProbeHeight = probe == "default" ? DEFAULT_PROBE_HEIGHT : TextToBoundedFloat(probe);
}

void ReadShiftConstraints(FIELDINFO& field)
{
    for (int i = 0; i < 4; ++i)
        field.ShiftConstraint[i] = 0;
    for (int i = 0; i < MAX_SHIFT_CONSTRAINT_WORDS; ++i) {
        const String word = StringToLower(NextTextWord());
        if (word == "stop")
            break;
        if (word == "h1")
            field.ShiftConstraint[0] = 1;
        else if (word == "h2")
            field.ShiftConstraint[1] = 1;
        else if (word == "v1")
            field.ShiftConstraint[2] = 1;
        else if (word == "v2")
            field.ShiftConstraint[3] = 1;
        else
            BKERRORSTRING("Unsupported type or value of vertical/horizontal shifting constraint!", "Field.FieldFile",
                          field.FieldFile);
    }
}

// The sets below the keyword line of the open file.
void ReadVegetationSets(const String& keyword, const String& fieldfile, std::vector<VEGETATIONINSTANCETEMP>& sets)
{
    const int16_t VegFilesUsed = TextToBoundedInt16(keyword.c_str());
    BKASSERT(VegFilesUsed > 0);
    // The loader's table holds MAX_VEGETATION_SETS sets; a larger count would
    // run past it.
    BKASSERT(VegFilesUsed <= MAX_VEGETATION_SETS);
    if (VegFilesUsed <= 0)
        return;
    sets.resize(std::min<size_t>(static_cast<size_t>(VegFilesUsed), MAX_VEGETATION_SETS));
    for (VEGETATIONINSTANCETEMP& set : sets) {
        NextTextLine();  // empty line before each set
        if (NextTextWord() != "Next:")
            BKERRORSTRING("Error while reading tile info vegetation data!\nFile interpreter expects 'Next:', "
                          "but string could not be found.",
                          "fieldfile", fieldfile);
        NextTextLine();  // set number
        set.VegFile = NextTextLine();
        set.Probability = TextToBoundedFloat(NextTextLine());
        const float cx = TextToBoundedFloat(NextTextWord());
        const float cz = TextToBoundedFloat(NextTextLine());
        set.Center = BK3DVECTOR(cx, 0, cz);
        const float bx = TextToBoundedFloat(NextTextWord());
        const float bz = TextToBoundedFloat(NextTextLine());
        set.Box = BK3DVECTOR(bx, 0, bz);
        const String y = NextTextLine();
        if (y == "auto") {
            set.YPosAuto = 1;
            set.YPos = 0;
        } else {
            set.YPosAuto = 0;
            set.YPos = TextToBoundedFloat(y);
        }
        set.NumCopies = 0;
    }
}

bool IsDashLine(const String& line) { return line.size() >= 3 && line.compare(0, 3, "---") == 0; }

}  // namespace

FIELDINFO ReadFieldInfo(const String& fieldFile)
{
    FIELDINFO field;
    field.FieldFile = fieldFile;
    if (!OpenTileFile(fieldFile))
        return field;
    ReadHeader(field);
    BKfclose();
    return field;
}

String GetTileModelFile(const String& fieldFile)
{
    BKDir->ChangeDir(TILE_FOLDER);
    String name = fieldFile;
    BKfopen(name, "r");
    NextTextLine();
    NextTextLine();
    String model = NextTextLine();
    BKfclose();
    return model;
}

TILEFILE ReadTileFile(const String& fieldFile)
{
    TILEFILE tile;
    FIELDINFO& field = tile.Field;
    field.FieldFile = fieldFile;
    if (!OpenTileFile(fieldFile))
        return tile;
    ReadHeader(field);
    ReadShiftConstraints(field);
    for (int i = 0; i < 3; ++i)
        NextTextLine();

    String keyword = NextTextLine();
    if (keyword == "NO_VEGETATION") {
        BKfclose();
        return tile;
    }
    if (keyword == "SAME_VEGETATION_AS") {
        const String other = NextTextLine();
        BKfclose();
        if (!TileDataFileExists(TILE_FOLDER, other)) {
            BKERRORSTRING("A BFL tile file referenced to does not exist!", "fieldfile", fieldFile);
            return tile;
        }
        String name = other;
        if (BKfopen(name, "r") != 0)
            return tile;
        // Up to the marker line; a file without one ends in empty lines.
        while (!IsDashLine(NextTextLine()))
            if (BKfended())
                break;
        NextTextLine();
        keyword = NextTextLine();
        if (keyword == "SAME_VEGETATION_AS") {
            BKERRORSTRING("A reference to another tile's vegetation is invalid! Other tile also just references "
                          "vegetation!",
                          "fieldfile", fieldFile);
            BKfclose();
            return tile;
        }
    }
    ReadVegetationSets(keyword, fieldFile, tile.VegetationSets);
    BKfclose();
    return tile;
}
