// The sample font picture and widths, rasterised with stb_truetype.

#include "samplefont.h"

#include "bytereader.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Width units per cell pixel: a width byte of 84 advances by half a glyph quad,
// which shows one cell, so one pixel is 168 / cell units.
constexpr float WIDTH_UNITS_PER_PIXEL = 168.0f / SAMPLE_FONT_CELL;
constexpr int GRID = 16;

// Windows-1252 at 0x80..0x9F; 0 where the code page has no character.
constexpr uint16_t CP1252_HIGH[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

uint32_t SampleFontCharacter(int code)
{
    if (code < 0x20 || code == 0x7F || code > 0xFF)
        return 0;
    if (code >= 0x80 && code < 0xA0)
        return CP1252_HIGH[code - 0x80];
    return static_cast<uint32_t>(code);
}

SampleFontFace MakeSampleFontFace(const std::string& fontFile)
{
    std::vector<unsigned char> data;
    std::string error;
    stbtt_fontinfo info;
    if (!LoadFileBytes(fontFile, MAX_SAMPLE_FONT_FILE_BYTES, data, error) || data.empty() ||
        stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)) == 0)
        throw std::runtime_error("cannot read the sample font '" + fontFile + "' (Debian package fonts-dejavu-core)");

    const float scale = stbtt_ScaleForMappingEmToPixels(&info, SAMPLE_FONT_EM);
    SampleFontFace face;
    face.Pixels.assign(static_cast<size_t>(SAMPLE_FONT_PICTURE_SIZE) * SAMPLE_FONT_PICTURE_SIZE, 0x00FFFFFF);
    std::vector<unsigned char> glyph(static_cast<size_t>(SAMPLE_FONT_CELL) * SAMPLE_FONT_CELL);
    for (int code = 0; code < 256; ++code) {
        const uint32_t character = SampleFontCharacter(code);
        const int index = character ? stbtt_FindGlyphIndex(&info, static_cast<int>(character)) : 0;
        if (index == 0)
            continue;  // no character, or none in the face: empty cell, no advance
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
        face.Widths[static_cast<size_t>(code)] =
            static_cast<uint8_t>(std::clamp(std::lround(advance * scale * WIDTH_UNITS_PER_PIXEL), 0L, 255L));

        // The glyph box in whole pixels around the pen at (0, baseline); the
        // bitmap goes to that box's corner, moved to the cell's pen position.
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&info, index, scale, scale, &x0, &y0, &x1, &y1);
        std::fill(glyph.begin(), glyph.end(), 0);
        stbtt_MakeGlyphBitmap(&info, glyph.data(), SAMPLE_FONT_CELL, SAMPLE_FONT_CELL, SAMPLE_FONT_CELL, scale, scale,
                              index);
        const int cellX = (code % GRID) * SAMPLE_FONT_CELL, cellY = (code / GRID) * SAMPLE_FONT_CELL;
        for (int y = 0; y < SAMPLE_FONT_CELL; ++y)
            for (int x = 0; x < SAMPLE_FONT_CELL; ++x) {
                const unsigned char coverage = glyph[static_cast<size_t>(y * SAMPLE_FONT_CELL + x)];
                // Pixels that would fall outside the cell are left out.
                const int px = SAMPLE_FONT_PEN_X + x0 + x, py = SAMPLE_FONT_BASELINE + y0 + y;
                if (coverage == 0 || px < 0 || py < 0 || px >= SAMPLE_FONT_CELL || py >= SAMPLE_FONT_CELL)
                    continue;
                face.Pixels[static_cast<size_t>(cellY + py) * SAMPLE_FONT_PICTURE_SIZE +
                            static_cast<size_t>(cellX + px)] = (uint32_t{coverage} << 24) | 0xFFFFFF;
            }
    }
    return face;
}
