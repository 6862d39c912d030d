#pragma once
// Files the tools write are written whole or not at all: the bytes go to a
// temporary file beside the target, which is renamed over it once complete.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// false with a message in error when the file could not be written; the old
// file, if any, is then untouched.
bool SaveFileWhole(const std::string& path, const void* data, size_t size, std::string& error);
bool SaveFileWhole(const std::string& path, const std::vector<uint8_t>& data, std::string& error);
