#pragma once
// The engine's bitmap fonts: one texture with a 16 x 16 grid of character
// cells, a width file with the advance of each of the 256 codes, and an entry
// of the font database "fontinfo.dbs". Sizes are in 2D units (480 high).

#include <cstdint>

#include "bkstring.h"

constexpr int NUM_FONTS = 6;
constexpr int FONT_CODES = 256;
constexpr size_t FONT_WIDTH_FILE_SIZE = 256;  // the widths at the start of a ".wid" file
constexpr size_t FIT_TEXT_BUFFER_SIZE = 256;  // the shared buffer of FitTextToWidth(const char*)

constexpr uint8_t FONT_NOFRAME = 0;
constexpr uint8_t FONT_FRAME = 1;
constexpr uint8_t FONT_DROP = 2;

struct FONTINFO {
    String Name;  // "../" + the localized path of the font texture under the game root
    uint16_t TextureId = 0xFFFF;
    float CharWidth[FONT_CODES] = {};
    float CellWidth = 0;
    float Size = 0;
    float Spacing = 0;
    float LineGap = 0;
    float Slant = 0;
    float U1[FONT_CODES] = {};
    float U2[FONT_CODES] = {};
    float V1[FONT_CODES] = {};
    float V2[FONT_CODES] = {};
    uint8_t Outline = FONT_NOFRAME;
};

constexpr int FONT_DATABASE_NUMBERS = 9;

// One font's line of the database as it stands: the texture's name relative
// to the "textures/" folder, the nine numbers (a word that is no number reads
// as 0) and the outline keyword (the rest of the line).
struct FONTDBENTRY {
    String Texture;
    float Numbers[FONT_DATABASE_NUMBERS] = {};
    String Outline;
};
FONTDBENTRY ParseFontDatabaseEntry(const String& line);

// The nine numbers of a database entry after the texture name: size, cell
// width factor, slant factor, spacing factor, line gap factor, and the glyph
// box left, top, right, bottom in sixteenths of a cell.
void SetFontMetrics(FONTINFO& font, const float numbers[FONT_DATABASE_NUMBERS]);
// "noframe", "frame" or "drop"; false for any other text.
bool SetFontOutline(FONTINFO& font, const String& keyword);
// The 256 bytes of the width file: advances and the glyph boxes of codes 1..255.
void SetFontWidths(FONTINFO& font, const uint8_t widths[FONT_WIDTH_FILE_SIZE]);

// Measuring, wrapping and shortening; size 0 means the font's own size. The
// size codes "\+" and "\-" change the scale of what follows.
float GetTextWidth(const FONTINFO& font, const String& text, float size);
float GetCharWidth(const FONTINFO& font, unsigned char c, float size);
String FitTextToWidth(const FONTINFO& font, const String& text, float size, float maxWidth);
// The same into one shared buffer of FIT_TEXT_BUFFER_SIZE bytes, overwritten by
// every call; a longer result is cut to fit.
const char* FitTextToWidthBuffer(const FONTINFO& font, const char* text, float size, float maxWidth);
String ShortenTextToWidth(const FONTINFO& font, const String& text, float size, float maxWidth);
