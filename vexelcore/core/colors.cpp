/*
 * Packs and unpacks 0x00RRGGBB colour words, and does channel arithmetic and RGB-HSL conversion on
 * them. Most operations split a word into float channels 0..255 with SplitColorToVector, work on
 * those, and pack back with MakeColorClamped. The results therefore saturate at 0 and 255 instead
 * of spilling into the neighbouring byte.
 */
#include "colors.h"

#include <algorithm>

namespace {

// Truncates toward zero and keeps the low 8 bits, so 256 packs as 0 and 300 as 44; callers that
// want saturation clamp first.
uint8_t LowByte(float channel) { return static_cast<uint8_t>(static_cast<int32_t>(channel) & 0xFF); }
float Clamp255(float v) { return std::clamp(v, 0.0f, 255.0f); }

}  // namespace

uint32_t MakeColor(float red, float green, float blue)
{
    return static_cast<uint32_t>(LowByte(blue)) | (static_cast<uint32_t>(LowByte(green)) << 8) |
           (static_cast<uint32_t>(LowByte(red)) << 16);
}

uint32_t MakeColorFromVector(const COLORVECTOR& v) { return MakeColor(v.r, v.g, v.b); }

uint32_t MakeColorClamped(float red, float green, float blue)
{
    return MakeColor(Clamp255(red), Clamp255(green), Clamp255(blue));
}

// The clamped channels are also written back into v.
uint32_t MakeColorClampedFromVector(COLORVECTOR& v)
{
    v.r = Clamp255(v.r);
    v.g = Clamp255(v.g);
    v.b = Clamp255(v.b);
    return MakeColor(v.r, v.g, v.b);
}

void SplitColor(uint32_t color, float& red, float& green, float& blue)
{
    red = static_cast<float>((color >> 16) & 0xFF);
    green = static_cast<float>((color >> 8) & 0xFF);
    blue = static_cast<float>(color & 0xFF);
}

void SplitColorToVector(uint32_t color, COLORVECTOR& v) { SplitColor(color, v.r, v.g, v.b); }

uint32_t ScaleColor(uint32_t color, float factor) { return ScaleColorRGB(color, factor, factor, factor); }

uint32_t ScaleColorRGB(uint32_t color, float red, float green, float blue)
{
    COLORVECTOR c;
    SplitColorToVector(color, c);
    // Example: 0x00FF8000 scaled by 0.5 gives 127.5, 64 and 0, packed as 0x007F4000.
    return MakeColorClamped(c.r * red, c.g * green, c.b * blue);
}

uint32_t AddColors(uint32_t a, uint32_t b)
{
    COLORVECTOR x, y;
    SplitColorToVector(a, x);
    SplitColorToVector(b, y);
    // Sums saturate: red channels 0xC0 and 0x80 give 255, not 0x40.
    return MakeColorClamped(x.r + y.r, x.g + y.g, x.b + y.b);
}

uint32_t BlendColors(uint32_t a, uint32_t b, float f)
{
    COLORVECTOR x, y;
    SplitColorToVector(a, x);
    SplitColorToVector(b, y);
    return MakeColorClamped((1 - f) * y.r + f * x.r, (1 - f) * y.g + f * x.g, (1 - f) * y.b + f * x.b);
}

void ColorToHSL(uint32_t color, COLORVECTOR& hsl)
{
    COLORVECTOR c;
    SplitColorToVector(color, c);
    const float r = c.r / 255.0f, g = c.g / 255.0f, b = c.b / 255.0f;
    const float mx = std::max({r, g, b}), mn = std::min({r, g, b});
    float h = 0, s = 0;
    const float l = (mx + mn) * 0.5f;
    // Lightness reaches 0 only for black, which gets all zeros; a grey (delta 0) keeps hue and
    // saturation at 0.
    if (l <= 0) {
        hsl = {0, 0, 0};
        return;
    }
    const float delta = mx - mn;
    if (delta != 0) {
        s = l <= 0.5f ? delta / (mx + mn) : delta / (2.0f - mx - mn);
        const float r2 = (mx - r) / delta, g2 = (mx - g) / delta, b2 = (mx - b) / delta;
        // Hue counts sextants 0..6 from the highest and lowest channels, then is scaled to 0..1.
        // For pure red, mx is 1 and g is the minimum, so h = 5 + 1 = 6 and the hue is 1; pure
        // green gives 1 + 1 = 2 and a hue of 1/3.
        if (r == mx)
            h = g == mn ? 5 + b2 : 1 - g2;
        else if (g == mx)
            h = b == mn ? 1 + r2 : 3 - b2;
        else
            h = r == mn ? 3 + g2 : 5 - r2;
        h /= 6;
    }
    hsl.r = std::clamp(h, 0.0f, 1.0f);
    hsl.g = std::clamp(s, 0.0f, 1.0f);
    hsl.b = std::clamp(l, 0.0f, 1.0f);
}

uint32_t HSLToColorFromVector(COLORVECTOR& hsl)
{
    const float l = hsl.b, sat = hsl.g;
    const float v = l <= 0.5f ? l * (1 + sat) : l + sat - l * sat;
    if (v <= 0)
        return 0;
    const float m = 2 * l - v;
    const float sv = (v - m) / v;
    // Scales the caller's hue in place; HSLToColor passes a local copy, so its arguments are
    // untouched.
    hsl.r *= 6;
    const float h = hsl.r;
    const int sextant = static_cast<int>(h);
    const float vsf = v * sv * (h - static_cast<float>(sextant));
    const float mid1 = m + vsf, mid2 = v - vsf;
    float r = 0, g = 0, b = 0;
    // Hue 1 makes sextant 6 with fraction 0, which the default handles like sextant 0. Hue 1,
    // saturation 1 and lightness 0.5 give v 1, m 0 and 0x00FF0000, so red round-trips through
    // ColorToHSL.
    switch (sextant) {
    case 0: r = v, g = mid1, b = m; break;
    case 1: r = mid2, g = v, b = m; break;
    case 2: r = m, g = v, b = mid1; break;
    case 3: r = m, g = mid2, b = v; break;
    case 4: r = mid1, g = m, b = v; break;
    case 5: r = v, g = m, b = mid2; break;
    default: r = v, g = mid1, b = m; break;  // hue 1 (pure red and its kin) is red
    }
    return MakeColorClamped(r * 255, g * 255, b * 255);
}

uint32_t HSLToColor(float hue, float saturation, float lightness)
{
    COLORVECTOR v{hue, saturation, lightness};
    return HSLToColorFromVector(v);
}
