/*
 * Draws spark systems and runs their fixed pool. Render projects the particles, then ShapeSparks
 * turns each into a streak and fades it by depth before drawing. CreateSparkPool builds the
 * systems once and hands HideSparks to the particle code as its hook. A system counts as taken
 * while it is a dynamic object of the world: SpawnSparks starts the first one that is not, and
 * HideSparks frees its particles and detaches it.
 */
#include "sparks.h"

#include <algorithm>
#include <cmath>

#include "colors.h"
#include "enginechecks.h"
#include "matrix.h"
#include "sceneservices.h"
#include "world.h"

SPARKPOOL SparkPool;

namespace {

// Converts an angle measured in 256 steps per turn to radians.
constexpr float TURN_TO_RADIANS = 6.2831853f / 256.0f;

}  // namespace

SPARKPARTICLES::SPARKPARTICLES()
{
    ObjectType = OBJTYPE_SPARKPARTICLES;
    RegisterClassName(CLASSNAME_SPARKPARTICLES);
}

SPARKPARTICLES::SPARKPARTICLES(const char* name, const PARTICLESYSTEMDEF* def, const BK3DVECTOR& position,
                               const BK3DPLANE* plane)
{
    // Not one of the pool's: the world deletes it when it burns out or is cleared.
    ObjectFlags &= static_cast<uint16_t>(~OBJFLAG_POOLED);
    InitParticleSystem(this, name, def, position, plane);
    RegisterClassName(CLASSNAME_SPARKPARTICLES);
}

void SPARKPARTICLES::ShapeSparks(const float* view)
{
    for (int i = 0; i < PartSys.MaxParticles; ++i) {
        PARTICLE& p = Particle[i];
        if (!p.Used)
            continue;
        BK3DVECTOR s(p.ScreenPosition.x - p.ScreenTrailPoint.x, p.ScreenPosition.y - p.ScreenTrailPoint.y,
                     p.ScreenPosition.z - p.ScreenTrailPoint.z);
        const float l = std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z);
        // A spark that has not moved on the screen keeps the angle it had.
        if (l > 0) {
            s = BK3DVECTOR(s.x / l, s.y / l, s.z / l);
            p.Angle = -GetVectorAngleXY(s) * TURN_TO_RADIANS;
        }
        p.Width = SPARK_WIDTH;
        // Length is ten times the screen motion within 10-25: 1.5 gives 15, 0.5 gives 10, 4 gives
        // 25.
        p.Height = PartSys.HeightScale * std::clamp(SPARK_LENGTH_FACTOR * l, SPARK_MIN_LENGTH, SPARK_MAX_LENGTH);
        // Sparks older than 0.2 s go black within depth 1 and scale the system colour by (z-1)/4
        // up to depth 5, e.g. half at z 3; farther ones keep their colour.
        if (p.LifeTime - p.LifeLeft > SPARK_FADE_AGE) {
            BK3DVECTOR w(p.Position.x, p.Position.y, p.Position.z);
            const float z = w.x * view[2] + w.y * view[6] + w.z * view[10] + view[14];
            if (z < SPARK_NEAR) {
                p.Color = 0;
            } else if (z < SPARK_FAR) {
                float r, g, b;
                SplitColor(PartSys.Color[0], r, g, b);
                const float f = (z - SPARK_NEAR) * 0.25f;
                p.Color = MakeColor(r * f, g * f, b * f);
            }
        }
    }
}

void SPARKPARTICLES::Render()
{
    if (NumActive == 0 || !Particle)
        return;
    // ShapeSparks reads the screen positions this projection writes, so it must come after it.
    ProjectParticles(PartSys.MaxParticles, Particle, true);
    float view[16];
    MatrixIdentity(view);
    if (BKRender)
        BKRender->GetViewMatrix(view);
    ShapeSparks(view);
    RenderParticles(PartSys.MaxParticles, Particle, ParticleTextureId, PartSys.ShaderType);
}

void CreateSparkPool()
{
    if (SparkPool.Object)
        return;
    SparkPool.Object = new SPARKPARTICLES[NUM_SPARK_SYSTEMS];
    std::fill(std::begin(SparkPool.InUse), std::end(SparkPool.InUse), 0);
    SparkPool.NumFree = NUM_SPARK_SYSTEMS;
    // Lets the particle code return a burned-out pooled system.
    HideSparksHook = HideSparks;
}

void DeleteSparkPool()
{
    if (!SparkPool.Object)
        return;
    // Systems still in the world are detached before the array is freed; the reset pool lets
    // CreateSparkPool run again.
    for (int i = 0; i < NUM_SPARK_SYSTEMS; ++i)
        if (BKWorld && BKWorld->IsDynamicObject(&SparkPool.Object[i]))
            BKWorld->DetachObjectFromWorld(&SparkPool.Object[i]);
    delete[] SparkPool.Object;
    SparkPool = SPARKPOOL();
}

SPARKPARTICLES* SpawnSparks(const char* name, const PARTICLESYSTEMDEF* def, const BK3DVECTOR& position,
                            const BK3DPLANE* plane)
{
    if (!SparkPool.Object || !BKWorld)
        return nullptr;
    int i = 0;
    // Membership in the world, not InUse, decides which system is free.
    while (i < NUM_SPARK_SYSTEMS && BKWorld->IsDynamicObject(&SparkPool.Object[i]))
        ++i;
    if (i >= NUM_SPARK_SYSTEMS)
        return nullptr;
    SPARKPARTICLES* s = &SparkPool.Object[i];
    SparkPool.InUse[i] = 1;
    --SparkPool.NumFree;
    InitParticleSystem(s, name, def, position, plane);
    // Overwrites whatever flags InitParticleSystem left, marking the system pooled.
    s->ObjectFlags = SPARK_FLAGS;
    s->DeleteRequest = 0;
    return s;
}

void HideSparks(BK3DPARTICLEOBJECT* sparks)
{
    int i = 0;
    while (SparkPool.Object && i < NUM_SPARK_SYSTEMS && &SparkPool.Object[i] != sparks)
        ++i;
    if (!SparkPool.Object || i >= NUM_SPARK_SYSTEMS)
        return BKERROR("Attempt to hide a Spark object which does not reside in the pool!");
    if (!BKWorld || !BKWorld->IsDynamicObject(sparks))
        return BKERRORSTRING("Attempt to hide an unused Spark object!", "o->GetClassName()", sparks->GetClassName());
    if (sparks->Particle)
        sparks->FreeParticles();
    BKASSERT_TEXT(BKWorld != nullptr, "BKWorld");
    BKWorld->DetachObjectFromWorld(sparks);
    sparks->ReleaseTexture();
    SparkPool.InUse[i] = 0;
    ++SparkPool.NumFree;
}
