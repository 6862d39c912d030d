#pragma once
// The 3DS conversion: the scene loaded by lib3ds becomes the P3D model in the
// library's tables, then goes to the output step.

#include <lib3ds/file.h>
#include <string>

using String = std::string;

// Limits of the conversion, each refused with a message naming it.
constexpr int MAX_MESH_NAMES = 128;         // distinct mesh names of a scene
constexpr int MAX_CHECKED_MATERIALS = 256;  // materials a face may name

// Converts the scene into the tables (without writing anything).
void ConvertScene(Lib3dsFile* file, const String& inputFileName);

// ConvertScene, then the output step (once, or the shader test loop).
void ConvertModel(Lib3dsFile* file, const String& inputFileName);

// Clears the record of the materials whose texture file has been looked for
// (it lives for the whole run; tests convert several scenes in one process).
void ResetTextureChecks();
