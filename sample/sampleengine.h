#pragma once
// Picture files of the sample game's engine content, for tests and benchmarks
// that need pictures of their own: 32-bit pixels 0xAARRGGBB, rows top first.

#include <cstdint>
#include <vector>

std::vector<uint8_t> MakeSampleTGA(int width, int height, const uint32_t* argb);
// The same run-length encoded.
std::vector<uint8_t> MakeSampleTGARunLength(int width, int height, const uint32_t* argb);
// An uncompressed 32-bit DDS of one level.
std::vector<uint8_t> MakeSampleDDS(int width, int height, const uint32_t* argb);
// The font picture (samplefont.h): a 16 x 16 grid of glyph cells, white on
// transparent, run-length encoded.
std::vector<uint8_t> MakeSampleFontPicture();
