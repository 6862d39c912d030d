#include "vegfile.h"

#include "bkfileop.h"
#include "fatalerror.h"
#include "gamedbs.h"
#include "tiletext.h"

#include <source_location>

namespace {

// The assertion with its text and the vegetation file named, as the tile
// messages name their tile: a damaged file among many is found at once.
void CheckValue(bool ok, const char* text, const String& vegFile,
                std::source_location where = std::source_location::current())
{
    if (!ok)
        AssertFailedString(text, vegFile, "vegfile", BKSourceName(where.file_name()), static_cast<int>(where.line()));
}

// A game-database value; without the database the value is missing like a
// name the database does not hold.
float WindFactor(const char* name)
{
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
    if (!TileDataFileExists("TRKDATA/VEGETAT", vegFile))
        BKERRORSTRING("Requested vegetation file doesnt exist!", "vegfile", vegFile);
    String name = vegFile;
    BKfopen(name, "r");
    NextTextLine();
    NextTextLine();
    v.P3DFile = NextTextLine();
    v.MinScaling = TextToBoundedFloat(NextTextLine());
    v.MaxScaling = TextToBoundedFloat(NextTextLine());
    CheckValue(v.MinScaling <= v.MaxScaling, "MinScaling <= MaxScaling", vegFile);
    CheckValue(v.MinScaling > 0, "MinScaling > 0", vegFile);
    CheckValue(v.MaxScaling > 0, "MaxScaling > 0", vegFile);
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
    v.BillboardU1 = TextToBoundedFloat(NextTextWord());
    v.BillboardV1 = TextToBoundedFloat(NextTextWord());
    v.BillboardU2 = TextToBoundedFloat(NextTextWord());
    v.BillboardV2 = TextToBoundedFloat(NextTextLine());
    // The billboard's rectangle must have an extent before anything is built from it.
    CheckValue(v.BillboardU1 != v.BillboardU2, "u1 != u2", vegFile);
    CheckValue(v.BillboardV1 != v.BillboardV2, "v1 != v2", vegFile);
    v.BillboardScale = TextToBoundedFloat(NextTextLine());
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
    v.MinCopies = static_cast<int16_t>(TextToBoundedInt(NextTextLine()));
    v.MaxCopies = static_cast<int16_t>(TextToBoundedInt(NextTextLine()));
    CheckValue(v.MinCopies <= v.MaxCopies, "MinCopies <= MaxCopies", vegFile);
    CheckValue(v.MinCopies >= 0, "MinCopies >= 0", vegFile);
    CheckValue(v.MaxCopies >= 0, "MaxCopies >= 0", vegFile);
    v.ModelDistance = TextToBoundedFloat(NextTextLine());
    v.HideDistance = TextToBoundedFloat(NextTextLine());
    const int force = TextToBoundedInt(NextTextLine());
    CheckValue(force == 0 || force == 1, "ForceToRender == 0 || ForceToRender == 1", vegFile);
    v.ForceToRender = static_cast<uint8_t>(force);
    const int cast = TextToBoundedInt(NextTextLine());
    CheckValue(cast == 0 || cast == 1, "CastTrackShadows == 0 || CastTrackShadows == 1", vegFile);
    v.CastTrackShadows = static_cast<uint8_t>(cast);
    const int align = TextToBoundedInt(NextTextLine());
    CheckValue(align == 0 || align == 1, "AlignToGround == 0 || AlignToGround == 1", vegFile);
    v.AlignToGround = static_cast<uint8_t>(align);
    v.WindBend = TextToBoundedFloat(NextTextLine());
    v.WindBendSpeed = TextToBoundedFloat(NextTextLine());
    BKfclose();
    v.WindBend *= WindFactor("GlobalWind.WindBlowVegBend");
    v.WindBendSpeed *= WindFactor("GlobalWind.WindBlowVegBendSpeed");
    ReduceVegetationCopies(v, vegetationOption);
    return v;
}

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
