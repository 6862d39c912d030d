/*
 * Connects the effect hooks of dynhooks.h to the engine's effect objects. Each local function
 * starts one effect through the hook's signature, and the install and remove functions set all
 * four hooks to those functions or to null together.
 */
#include "effecthooks.h"

#include "bigfire.h"
#include "debris.h"
#include "dynhooks.h"
#include "explosion.h"
#include "partobj.h"

namespace {

bool StartExplosion(const BK3DVECTOR& position, const BK3DVECTOR& velocity, uint8_t type, float impulse, float radius)
{
    // Any other type returns false before construction, so a bad type coming through the hook
    // never reaches the EXPLOSION constructor's assertion.
    if (type != EXPLO_SMALL && type != EXPLO_NORMAL && type != EXPLO_BIG)
        return false;
    // The pointer is not kept, because the explosion sets its own DeleteRequest at the end of its
    // single TimeStep.
    new EXPLOSION(BK3DOBJECT::GetUniqueName(), position, velocity, type, impulse, radius);
    return true;
}

void StartFire(const BK3DVECTOR& position, const BK3DVECTOR& velocity, float burnTime)
{
    new BIGFIRE(BK3DOBJECT::GetUniqueName(), position, velocity, burnTime);
}

BK3DPOLYGONOBJECT* StartDebris(int type, uint8_t keepTexture, const String& texture, const BK3DVECTOR& position,
                               const BK3DVECTOR& velocity, const BK3DPLANE& ground, BK3DMESH* mesh)
{
    return SpawnDebris(type, keepTexture, texture, position, velocity, &ground, mesh);
}

void StartParticles(const String& definition, const BK3DVECTOR& position, const BK3DPLANE& ground, int mode)
{
    PARTICLESYSTEMDEF def;
    // Each call loads the definition again into a local PARTICLESYSTEMDEF and passes it by
    // address.
    LoadParticleDefinition(definition.c_str(), def);
    SpawnParticleObject(BK3DOBJECT::GetUniqueName(), &def, position, &ground, mode);
}

}  // namespace

void InstallEffectHooks()
{
    SpawnExplosionHook = StartExplosion;
    SpawnFireHook = StartFire;
    SpawnDebrisHook = StartDebris;
    SpawnParticlesHook = StartParticles;
}

void RemoveEffectHooks()
{
    SpawnExplosionHook = nullptr;
    SpawnFireHook = nullptr;
    SpawnDebrisHook = nullptr;
    SpawnParticlesHook = nullptr;
}
