#pragma once
// The picture that the sample run leaves for the user: an X window dump (what
// xwd writes) of the viewer's window, saved as PNG.

#include <cstdint>
#include <string>
#include <vector>

// The largest window dump read: a header of up to 64 KB and a window of
// 16384 x 16384 pixels at 32 bits.
constexpr uint64_t MAX_WINDOW_DUMP_BYTES = 65536 + uint64_t{16384} * 16384 * 4;

struct RgbImage {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Rgb;  // rows top first, three bytes a pixel
};

// Reads a true-colour window dump (24 or 32 bits a pixel, either byte order);
// false with the reason in error for anything else.
bool ReadWindowDump(const std::vector<uint8_t>& bytes, const std::string& source, RgbImage& image, std::string& error);

// Writes the image as a PNG file, whole or not at all.
bool SavePng(const std::string& path, const RgbImage& image, std::string& error);
