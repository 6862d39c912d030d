#pragma once
// BK3DPARTICLEOBJECT: a scene object that emits, moves and draws up to
// MaxParticles textured sprites described by a particle definition
// (PARTICLESYSTEMDEF, read from the PARTICLES folder by LoadParticleDefinition).
// Particle records come in blocks from the particle pools; the engine keeps a
// pool of particle objects that effect code takes with SpawnParticleObject.

#include <cstdint>

#include "engine.h"
#include "object.h"
#include "vector.h"

constexpr const char* CLASSNAME_BK3DPARTICLEOBJECT = "BK3DPARTICLEOBJECT";
constexpr const char* CLASSNAME_SPARKPARTICLES = "SPARKPARTICLES";
constexpr const char* UNUSED_PARTICLE_NAME = "unused_paricle";
constexpr uint16_t PARTICLEPOOL_FLAGS = OBJFLAG_NOWORLDMEMBER | OBJFLAG_EVERVISIBLE | OBJFLAG_POOLED;
constexpr int NUM_POOLED_PARTICLE_OBJECTS = 100;
constexpr int PARTDEF_TEXTURE_SIZE = 64;
constexpr int PARTDEF_FILENAME_SIZE = 32;
constexpr int MAX_PARTDEF_FILENAME = 31;
constexpr int MAX_CACHED_PARTDEFS = 100;
constexpr float PARTICLE_BOUNDS = 15.0f;
constexpr float DEFAULT_GROUND_D = -200.0f;
constexpr float GROUND_BOUNCE = -0.75f;
constexpr float GROUND_LIFT = 0.01f;
constexpr float GROUND_FRICTION = 1.5f;
constexpr float TRAIL_DROP = 0.02f;
constexpr int MAX_PARTICLE_POOLS = 32;
constexpr int32_t PARTICLE_BLOCKS_PER_UNIT = 16;

constexpr uint8_t NO_RESPAWN = 0;
constexpr uint8_t MANUAL_RESPAWN = 1;
constexpr uint8_t AUTOMATIC_RESPAWN = 2;
constexpr uint32_t PARTICLE_SHADER_DIFFUSE = 0x8000;
constexpr uint32_t PARTICLE_SHADER_ADDITIVE = 0x200;

struct PARTICLESYSTEMDEF {
    uint8_t RespawnType = NO_RESPAWN;
    uint32_t ShaderType = PARTICLE_SHADER_DIFFUSE;
    int16_t MaxParticles = 0;
    int16_t PartsAtCreation = 0;
    int16_t PartsPerSec = 0;
    float LifeTime = 0;
    float LifeTimeSpread = 0;
    BK3DVECTOR ParentVelocity{0, 0, 0};
    float ParentVelocityTakeover = 0;
    float ParentVelocitySpread = 0;
    BK3DVECTOR Gravity{0, 0, 0};
    float GravitySpread = 0;
    float SpawnSpreadRadius = 0;
    BK3DVECTOR SpawnDirection{0, 1, 0};
    float SpawnDirectionVariance = 0;
    float SpawnPower = 0;
    float SpawnPowerSpread = 0;
    float MidKeyFramePosition = 0.5f;
    uint32_t Color[3] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    float Alpha[3] = {1, 1, 1};
    float Size[3] = {1, 1, 1};
    float HeightScale = 1;
    float Angle[3] = {0, 0, 0};
    float SpawnAlphaSpread = 0;
    float SpawnSizeSpread = 0;
    float SpawnAngleSpread = 0;
    float RotationSpeedSpread = 0;
    char TextureName[PARTDEF_TEXTURE_SIZE] = {};
};

struct PARTICLE {
    uint8_t Used;
    float LifeTime;
    float LifeLeft;
    BK3DVERTEX Position;
    BK3DVERTEX TrailPoint;
    Vertex3D ScreenPosition;
    Vertex3D ScreenTrailPoint;
    BK3DVECTOR Velocity;
    BK3DVECTOR Gravity;
    float AlphaFactor;
    float SizeFactor;
    float RotationSpeedFactor;
    float Width;
    float Height;
    float Angle;
    float Alpha;
    uint32_t Color;
    uint8_t Frame;
};

// Reads a definition from the PARTICLES folder, once per file name.
void LoadParticleDefinition(const char* file, PARTICLESYSTEMDEF& def);
// Empties the definition cache (a new run).
void ClearParticleDefinitionCache();
int GetNumCachedParticleDefinitions();

// One pool of particle blocks of one particle count; systems with that many
// particles take their records from it.
struct PARTICLEPOOL {
    int32_t ParticlesPerBlock = 0;
    int32_t BlockSize = 0;  // bytes per block
    int32_t NumBlocks = 0;
    int32_t NumUsed = 0;
    uint8_t* IsUsed = nullptr;
    PARTICLE* Blocks = nullptr;
};
extern PARTICLEPOOL ParticlePool[MAX_PARTICLE_POOLS];
extern int32_t NumParticlePools;
// The pool of blocks of this many particles: the existing one, or a new one of
// units x 16 blocks (null, after an assertion, when all pools are taken).
PARTICLEPOOL* CreateParticlePool(int32_t particles, int32_t units);
// Frees every pool's memory (the end of the program, or a test).
void DeleteParticlePools();
// A free block of the pool of this particle count; null when all are in use.
PARTICLE* AllocParticleBlock(int32_t particles);

class BK3DPARTICLEOBJECT : public BK3DOBJECT {
public:
    BK3DPARTICLEOBJECT();
    BK3DPARTICLEOBJECT(const char* name, const PARTICLESYSTEMDEF* def, const BK3DVECTOR& emitter,
                       const BK3DPLANE* ground, uint16_t flags);
    ~BK3DPARTICLEOBJECT() override;

    void TimeStep(float dt) override;
    void Render() override;
    void SetPosition(const BK3DVECTOR&) override {}
    void SetPositionXYZ(float, float, float) override {}
    void Move(float, float, float) override {}
    void RotateX(const BK3DVECTOR&, float) override {}
    void RotateY(const BK3DVECTOR&, float) override {}
    void RotateZ(const BK3DVECTOR&, float) override {}
    void UpdateBoundingBox() override;
    virtual void FreeParticles();
    virtual void ParticleStepHook(float) {}
    virtual void AllocateParticles();
    virtual int SpawnParticle(float t);

    void SetRespawnType(uint8_t type);
    void SetManualRespawnTime(float seconds);
    void SetPartsPerSec(int16_t n) { PartSys.PartsPerSec = n; }
    void SetLifeTime(float t) { PartSys.LifeTime = t; }
    void SetSpawnPower(float p) { PartSys.SpawnPower = p; }
    void SetGravity(const BK3DVECTOR& g) { PartSys.Gravity = g; }
    void SetParentVelocity(const BK3DVECTOR& v) { PartSys.ParentVelocity = v; }
    void SetSpawnDirection(const BK3DVECTOR& d);
    void SetEmitterPosition(const BK3DVECTOR& p);
    void SetColor(int index, uint32_t color);
    void SetAlpha(int index, float alpha);
    void SetSize(int index, float size);
    void SetAngle(int index, float angle);
    PARTICLE* GetParticleArray() const { return Particle; }
    int16_t GetMaxParticles() const { return PartSys.MaxParticles; }
    int16_t GetNumActive() const { return NumActive; }
    int SpawnInitialParticles();
    // Gives the texture reference back (once).
    void ReleaseTexture();

    PARTICLESYSTEMDEF PartSys;
    PARTICLE* Particle = nullptr;
    int16_t NumActive = 0;
    float ManualRespawnTime = 0;
    BK3DVECTOR PreviousEmitterPosition{0, 0, 0};
    float SpawnRemainder = 0;
    BK3DPLANE GroundPlane;
    uint16_t ParticleTextureId = TEX_NOT_IN_LIST;
};

void InitParticleSystem(BK3DPARTICLEOBJECT* obj, const char* name, const PARTICLESYSTEMDEF* def,
                        const BK3DVECTOR& emitter, const BK3DPLANE* ground);
// The pool of particle objects (made by the preloader, or here on first use).
void CreateParticleObjectPool();
void DeleteParticleObjectPool();
// mode: the caller's mode value (the tile damage passes 2); no part of the
// engine gives it an effect, so it is taken and not used.
BK3DPARTICLEOBJECT* SpawnParticleObject(const char* name, const PARTICLESYSTEMDEF* def, const BK3DVECTOR& emitter,
                                        const BK3DPLANE* ground, int mode = 0);
void HideParticleObject(BK3DPARTICLEOBJECT* obj);
// The pool's free count: 100 when all are free, 0 before the pool exists.
int GetNumFreeParticleObjects();
// Hands spark systems back to their own pool (set by the effects).
extern void (*HideSparksHook)(BK3DPARTICLEOBJECT* obj);
// The shared spawn counter of the frame-time thinning.
extern uint32_t ParticleSpawnCounter;
