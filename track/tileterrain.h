#pragma once
// Tiles on the track's hills: a tile modelled flat is bent onto the height map
// (every vertex, light, vegetation copy and stunt box raised by the hill height
// under it) and its upward-facing border vertices take the terrain's normal and
// colour.

#include "trackdefs.h"

class BK3DFIELDOBJECT;

// Adds the hill height under the point (bilinear over the map's cell) to its y;
// points outside the map stay as they are.
void AddHillHeight(int mapSizeX, int mapSizeZ, const TERRAINVERTEX* map, BK3DVECTOR& point);
void FitTileToHills(BK3DFIELDOBJECT* tile, int mapSizeX, int mapSizeZ, const TERRAINVERTEX* map);
void RecomputeTileBounds(BK3DFIELDOBJECT* tile);
void BlendTileBorderWithTerrain(BK3DFIELDOBJECT* tile, int mapSizeX, int mapSizeZ, const TERRAINVERTEX* map);
