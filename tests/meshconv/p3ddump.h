#pragma once
// A readable dump of a P3D file as the P3D library reads it, for golden outputs.

#include <cstdint>
#include <string>
#include <vector>

// Empty when the library cannot read the file.
std::string DumpP3D(const std::string& path);

// The file as the P3D library writes it again after reading it; empty when the
// library cannot read it. A converted model must come back byte for byte.
std::vector<uint8_t> RewrittenP3D(const std::string& path);
