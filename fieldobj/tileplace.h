#pragma once
// Placing a tile on the track grid: the centre of a tile on its fields, its
// size after turning, the shifting constraints after turning, and which
// random meshes ("rnd<digit>...") a draw hides.

#include "vector.h"

#include <cstdint>

constexpr float FIELD_UNITS = 20.0f;  // a field is 20 x 20 units

// The tile's position: the centre of its base field at base height plus half
// the model height, moved to the middle of a larger tile.
BK3DVECTOR TileCentre(int fieldX, int fieldY, int sizeX, int sizeY, int rotation, float baseHeight, float modelHeight);
int RotatedSizeX(int sizeX, int sizeY, int rotation);
int RotatedSizeY(int sizeX, int sizeY, int rotation);
// h1, h2, v1, v2 after the tile's quarter turns.
void RotateShiftConstraints(uint8_t constraint[4], int sizeX, int sizeY, int rotation);
// True when a mesh of this name is hidden for the draw r (0..9).
bool RandomMeshHidden(const char* meshName, int r);
