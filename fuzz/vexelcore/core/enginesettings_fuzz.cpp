// vexelfx.cfg of any content: either too short, or settings inside the ranges
// the engine's setters check (a view range above 0, screen format 0 or 1, a
// finite gamma of 0.5 to 2, a mode size the driver can be asked for).
#include "enginesettingsfile.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EngineSettingsFile file;
    if (!ParseEngineSettings(data, size, file))
        return 0;
    const RENDEROPTIONS& o = file.Options;
    if (!(o.ViewRange > 0) || !std::isfinite(o.ViewRange))
        __builtin_trap();
    if (file.ScreenFormat != SCREEN_NORMAL && file.ScreenFormat != SCREEN_WIDE)
        __builtin_trap();
    if (!(file.Gamma >= GAMMA_MIN && file.Gamma <= GAMMA_MAX))
        __builtin_trap();
    if (file.HasModeSize &&
        !(file.Width >= 1 && file.Width <= MAX_MODE_SIZE && file.Height >= 1 && file.Height <= MAX_MODE_SIZE))
        __builtin_trap();
    if (!(file.DisplayRefreshRate >= 0 && file.DisplayRefreshRate <= MAX_REFRESH_RATE) ||
        !(file.ConfiguredRefreshRate >= 0 && file.ConfiguredRefreshRate <= MAX_REFRESH_RATE))
        __builtin_trap();
    if (o.TextureQuality > TEX_QUALITY_LOW || o.ParticleMode > PARTICLES_NEVER || o.EnvMapMode > ENVMAP_COMPLEX ||
        o.EnvMapMode == ENVMAP_SIMPLE || o.SpecularQuality > SPECULAR_ULTRA || o.BestLodLevel < LOD_LEVEL3MAX ||
        o.BestLodLevel > LOD_LEVEL0MAX || o.VegetationMode < VEGETATION_NONE || o.VegetationMode > VEGETATION_3D_BEST)
        __builtin_trap();
    return 0;
}
