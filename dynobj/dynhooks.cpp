/*
 * Sets every hook to null except the crash-sound hook, whose default plays the sound through the
 * sound engine. A null effect hook means that effect is not shown. The helpers answer with fixed
 * values when no sound or render engine exists: -1, the origin, or PARTICLES_ALWAYS.
 */
#include "dynhooks.h"

#include "engine.h"
#include "renderoptions.h"
#include "soundengine.h"

void (*ExplosionHook)(BK3DDYNAMICOBJECT* exploding, BK3DDYNAMICOBJECT* other, BK3DDYNAMICOBJECT* car) = nullptr;
bool (*SpawnExplosionHook)(const BK3DVECTOR& position, const BK3DVECTOR& velocity, uint8_t type, float impulse,
                           float radius) = nullptr;
void (*SpawnFireHook)(const BK3DVECTOR& position, const BK3DVECTOR& velocity, float burnTime) = nullptr;
BK3DPOLYGONOBJECT* (*SpawnDebrisHook)(int type, uint8_t keepTexture, const String& texture, const BK3DVECTOR& position,
                                      const BK3DVECTOR& velocity, const BK3DPLANE& ground, BK3DMESH* mesh) = nullptr;
void (*SpawnParticlesHook)(const String& definition, const BK3DVECTOR& position, const BK3DPLANE& ground,
                           int mode) = nullptr;
int (*PlayCrashSoundHook)(const char* name, int8_t distanceClass, const BK3DVECTOR* position,
                          const BK3DVECTOR* velocity) = PlayCrashSoundThroughEngine;

int PlayCrashSoundThroughEngine(const char* name, int8_t distanceClass, const BK3DVECTOR* position,
                                const BK3DVECTOR* velocity)
{
    // Returns -1 without a sound engine; otherwise it returns the result of PlaySound3D.
    if (!BKSound)
        return -1;
    return BKSound->PlaySound3D(SLOT_3D, name, distanceClass, position, velocity, 0, -1, 0, 0);
}

BK3DVECTOR CrashListenerPosition() { return BKRender ? *BKRender->Camera.GetCameraPosition() : BK3DVECTOR(0, 0, 0); }

uint8_t CurrentParticleMode() { return BKRender ? BKRender->GetParticleMode() : PARTICLES_ALWAYS; }
