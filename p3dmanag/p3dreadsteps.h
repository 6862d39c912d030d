#pragma once
// Steps both P3D readers share.

#include "bytereader.h"
#include "p3dmanag2.h"

// Lower-cased copy: A to Z become a to z, every other byte stays.
String P3DLowerCase(String s);

// Reads the polygon count and np polygons of mesh m, checking every corner; the
// corner reports name the mesh P3DMesh[meshIndexText] ("m" in the reader, "0"
// in the old reader).
void P3DReadPolys(ByteReader& r, int16_t m, const char* meshIndexText);

// Gives every polygon of mesh m its texture and kind from the runs of TexInfo.
// False (the file is refused) when a run lies outside the polygon list.
bool P3DAssignTextureRuns(int16_t m);

// Reads one light record without its name into light i.
void P3DReadLightRecord(ByteReader& r, int i);

// Reads P3D version 1 from the position just behind the version byte.
int P3DLoadV1(ByteReader& r);
