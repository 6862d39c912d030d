// stb_image, compiled here for TGA files only.

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_NO_THREAD_LOCALS
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "stbtga.h"

uint8_t* DecodeTgaRgba(const uint8_t* data, size_t size, int& width, int& height)
{
    int components = 0;
    return stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &components, 4);
}

void FreeTgaRgba(uint8_t* pixels) { stbi_image_free(pixels); }
