#pragma once
// Damage of a tile's breakable mesh (a mesh of a crash material: gls_, plas_,
// wood_, metl_, expl_): the mesh vanishes, its hidden damaged twin (dest_)
// appears, and debris, particles, an explosion, fire and a crash sound follow
// through the effect hooks (dynhooks.h).

#include <cstdint>

#include "bkstring.h"

class BK3DDYNAMICOBJECT;
class BK3DPOLYGONOBJECT;
struct BK3DMESH;

constexpr int DEBRIS_GLASS = 1;
constexpr int DEBRIS_WOOD = 4;
constexpr int DEBRIS_PLASTIC_METAL = 5;
constexpr float TILE_FIRE_BURN_TIME = 10.0f;
constexpr float TILE_EXPLOSION_RADIUS = 14.0f;
constexpr float TILE_EXPLOSION_IMPULSE_SCALE = 10.0f;
constexpr int WINDOWBREAK_PARTICLE_MODE = 2;

// Called last by DamageMesh when set: (mesh, value, colliding object).
extern void (*TileDamageCallback)(BK3DMESH* mesh, uint8_t value, BK3DDYNAMICOBJECT* obj);

// Damages a mesh of the tile (a tile object, BK3DFIELDOBJECT, in the game);
// value is only handed to TileDamageCallback.
void DamageMesh(BK3DPOLYGONOBJECT* tile, BK3DMESH* mesh, uint8_t value, BK3DDYNAMICOBJECT* obj);
// Whether b is the damaged twin name of a: equal from the end back to the first '_'.
bool IsDamageTwinName(const String& a, const String& b);
