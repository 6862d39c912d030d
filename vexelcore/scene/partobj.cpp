/*
 * Manages particle systems: block pools that hand out fixed-size arrays of particles, particle
 * objects that spawn, age, move and draw those particles, and a fixed pool of reusable particle
 * objects. A pool whose block size equals the system's MaxParticles must exist before a system is
 * set up, or the system gets no particles. InitParticleSystem copies a definition, takes a texture
 * reference and a block, spawns the first particles and attaches the object to the world. Each
 * TimeStep ages and moves the particles, then spawns new ones. A NO_RESPAWN system with no
 * particles left goes back to the object pool through HideParticleObject or asks the world to
 * delete it.
 */
#include "partobj.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "enginechecks.h"
#include "random.h"
#include "sceneservices.h"
#include "vecops.h"
#include "world.h"

// Only the first NumParticlePools entries are in use, and no two of them share a
// ParticlesPerBlock, because CreateParticlePool returns the existing pool for a block size it
// already has.
PARTICLEPOOL ParticlePool[MAX_PARTICLE_POOLS];
int32_t NumParticlePools = 0;
// Counts every SpawnParticle call across all systems, including calls that are turned down; the
// frame-time thinning works from it.
uint32_t ParticleSpawnCounter = 0;
// HideParticleObject calls this for spark objects in place of the pool handling; when it is null,
// hiding a spark object does nothing.
void (*HideSparksHook)(BK3DPARTICLEOBJECT* obj) = nullptr;

namespace {

constexpr float TWO_PI = 6.283185f;

// PooledObject and PooledUsed are parallel arrays; NumFreePooled counts the entries whose
// PooledUsed flag is 0.
BK3DPARTICLEOBJECT* PooledObject[NUM_POOLED_PARTICLE_OBJECTS] = {};
uint8_t PooledUsed[NUM_POOLED_PARTICLE_OBJECTS] = {};
int NumFreePooled = 0;
bool PoolCreated = false;

// Random returns hundredths up to 0.99; SymmetricRandom maps that range onto -1 to 0.98.
float Random() { return static_cast<float>(BKrand() % 100) / 100.0f; }
float SymmetricRandom() { return 2 * Random() - 1; }

// Blends keys[0] to keys[1] in the first segment and keys[1] to keys[2] in the second. u runs from
// 1 at the start of the segment to 0 at its end. For example, keys {1, 3, 0}, first segment, u =
// 0.25 gives 0.75*3 + 0.25*1 = 2.5.
float Key(const float keys[3], bool firstSegment, float u)
{
    const float from = firstSegment ? keys[0] : keys[1], to = firstSegment ? keys[1] : keys[2];
    return (1 - u) * to + u * from;
}

}  // namespace

// When a pool with this block size already exists, it is returned and units is ignored. A new pool
// gets units*PARTICLE_BLOCKS_PER_UNIT zeroed blocks. The result is null when all pool slots are
// taken or either argument is not positive.
PARTICLEPOOL* CreateParticlePool(int32_t particles, int32_t units)
{
    for (int i = 0; i < NumParticlePools; ++i)
        if (ParticlePool[i].ParticlesPerBlock == particles)
            return &ParticlePool[i];
    BKASSERT_TEXT(NumParticlePools < MAX_PARTICLE_POOLS, "NumParticlePools < MAX_PARTICLE_POOLS");
    if (NumParticlePools >= MAX_PARTICLE_POOLS || particles <= 0 || units <= 0)
        return nullptr;
    PARTICLEPOOL& p = ParticlePool[NumParticlePools++];
    p.ParticlesPerBlock = particles;
    p.BlockSize = static_cast<int32_t>(sizeof(PARTICLE)) * particles;
    p.NumBlocks = units * PARTICLE_BLOCKS_PER_UNIT;
    p.NumUsed = 0;
    p.IsUsed = new uint8_t[static_cast<size_t>(p.NumBlocks)]();
    p.Blocks = new PARTICLE[static_cast<size_t>(particles) * static_cast<size_t>(p.NumBlocks)]();
    return &p;
}

// After this call, FreeParticles on any object finds no pool and only clears its pointer.
void DeleteParticlePools()
{
    for (int i = 0; i < NumParticlePools; ++i) {
        delete[] ParticlePool[i].Blocks;
        delete[] ParticlePool[i].IsUsed;
        ParticlePool[i] = PARTICLEPOOL();
    }
    NumParticlePools = 0;
}

// Uses first fit on the pool whose block size matches. Block b starts at Blocks +
// b*ParticlesPerBlock; with 16 per block, b = 3 starts at Blocks + 48. The result is null when no
// pool has that size or every block is taken.
PARTICLE* AllocParticleBlock(int32_t particles)
{
    int i = 0;
    for (; i < NumParticlePools; ++i) {
        BKASSERT_TEXT(ParticlePool[i].NumBlocks > 0, "ParticlePool[i].NumBlocks>0");
        if (ParticlePool[i].ParticlesPerBlock == particles)
            break;
    }
    BKASSERT_TEXT(i < NumParticlePools, "i<NumParticlePools");
    if (i >= NumParticlePools)
        return nullptr;
    PARTICLEPOOL* p = &ParticlePool[i];
    if (p->NumUsed == p->NumBlocks)
        return nullptr;
    int b = 0;
    while (b < p->NumBlocks && p->IsUsed[b])
        ++b;
    BKASSERT_TEXT(b < p->NumBlocks, "i<p->NumBlocks");
    if (b >= p->NumBlocks)
        return nullptr;
    p->IsUsed[b] = 1;
    ++p->NumUsed;
    return p->Blocks + static_cast<size_t>(b) * static_cast<size_t>(p->ParticlesPerBlock);
}

// Builds an empty pooled object with no definition and no particles; InitParticleSystem gives it
// both when SpawnParticleObject hands it out.
BK3DPARTICLEOBJECT::BK3DPARTICLEOBJECT() : BK3DOBJECT(UNUSED_PARTICLE_NAME, PARTICLEPOOL_FLAGS)
{
    RegisterClassName(CLASSNAME_BK3DPARTICLEOBJECT);
    ObjectType = OBJTYPE_PARTICLES;
}

// InitParticleSystem sets the object up at once and attaches it to the world.
BK3DPARTICLEOBJECT::BK3DPARTICLEOBJECT(const char* name, const PARTICLESYSTEMDEF* def, const BK3DVECTOR& emitter,
                                       const BK3DPLANE* ground, uint16_t flags)
    : BK3DOBJECT(name, flags | OBJFLAG_NOWORLDMEMBER)
{
    RegisterClassName(CLASSNAME_BK3DPARTICLEOBJECT);
    ObjectType = OBJTYPE_PARTICLES;
    InitParticleSystem(this, name, def, emitter, ground);
}

BK3DPARTICLEOBJECT::~BK3DPARTICLEOBJECT()
{
    ReleaseTexture();
    if (Particle)
        FreeParticles();
}

// Looks the name up from the stored id before dereferencing. The id is then reset, so a second
// call releases nothing.
void BK3DPARTICLEOBJECT::ReleaseTexture()
{
    // The id, not the name as written: the texture list holds names folded to lower case.
    if (BKRender && ParticleTextureId != TEX_NOT_IN_LIST && BKRender->IsTextureIdUsed(ParticleTextureId))
        BKRender->DereferenceTexture(BKRender->GetTextureName(ParticleTextureId));
    ParticleTextureId = TEX_NOT_IN_LIST;
}

// The box is a cube of half-side PARTICLE_BOUNDS around the emitter, not around the particles. The
// radius is half the cube's diagonal, side*sqrt(3)/2: with PARTICLE_BOUNDS 10 the side is 20 and
// the radius is about 17.32.
void BK3DPARTICLEOBJECT::UpdateBoundingBox()
{
    BoundsMin = VSub(Position, BK3DVECTOR(PARTICLE_BOUNDS, PARTICLE_BOUNDS, PARTICLE_BOUNDS));
    BoundsMax = VAdd(Position, BK3DVECTOR(PARTICLE_BOUNDS, PARTICLE_BOUNDS, PARTICLE_BOUNDS));
    const float side = 2 * PARTICLE_BOUNDS;
    BoundingRadius = std::sqrt(0.25f * (side * side * 3));
}

// The pool is found by the current MaxParticles, so that value must not change between allocating
// and freeing. The block number comes from the pointer's offset: Blocks + 48 with 16 per block is
// block 3. Particle is null on every path out.
void BK3DPARTICLEOBJECT::FreeParticles()
{
    PARTICLEPOOL* p = nullptr;
    for (int i = 0; i < NumParticlePools; ++i) {
        BKASSERT_TEXT(ParticlePool[i].NumBlocks > 0, "ParticlePool[i].NumBlocks>0");
        if (ParticlePool[i].ParticlesPerBlock == PartSys.MaxParticles) {
            p = &ParticlePool[i];
            break;
        }
    }
    if (!p || !Particle) {
        Particle = nullptr;
        return;
    }
    BKASSERT_TEXT(p->NumUsed > 0, "p->NumUsed>0");
    const long bn = (Particle - p->Blocks) / p->ParticlesPerBlock;
    if (bn < 0 || bn >= p->NumBlocks) {
        Particle = nullptr;
        return;
    }
    BKASSERT_TEXT(p->IsUsed[bn], "p->IsUsed[bn]");
    p->IsUsed[bn] = 0;
    --p->NumUsed;
    Particle = nullptr;
}

// Zeroes all MaxParticles slots, so every slot starts unused; Particle stays null when no block is
// free.
void BK3DPARTICLEOBJECT::AllocateParticles()
{
    BKASSERT_TEXT(Particle == nullptr, "Particle == NULL");
    Particle = AllocParticleBlock(PartSys.MaxParticles);
    if (Particle)
        std::memset(static_cast<void*>(Particle), 0, sizeof(PARTICLE) * static_cast<size_t>(PartSys.MaxParticles));
}

// Returns the slot used, or -1. t blends the spawn point from Position at 0 to
// PreviousEmitterPosition at 1. When no renderer is set, the frame time counts as 0 and no spawns
// are thinned.
int BK3DPARTICLEOBJECT::SpawnParticle(float t)
{
    const uint32_t counter = ParticleSpawnCounter++;
    const double f = BKRender ? BKRender->GetFrameTime() : 0.0;
    // Frame times above 0.1 s keep one call in three; above 0.067 s they keep the odd counters,
    // one in two; above 0.05 s they drop one in three.
    if (f > 0.1) {
        if (counter % 3 != 0)
            return -1;
    } else if (f > 0.067) {
        if (counter % 2 == 0)
            return -1;
    } else if (f > 0.05) {
        if (counter % 3 == 0)
            return -1;
    }
    BKASSERT_TEXT(Particle != nullptr, "Particle!=NULL");
    if (!Particle || NumActive >= PartSys.MaxParticles)
        return -1;
    int index = -1;
    for (int i = 0; i < PartSys.MaxParticles; ++i)
        if (!Particle[i].Used) {
            index = i;
            break;
        }
    // No free slot while NumActive is below MaxParticles means NumActive has lost count.
    if (index < 0) {
        BKERROR("Error in particle system!\nThat shouldn't happen!");
        return -1;
    }
    PARTICLE& p = Particle[index];
    ++NumActive;
    p.Used = 1;
    // The spread lowers the power by a random share. With SpawnPower 10, spread 0.5 and Random
    // 0.4, power is (1 - 0.2)*10 = 8.
    const float power = (1 - Random() * PartSys.SpawnPowerSpread) * PartSys.SpawnPower;
    p.LifeTime = p.LifeLeft = (1 - Random() * PartSys.LifeTimeSpread) * PartSys.LifeTime;
    const float r = Random();
    p.Velocity =
        VScale(PartSys.ParentVelocity, PartSys.ParentVelocityTakeover * (1 - r * PartSys.ParentVelocitySpread));
    // A variance of 0 gives exactly SpawnDirection*power on each axis; a variance of 1 gives a
    // fully random direction in [-1, 1) per axis. These add to the share of the parent velocity
    // taken over.
    const float var = PartSys.SpawnDirectionVariance;
    p.Velocity.x += (SymmetricRandom() * var + (1 - var) * PartSys.SpawnDirection.x) * power;
    p.Velocity.y += (SymmetricRandom() * var + (1 - var) * PartSys.SpawnDirection.y) * power;
    p.Velocity.z += (SymmetricRandom() * var + (1 - var) * PartSys.SpawnDirection.z) * power;
    p.Gravity = VScale(PartSys.Gravity, 1 - Random() * PartSys.GravitySpread);
    p.AlphaFactor = 1 - Random() * PartSys.SpawnAlphaSpread;
    p.SizeFactor = 1 - Random() * PartSys.SpawnSizeSpread;
    // With a spread near 1 the factor can reach -0.98, so a particle can turn the other way.
    p.RotationSpeedFactor = 1 - Random() * 2 * PartSys.RotationSpeedSpread;
    p.Width = PartSys.Size[0];
    p.Height = PartSys.Size[0] * PartSys.HeightScale;
    p.Alpha = PartSys.Alpha[0];
    p.Angle = (1 - Random() * PartSys.SpawnAngleSpread) * TWO_PI;
    p.Color = p.ScreenPosition.Diffuse = PartSys.Color[0];
    p.ScreenPosition.Specular = 0xFF000000u;
    p.Frame = 1;
    const float rad = PartSys.SpawnSpreadRadius;
    // The random offset lies within a cube of half-side rad around the blended emitter point.
    p.Position.x = SymmetricRandom() * rad + (1 - t) * Position.x + t * PreviousEmitterPosition.x;
    p.Position.y = SymmetricRandom() * rad + (1 - t) * Position.y + t * PreviousEmitterPosition.y;
    p.Position.z = SymmetricRandom() * rad + (1 - t) * Position.z + t * PreviousEmitterPosition.z;
    // The trail starts TRAIL_DROP below the particle; each TimeStep then sets it to the particle's
    // previous position.
    p.TrailPoint = p.Position;
    p.TrailPoint.y -= TRAIL_DROP;
    return index;
}

void BK3DPARTICLEOBJECT::TimeStep(float dt)
{
    if (Particle && NumActive > 0) {
        int frames = 1;
        // The frame count comes from the texture's picture; it stays 1 when there is no texture or
        // picture.
        if (BKRender && ParticleTextureId != TEX_NOT_IN_LIST)
            if (BBMPicture* pic = BKRender->GetTexturePicture(BKRender->GetTextureName(ParticleTextureId)))
                frames = pic->GetPictureFrameCount();
        for (int i = 0; i < PartSys.MaxParticles; ++i) {
            PARTICLE& p = Particle[i];
            if (!p.Used)
                continue;
            p.LifeLeft -= dt;
            // A dead particle's slot can be reused by a SpawnParticle call later in the same step.
            if (p.LifeLeft <= 0) {
                p.Used = 0;
                --NumActive;
                continue;
            }
            // Velocity is updated before position, so this step's gravity already moves the
            // particle.
            p.Velocity = VAdd(p.Velocity, VScale(p.Gravity, dt));
            p.TrailPoint = p.Position;
            p.Position.x += p.Velocity.x * dt;
            p.Position.y += p.Velocity.y * dt;
            p.Position.z += p.Velocity.z * dt;
            // Below the ground plane the y velocity is scaled by GROUND_BOUNCE and the particle is
            // lifted by GROUND_LIFT along y only. The horizontal speed is divided by
            // GROUND_FRICTION.
            if (GroundPlane.Distance(BK3DVECTOR(p.Position.x, p.Position.y, p.Position.z)) < 0) {
                p.Velocity.y *= GROUND_BOUNCE;
                p.Position.y += GROUND_LIFT;
                p.Velocity.x /= GROUND_FRICTION;
                p.Velocity.z /= GROUND_FRICTION;
            }
            // The mid key falls at m = MidKeyFramePosition*LifeTime. With LifeTime 2 and mid 0.25,
            // m = 0.5. At age 0.25 the first segment gives u = 0.5; at age 1.25 the second gives u
            // = 1 - 0.75/1.5 = 0.5.
            const float age = p.LifeTime - p.LifeLeft;
            const float m = PartSys.MidKeyFramePosition * p.LifeTime;
            const bool first = m > age;
            const float u = first ? 1 - age / m : 1 - (age - m) / ((1 - PartSys.MidKeyFramePosition) * p.LifeTime);
            p.Width = Key(PartSys.Size, first, u) * p.SizeFactor;
            p.Height = p.Width * PartSys.HeightScale;
            // The angle keys are rotation speeds and are added up over dt, while size and alpha
            // are set straight from their keys.
            p.Angle += Key(PartSys.Angle, first, u) * p.RotationSpeedFactor * dt;
            p.Alpha = Key(PartSys.Alpha, first, u) * p.AlphaFactor;
            if (frames > 1) {
                // The frame follows the share of life used: with 4 frames at 0.6 of life, int(2.4)
                // + 1 = 3, clamped to 1..frames.
                int frame = static_cast<int>((1 - p.LifeLeft / p.LifeTime) * static_cast<float>(frames)) + 1;
                p.Frame = static_cast<uint8_t>(frame < 1 ? 1 : frame > frames ? frames : frame);
            } else {
                p.Frame = 1;
            }
            // When the two keys are equal the whole value is copied, top byte included. Otherwise
            // only the three low bytes are blended and the top byte is 0. For example, a channel
            // going from 0x20 to 0x80 at u = 0.25 gives 0.75*128 + 0.25*32 = 104 = 0x68.
            const uint32_t from = first ? PartSys.Color[0] : PartSys.Color[1];
            const uint32_t to = first ? PartSys.Color[1] : PartSys.Color[2];
            if (from == to) {
                p.Color = from;
            } else {
                uint32_t c = 0;
                for (int shift = 16; shift >= 0; shift -= 8) {
                    const float a = static_cast<float>((from >> shift) & 0xFF),
                                b = static_cast<float>((to >> shift) & 0xFF);
                    c |= (static_cast<uint32_t>((1 - u) * b + u * a) & 0xFF) << shift;
                }
                p.Color = c;
            }
            p.ScreenPosition.Diffuse = p.Color;
        }
    }
    if (Particle) {
        // Under manual respawn the time left counts down to 0, and spawning goes on only while
        // some of it is left.
        if (PartSys.RespawnType == MANUAL_RESPAWN && ManualRespawnTime > 0) {
            ManualRespawnTime -= dt;
            if (ManualRespawnTime < 0)
                ManualRespawnTime = 0;
        }
        const bool spawning = PartSys.RespawnType == AUTOMATIC_RESPAWN ||
                              (PartSys.RespawnType == MANUAL_RESPAWN && ManualRespawnTime > 0);
        // Whole particles are spawned and the fraction is carried over. At 30/s with dt 0.05, a =
        // 1.5 spawns 1 and keeps 0.5; the next step reaches 2.0 and spawns 2, at t = 0 and 1/3
        // along the emitter's last move.
        if (spawning && PartSys.PartsPerSec != 0) {
            const float a = PartSys.PartsPerSec * dt + SpawnRemainder;
            const int n = static_cast<int>(a);
            SpawnRemainder = a - static_cast<float>(n);
            for (int k = 0; k < n; ++k)
                SpawnParticle(static_cast<float>(k) / static_cast<float>(n + 1));
        }
        ParticleStepHook(dt);
    }
    Moved = 1;
    if (NumActive == 0 && PartSys.RespawnType == NO_RESPAWN) {
        // A burnt-out system goes back to its pool; one made outside the pools
        // is the world's, which deletes it after this step.
        if (ObjectFlags & OBJFLAG_POOLED)
            HideParticleObject(this);
        else
            DeleteRequest = 1;
    } else {
        // Only a system that is still alive runs the base step.
        BK3DOBJECT::TimeStep(dt);
    }
}

// Draws nothing without active particles; otherwise projects and then draws all MaxParticles slots
// of the block.
void BK3DPARTICLEOBJECT::Render()
{
    if (NumActive == 0)
        return;
    BKASSERT_TEXT(Particle != nullptr, "Particle!=NULL");
    ProjectParticles(PartSys.MaxParticles, Particle, false);
    RenderParticles(PartSys.MaxParticles, Particle, ParticleTextureId, PartSys.ShaderType);
}

// Resets the manual time, so a switch to MANUAL_RESPAWN spawns nothing until SetManualRespawnTime
// is called.
void BK3DPARTICLEOBJECT::SetRespawnType(uint8_t type)
{
    BKASSERT_TEXT(type == NO_RESPAWN || type == MANUAL_RESPAWN || type == AUTOMATIC_RESPAWN,
                  "respawn == NO_RESPAWN || respawn == MANUAL_RESPAWN || respawn == AUTOMATIC_RESPAWN");
    PartSys.RespawnType = type;
    ManualRespawnTime = 0;
}

// Sets how many seconds of spawning remain; TimeStep counts this down.
void BK3DPARTICLEOBJECT::SetManualRespawnTime(float seconds)
{
    BKASSERT_TEXT(PartSys.RespawnType == MANUAL_RESPAWN, "PartSys.RespawnType == MANUAL_RESPAWN");
    ManualRespawnTime = seconds;
}

// Normalized in the same way InitParticleSystem treats the definition's direction.
void BK3DPARTICLEOBJECT::SetSpawnDirection(const BK3DVECTOR& d) { PartSys.SpawnDirection = VNormalize(d); }

// The old position is kept for spreading spawns along the path. If this is called twice in one
// step, the spreading covers only the last move.
void BK3DPARTICLEOBJECT::SetEmitterPosition(const BK3DVECTOR& p)
{
    PreviousEmitterPosition = Position;
    Position = p;
}

// Indexes 0, 1 and 2 are the spawn, middle and end keys; any other index reports and changes
// nothing. SetAlpha, SetSize and SetAngle follow the same rule.
void BK3DPARTICLEOBJECT::SetColor(int index, uint32_t color)
{
    if (index < 0 || index > 2)
        return BKERROR("wrong index in SetColor() for particle system!");
    PartSys.Color[index] = color;
}

void BK3DPARTICLEOBJECT::SetAlpha(int index, float alpha)
{
    if (index < 0 || index > 2)
        return BKERROR("wrong index in SetAlpha() for particle system!");
    PartSys.Alpha[index] = alpha;
}

void BK3DPARTICLEOBJECT::SetSize(int index, float size)
{
    if (index < 0 || index > 2)
        return BKERROR("wrong index in SetSize() for particle system!");
    PartSys.Size[index] = size;
}

void BK3DPARTICLEOBJECT::SetAngle(int index, float angle)
{
    if (index < 0 || index > 2)
        return BKERROR("wrong index in SetAngle() for particle system!");
    PartSys.Angle[index] = angle;
}

// The count can fall short of PartsAtCreation because SpawnParticle thins by frame time and stops
// at MaxParticles.
int BK3DPARTICLEOBJECT::SpawnInitialParticles()
{
    if (!Particle)
        return 0;
    int n = 0;
    for (int i = 0; i < PartSys.PartsAtCreation; ++i)
        if (SpawnParticle(0) != -1)
            ++n;
    return n;
}

// Asserts that the named field lies in [0, 1], putting the field's name in the text.
#define CHECK_SPREAD(field)                                                                                            \
    BKASSERT_TEXT(obj->PartSys.field >= 0 && obj->PartSys.field <= 1,                                                  \
                  "PartSys." #field " >= 0 && PartSys." #field " <= 1")

// Particle is set to null without freeing, so a reused object must give its block back first, as
// HideParticleObject does. A texture reference is taken on each call, and ReleaseTexture gives it
// back.
void InitParticleSystem(BK3DPARTICLEOBJECT* obj, const char* name, const PARTICLESYSTEMDEF* def,
                        const BK3DVECTOR& emitter, const BK3DPLANE* ground)
{
    BKASSERT_TEXT(BKWorld != nullptr, "BKWorld != NULL");
    obj->SetObjectName(name);
    obj->PartSys = *def;
    obj->PartSys.TextureName[PARTDEF_TEXTURE_SIZE - 1] = 0;
    const uint8_t r = obj->PartSys.RespawnType;
    BKASSERT_TEXT(r == NO_RESPAWN || r == MANUAL_RESPAWN || r == AUTOMATIC_RESPAWN,
                  "PartSys.RespawnType == NO_RESPAWN || PartSys.RespawnType == MANUAL_RESPAWN || PartSys.RespawnType "
                  "== AUTOMATIC_RESPAWN");
    BKASSERT_TEXT(obj->PartSys.PartsAtCreation <= obj->PartSys.MaxParticles,
                  "PartSys.PartsAtCreation <= PartSys.MaxParticles");
    CHECK_SPREAD(LifeTimeSpread);
    CHECK_SPREAD(ParentVelocitySpread);
    CHECK_SPREAD(GravitySpread);
    // This check reports the failing value along with the text, through AssertFailedFloat.
    if (!(obj->PartSys.SpawnPowerSpread >= 0 && obj->PartSys.SpawnPowerSpread <= 1))
        AssertFailedFloat("PartSys.SpawnPowerSpread >= 0 && PartSys.SpawnPowerSpread <= 1",
                          obj->PartSys.SpawnPowerSpread, "PartSys.SpawnPowerSpread", BKSourceName(__FILE__), __LINE__);
    CHECK_SPREAD(SpawnDirectionVariance);
    CHECK_SPREAD(SpawnAlphaSpread);
    CHECK_SPREAD(SpawnSizeSpread);
    CHECK_SPREAD(SpawnAngleSpread);
    CHECK_SPREAD(RotationSpeedSpread);
    CHECK_SPREAD(MidKeyFramePosition);
    obj->PartSys.SpawnDirection = VNormalize(obj->PartSys.SpawnDirection);
    obj->NumActive = 0;
    obj->Particle = nullptr;
    obj->ManualRespawnTime = 0;
    obj->SpawnRemainder = 0;
    obj->ParticleTextureId =
        BKRender ? static_cast<uint16_t>(BKRender->ReferenceTexture(obj->PartSys.TextureName, 1.0f)) : TEX_NOT_IN_LIST;
    obj->Position = obj->PreviousEmitterPosition = emitter;
    // Without a given plane, a plane with y set to 1 and d set to DEFAULT_GROUND_D is used.
    if (ground) {
        obj->GroundPlane = *ground;
    } else {
        obj->GroundPlane = BK3DPLANE();
        obj->GroundPlane.y = 1;
        obj->GroundPlane.d = DEFAULT_GROUND_D;
    }
    // The first particles go through SpawnParticle and so are thinned by frame time like any
    // others.
    obj->AllocateParticles();
    if (obj->Particle)
        for (int i = 0; i < obj->PartSys.PartsAtCreation; ++i)
            obj->SpawnParticle(0);
    if (BKWorld)
        BKWorld->AttachObjectToWorld(obj);
}

// Allocates the pooled objects once; later calls return at once.
void CreateParticleObjectPool()
{
    if (PoolCreated)
        return;
    for (int i = 0; i < NUM_POOLED_PARTICLE_OBJECTS; ++i) {
        PooledObject[i] = new BK3DPARTICLEOBJECT();
        PooledUsed[i] = 0;
    }
    NumFreePooled = NUM_POOLED_PARTICLE_OBJECTS;
    PoolCreated = true;
}

void DeleteParticleObjectPool()
{
    if (!PoolCreated)
        return;
    // A system still burning is taken out of the world first: the world's next
    // step must not find a deleted object in its list.
    for (int i = 0; i < NUM_POOLED_PARTICLE_OBJECTS; ++i) {
        if (BKWorld && BKWorld->IsDynamicObject(PooledObject[i]))
            BKWorld->DetachObjectFromWorld(PooledObject[i]);
        delete PooledObject[i];
        PooledObject[i] = nullptr;
        PooledUsed[i] = 0;
    }
    NumFreePooled = 0;
    PoolCreated = false;
}

// Hands out the first pooled object that is not in the world's dynamic list, or null when all of
// them are. mode is ignored.
BK3DPARTICLEOBJECT* SpawnParticleObject(const char* name, const PARTICLESYSTEMDEF* def, const BK3DVECTOR& emitter,
                                        const BK3DPLANE* ground, int /*mode*/)
{
    CreateParticleObjectPool();
    for (int i = 0; i < NUM_POOLED_PARTICLE_OBJECTS; ++i) {
        BK3DPARTICLEOBJECT* o = PooledObject[i];
        if (BKWorld && BKWorld->IsDynamicObject(o))
            continue;
        // (A system the world's clearing detached is still marked used.)
        if (!PooledUsed[i])
            --NumFreePooled;
        PooledUsed[i] = 1;
        InitParticleSystem(o, name, def, emitter, ground);
        o->DeleteRequest = 0;
        return o;
    }
    return nullptr;
}

// Spark objects go to the hook. Any other object must be in the pool, be counted as used and be in
// the world; then it gives back its block and texture, leaves the world and is marked free.
void HideParticleObject(BK3DPARTICLEOBJECT* obj)
{
    if (obj->BelongsTo(CLASSNAME_SPARKPARTICLES)) {
        if (HideSparksHook)
            HideSparksHook(obj);
        return;
    }
    int index = -1, used = 0;
    for (int i = 0; i < NUM_POOLED_PARTICLE_OBJECTS; ++i) {
        if (PooledUsed[i])
            ++used;
        if (PooledObject[i] == obj)
            index = i;
    }
    if (used == 0)
        return BKERROR("Attempt to hide a particle object, although none spawned!");
    if (index < 0)
        return BKERROR("Attempt to hide a Particle object which does not reside in the pool!");
    if (!BKWorld || !BKWorld->IsDynamicObject(obj))
        return BKERROR("Attempt to hide an unused Particle object!");
    if (obj->Particle)
        obj->FreeParticles();
    obj->ReleaseTexture();
    BKWorld->DetachObjectFromWorld(obj);
    PooledUsed[index] = 0;
    ++NumFreePooled;
}

int GetNumFreeParticleObjects() { return NumFreePooled; }
