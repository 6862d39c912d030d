#pragma once
// Terrain height bitmaps (Windows BMP, 8 or 24 bits per pixel, rows stored
// bottom up) turned into height values: a byte b gives strength * b / 255 * 100,
// a 24-bit pixel with the byte sum s gives strength * s / 765 * 100; the mean
// of the picture's border pixels is then subtracted from every value.
// The header is checked before anything is allocated: a picture of at least
// 2 x 2 pixels, stored bottom up, 8 or 24 bits, whose pixel rows are all in
// the file. Anything else is a FormatError.

#include <cstdint>
#include <string>
#include <vector>

constexpr size_t HEIGHTBMP_PIXELS_8BIT = 1078;  // header, info and 256 palette entries
constexpr size_t HEIGHTBMP_PIXELS_24BIT = 54;   // header and info
constexpr int32_t HEIGHTBMP_MAX_EDGE = 8192;
// The largest height bitmap file: the headers and a full palette, then the pixel
// rows of the largest picture at 24 bits, each row padded to 4 bytes.
constexpr uint64_t HEIGHTBMP_MAX_FILE_BYTES =
    HEIGHTBMP_PIXELS_8BIT + uint64_t{HEIGHTBMP_MAX_EDGE} * ((uint64_t{HEIGHTBMP_MAX_EDGE} * 3 + 3) / 4 * 4);
constexpr float HEIGHTBMP_SCALE = 100.0f;

struct HeightPicture {
    int Width = 0;
    int Height = 0;
    std::vector<float> Values;  // row by row, row 0 at the top of the picture

    float At(int row, int column) const { return Values[static_cast<size_t>(row) * Width + column]; }
};

HeightPicture ReadHeightBitmap(const std::vector<uint8_t>& bytes, float strength, const std::string& source);
