// vexelfx.cfg: the display mode twice, a reserved byte, the render options
// block, the refresh rates, the screen format and the gamma.
#include "enginesettingsfile.h"

#include <cmath>

#include "bytereader.h"

namespace {

// The name given to ByteReader with the bytes.
const char* const SETTINGS_FILE = "vexelfx.cfg";

// Keeps a value read from the file inside its setter's range and notes whether
// it had to be changed.
struct Corrector {
    // Stays true once any value has been changed; ParseEngineSettings copies it into Corrected.
    bool changed = false;

    // Only an upper bound is needed for unsigned fields. For example, 7 with a limit of 2 gives 2
    // and marks the record as changed.
    uint8_t Max(uint8_t v, uint8_t hi)
    {
        if (v <= hi)
            return v;
        changed = true;
        return hi;
    }
    int8_t Range(int8_t v, int8_t lo, int8_t hi)
    {
        if (v >= lo && v <= hi)
            return v;
        changed = true;
        return v < lo ? lo : hi;
    }
    float Range(float v, float lo, float hi, float fallback)
    {
        // NaN or infinity takes the fallback rather than a bound, since neither comparison would
        // place it.
        if (!std::isfinite(v)) {
            changed = true;
            return fallback;
        }
        if (v >= lo && v <= hi)
            return v;
        changed = true;
        return v < lo ? lo : hi;
    }
};

}  // namespace

bool ParseEngineSettings(const uint8_t* bytes, size_t size, EngineSettingsFile& out)
{
    // Nothing is written to out when the input is too short.
    if (size < ENGINE_SETTINGS_MIN_SIZE)
        return false;
    ByteReader in(bytes, size, SETTINGS_FILE);
    Corrector fix;
    EngineSettingsFile file;
    in.I16();     // the display-driver index: the engine always takes driver 0
    // Skips the first copy of width, height and depth; the values are read from the second copy.
    in.Skip(12);  // first copies of the configured mode
    const float width = in.F32();
    const float height = in.F32();
    file.Depth = in.I32();
    // A size that is not finite, or is outside 1 to 16384, is dropped and flagged, so the caller
    // keeps its own size. The depth is always taken.
    if (std::isfinite(width) && std::isfinite(height) && width >= 1 && height >= 1 && width <= MAX_MODE_SIZE &&
        height <= MAX_MODE_SIZE) {
        file.HasModeSize = true;
        file.Width = width;
        file.Height = height;
    } else {
        fix.changed = true;
    }
    // Skips the reserved byte that EngineSettingsBytes writes as 0.
    in.Skip(1);

    RENDEROPTIONS& o = file.Options;
    o.TextureQuality = fix.Max(in.U8(), TEX_QUALITY_LOW);
    in.Skip(3);
    float viewRange = in.F32();
    o.ParticleMode = fix.Max(in.U8(), PARTICLES_NEVER);
    const uint8_t envMap = fix.Max(in.U8(), ENVMAP_COMPLEX);
    // A stored simple environment-map mode is taken as complex.
    o.EnvMapMode = envMap == ENVMAP_SIMPLE ? ENVMAP_COMPLEX : envMap;
    o.SpecularQuality = fix.Max(in.U8(), SPECULAR_ULTRA);
    o.RenderSwitchB = fix.Max(in.U8(), 1);
    o.BestLodLevel = fix.Range(in.I8(), LOD_LEVEL3MAX, LOD_LEVEL0MAX);
    o.VegetationMode = fix.Range(in.I8(), VEGETATION_NONE, VEGETATION_3D_BEST);
    o.RenderSwitchA = fix.Max(in.U8(), 1);
    o.CoronaOption = fix.Max(in.U8(), 1);
    o.RenderSwitchC = fix.Max(in.U8(), 1);
    o.TextureStatistics = fix.Max(in.U8(), 1);
    in.Skip(2);
    o.TextureMemory = in.I32();
    o.PostEffect = fix.Max(in.U8(), 1);
    in.Skip(3);

    // Refresh rates are clamped to 0 to 1000. A non-finite rate becomes 0.
    file.DisplayRefreshRate = fix.Range(in.F32(), 0.0f, MAX_REFRESH_RATE, 0.0f);
    file.ConfiguredRefreshRate = fix.Range(in.F32(), 0.0f, MAX_REFRESH_RATE, 0.0f);
    // The view range is checked only against 0 and finiteness, with no upper bound; for example,
    // -5 or NaN becomes DEFAULT_VIEW_RANGE.
    if (!(viewRange > 0) || !std::isfinite(viewRange)) {
        fix.changed = true;
        viewRange = DEFAULT_VIEW_RANGE;
    }
    o.ViewRange = viewRange;
    file.ScreenFormat = fix.Max(in.U8(), SCREEN_WIDE);
    // A 64-byte file has no gamma field. It gets the default gamma without being flagged as
    // corrected.
    if (size >= ENGINE_SETTINGS_FILE_SIZE)
        file.Gamma = fix.Range(in.F32(), GAMMA_MIN, GAMMA_MAX, DEFAULT_GAMMA);
    else
        file.Gamma = DEFAULT_GAMMA;
    file.Corrected = fix.changed;
    // out is replaced in one step, only once the whole record has been read.
    out = file;
    return true;
}
