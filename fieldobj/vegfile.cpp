/*
 * Reads a .veg file strictly by line position into VEGETATIONVALUES, so a missing or extra line
 * shifts every later value. Each number passes through the bounded converters, and each range or
 * 0/1 flag is checked with CHECK_VALUE, which names the file on failure. After the file is closed,
 * the two wind values are scaled by game-database factors, and ReduceVegetationCopies thins the
 * copy counts for the vegetation option in force.
 */
#include "vegfile.h"

#include "bkfileop.h"
#include "fatalerror.h"
#include "gamedbs.h"
#include "tiletext.h"

// The assertion with its text and the vegetation file (vegFile) named, as
// the tile messages name their tile: a damaged file among many is found at once.
#define CHECK_VALUE(expr, text)                                                                                        \
    ((expr) ? static_cast<void>(0)                                                                                     \
            : AssertFailedString((text), vegFile, "vegfile", BKSourceName(__FILE__), __LINE__))

namespace {

// A game-database value; without the database the value is missing like a
// name the database does not hold.
float WindFactor(const char* name)
{
    // If the report returns, the 0 zeroes the wind value it multiplies.
    if (!BKValue) {
        BKERRORSTRING("Error in game database!\nValue couldn't be found!", "name", name);
        return 0;
    }
    return BKValue->GetValue(name);
}

}  // namespace

VEGETATIONVALUES ReadVegetationFile(const String& vegFile, int vegetationOption)
{
    VEGETATIONVALUES v;
    // The check also changes into TRKDATA/VEGETAT, which is where the open below finds the
    // relative name; so it must come first.
    if (!TileDataFileExists("TRKDATA/VEGETAT", vegFile))
        BKERRORSTRING("Requested vegetation file doesnt exist!", "vegfile", vegFile);
    String name = vegFile;
    BKfopen(name, "r");
    // The first two lines are skipped.
    NextTextLine();
    NextTextLine();
    v.P3DFile = NextTextLine();
    v.MinScaling = TextToBoundedFloat(NextTextLine());
    v.MaxScaling = TextToBoundedFloat(NextTextLine());
    CHECK_VALUE(v.MinScaling <= v.MaxScaling, "MinScaling <= MaxScaling");
    CHECK_VALUE(v.MinScaling > 0, "MinScaling > 0");
    CHECK_VALUE(v.MaxScaling > 0, "MaxScaling > 0");
    // Only the exact lowercase keywords select random turns. Anything else is read as a fixed
    // angle, which the planting uses as 256ths of a turn, so "64" is a quarter turn.
    const String rotation = NextTextLine();
    if (rotation == "random") {
        v.RotationType = VEGROT_RANDOM;
    } else if (rotation == "random90deg") {
        v.RotationType = VEGROT_RANDOM90DEG;
    } else {
        v.RotationType = VEGROT_FIXEDANGLE;
        v.RotationAngle = TextToBoundedFloat(rotation);
    }
    v.SinkDepth = TextToBoundedFloat(NextTextLine());
    v.BillboardTexture = NextTextLine();
    // Three values are read as words and the fourth as the rest of the line, so all four share one
    // line.
    v.BillboardU1 = TextToBoundedFloat(NextTextWord());
    v.BillboardV1 = TextToBoundedFloat(NextTextWord());
    v.BillboardU2 = TextToBoundedFloat(NextTextWord());
    v.BillboardV2 = TextToBoundedFloat(NextTextLine());
    // The billboard's rectangle must have an extent before anything is built from it.
    CHECK_VALUE(v.BillboardU1 != v.BillboardU2, "u1 != u2");
    CHECK_VALUE(v.BillboardV1 != v.BillboardV2, "v1 != v2");
    v.BillboardScale = TextToBoundedFloat(NextTextLine());
    // The colour is lowercased, so "Dark" or "BRIGHT" are accepted.
    const String colour = StringToLower(NextTextLine());
    if (colour == "dark")
        v.RenderingColor = VEGCOLOR_DARK;
    else if (colour == "bright")
        v.RenderingColor = VEGCOLOR_BRIGHT;
    else if (colour == "groundcol")
        v.RenderingColor = VEGCOLOR_GROUNDCOL;
    else
        BKERRORSTRING("Error in vegetation file!\n'bright' or 'dark' required as rendering colors!", "vegfile",
                      vegFile);
    v.MinCopies = TextToBoundedInt16(NextTextLine().c_str());
    v.MaxCopies = TextToBoundedInt16(NextTextLine().c_str());
    CHECK_VALUE(v.MinCopies <= v.MaxCopies, "MinCopies <= MaxCopies");
    CHECK_VALUE(v.MinCopies >= 0, "MinCopies >= 0");
    CHECK_VALUE(v.MaxCopies >= 0, "MaxCopies >= 0");
    v.ModelDistance = TextToBoundedFloat(NextTextLine());
    v.HideDistance = TextToBoundedFloat(NextTextLine());
    // The three flags must be exactly 0 or 1.
    const int force = TextToBoundedInt(NextTextLine());
    CHECK_VALUE(force == 0 || force == 1, "ForceToRender == 0 || ForceToRender == 1");
    v.ForceToRender = static_cast<uint8_t>(force);
    const int cast = TextToBoundedInt(NextTextLine());
    CHECK_VALUE(cast == 0 || cast == 1, "CastTrackShadows == 0 || CastTrackShadows == 1");
    v.CastTrackShadows = static_cast<uint8_t>(cast);
    const int align = TextToBoundedInt(NextTextLine());
    CHECK_VALUE(align == 0 || align == 1, "AlignToGround == 0 || AlignToGround == 1");
    v.AlignToGround = static_cast<uint8_t>(align);
    v.WindBend = TextToBoundedFloat(NextTextLine());
    v.WindBendSpeed = TextToBoundedFloat(NextTextLine());
    // The file is closed before the database lookups and the reduction.
    BKfclose();
    v.WindBend *= WindFactor("GlobalWind.WindBlowVegBend");
    v.WindBendSpeed *= WindFactor("GlobalWind.WindBlowVegBendSpeed");
    ReduceVegetationCopies(v, vegetationOption);
    return v;
}

// Integer division truncates. E.g. 10 to 25 copies become 5 to 12 at option 3, and 2 to 6 at
// option 2 or below; higher options change nothing. Forced vegetation skips the division, but
// ground-aligned sets at option 1 or below always drop to 0, forced or not.
void ReduceVegetationCopies(VEGETATIONVALUES& v, int vegetationOption)
{
    if (v.ForceToRender == 0) {
        if (vegetationOption == 3) {
            v.MinCopies = static_cast<int16_t>(v.MinCopies / 2);
            v.MaxCopies = static_cast<int16_t>(v.MaxCopies / 2);
        } else if (vegetationOption <= 2) {
            v.MinCopies = static_cast<int16_t>(v.MinCopies / 4);
            v.MaxCopies = static_cast<int16_t>(v.MaxCopies / 4);
        }
    }
    if (v.AlignToGround == 1 && vegetationOption <= 1) {
        v.MinCopies = 0;
        v.MaxCopies = 0;
    }
}
