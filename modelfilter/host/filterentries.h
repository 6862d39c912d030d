#pragma once
// The entries a filter plug-in exports to the modeller host, which finds them by
// name after loading the plug-in. Arguments the host passes but the plug-in
// ignores are plain 32-bit values.

#include "zmodeler.h"

#include <cstdint>

extern "C" {
uint32_t Capabilities(uint32_t);
uint32_t Supports(uint32_t);
uint32_t DynamicLoading(uint32_t);
const char* GetFilterExtension(uint32_t);
const char* GetFilterMask(uint32_t);
// fileName: the file the user chose; parent: owner of every message box and of the
// folder browser; objects: the host's scene; direct3d: its materials and textures;
// check (Export only): must not be 0.
int32_t Import(const char* fileName, CWnd* parent, tObjectSet* objects, uint32_t, CDirect3D* direct3d, uint32_t,
               uint32_t, uint32_t);
int32_t Export(const char* fileName, CWnd* parent, tObjectSet* objects, uint32_t, CDirect3D* direct3d, uint32_t check,
               uint32_t, uint32_t);
}

// The entries' types, for hosts that look them up by name.
using FilterValueProc = uint32_t (*)(uint32_t);
using FilterTextProc = const char* (*)(uint32_t);
using FilterFileProc = int32_t (*)(const char*, CWnd*, tObjectSet*, uint32_t, CDirect3D*, uint32_t, uint32_t, uint32_t);
