#pragma once
// A readable dump of a P3D file as the P3D library reads it, for golden outputs.

#include <string>

// Empty when the library cannot read the file.
std::string DumpP3D(const std::string& path);
