#pragma once
// Pixel operations on one locked level of a texture picture. Every level is
// 32-bit BGRA (bytes blue, green, red, alpha), with or without an alpha
// channel, so each operation steps 4 bytes per pixel.

#include <cstdint>

constexpr int BBM_BYTES_PER_PIXEL = 4;

struct PIXELLEVEL {
    uint8_t* Pixels = nullptr;
    int Width = 0;
    int Height = 0;
    int Pitch = 0;  // bytes from one row to the next
};

// The colour curve through count points (inputs x, outputs y, fractions of full
// intensity) with the power 1/gamma, at value 0..255; with inverse the inputs
// are raised to the power instead of the outputs. Result 0..255.
int GammaCurveLookup(int count, const float* x, const float* y, float gamma, int value, bool inverse);

// Grey blend: every colour byte becomes b x (1 - w) + (b0 + b1 + b2) x 0.33 x w.
void DesaturateLevel(const PIXELLEVEL& level, float w);

// The straight line lo + (hi - lo) / 255 x v of each curve, as the gamma
// compensation of a texture uses it.
struct COLOURCURVELINE {
    float Lo = 0, Hi = 255;
};
COLOURCURVELINE ColourCurveLine(int count, const float* x, const float* y);
void ApplyColourCurveLines(const PIXELLEVEL& level, const COLOURCURVELINE lines[3]);

// Multiplies red, green and blue by the channels of colour / 256.
void TintLevel(const PIXELLEVEL& level, uint32_t colour);
