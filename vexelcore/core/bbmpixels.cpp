/*
 * Transforms the pixels of one locked BGRA level in place: desaturation, a tint and a per-channel
 * straight-line remap, plus the lookup of a piecewise-linear colour curve. Each pixel pass walks
 * rows by Pitch and pixels by 4 bytes, and touches only bytes 0 to 2, so alpha is left as it was.
 * ColourCurveLine reduces a curve to the line that ApplyColourCurveLines then applies, one line
 * per channel, so the two are called in that order.
 */
#include "bbmpixels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "enginechecks.h"

// Walks the segments in order and interpolates in the first one that brackets value / 255, rising
// or falling; a value on a shared point takes the earlier segment. Example: x {0, 0.5, 1}, y {0,
// 0.16, 1}, gamma 2, value 102: v = 0.4, the first segment's outputs become 0 and 0.4, u = 0.8,
// result 0.32, truncated to 81.
int GammaCurveLookup(int count, const float* x, const float* y, float gamma, int value, bool inverse)
{
    const float v = static_cast<float>(value) / 255.0f;
    auto p = [gamma](float t) { return std::pow(t, 1.0f / gamma); };
    int i = 0;
    for (; i < count - 1; ++i) {
        const float x0 = inverse ? p(x[i]) : x[i];
        const float x1 = inverse ? p(x[i + 1]) : x[i + 1];
        const float y0 = inverse ? y[i] : p(y[i]);
        const float y1 = inverse ? y[i + 1] : p(y[i + 1]);
        float lowX, highX, lowY, highY;
        if (x0 <= v && v <= x1) {
            lowX = x0, highX = x1, lowY = y0, highY = y1;
        } else if (x1 <= v && v <= x0) {
            lowX = x1, highX = x0, lowY = y1, highY = y0;
        } else {
            continue;
        }
        // A segment of zero width takes its low end.
        const float u = highX > lowX ? (v - lowX) / (highX - lowX) : 0.0f;
        const float result = lowY * (1 - u) + highY * u;
        return static_cast<int>(result * 255.0f);
    }
    // Reached only when no segment brackets the value; the check then reports it and 0 is
    // returned.
    BKASSERT_TEXT(i != count - 1, "i != num-1");
    return 0;
}

void DesaturateLevel(const PIXELLEVEL& level, float w)
{
    for (int row = 0; row < level.Height; ++row) {
        uint8_t* px = level.Pixels + static_cast<std::ptrdiff_t>(row) * level.Pitch;
        for (int col = 0; col < level.Width; ++col, px += BBM_BYTES_PER_PIXEL) {
            // Example: bytes 30, 60, 90 with w 0.5 give g = 29.7, and byte 0 becomes 15 + 29.7,
            // truncated to 44.
            const float g = static_cast<float>(px[0] + px[1] + px[2]) * 0.33f * w;
            for (int c = 0; c < 3; ++c)
                px[c] = static_cast<uint8_t>(static_cast<float>(px[c]) * (1 - w) + g);
        }
    }
}

COLOURCURVELINE ColourCurveLine(int count, const float* x, const float* y)
{
    // The slope starts at 1, so only a steeper segment is taken, and vertical segments are
    // skipped; with none, slope 1 through point 0 is used, with intercept 0 when count is 0.
    float m = 1.0f;
    int k = 0;
    for (int i = 0; i + 1 < count; ++i) {
        const float dx = x[i + 1] - x[i];
        if (dx == 0)
            continue;
        const float s = (y[i + 1] - y[i]) / dx;
        if (s > m) {
            m = s;
            k = i;
        }
    }
    // d is the line's output at input 0; -d/m and (1 - d)/m are its inputs at outputs 0 and 1,
    // scaled into Lo and Hi. For x {0, 1}, y {0, 1}: m 1, d 0, Lo 0, Hi 293.25.
    const float d = count > 0 ? y[k] - m * x[k] : 0.0f;
    return {-d / m * 229.5f, (1 - d) / m * 293.25f};
}

void ApplyColourCurveLines(const PIXELLEVEL& level, const COLOURCURVELINE lines[3])
{
    for (int row = 0; row < level.Height; ++row) {
        uint8_t* px = level.Pixels + static_cast<std::ptrdiff_t>(row) * level.Pitch;
        for (int col = 0; col < level.Width; ++col, px += BBM_BYTES_PER_PIXEL)
            for (int c = 0; c < 3; ++c) {
                const float v = lines[c].Lo + (lines[c].Hi - lines[c].Lo) / 255.0f * px[c];
                // With Lo 0 and Hi 293.25, a byte of 255 gives 293.25 and clamps to 255 before
                // truncation.
                px[c] = static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
            }
    }
}

void TintLevel(const PIXELLEVEL& level, uint32_t colour)
{
    // Dividing by 256 means even a channel of 0xFF scales by 255/256, so 200 becomes 199. Bits 0-7
    // of colour scale byte 0 (blue), matching the 0x00RRGGBB layout of colors.h.
    const float f[3] = {static_cast<float>(colour & 0xFF) / 256.0f, static_cast<float>((colour >> 8) & 0xFF) / 256.0f,
                        static_cast<float>((colour >> 16) & 0xFF) / 256.0f};
    for (int row = 0; row < level.Height; ++row) {
        uint8_t* px = level.Pixels + static_cast<std::ptrdiff_t>(row) * level.Pitch;
        for (int col = 0; col < level.Width; ++col, px += BBM_BYTES_PER_PIXEL)
            for (int c = 0; c < 3; ++c)
                px[c] = static_cast<uint8_t>(static_cast<float>(px[c]) * f[c]);
    }
}
