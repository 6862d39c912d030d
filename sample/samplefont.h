#pragma once
// The sample game's font: DejaVu Sans (Debian's fonts-dejavu-core) rasterised
// into the engine's font picture, a 16 x 16 grid of character cells, with the
// advance of every character code in the units of the width file.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Where fonts-dejavu-core puts the face the sample fonts are made from.
constexpr const char* SAMPLE_FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The largest font file read (the face is under a megabyte).
constexpr uint64_t MAX_SAMPLE_FONT_FILE_BYTES = uint64_t{64} << 20;
// Pixels of one character cell: the picture is 16 cells wide and high.
constexpr int SAMPLE_FONT_CELL = 32;
constexpr int SAMPLE_FONT_PICTURE_SIZE = 16 * SAMPLE_FONT_CELL;
// Where a glyph's pen position lies inside its cell, in pixels from the cell's
// top-left corner: a few columns in (room for glyphs that reach left of the
// pen) and the baseline below the tallest accented capital. The empty margins
// keep a cell's neighbours out of the smaller mip levels' samples at its edge.
constexpr int SAMPLE_FONT_PEN_X = 4;
constexpr int SAMPLE_FONT_BASELINE = 19;
// The em of the face in pixels: one line of text (ascent and descent) fills
// the line step of a font entry, 1.25 font sizes, of a cell that is two font
// sizes high.
constexpr float SAMPLE_FONT_EM = 0.54f * SAMPLE_FONT_CELL;

struct SampleFontFace {
    // The picture, rows top first, 0xAARRGGBB: white, the glyph's coverage in alpha.
    std::vector<uint32_t> Pixels;
    // The width file: advance of each code; a width unit is 1/84 of a cell's half width.
    std::array<uint8_t, 256> Widths{};
};

// The Unicode character of a code of the game's texts (Windows-1252), 0 for
// codes that stand for no character (the control codes and unused places).
uint32_t SampleFontCharacter(int code);

// Rasterises the face of the font file; throws std::runtime_error with a
// message naming the file and the package when it cannot be read.
SampleFontFace MakeSampleFontFace(const std::string& fontFile = SAMPLE_FONT_FILE);
