#pragma once
// Loading a 3DS file for the conversion. 3DS files come from anywhere, and
// lib3ds trusts the counts and indices it reads; so the file is first walked
// with the bounded reader: every chunk must lie inside its parent, every count
// must fit its chunk, and every face corner and material-group entry must name
// a point or face that exists. Only the chunks the conversion uses (materials,
// meshes, lights, master scale) are then handed to lib3ds; cameras, viewports
// and key-frame data are left out.

#include <cstdint>
#include <lib3ds/file.h>
#include <string>
#include <vector>

using String = std::string;

// The largest 3DS file: its main chunk, which holds the whole file, gives its
// length as 32 bits.
constexpr uint64_t MAX_3DS_FILE_BYTES = 0xFFFFFFFF;

// The checked chunks the conversion uses, as a 3DS byte image; false with the
// problem in error when the file is not a sound 3DS file.
bool Checked3DSImage(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& image, String& error);

// The scene of a 3DS file, or null when it cannot be read or is not sound.
Lib3dsFile* Load3DSFile(const String& path);
