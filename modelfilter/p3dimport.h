#pragma once
// Import: a P3D file into the host's scene, each texture a host material and
// each mesh a host object.

#include "zmodeler.h"

#include <string>

using String = std::string;

constexpr int IMPORT_MAXMATERIALS = 256;  // host materials the import can name

// Returns 1, also when nothing could be imported (the user was told why).
int32_t ImportP3D(const String& fileName, CWnd* parent, tObjectSet* objects, CDirect3D* direct3d);
