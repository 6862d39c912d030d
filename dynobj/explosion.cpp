/*
 * Carries out an explosion inside one TimeStep. It plays a sound, spawns particles and shakes the
 * camera, then passes impulses and controller rumble to nearby dynamic objects, and finally sets
 * DeleteRequest. The constructor only stores its arguments. Every effect runs from TimeStep in
 * that fixed order and measures its distances from Position.
 */
#include "explosion.h"

#include <algorithm>
#include <cmath>

#include "controlinterface.h"
#include "dynobj.h"
#include "engine.h"
#include "enginechecks.h"
#include "partobj.h"
#include "random.h"
#include "renderoptions.h"
#include "soundengine.h"
#include "sparks.h"
#include "tracklocation.h"
#include "vecops.h"
#include "world.h"

namespace {

constexpr const char* SMALL_SOUND = "fireeffects/explo1.wav";
constexpr const char* NORMAL_SOUND = "fireeffects/explo2.wav";
constexpr const char* BIG_SOUNDS[3] = {"fireeffects/explo2.wav", "fireeffects/explo3.wav", "fireeffects/explo4.wav"};
constexpr const char* BLAST = "exploblast.sys";
constexpr const char* SPARKS = "explosparks.sys";
constexpr const char* BLAST_DEBRIS = "exploblast_debris.sys";
constexpr const char* BLAST_ADD = "exploblast_add.sys";

// With no renderer the camera counts as sitting at the origin, and both the sound distance and the
// shake distance are then measured from there.
BK3DVECTOR CameraPosition() { return BKRender ? *BKRender->Camera.GetCameraPosition() : BK3DVECTOR(0, 0, 0); }

}  // namespace

EXPLOSION::EXPLOSION(const char* name, const BK3DVECTOR& position, const BK3DVECTOR& velocity, uint8_t type,
                     float impulse, float radius)
    : BK3DOBJECT(name, EXPLOSION_FLAGS)
{
    RegisterClassName(CLASSNAME_EXPLOSION);
    BKASSERT_TEXT(type == EXPLO_SMALL || type == EXPLO_NORMAL || type == EXPLO_BIG,
                  "type == EXPLO_SMALL || type == EXPLO_NORMAL || type == EXPLO_BIG");
    ExploType = type;
    Impulse = impulse;
    Radius = radius;
    Position = position;
    Velocity = velocity;
    // A downward velocity is raised to zero, so the particles never inherit downward motion
    // through ParentVelocity. Upward and sideways motion is kept.
    if (Velocity.y < 0)
        Velocity.y = 0;
}

const char* EXPLOSION::ChooseSound() const
{
    if (ExploType == EXPLO_SMALL)
        return SMALL_SOUND;
    if (ExploType == EXPLO_NORMAL)
        return NORMAL_SOUND;
    // A big explosion picks one of its three sounds through BKrand() % 3.
    return BIG_SOUNDS[BKrand() % 3];
}

void EXPLOSION::TimeStep(float)
{
    PlayExplosionSound();
    SpawnParticles();
    PushObjects();
    // This flag is set after all three steps, so the explosion lasts for exactly one TimeStep
    // whatever dt is.
    DeleteRequest = 1;
}

void EXPLOSION::PlayExplosionSound()
{
    const char* sound = ChooseSound();
    // A sound that was never loaded is skipped like one that just played.
    if (!BKSound || BKSound->FindSound(sound) < 0 || BKSound->GetTimeSinceLastPlayed(sound) <= EXPLOSION_SOUND_GAP)
        return;
    // Within EXPLOSION_NEAR_SOUND (20) of the camera the sound plays in 2D. Farther away it is
    // placed at Position with zero velocity.
    if (VLength(VSub(CameraPosition(), Position)) < EXPLOSION_NEAR_SOUND) {
        BKSound->PlaySound(SLOT_2D, sound, -1, 0, 0);
    } else {
        const BK3DVECTOR still(0, 0, 0);
        BKSound->PlaySound3D(SLOT_3D, sound, EXPLOSION_SOUND_CLASS, &Position, &still, 0, -1, 0, 0);
    }
}

void EXPLOSION::SpawnParticles()
{
    const uint8_t mode = BKRender ? BKRender->GetParticleMode() : PARTICLES_ALWAYS;
    if (mode == PARTICLES_NEVER)
        return;
    // Shake falls with the cube of the fraction of EXPLOSION_SHAKE_RANGE left. At 40 of 80 units f
    // is 0.5 and shake is 0.125, and at 80 or more it is 0.
    const float d = std::min(VLength(VSub(CameraPosition(), Position)), EXPLOSION_SHAKE_RANGE);
    const float f = 1 - d / EXPLOSION_SHAKE_RANGE;
    const float shake = f * f * f;
    BK3DPLANE ground;
    // Without track 3D data, ground keeps its default construction.
    if (DynamicsTrack && DynamicsTrack->Is3DDataAssociated()) {
        const BK3DVECTOR g(Position.x, DynamicsTrack->GetGroundHeight(Position.x, Position.z), Position.z);
        DynamicsTrack->GetGroundNormal(Position.x, Position.z, ground.x, ground.y, ground.z);
        // d is the dot product of the normal and g, so the plane passes through the ground point
        // under the explosion.
        ground.d = ground.x * g.x + ground.y * g.y + ground.z * g.z;
    }
    PARTICLESYSTEMDEF def;
    LoadParticleDefinition(BLAST, def);
    def.ParentVelocity = Velocity;
    SpawnParticleObject(GetUniqueName(), &def, Position, &ground);
    // A small explosion stops after its blast, using half of the distance shake. It gets no sparks
    // or debris even in PARTICLES_ALWAYS mode.
    if (ExploType == EXPLO_SMALL) {
        if (BKRender)
            BKRender->Camera.ShakeCamera(shake * 0.5f, EXPLOSION_SHAKE_TIME);
        return;
    }
    // Only PARTICLES_ALWAYS adds the sparks, the debris and the added blast. Other modes that are
    // not PARTICLES_NEVER show only the blast.
    if (mode != PARTICLES_ALWAYS)
        return;
    // The extra effects start at Position minus the camera direction vector, not at Position
    // itself.
    const BK3DVECTOR p = BKRender ? VSub(Position, BKRender->Camera.GetCameraDirection()) : Position;
    LoadParticleDefinition(SPARKS, def);
    def.ParentVelocity = Velocity;
    SpawnSparks(GetUniqueName(), &def, p, &ground);
    // def is reused for both files, and ParentVelocity is set again after each load.
    for (const char* file : {BLAST_DEBRIS, BLAST_ADD}) {
        LoadParticleDefinition(file, def);
        def.ParentVelocity = Velocity;
        SpawnParticleObject(GetUniqueName(), &def, p, &ground);
    }
    if (BKRender)
        BKRender->Camera.ShakeCamera(shake * (ExploType == EXPLO_BIG ? 1.0f : 0.5f), EXPLOSION_SHAKE_TIME);
}

void EXPLOSION::PushObjects()
{
    if (!BKWorld)
        return;
    // The loop visits indices 0 to MAX_DYNAMICS - 2.
    for (int i = 0; i < MAX_DYNAMICS - 1; ++i) {
        BK3DOBJECT* o = BKWorld->GetDynamicObject(i);
        // The BelongsTo check on the dynamic-object class is what makes the static_cast below
        // valid.
        if (!o || !(o->GetObjectFlags() & OBJFLAG_EXPLOSIONIMPULSE) || !o->BelongsTo(CLASSNAME_BK3DDYNAMICOBJECT))
            continue;
        if (static_cast<BK3DDYNAMICOBJECT*>(o)->IsAttachedToGround())
            continue;
        const BK3DVECTOR d = VSub(o->Position, Position);
        const float d2 = d.x * d.x + d.y * d.y + d.z * d.z;
        // Objects outside the radius, or exactly at the centre, are skipped. Skipping d2 == 0
        // keeps len nonzero for the divisions that follow.
        if (d2 > Radius * Radius || d2 == 0)
            continue;
        const float len = std::sqrt(d2);
        if (len > Radius)
            continue;
        // Distances under EXPLOSION_MIN_DISTANCE (6) count as 6, which caps the strength. With
        // Radius 20 and len 3, k is 1 - 6/20 = 0.7, so the impulse along d/len has magnitude 0.49
        // * Impulse * 200.
        const float dist = std::max(len, EXPLOSION_MIN_DISTANCE);
        const float k = (1 - dist / Radius);
        const BK3DVECTOR impulse = VScale(d, k * k * Impulse * EXPLOSION_IMPULSE_SCALE / len);
        // The computed impulse reaches an object only through NotifyImpulse, and this loop calls
        // it for car objects only.
        if (o->BelongsTo(CLASSNAME_BK3DCAROBJECT))
            NotifyImpulse(o, Position, impulse);
        if (BKControl && BKControl->IsForceFeedbackOn() && BKControl->GetForceFeedbackStrength() > 0 &&
            o->BelongsTo(CLASSNAME_USERCAROBJECT)) {
            const BK3DVECTOR dir = VScale(d, 1 / len);
            // Rumble strength falls linearly to zero at EXPLOSION_FEEDBACK_RANGE (50): at 25 it is
            // 5000. Beyond 50 it is negative and no effect is played.
            const float magnitude = (1 - len / EXPLOSION_FEEDBACK_RANGE) * EXPLOSION_FEEDBACK_MAX;
            if (magnitude >= 0)
                BKControl->PlayForceFeedbackEffect(EXPLOSION_FEEDBACK_EFFECT,
                                                   std::min(magnitude, EXPLOSION_FEEDBACK_MAX), &dir,
                                                   EXPLOSION_FEEDBACK_DURATION, EXPLOSION_FEEDBACK_PERIOD);
        }
    }
}
