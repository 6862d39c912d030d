#pragma once
// The services a dynamic object and a damaged tile use from other parts of the
// game: explosions, fire, debris and particles (the effects fill these hooks
// when they exist; a null hook shows no effect), the 3D sound of a crash and
// the listener's position. Each hook is null or a plain function.

#include <cstdint>

#include "bkstring.h"
#include "vector.h"

class BK3DDYNAMICOBJECT;
class BK3DPOLYGONOBJECT;
struct BK3DMESH;

constexpr uint8_t EXPLO_NORMAL = 1;
constexpr int8_t CRASH_DISTANCE_CLASS = 1;

// A host learns about explosions of explosive objects: (exploding, other, car or null).
extern void (*ExplosionHook)(BK3DDYNAMICOBJECT* exploding, BK3DDYNAMICOBJECT* other, BK3DDYNAMICOBJECT* car);
// Starts an explosion under a fresh automatic name; false when none could be made.
extern bool (*SpawnExplosionHook)(const BK3DVECTOR& position, const BK3DVECTOR& velocity, uint8_t type, float impulse,
                                  float radius);
// Starts a big fire under a fresh automatic name.
extern void (*SpawnFireHook)(const BK3DVECTOR& position, const BK3DVECTOR& velocity, float burnTime);
// Spawns debris of a type from a tile mesh; the new debris object, or null.
extern BK3DPOLYGONOBJECT* (*SpawnDebrisHook)(int type, uint8_t keepTexture, const String& texture,
                                             const BK3DVECTOR& position, const BK3DVECTOR& velocity,
                                             const BK3DPLANE& ground, BK3DMESH* mesh);
// Loads a particle definition and starts a particle object (mode value) at the position.
extern void (*SpawnParticlesHook)(const String& definition, const BK3DVECTOR& position, const BK3DPLANE& ground,
                                  int mode);
// Plays a crash sound as a 3D sound (slot SLOT_3D, default frequency and
// volume, no loop). The default plays it through BKSound when sound runs.
extern int (*PlayCrashSoundHook)(const char* name, int8_t distanceClass, const BK3DVECTOR* position,
                                 const BK3DVECTOR* velocity);
int PlayCrashSoundThroughEngine(const char* name, int8_t distanceClass, const BK3DVECTOR* position,
                                const BK3DVECTOR* velocity);

// The camera position the collision sounds are heard from: the engine's camera,
// the origin without an engine.
BK3DVECTOR CrashListenerPosition();
// The engine's particle option (PARTICLES_ALWAYS without an engine).
uint8_t CurrentParticleMode();
