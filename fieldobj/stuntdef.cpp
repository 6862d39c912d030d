/*
 * Reads a tile's stunt file into stunt records, moves their boxes out of the file's tile-corner
 * coordinates, and turns records back into stunt-file text. The reader walks the file with the
 * text cursor opened by BKfopen. Each set is therefore read in the fixed order StuntFileText
 * writes it: Next, ID, Prev, two boxes as centre and size, time, score, screen text and the
 * obsolete flag. Mirroring negates X about the origin, and that origin is the model's centre only
 * after PlaceStuntBoxes has run. The final sort in TransformStuntBoxes restores low/high order
 * where mirroring or turning inverted it.
 */
#include "stuntdef.h"

#include "bkfileop.h"
#include "fatalerror.h"
#include "filename.h"
#include "locengine.h"
#include "matrix.h"
#include "tiletext.h"

#include <algorithm>
#include <cstdio>

namespace {

// Six words: a centre x, y, z, then full sizes x, y, z. For example, centre 5 with size 4 gives
// 3..7 on that axis.
void ReadBox(BK3DVECTOR& low, BK3DVECTOR& high)
{
    float v[6];
    for (float& f : v)
        f = TextToBoundedFloat(NextTextWord());
    low = BK3DVECTOR(v[0] - v[3] * 0.5f, v[1] - v[4] * 0.5f, v[2] - v[5] * 0.5f);
    high = BK3DVECTOR(v[0] + v[3] * 0.5f, v[1] + v[4] * 0.5f, v[2] + v[5] * 0.5f);
}

String ResolveScreenText(const String& text)
{
    // Only a text of at least five characters starting with "$ID " is looked up, and only when a
    // localizer exists; "$ID " alone is kept as it is.
    if (text.size() >= 5 && text.compare(0, 4, "$ID ") == 0 && BKLocalize)
        return BKLocalize->ResolveLocalizedId(text);
    return text;
}

// Needed after a transform because a turn or mirror can leave a corner's low value above the high
// one; each axis is ordered on its own.
void SortBox(BK3DVECTOR& low, BK3DVECTOR& high)
{
    const BK3DVECTOR a = low, b = high;
    low = BK3DVECTOR(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
    high = BK3DVECTOR(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
}

String Format(const char* format, double value)
{
    // snprintf truncates anything past 63 characters instead of overflowing the buffer.
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

String Triple(const BK3DVECTOR& v)
{
    return Format("%2.1f", v.x) + " " + Format("%2.1f", v.y) + " " + Format("%2.1f", v.z);
}

// Each value line ends with two tabs, a hash comment and CRLF.
String Commented(const String& value, const char* comment) { return value + "\t\t# " + comment + "\r\n"; }

}  // namespace

String StuntFileOfTile(const String& fieldFile) { return ChangeFileExtension(fieldFile, "bst"); }

std::vector<STUNTDEFINITION> ReadStuntDefinitions(const String& fieldFile)
{
    std::vector<STUNTDEFINITION> defs;
    const String stuntFile = StuntFileOfTile(fieldFile);
    // Having no stunt file is normal and yields no sets; an open failure is treated the same way.
    if (!TileDataFileExists("TRKDATA/TILES", stuntFile))
        return defs;
    String name = stuntFile;
    if (BKfopen(name, "r") != 0)
        return defs;
    NextTextLine();  // title
    const int16_t count = TextToBoundedInt16(NextTextLine().c_str());
    // A count above the limit is reported, and the loop below still reads at most MAX_STUNT_DEFS
    // sets.
    BKASSERT_TEXT(count <= MAX_STUNT_DEFS, "Field.NumStuntDefs <= MAX_STUNT_DEFS");
    const String base = RemoveFileExtension(GetFileNameFromPath(stuntFile));
    const int sets = std::min<int>(count, MAX_STUNT_DEFS);
    for (int i = 0; i < sets; ++i) {
        STUNTDEFINITION& def = defs.emplace_back();
        // The blank line read before the first set is the one written after the count.
        NextTextLine();  // empty line before each set
        if (NextTextWord() != "Next:")
            BKERRORSTRING("Error while reading tile info stunt definitions!\nFile interpreter expects 'Next:', but "
                          "string could not be found.",
                          "i", IntToString(i));
        NextTextLine();  // set number
        NextTextWord();  // "ID:"
        // The word "ID:" was already consumed, so the rest of the line is the identifier.
        def.StuntIdentifier = NextTextLine();
        NextTextWord();  // "Prev:"
        def.PrevStuntIdentifier = NextTextLine();
        // For example, "auto" as set 0 of street.bst becomes "street_!_0"; the index is counted
        // from 0.
        if (def.StuntIdentifier == "auto")
            def.StuntIdentifier = base + "_!_" + IntToString(i);
        if (def.PrevStuntIdentifier == "none") {
            def.PrevStuntMode = 0;
            def.PrevStuntIdentifier.clear();
        } else if (!def.PrevStuntIdentifier.empty() && def.PrevStuntIdentifier[0] == '!') {
            def.PrevStuntMode = 2;
            def.PrevStuntIdentifier.erase(0, 1);
        } else {
            def.PrevStuntMode = 1;
        }
        // Checked after the "auto" expansion, so a long file name can push a generated identifier
        // past 31 characters.
        if (def.StuntIdentifier.size() > MAX_STUNT_IDENTIFIER)
            BKERRORSTRING("Stunt identifiers in tile objects should be 31 characters max!\nIf you used "
                          "'auto'-assignent for identifiers shorten the filename of the .bfl file\n",
                          "Field.StuntDef[i].StuntIdentifier", def.StuntIdentifier);
        ReadBox(def.Box1Min, def.Box1Max);
        ReadBox(def.Box2Min, def.Box2Max);
        // The bottoms are the lower Y as read, taken before placing; the later box moves leave
        // them unchanged.
        def.Box1Bottom = def.Box1Min.y;
        def.Box2Bottom = def.Box2Min.y;
        def.TimeToPass = TextToBoundedFloat(NextTextLine());
        def.Score = TextToBoundedInt(NextTextLine());
        def.ScreenText = ResolveScreenText(NextTextLine());
        const String TempString = NextTextLine();
        // Only "0" or "1" are accepted for the last line of a set.
        BKASSERT_TEXT(TempString == "0" || TempString == "1", "TempString == \"0\" || TempString == \"1\"");
        def.ObsoleteFlag = TempString == "1" ? 1 : 0;
    }
    // Reached only after a successful open.
    BKfclose();
    return defs;
}

void PlaceStuntBoxes(std::vector<STUNTDEFINITION>& defs, float modelLength, float modelHeight, float modelDepth)
{
    for (STUNTDEFINITION& d : defs)
        for (BK3DVECTOR* c : {&d.Box1Min, &d.Box1Max, &d.Box2Min, &d.Box2Max}) {
            // Moves the origin from the tile corner to the model's centre. For example, with
            // length 20, x = 5 becomes -5 and z = -3 with depth 10 becomes 2.
            c->x -= modelLength * 0.5f;
            c->y -= modelHeight * 0.5f;
            c->z += modelDepth * 0.5f;
        }
}

void MirrorStuntBoxes(std::vector<STUNTDEFINITION>& defs)
{
    for (STUNTDEFINITION& d : defs) {
        const float l1 = d.Box1Min.x, h1 = d.Box1Max.x, l2 = d.Box2Min.x, h2 = d.Box2Max.x;
        // Negating swaps the ends: 2..6 becomes -6..-2, so the old high becomes the new low.
        d.Box1Min.x = -h1;
        d.Box1Max.x = -l1;
        d.Box2Min.x = -h2;
        d.Box2Max.x = -l2;
    }
}

void TransformStuntBoxes(std::vector<STUNTDEFINITION>& defs, const float* matrix)
{
    for (STUNTDEFINITION& d : defs)
        for (BK3DVECTOR* c : {&d.Box1Min, &d.Box1Max, &d.Box2Min, &d.Box2Max})
            MatrixTransformPoint(matrix, *c);
    // All corners are transformed first, then each box is re-sorted as a pair.
    for (STUNTDEFINITION& d : defs) {
        SortBox(d.Box1Min, d.Box1Max);
        SortBox(d.Box2Min, d.Box2Max);
    }
}

STUNTSETTEXT StuntSetTextOf(const STUNTDEFINITION& def)
{
    STUNTSETTEXT s;
    s.Identifier = def.StuntIdentifier;
    // Rebuilds the Prev text from the mode: 0 gives "none", 2 restores the leading '!', and 1
    // gives the bare name.
    s.Prev = def.PrevStuntMode == 0   ? String("none")
             : def.PrevStuntMode == 2 ? "!" + def.PrevStuntIdentifier
                                      : def.PrevStuntIdentifier;
    auto centre = [](const BK3DVECTOR& a, const BK3DVECTOR& b) {
        return BK3DVECTOR((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f);
    };
    // Full extents, the inverse of ReadBox's halving.
    auto size = [](const BK3DVECTOR& a, const BK3DVECTOR& b) { return BK3DVECTOR(b.x - a.x, b.y - a.y, b.z - a.z); };
    s.Box1Center = centre(def.Box1Min, def.Box1Max);
    s.Box1Size = size(def.Box1Min, def.Box1Max);
    s.Box2Center = centre(def.Box2Min, def.Box2Max);
    s.Box2Size = size(def.Box2Min, def.Box2Max);
    s.TimeToPass = def.TimeToPass;
    s.Score = def.Score;
    s.ScreenText = def.ScreenText;
    return s;
}

String StuntFileText(const std::vector<STUNTSETTEXT>& sets)
{
    // Title line, set count, then a blank line that the reader skips before its first set.
    String t = "Brakkon tile's stunt definitions\r\n" + IntToString(static_cast<long long>(sets.size())) + "\r\n\r\n";
    int n = 1;
    for (const STUNTSETTEXT& s : sets) {
        // Set numbers start at 1; the reader skips this number.
        t += "Next: " + IntToString(n++) + "\r\n";
        t += Commented("ID: " + s.Identifier, "stunt identifier string (or 'auto')");
        t += Commented("Prev: " + s.Prev, "previous stunt required to be completed (or 'none')");
        // Vectors are written with one decimal, so finer positions are lost when the file is read
        // back.
        t += Commented(Triple(s.Box1Center), "box 1 center position");
        t += Commented(Triple(s.Box1Size), "box 1 extensions");
        t += Commented(Triple(s.Box2Center), "box 2 center position");
        t += Commented(Triple(s.Box2Size), "box 2 extensions");
        t += Commented(Format("%1.1f", s.TimeToPass), "maximum time to pass both boxes");
        t += Commented(IntToString(s.Score), "score");
        t += Commented(s.ScreenText, "stunt name displayed on screen");
        // The obsolete flag is always written as "1", which the reader's check accepts.
        t += Commented("1", "obsolete, should be 1");
        t += "\r\n";
    }
    return t;
}
