/*
 * Draws text, numbers, pictures and fractions whose size, alpha, colour and x position are derived
 * from the time t through flag bits, then handed to the renderer. The text effects are applied in
 * a fixed order and each multiplies or shifts the running values, so combined flags compound.
 * Per-letter scales and alphas live in file-level vectors reused by every call, and
 * DrawAnimatedValue formats into one shared buffer. Nothing is drawn for a negative t.
 */
#include "animtext.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "colors.h"
#include "engine.h"
#include "shadinginfo.h"

namespace {

// One scale and alpha per character of the text (grown for longer texts).
std::vector<float> LetterScales(ANIMTEXT_MAX_LETTERS);
// Both vectors only grow. The pointers passed to the renderer point into them and are rewritten by
// the next animated text.
std::vector<float> LetterAlphas(ANIMTEXT_MAX_LETTERS);
// Overwritten by each DrawAnimatedValue call.
char ValueText[ANIMVALUE_BUFFER_SIZE];

float Cube(float v) { return v * v * v; }

// The pop-in zoom of flag 0x010 (text) and flag 1 (pictures).
float PopInFactor(float t)
{
    if (t < 0.1f)
        return t / 0.1f * 1.5f;
    if (t < 0.2f)
        return 1.5f - (t - 0.1f) / 0.1f * 0.75f;
    if (t < 0.3f)
        return (t - 0.2f) / 0.1f * 0.25f + 0.75f;
    return 1.0f;
}

// Decides which side a slide comes from or goes to.
float HalfScreen() { return BKRender->CurrVMode->Width2D * 0.5f; }

}  // namespace

// Mode 0 swings between 0.5 and 1. Mode 1 is the cube of a 0 to 1 wave, which gives sharp peaks.
// Any other mode gives 1.
float PulseFactor(int mode, float t)
{
    if (mode == 0)
        return std::cos(6 * t) * 0.25f + 0.75f;
    if (mode == 1)
        return Cube(std::cos(12 * t) * 0.5f + 0.5f);
    return 1.0f;
}

void DrawAnimatedText(uint16_t flags, uint8_t alignX, uint8_t alignY, int8_t font, float size, float x, float y,
                      const char* text, uint32_t color, float alpha, float t, float duration, float lineSpacing)
{
    if (t < 0)
        return;
    if (size == 0)
        size = BKRender->GetFontDefaultSize(font);
    const float* scales = nullptr;
    const float* alphas = nullptr;
    if (flags & 0x001) {
        const int n = static_cast<int>(std::strlen(text));
        // Letter i starts at 0.03 * i and settles after 0.6, its scale falling from 6 to 1 while
        // its alpha rises linearly. For "ABC" at t 0.36, letter 2 has u 0.5, scale 1.625 and alpha
        // 0.5. Once the last letter has settled, the pointers stay null and the text draws
        // plainly.
        if (t < static_cast<float>(n) * 0.03f + 0.6f) {
            if (LetterScales.size() < static_cast<size_t>(n)) {
                LetterScales.resize(n);
                LetterAlphas.resize(n);
            }
            for (int i = 0; i < n; ++i) {
                const float s = static_cast<float>(i) * 0.03f;
                if (t < s)
                    LetterScales[i] = 0, LetterAlphas[i] = 0;
                else if (t > s + 0.6f)
                    LetterScales[i] = 1, LetterAlphas[i] = 1;
                else {
                    const float u = (t - s) / 0.6f;
                    LetterScales[i] = Cube(1 - u) * 5 + 1;
                    LetterAlphas[i] = u;
                }
            }
            scales = LetterScales.data();
            alphas = LetterAlphas.data();
        }
    }
    // Pulses between 1.00 and 1.06 of the size; flag 0x004 below gives 0.93 to 1.03.
    if (flags & 0x002)
        size *= std::cos(6 * t) * 0.03f + 1.03f;
    if (flags & 0x004)
        size *= std::cos(9 * t) * 0.05f + 0.98f;
    if (flags & 0x008) {
        const float twice = 2 * t;
        // Hidden during the first 0.25 of every 0.5 of time.
        if (twice - std::floor(twice) < 0.5f)
            alpha = 0;
    }
    if (flags & 0x010) {
        size *= PopInFactor(t);
        // Blended with white by cube(t / 0.3) during the first 0.3.
        if (t < 0.3f)
            color = BlendColors(color, 0xFFFFFF, Cube(t / 0.3f));
    }
    if ((flags & 0x020) && t < 0.6f) {
        // Sizes above 7 use 1, smaller ones use 2.8 - 3t. At t 0 the size is multiplied by 6 times
        // k.
        const float k = size > 7 ? 1.0f : 2.8f - 3 * t;
        size *= (Cube(1 - t / 0.6f) * 5 + 1) * k;
        alpha *= Cube(t / 0.6f);
    }
    if ((flags & (0x040 | 0x400 | 0x800)) && t < 0.2f) {
        // The side follows x against the screen middle unless 0x400 forces left or 0x800 forces
        // right; 0x800 wins when both are set. At t 0.1 the offset is 0.125 * 300 = 37.5.
        bool fromLeft = x < HalfScreen();
        if (flags & 0x400)
            fromLeft = true;
        if (flags & 0x800)
            fromLeft = false;
        const float d = Cube(1 - t / 0.2f) * 300;
        x = fromLeft ? x - d : x + d;
        alpha *= Cube(t / 0.2f);
    }
    // Slides out during the last 0.2 toward the half of the screen x is in, fading by the same
    // cube.
    if ((flags & 0x080) && t > duration - 0.2f) {
        const float r = duration - t;
        const float d = Cube(1 - r / 0.2f) * 300;
        x = x < HalfScreen() ? x - d : x + d;
        alpha *= Cube(r / 0.2f);
    }
    // Linear fade-in over the first 1 of time; 0x100 fades out over the last 1.
    if ((flags & 0x200) && t < 1)
        alpha *= t;
    if ((flags & 0x100) && t > duration - 1)
        alpha *= duration - t;
    BKRender->DisplayEffectText(alignX, alignY, font, size, x, y, text, color, alpha, scales, alphas, lineSpacing);
}

void DrawAnimatedValue(uint16_t flags, uint8_t alignX, uint8_t alignY, int8_t font, float size, float x, float y,
                       float value, uint32_t color, float alpha, float, float t, float duration)
{
    // Six decimals, so 3.5 becomes "3.500000".
    std::snprintf(ValueText, sizeof ValueText, "%f", static_cast<double>(value));
    DrawAnimatedText(flags, alignX, alignY, font, size, x, y, ValueText, color, alpha, t, duration, 1.0f);
}

void DrawAnimatedPicture(uint16_t flags, const String& texture, uint8_t stage, float x, float y, float halfWidth,
                         float halfHeight, float angle, float u1, float v1, float u2, float v2, uint32_t color,
                         float alpha, float t, float duration)
{
    if (t < 0)
        return;
    // Picture flags differ from text flags: 2 pulses, 1 pops in with the flash, 4 slides both in
    // and out, and 8 slides out only. With 4 and 8 both set, the end slide is applied twice.
    float s = 1;
    if (flags & 2)
        s = std::cos(6 * t) * 0.03f + 1.03f;
    if (flags & 1) {
        s *= PopInFactor(t);
        if (t < 0.3f)
            color = BlendColors(color, 0xFFFFFF, Cube(t / 0.3f));
    }
    if (flags & 4) {
        // r is the time from the nearer end, counted from the end inside the last 0.2.
        const float r = t > duration - 0.2f ? duration - t : t;
        if (r < 0.2f) {
            const float d = Cube(1 - r / 0.2f) * 300;
            x = x < HalfScreen() ? x - d : x + d;
            alpha *= Cube(r / 0.2f);
        }
    }
    if ((flags & 8) && t > duration - 0.2f) {
        const float r = duration - t;
        const float d = Cube(1 - r / 0.2f) * 300;
        x = x < HalfScreen() ? x - d : x + d;
        alpha *= Cube(r / 0.2f);
    }
    BKRender->RenderBBMRotatedSection(texture, stage, x, y, halfWidth * s, halfHeight * s, angle, u1, v1, u2, v2, alpha,
                                      SHADER_DIFFUSE, color);
}

void DrawFraction(int first, int second, uint16_t flags, int8_t font, float size, float x, float y, uint32_t firstColor,
                  uint32_t secondColor, float alpha, float t)
{
    // The slash and the second number are drawn at 75 percent of the size and an eighth of the
    // size lower. A duration of 10000 keeps the end effects from acting before that time.
    if (size == 0)
        size = BKRender->GetFontDefaultSize(font);
    char a[32], b[32];
    std::snprintf(a, sizeof a, "%d", first);
    std::snprintf(b, sizeof b, "%d", second);
    DrawAnimatedText(flags, 2, 1, font, size, x - size * 0.25f, y, a, firstColor, alpha, t, 10000, 1);
    DrawAnimatedText(flags, 0, 1, font, size * 0.75f, x, y + size * 0.125f, "/", secondColor, alpha, t, 10000, 1);
    DrawAnimatedText(flags, 0, 1, font, size * 0.75f, x + size * 0.75f, y + size * 0.125f, b, secondColor, alpha, t,
                     10000, 1);
}
