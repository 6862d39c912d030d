#pragma once
// What this process has read so far, as the kernel counts it (the "rchar"
// line of /proc/self/io: every byte that read(2) and its kin gave it). A test
// tells by it whether an action read a file's body, whatever the machine's
// speed; files of gigabytes that take no room (sparse) make the difference.

#include <cstdint>
#include <string>
#include <vector>

// The count; false where the system keeps none (the test skips then).
bool BytesReadSoFar(uint64_t& count);

// Writes head at path and makes the file size bytes long without writing the
// rest (a hole that reads as zeros); false when it cannot be made so long.
bool WriteSparseFile(const std::string& path, const std::vector<uint8_t>& head, uint64_t size);
