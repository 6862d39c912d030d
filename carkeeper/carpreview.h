#pragma once
// The preview picture of a car folder (preview.bmp): a Windows bitmap file read
// through the bounded reader into top-down RGB pixels for the preview area.

#include "bytereader.h"

#include <cstdint>
#include <string>
#include <vector>

// Largest preview edge accepted; the area shows about 180 x 145 pixels.
constexpr int32_t PREVIEW_MAX_EDGE = 4096;
// The largest preview file: the headers, a full palette and the pixel rows of
// the largest picture at 32 bits a pixel.
constexpr uint64_t PREVIEW_MAX_FILE_BYTES = 14 + 124 + 1024 + uint64_t{PREVIEW_MAX_EDGE} * PREVIEW_MAX_EDGE * 4;

struct PreviewImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3 bytes, rows top-down
};

// Uncompressed bitmaps of 1, 4, 8, 16, 24 and 32 bits a pixel (16 and 32 also
// with bit-field masks); throws FormatError for anything else.
PreviewImage ReadPreviewBitmap(ByteReader& reader);
// false when the file is missing or not such a bitmap: no preview then.
bool LoadPreviewBitmap(const std::string& path, PreviewImage& image);
