/*
 * A timed fire effect with no mesh. It follows its set position with two particle emitters, plays
 * a positioned flame sound and asks for its own deletion once Duration has passed.
 */
#include "bigfire.h"

#include "engine.h"
#include "renderoptions.h"
#include "soundengine.h"
#include "world.h"

namespace {

// Loads the named definition and spawns a system at 'at' under a fresh unique name.
BK3DPARTICLEOBJECT* StartSystem(const char* definition, const BK3DVECTOR& at)
{
    PARTICLESYSTEMDEF def;
    LoadParticleDefinition(definition, def);
    return SpawnParticleObject(BK3DOBJECT::GetUniqueName(), &def, at, nullptr);
}

// Ends a system's respawning so its particles burn out and it returns to its pool.
void LetDieOut(BK3DPARTICLEOBJECT*& system)
{
    // The system is touched only while the world still lists it as a dynamic particle object. The
    // caller's pointer is cleared in every case.
    if (system && BKWorld && BKWorld->IsDynamicObject(system) && system->BelongsTo(CLASSNAME_BK3DPARTICLEOBJECT))
        system->SetRespawnType(NO_RESPAWN);
    system = nullptr;
}

}  // namespace

BIGFIRE::BIGFIRE(const char* name, const BK3DVECTOR& position, const BK3DVECTOR& velocity, float duration)
    : BK3DOBJECT(name, FIRE_FLAGS)
{
    RegisterClassName(CLASSNAME_BIGFIRE);
    Position = position;
    Velocity = velocity;
    Duration = duration;
    // Without a renderer, particles count as always on. Only PARTICLES_NEVER leaves both systems
    // null.
    const uint8_t mode = BKRender ? BKRender->GetParticleMode() : PARTICLES_ALWAYS;
    if (mode != PARTICLES_NEVER) {
        Flames = StartSystem(FIRE_FLAMES_DEFINITION, position);
        Smoke = StartSystem(FIRE_SMOKE_DEFINITION, BK3DVECTOR(position.x, position.y + FIRE_SMOKE_HEIGHT, position.z));
    }
}

BIGFIRE::~BIGFIRE()
{
    LetDieOut(Flames);
    LetDieOut(Smoke);
}

void BIGFIRE::SetPosition(const BK3DVECTOR& p)
{
    Position = p;
    Moved = 1;
}

void BIGFIRE::SetPositionXYZ(float x, float y, float z) { SetPosition(BK3DVECTOR(x, y, z)); }

void BIGFIRE::TimeStep(float dt)
{
    Age += dt;
    // Age - dt is the age at the start of this step. With Duration 10 and dt 0.5, the step that
    // starts at age 6.0 stops respawning. The pointers are cleared at once, so the following steps
    // find nothing to stop.
    if (Age - dt >= Duration - FIRE_PARTICLES_END) {
        if (Smoke)
            Smoke->SetRespawnType(NO_RESPAWN);
        if (Flames)
            Flames->SetRespawnType(NO_RESPAWN);
        Smoke = Flames = nullptr;
    }
    // Once the time is up, the emitters and the sound are no longer updated. The base step still
    // runs.
    if (Age >= Duration) {
        DeleteRequest = 1;
        BK3DOBJECT::TimeStep(dt);
        return;
    }
    // Only SetPosition moves the fire, since Move and the rotations do nothing. The emitters are
    // moved to the new position each step.
    for (BK3DPARTICLEOBJECT* system : {Smoke, Flames})
        if (system) {
            system->SetEmitterPosition(Position);
            system->SetParentVelocity(Velocity);
        }
    UpdateSound();
    BK3DOBJECT::TimeStep(dt);
}

void BIGFIRE::UpdateSound()
{
    if (!BKSound)
        return;
    // The update goes on while the fire is in its first half and not closed, or while a flame
    // handle is still live.
    if (!((Age < Duration * 0.5f && !SoundClosed) || FireSoundHandle != -1))
        return;
    const BK3DVECTOR still(0, 0, 0);
    // The handle is kept when it still plays and becomes -1 otherwise.
    FireSoundHandle = BKSound->IsSoundHandlePlaying(FireSoundHandle);
    if (FireSoundHandle == -1) {
        // A fire that has played its closing sound stays quiet: a short fire
        // would otherwise start its loop and close it again every step.
        if (SoundClosed)
            return;
        FireSoundHandle =
            BKSound->PlaySound3D(SLOT_3D, FIRE_LOOP_SOUND, FIRE_SOUND_CLASS, &Position, &still, 0, -1, 1, 0);
    } else {
        BKSound->SetSound3DParameters(FireSoundHandle, &Position, &still, 0, -1);
    }
    // Example: with Duration 10 the loop can be started until age 5 and is kept in place while it
    // plays. The closing sound comes at age 8. When Duration is under 4, Duration - 2 falls inside
    // the first half.
    if (Age >= Duration - FIRE_SOUND_END) {
        BKSound->PlaySound3D(SLOT_3D, FIRE_CLOSING_SOUND, FIRE_SOUND_CLASS, &Position, &still, 0, -1, 0, 0);
        BKSound->StopSoundHandle(FireSoundHandle);
        FireSoundHandle = -1;
        SoundClosed = true;
    }
}

void BIGFIRE::StopSound()
{
    if (BKSound)
        BKSound->StopSoundHandle(FireSoundHandle);
    FireSoundHandle = -1;
}

// Scans every dynamic slot of the world. Each fire's sound is stopped before the world deletes it.
void EndFires()
{
    if (!BKWorld)
        return;
    for (int i = 0; i < MAX_DYNAMICS; ++i) {
        BK3DOBJECT* o = BKWorld->GetDynamicObject(i);
        if (!o || !o->BelongsTo(CLASSNAME_BIGFIRE))
            continue;
        static_cast<BIGFIRE*>(o)->StopSound();
        BKWorld->DeleteObject(o->GetObjectName(), true);
    }
}
