#pragma once
// The TGA pixel decoder (stb_image): RGBA rows, top first, or null.

#include <cstddef>
#include <cstdint>

uint8_t* DecodeTgaRgba(const uint8_t* data, size_t size, int& width, int& height);
void FreeTgaRgba(uint8_t* pixels);
