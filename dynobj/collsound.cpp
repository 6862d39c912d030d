// What follows from the strongest contact of a step: the collision sound, the
// impact on the world, and the dents of the model.
#include "collsound.h"

#include <cmath>

#include "dynhooks.h"
#include "dynobj.h"
#include "gamedbs.h"
#include "platform/random.h"
#include "vecops.h"
#include "world.h"

const char* const CrashSoundNames[NUM_CRASH_SOUNDS] = {
    "crashes/landing1.wav", "crashes/landing2.wav", "crashes/crash1.wav",  "crashes/crash2.wav",
    "crashes/crash2w.wav",  "crashes/crash3.wav",   "crashes/crash4.wav",  "crashes/slide1.wav",
    "crashes/slide2.wav",   "crashes/slide3.wav",   "crashes/metal1.wav",  "crashes/stone1.wav",
    "crashes/wood1.wav",    "crashes/plastic1.wav", "crashes/rubber1.wav", "crashes/brknmetl.wav",
    "crashes/brknston.wav", "crashes/brknwood.wav", "crashes/brknplas.wav"};

namespace {

// Every speed threshold in the sound choice except the 2.0 cut-off is scaled by K, so 5.0f * K is
// 6.5.
const float K = 1.3f;
const float IMPACT_MIN_VELOCITY = 4.0f;
const float DENT_MIN_STRENGTH = 10000.0f;
const float DENT_DIRECTION_SCALE = 30000.0f;
const float DENT_REACH_SQUARED = 5.0f;
const float DENT_BASE = 0.1f;
const float DENT_SCALE = 600.0f;
const float DENT_OFFSET = 2.2f;
const float DENT_VARIATION[3] = {0.5f, 0.75f, 0.9f};
const float DENT_SOFTEN = 0.75f;
const float DENT_HEIGHT_SHARE = 0.25f;

const char* CrashOrSmash() { return BKrand() % 2 == 0 ? "crashes/crash3.wav" : "crashes/crash4.wav"; }

// For two car bodies: a random slide below 6.5, crash1 below 11.7, crash2w below 27.3, and crash3
// or crash4 at random above that.
const char* CarPairSound(float v)
{
    if (v < 5.0f * K) {
        static const char* const slides[3] = {"crashes/slide1.wav", "crashes/slide2.wav", "crashes/slide3.wav"};
        return slides[BKrand() % 3];
    }
    if (v < 9.0f * K)
        return "crashes/crash1.wav";
    if (v < 21.0f * K)
        return "crashes/crash2w.wav";
    return CrashOrSmash();
}

}  // namespace

// A contact counts as a surface hit when the other side is static, or when neither side is car
// metal and own is not explosive. On a surface, own car metal picks a landing or crash sound
// first, but any speed under 6.5 then returns none. With a landing flag, speed 10 gives landing1
// and speed 5 gives nothing.
const char* ChooseCollisionSound(int8_t own, int8_t other, bool isDynamic, uint16_t contactFlags, float v)
{
    const bool surface = !isDynamic || (own != OBJMAT_CARMETAL && own != OBJMAT_EXPLOSIVE && other != OBJMAT_CARMETAL);
    if (surface) {
        const char* sound = nullptr;
        if (own == OBJMAT_CARMETAL) {
            if (contactFlags & CONTACT_LANDING_MASK) {
                if (v < 3.0f * K)
                    return nullptr;
                sound = v < 14.0f * K ? "crashes/landing1.wav" : "crashes/landing2.wav";
            } else if (v < 10.0f * K) {
                sound = "crashes/crash1.wav";
            } else if (v < 20.0f * K) {
                sound = "crashes/crash2.wav";
            } else {
                sound = CrashOrSmash();
            }
        }
        if (v < 5.0f * K)
            return nullptr;
        switch (own) {
        case OBJMAT_METAL:
        case OBJMAT_EXPLOSIVE: return "crashes/metal1.wav";
        case OBJMAT_STONE: return "crashes/stone1.wav";
        case OBJMAT_WOOD: return "crashes/wood1.wav";
        case OBJMAT_PLASTIC: return "crashes/plastic1.wav";
        case OBJMAT_RUBBER: return "crashes/rubber1.wav";
        default: return sound;
        }
    }
    // The car pair's sound is drawn before the 3.9 cut-off, so BKrand is used even when nothing is
    // returned. After that, the first material found on either side wins over the car sound, in
    // the order metal or explosive, stone, wood, plastic, rubber.
    if (v < 2.0f)
        return nullptr;
    const char* carSound = nullptr;
    if (own == OBJMAT_CARMETAL && other == OBJMAT_CARMETAL)
        carSound = CarPairSound(v);
    if (v < 3.0f * K)
        return nullptr;
    auto either = [&](int8_t m) { return own == m || other == m; };
    if (either(OBJMAT_METAL) || either(OBJMAT_EXPLOSIVE))
        return "crashes/brknmetl.wav";
    if (either(OBJMAT_STONE))
        return "crashes/brknston.wav";
    if (either(OBJMAT_WOOD))
        return "crashes/brknwood.wav";
    if (either(OBJMAT_PLASTIC))
        return "crashes/brknplas.wav";
    if (either(OBJMAT_RUBBER))
        return v < 23.0f * K ? "crashes/landing1.wav" : "crashes/landing2.wav";
    return carSound;
}

// Plays at most one sound per CRASH_SOUND_INTERVAL, and only for the strongest contact. That
// contact must carry CONTACT_OWNTEST and lie within hearing distance of the listener. The timer
// restarts whenever a sound is chosen, even when no hook is set.
void BK3DDYNAMICOBJECT::CollisionSoundHandler()
{
    if (CollData.TimeSinceSound < CRASH_SOUND_INTERVAL || CollData.MaxCollVelocityIndex == -1)
        return;
    const SINGLECOLLDATA& c = CollData.Coll[CollData.MaxCollVelocityIndex];
    if (!(c.ContactFlags & CONTACT_OWNTEST))
        return;
    const BK3DVECTOR toCamera = VSub(c.Point, CrashListenerPosition());
    if (VDot(toCamera, toCamera) > CRASH_HEARING_DISTANCE_SQUARED)
        return;
    const int8_t other = c.IsDynamic == 1 ? static_cast<BK3DDYNAMICOBJECT*>(c.Candidate)->GetMaterial() : NO_MATERIAL;
    const char* sound =
        ChooseCollisionSound(Material, other, c.IsDynamic == 1, c.ContactFlags, CollData.MaxCollVelocity);
    if (!sound)
        return;
    if (PlayCrashSoundHook)
        PlayCrashSoundHook(sound, CRASH_DISTANCE_CLASS, &c.Point, &c.ObjectVelocity);
    CollData.TimeSinceSound = 0;
}

// The impulse is the normal times the strongest speed times a mass: the other object's mass for a
// dynamic contact, otherwise this object's. Speed 5 with mass 1000 gives 5000 times the normal.
// Only an object with OBJFLAG_EXPLOSIONIMPULSE reports it, but the timer restarts either way.
void BK3DDYNAMICOBJECT::ImpactHandler()
{
    if (CollData.TimeSinceImpact < CRASH_SOUND_INTERVAL || CollData.MaxCollVelocityIndex == -1 ||
        CollData.MaxCollVelocity < IMPACT_MIN_VELOCITY)
        return;
    const SINGLECOLLDATA& c = CollData.Coll[CollData.MaxCollVelocityIndex];
    const float m = c.IsDynamic == 1 ? static_cast<BK3DDYNAMICOBJECT*>(c.Candidate)->GetMass() : Mass;
    const BK3DVECTOR j = VScale(c.Normal, CollData.MaxCollVelocity * m);
    if (ObjectFlags & OBJFLAG_EXPLOSIONIMPULSE)
        NotifyImpulse(this, c.Point, j);
    CollData.TimeSinceImpact = 0;
}

// After RotateByTransformation, the impulse is scaled by the material's deformability and by
// Damage.OverallDeformFactor, and it must reach 10000 to dent; a weaker impulse leaves the timer
// running. Meshes are dented around the point in their own coordinates. Lights are moved around
// the point in object coordinates through a one-vertex record.
void BK3DDYNAMICOBJECT::Deform(const BK3DVECTOR& point, const BK3DVECTOR& impulse)
{
    if (CollData.TimeSinceDeformation < CRASH_SOUND_INTERVAL)
        return;
    BK3DVECTOR v = RotateByTransformation(impulse);
    v = VScale(v, MaterialTable[Material].Deformability * BKValue->GetValue("Damage.OverallDeformFactor"));
    const float s = VLength(v);
    if (s < DENT_MIN_STRENGTH)
        return;
    const BK3DVECTOR d = VScale(v, 1.0f / DENT_DIRECTION_SCALE);
    for (int i = 0; i < NumMeshes; ++i) {
        BK3DMESH& mesh = Mesh[i];
        DeformPoints(mesh.NumVertices, mesh.Vertex, nullptr, WorldToMesh(i, point), s, d);
        mesh.Device.RenderDataDirty = 1;
    }
    const BK3DVECTOR centre = WorldToObject(point);
    for (int i = 0; i < NumLights; ++i) {
        BK3DVERTEX record{};
        record.x = Light[i].Position.x, record.y = Light[i].Position.y, record.z = Light[i].Position.z;
        DeformPoints(1, &record, nullptr, centre, s, d);
        Light[i].Position = BK3DVECTOR(record.x, record.y, record.z);
    }
    CollData.TimeSinceDeformation = 0;
    NormalsDirty = 1;
}

// Skips points farther than the square root of 5 from the centre, and points whose resist is used
// up. The divisor is 62.2 at the centre and 662.2 at distance 1. int(x*100) mod 4 then scales it
// by 0.5, 0.75 or 0.9; a remainder of 3 or a negative one leaves it as it is. When strength over
// the divisor exceeds the resist, the divisor becomes strength over resist and the resist drops to
// 0.
void BK3DDYNAMICOBJECT::DeformPoints(int16_t count, BK3DVERTEX* points, float* resist, const BK3DVECTOR& centre,
                                     float strength, const BK3DVECTOR& direction)
{
    for (int i = 0; i < count; ++i) {
        BK3DVERTEX& p = points[i];
        if (resist && resist[i] <= 0)
            continue;
        const float dx = p.x - centre.x, dy = p.y - centre.y, dz = p.z - centre.z;
        const float q = dx * dx + dy * dy + dz * dz;
        if (q > DENT_REACH_SQUARED)
            continue;
        float g = (q + DENT_BASE) * DENT_SCALE + DENT_OFFSET;
        const int n = static_cast<int>(p.x * 100.0f);
        const int variant = n % 4;
        if (variant >= 0 && variant <= 2)
            g *= DENT_VARIATION[variant];
        if (resist) {
            const float m = strength / g;
            if (m > resist[i]) {
                g = strength / resist[i];
                resist[i] = 0;
            } else {
                resist[i] -= m;
            }
        }
        // x and z move along the direction, and y moves against it by a quarter as much.
        g *= DENT_SOFTEN;
        p.x += direction.x / g;
        p.z += direction.z / g;
        p.y -= DENT_HEIGHT_SHARE * direction.y / g;
    }
}
