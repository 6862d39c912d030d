#pragma once
// Export: the host's scene into a P3D file, one mesh per host object, the main
// object first, shadow and collision meshes flagged, every mesh centred.

#include "zmodeler.h"

#include <string>

using String = std::string;

constexpr int EXPORT_RESULT_WRITTEN = 256;

// EXPORT_RESULT_WRITTEN when the file was written, 0 on every error (the user was told why).
int32_t ExportP3D(const String& fileName, CWnd* parent, tObjectSet* objects, CDirect3D* direct3d, uint32_t check);
