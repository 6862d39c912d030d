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

#include <sys/stat.h>

using String = std::string;

// The largest 3DS file: its main chunk, which holds the whole file, gives its
// length as 32 bits.
constexpr uint64_t MAX_3DS_FILE_BYTES = 0xFFFFFFFF;

// The checked chunks the conversion uses, as a 3DS byte image; false with the
// problem in error (source names the data) when the file is not a sound 3DS file.
bool Checked3DSImage(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& image, String& error,
                     const String& source = "3DS");

// The scene of a 3DS file, or null when it cannot be read or is not sound (the
// reason in error, when given). The file's first 6 bytes must begin a 3DS main
// chunk before more is read, and no more than that chunk is read: a file whose
// first chunk is something else, or that is larger than a 3DS file can be, is
// refused at once. read, when given, gets what fstat says of the file read.
Lib3dsFile* Load3DSFile(const String& path, String* error = nullptr, struct stat* read = nullptr);
