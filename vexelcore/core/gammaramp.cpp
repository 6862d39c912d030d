// The gamma ramp the driver applies and the colour correction of 2D colours,
// from the colour tables of the active colour map (identity until a lighting
// set-up builds them) and the gamma option.

#include <cmath>

#include "engine.h"

void RenderEngine::SetGammaRamp()
{
    BuildColorTables();
    for (int c = 0; c < 6; ++c)
        for (int i = 0; i < 256; ++i)
            SavedColorTables[c][i] = ColorTables[c][i];
    uint16_t ramp[GAMMA_RAMP_SIZE];
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < GAMMA_RAMP_ENTRIES; ++i) {
            float v = ColorTables[c][i] / 256.0f;
            float g = std::pow(v, 1.0f / Gamma) * 256.0f;
            if (!(g >= 0.0f))
                g = 0.0f;
            if (g > 255.0f)
                g = 255.0f;
            ramp[c * GAMMA_RAMP_ENTRIES + i] = static_cast<uint16_t>(g * 256.0f);
        }
    DefaultColor = GammaCorrectColor(0xFFFFFF);
    RenderDriver->SetGammaRamp(ramp);
}

uint32_t RenderEngine::GammaCorrectColor(uint32_t color) const
{
    uint32_t r = SavedColorTables[3][(color >> 16) & 0xFF];
    uint32_t g = SavedColorTables[4][(color >> 8) & 0xFF];
    uint32_t b = SavedColorTables[5][color & 0xFF];
    return (r << 16) | (g << 8) | b;
}
