#pragma once
// The font part of the engine object: the six fonts, their loading from the
// font database, and the text drawers. Texts go to the driver as glyph quads
// (six vertices each) from one preallocated buffer, in batches of at most
// TEXT_MAX_QUADS quads.

#include <cstdint>
#include <memory>

#include "font.h"
#include "rendrv/rendrvinterface.h"

class RenderEngine;

constexpr int TEXT_MAX_QUADS = 1024;
constexpr int TEXT_VERTICES = TEXT_MAX_QUADS * 6;
constexpr float TEXT_VERTEX_Z = 0.00001f;
constexpr uint32_t TEXT_VERTEX_SPECULAR = 0xFF000000;
constexpr size_t DISPLAY_VALUE_BUFFER_SIZE = 32;

class FontRenderer {
public:
    FontRenderer();

    void LoadFontDatabase();
    void FreeFonts();
    void DisplayText(int8_t font, float x, float y, const char* text, uint32_t color, float alpha, int32_t blend);
    void DisplayValue(int8_t font, float x, float y, float value, uint32_t color, float alpha, int32_t blend);
    void DisplayEffectText(uint8_t alignX, uint8_t alignY, int8_t font, float size, float x, float y, const char* text,
                           uint32_t color, float alpha, const float* scales, const float* alphas, float lineSpacing);
    // The fade-window form: glyphs fade out near the top limit and the bottom
    // margin; the next line's y goes to nextY when it is not null.
    void DisplayEffectText(uint8_t alignX, uint8_t alignY, int8_t font, float size, float x, float y, const char* text,
                           uint32_t color, float alpha, const float* scales, const float* alphas, float lineSpacing,
                           float* nextY, float topLimit, float bottomMargin, float fadeHeight);

    float GetTextWidth(const String& text, int8_t font, float size) const;
    float GetTextWidth(const char* text, int8_t font, float size) const
    {
        return GetTextWidth(String(text), font, size);
    }
    float GetCharWidth(unsigned char c, int8_t font, float size) const;
    float GetFontDefaultSize(int8_t font) const;
    float GetFontLineHeight(int8_t font) const;
    String FitTextToWidth(const String& text, int8_t font, float size, float maxWidth) const;
    const char* FitTextToWidth(const char* text, int8_t font, float size, float maxWidth) const;
    String ShortenTextToWidth(const String& text, int8_t font, float size, float maxWidth) const;

    // Presets z, rhw and the specular colour of every text vertex.
    void PresetTextVertices();

    FONTINFO Fonts[NUM_FONTS];
    std::unique_ptr<SCREENVERTEX[]> TextVertexBuffer;

private:
    struct EffectRun;
    RenderEngine& Engine();
    const FONTINFO& Font(int8_t font) const;
    uint32_t DeviceColor(uint32_t color);
    void QueueQuad(float left, float top, float right, float bottom, float slant, const FONTINFO& f, unsigned char c,
                   uint32_t color);
    void FlushText();
    void DrawEffectText(const EffectRun& run);

    int QueuedQuads = 0;
    char ValueBuffer[DISPLAY_VALUE_BUFFER_SIZE] = {};
};
