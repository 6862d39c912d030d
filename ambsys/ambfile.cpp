// The .amb text format: values in a fixed order, words and whole lines read
// with the foundation's tokenizer; numbers read bounded.

#include "ambsys.h"

#include "fatalerror.h"
#include "textnumber.h"

#include <cstdlib>
#include <cstring>

namespace {

// Each call takes the next words or line from the tokenizer, so the order of calls has to follow
// the file's order of values.
class AmbienceReader {
public:
    explicit AmbienceReader(TextReader& in) : In(in) {}
    String Line() { return In.Line(); }
    String Word() { return In.Word(); }
    int Int() { return TextToBoundedInt(Word()); }
    float Float() { return TextToBoundedFloat(Word()); }
    // Three integers, red, green and blue, each masked to 8 bits and packed as 0xRRGGBB: 255 128 0
    // gives 0xFF8000, and 300 keeps only 300 & 0xFF = 44.
    uint32_t Color()
    {
        const int r = Int(), g = Int(), b = Int();
        return (static_cast<uint32_t>(r & 0xFF) << 16) | (static_cast<uint32_t>(g & 0xFF) << 8) |
               static_cast<uint32_t>(b & 0xFF);
    }
    BK3DVECTOR Vector()
    {
        const float x = Float(), y = Float(), z = Float();
        return BK3DVECTOR(x, y, z);
    }

private:
    TextReader& In;
};

// Copies the float's bits into an integer unchanged; BitsFloat does the reverse. This lets floats
// sit in integer fields and a packed colour sit in a float.
uint32_t FloatBits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

float BitsFloat(uint32_t u)
{
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

// "input-Xoutput": the input level, a "-", one character, the output level.
bool ColorMapPoint(const String& word, float& in, float& out)
{
    // A word without '-' is rejected. The input level is read from the word's start, and the
    // output level from two characters past the dash: "128-x64" gives 128/255 and 64/255, and
    // nothing after the dash gives an output of 0.
    const size_t dash = word.find('-');
    if (dash == String::npos)
        return false;
    in = static_cast<float>(TextToBoundedInt(word.c_str())) / 255.0f;
    const size_t at = dash + 2;
    out = static_cast<float>(at < word.size() ? TextToBoundedInt(word.c_str() + at) : 0) / 255.0f;
    return true;
}

}  // namespace

void ReadAmbienceText(const char* text, int length, AMBIENCE_ENTRY& entry)
{
    TextReader in(text, length);
    ReadAmbienceText(in, entry);
}

void ReadAmbienceText(TextReader& in, AMBIENCE_ENTRY& entry)
{
    AmbienceReader r(in);
    LIGHTINGSETUP& l = entry.Lighting;
    // The first line is skipped; the display name and the sky name follow as whole lines.
    r.Line();
    entry.DisplayName = r.Line();
    entry.SkyName = r.Line();
    l.Light.Color = r.Color();
    l.LightPower = r.Float();
    l.LightExponent = r.Float();
    l.AmbientSkyColor = r.Color();
    l.AmbientGroundColor = r.Color();
    l.ColorC = r.Color();
    l.ColorD = r.Color();
    l.TileVertexColor = r.Color();
    l.VegetationVertexColor = r.Color();
    l.Light.Position = r.Vector();
    l.SunAngle = r.Float();
    COLORMAP& g = entry.Gamma;
    // Reset first so that fields the chosen mode does not read keep their defaults.
    g = COLORMAP{};
    // One scale, then one value for each exponent, each multiplied by the scale: scale 2 with 1.1
    // gives 2.2.
    const float scale = r.Float();
    for (float& e : g.Exponent)
        e = scale * r.Float();
    const int gammaTexture = r.Int();
    // The gamma texture flag must be 0 or 1; any other value goes to AssertFailed.
    if (!(gammaTexture == 0 || gammaTexture == 1))
        AssertFailed("TempInt[0] == 0 || TempInt[0] == 1", BKSourceName(__FILE__), __LINE__);
    entry.GammaTexture = static_cast<uint8_t>(gammaTexture);
    for (int i = 0; i < NUM_SETUP_VALUES; ++i)
        entry.SetupValues[i] = r.Float();
    const String mode = r.Word();
    if (mode == "use_gammaramp") {
        g.Reserved = GAMMAMODE_RAMP;
        for (int i = 0; i < NUM_RAMP_VALUES; ++i)
            g.Kept[i] = FloatBits(r.Float());
        const String rampSwitch = r.Word();
        if (!(rampSwitch == "0" || rampSwitch == "1"))
            AssertFailed("TempString == \"0\" || TempString == \"1\"", BKSourceName(__FILE__), __LINE__);
        g.Kept[RAMP_SWITCH_WORD] = rampSwitch == "1" ? 1 : 0;
    } else if (mode == "use_colormap") {
        g.Reserved = GAMMAMODE_COLORMAP;
        const int n = r.Int();
        if (!(n <= MAX_COLMAP_POINTS))
            AssertFailed("entry->ColorMap.NumColorMapPoints <= MAX_COLMAP_POINTS", BKSourceName(__FILE__), __LINE__);
        if (n < 0)
            AssertFailed("entry->ColorMap.NumColorMapPoints >= 0", BKSourceName(__FILE__), __LINE__);
        // After the checks the count is clamped to 0..MAX_COLMAP_POINTS, so the loops below stay
        // inside the point arrays.
        g.NumColorMapPoints = n < 0 ? 0 : (n > MAX_COLMAP_POINTS ? MAX_COLMAP_POINTS : n);
        // Points are read channel by channel: all points of the first channel, then the second,
        // then the third.
        for (int c = 0; c < 3; ++c)
            for (int p = 0; p < g.NumColorMapPoints; ++p) {
                const String word = r.Word();
                if (!ColorMapPoint(word, g.In[c][p], g.Out[c][p]))
                    ErrorMessageString("Error in gamma ramp values!", "TempString", word, BKSourceName(__FILE__),
                                       __LINE__);
            }
    } else {
        // Any other mode word is reported, and no gamma values are read for it.
        ErrorMessageString("Unknown gamma ramp type! Must be 'use_gammaramp' or 'use_colormap'", "TempString", mode,
                           BKSourceName(__FILE__), __LINE__);
    }
    FOGBLOCK& f = entry.Fog;
    f.Color1 = r.Color();
    // The fog's reserved fields hold the read float's bits as a signed integer.
    f.Reserved1 = static_cast<int32_t>(FloatBits(r.Float()));
    f.Amount1 = r.Float();
    f.Color2 = r.Color();
    f.Reserved2 = static_cast<int32_t>(FloatBits(r.Float()));
    f.Amount2 = r.Float();
    entry.ExtraName = r.Line();
    entry.Specular.Direction = r.Vector();
    entry.Specular.Color = r.Color();
    entry.Specular.Values[0] = r.Float();
    entry.Specular.Values[1] = r.Float();
    // The file gives a colour and then a value in 0..1; the colour's packed bits are stored as a
    // float in LastPair[1], and the value goes to LastPair[0].
    entry.LastPair[1] = BitsFloat(r.Color());
    const float last = r.Float();
    if (!(last >= 0 && last <= 1))
        AssertFailed("TempFloat[0] >= 0 && TempFloat[0] <= 1", BKSourceName(__FILE__), __LINE__);
    entry.LastPair[0] = last;
    // The remaining floats fill every element of Lighting.Extra; nothing after them is read.
    for (float& e : l.Extra)
        e = r.Float();
}
