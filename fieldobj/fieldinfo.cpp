#include "fieldinfo.h"

#include "bkfileop.h"
#include "fatalerror.h"
#include "object.h"
#include "path.h"
#include "textfile.h"
#include "tiletext.h"

#include <algorithm>

namespace {

const char* const TILE_FOLDER = "TRKDATA/TILES";
const char* const HEADER_ENDS_EARLY =
    "Error while reading a Tile object file!\nThe file ends before its header is complete.\n";
constexpr size_t SHOWN_TEXT = 32;  // characters of an over-long text shown in a report

String Beginning(const String& text) { return text.size() <= SHOWN_TEXT ? text : text.substr(0, SHOWN_TEXT) + "..."; }

// The lines and words of the open tile file. A value read where the file has
// ended reports the part of the tile that is incomplete; a line longer than
// the text reader's limit is reported at once, since its rest would be read
// as the next value. file is the file being read, named in these reports.
class TileReader {
public:
    explicit TileReader(const String& file) : File(file) {}
    String Line() { return Value(NextTextLine()); }
    String Word() { return Value(NextTextWord()); }
    // A line whose text is not used.
    void Skip() { Whole(NextTextLine()); }
    // From here on a missing value is one of the VEGETATION section.
    void EnterSection() { InSection = true; }
    bool Ended() const { return BKfended() != 0; }
    void ReportEnd() const
    {
        if (InSection)
            BKERRORSTRING(TILE_VEGETATION_ENDS_EARLY, "fieldfile", File);
        else
            BKERRORSTRING(HEADER_ENDS_EARLY, "fieldfile", File);
    }
    const String& FileName() const { return File; }

private:
    String Whole(const String& text) const
    {
        if (LastTextReadWasCut())
            BKERRORSTRING("Error while reading a Tile object file!\nA line is too long (" + IntToString(TEXT_MAXLINE) +
                              " characters or more): '" + Beginning(text) + "'\n",
                          "fieldfile", File);
        return text;
    }
    // An empty text where the file has ended: the value is not in the file.
    String Value(const String& text) const
    {
        Whole(text);
        if (text.empty() && Ended())
            ReportEnd();
        return text;
    }

    String File;
    bool InSection = false;
};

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
void ReadHeader(TileReader& in, FIELDINFO& field)
{
    const String& fieldfile = field.FieldFile;
    in.Skip();  // title
    field.FieldName = in.Line();
    field.ModelFile = in.Line();
    // A size beyond the 16-bit field is refused as too big or too small, never
    // as the value it would wrap to.
    field.SizeX = TextToBoundedInt16(in.Word().c_str());
    field.SizeY = TextToBoundedInt16(in.Line().c_str());
    if (field.SizeX > 2 || field.SizeY > 2)
        BKERRORSTRING("Tile objects can't be bigger than 2x2 field units!\n", "fieldfile", fieldfile);
    // Placing, node slots and the AI net know tiles of 1 or 2 fields a side only.
    if (field.SizeX == 0 || field.SizeY == 0)
        BKERRORSTRING("Tile objects can't have 0 field units in width or height!\n", "fieldfile", fieldfile);
    if (field.SizeX < 0 || field.SizeY < 0)
        BKERRORSTRING("Tile objects can't have less than 1 field unit in width or height!\n", "fieldfile", fieldfile);

    const String ground = in.Word();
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

    if (TextToBoundedInt(in.Line()) != 0)
        field.FieldFlags |= FIELDFLAG_HEADER1;
    field.HillReplacement = in.Line();
    if ((field.SizeX > 1 || field.SizeY > 1) && field.HillReplacement != "NONE")
        BKERRORSTRING("Tile objects with a size larger than 1x1 cannot have a replacement\nfor a hill gradient!\n",
                      "fieldfile", fieldfile);
    field.AuxValue = TextToBoundedFloat(in.Line());
    if (TextToBoundedInt(in.Line()) != 0)
        field.FieldFlags |= FIELDFLAG_HEADER2;

    const String TempString = in.Line();
    if (TempString != "0") {
        BKASSERT_TEXT(TempString == "1" || TempString == "ctftarget",
                      "TempString == \"1\" || TempString == \"ctftarget\"");
        field.FieldFlags |= FIELDFLAG_IS_CHECKPOINT;
        const float a1 = TextToBoundedFloat(in.Word());
        const float b1 = TextToBoundedFloat(in.Word());
        const float a2 = TextToBoundedFloat(in.Word());
        const float b2 = TextToBoundedFloat(in.Word());
        field.CheckpointGate[0] = BK3DVECTOR(a1, b1, 0);
        field.CheckpointGate[1] = BK3DVECTOR(a2, b2, 0);
    }

    if (TextToBoundedInt(in.Line()) != 0)
        field.FieldFlags |= FIELDFLAG_HEADER3;
    const String probe = in.Line();
    field.ProbeHeight = probe == "default" ? DEFAULT_PROBE_HEIGHT : TextToBoundedFloat(probe);
}

void ReadShiftConstraints(TileReader& in, FIELDINFO& field)
{
    for (int i = 0; i < 4; ++i)
        field.ShiftConstraint[i] = 0;
    for (int i = 0; i < MAX_SHIFT_CONSTRAINT_WORDS; ++i) {
        const String word = StringToLower(in.Word());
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

// The sets below the keyword line of the open file; fieldfile is the tile
// being read, whose name the reports of a malformed set give.
void ReadVegetationSets(TileReader& in, const String& keyword, const String& fieldfile,
                        std::vector<VEGETATIONINSTANCETEMP>& sets)
{
    const int16_t VegFilesUsed = TextToBoundedInt16(keyword.c_str());
    BKASSERT(VegFilesUsed > 0);
    // The loader's table holds MAX_VEGETATION_SETS sets; a larger count would
    // run past it.
    BKASSERT(VegFilesUsed <= MAX_VEGETATION_SETS);
    if (VegFilesUsed <= 0)
        return;
    sets.resize(std::min<size_t>(static_cast<size_t>(VegFilesUsed), MAX_VEGETATION_SETS));
    int number = 0;
    for (VEGETATIONINSTANCETEMP& set : sets) {
        ++number;
        in.Skip();  // empty line before each set
        const String next = in.Word();
        if (next != "Next:") {
            if (in.Ended())  // cut inside the word
                in.ReportEnd();
            BKERRORSTRING("Error while reading tile info vegetation data!\nFile interpreter expects 'Next:', "
                          "but string could not be found.",
                          "fieldfile", fieldfile);
        }
        in.Skip();  // set number
        set.VegFile = in.Line();
        // The vegetation object is named after its file.
        if (set.VegFile.size() >= static_cast<size_t>(MAX_OBJNAME_LENGTH))
            BKERRORSTRING("Error while reading tile info vegetation data!\nThe vegetation file name of set " +
                              IntToString(number) + " is longer than " + IntToString(MAX_OBJNAME_LENGTH - 1) +
                              " characters: '" + Beginning(set.VegFile) + "'",
                          "fieldfile", in.FileName());
        set.Probability = TextToBoundedFloat(in.Line());
        const float cx = TextToBoundedFloat(in.Word());
        const float cz = TextToBoundedFloat(in.Line());
        set.Center = BK3DVECTOR(cx, 0, cz);
        const float bx = TextToBoundedFloat(in.Word());
        const float bz = TextToBoundedFloat(in.Line());
        set.Box = BK3DVECTOR(bx, 0, bz);
        const String y = in.Line();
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
    TileReader in(fieldFile);
    ReadHeader(in, field);
    BKfclose();
    return field;
}

String GetTileModelFile(const String& fieldFile)
{
    BKDir->ChangeDir(TILE_FOLDER);
    String name = fieldFile;
    BKfopen(name, "r");
    TileReader in(fieldFile);
    in.Skip();
    in.Skip();
    String model = in.Line();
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
    TileReader own(fieldFile);
    ReadHeader(own, field);
    ReadShiftConstraints(own, field);
    for (int i = 0; i < 3; ++i)
        own.Skip();

    own.EnterSection();
    String keyword = own.Line();
    if (keyword == "NO_VEGETATION") {
        BKfclose();
        return tile;
    }
    if (keyword != "SAME_VEGETATION_AS") {
        ReadVegetationSets(own, keyword, fieldFile, tile.VegetationSets);
        BKfclose();
        return tile;
    }
    const String other = own.Line();
    BKfclose();
    if (!TileDataFileExists(TILE_FOLDER, other)) {
        BKERRORSTRING("A BFL tile file referenced to does not exist!", "fieldfile", fieldFile);
        return tile;
    }
    String name = other;
    if (BKfopen(name, "r") != 0)
        return tile;
    TileReader referenced(other);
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
    referenced.EnterSection();
    ReadVegetationSets(referenced, keyword, fieldFile, tile.VegetationSets);
    BKfclose();
    return tile;
}
