#pragma once
// Colour helpers of the game: 0x00RRGGBB words packed, split, scaled, added and
// blended with channels as floats 0..255, and RGB <-> HSL conversion.

#include <cstdint>

struct COLORVECTOR {
    float r = 0, g = 0, b = 0;  // or hue, saturation, lightness (0..1) for HSL
};

uint32_t MakeColor(float red, float green, float blue);
uint32_t MakeColorFromVector(const COLORVECTOR& v);
uint32_t MakeColorClamped(float red, float green, float blue);
uint32_t MakeColorClampedFromVector(COLORVECTOR& v);
void SplitColor(uint32_t color, float& red, float& green, float& blue);
void SplitColorToVector(uint32_t color, COLORVECTOR& v);
uint32_t ScaleColor(uint32_t color, float factor);
uint32_t ScaleColorRGB(uint32_t color, float red, float green, float blue);
uint32_t AddColors(uint32_t a, uint32_t b);
// Per channel (1 - f) x b + f x a, clamped.
uint32_t BlendColors(uint32_t a, uint32_t b, float f);
void ColorToHSL(uint32_t color, COLORVECTOR& hsl);
uint32_t HSLToColorFromVector(COLORVECTOR& hsl);
uint32_t HSLToColor(float hue, float saturation, float lightness);
