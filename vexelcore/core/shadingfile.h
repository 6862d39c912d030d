#pragma once
// The text of a texture's shading information file (".tex"), as both of its
// readers take it: the image loader's words and the shading reader's lines.

#include <cstdint>
#include <vector>

#include "bkstring.h"
#include "bytereader.h"

// The most of a shading file that is read, as of any small text file: a real
// one is a few lines, and what lies further on in a longer file (a damaged or
// a sparse one of gigabytes) is not looked at.
constexpr uint64_t SHADING_FILE_READ_BYTES = MAX_TEXT_FILE_BYTES;

// Opens the file through the file layer (which reports a file it cannot open)
// and reads at most its first SHADING_FILE_READ_BYTES into text; false when it
// could not be opened.
bool ReadShadingFileText(const String& file, std::vector<char>& text);
