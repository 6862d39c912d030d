#pragma once
// DEBRISOBJECT: the shower of small pieces that flies off a broken tile mesh.
// One mesh holds all pieces (quads or seven-vertex chunks); the object moves,
// turns and bounces each piece itself and hides after eight seconds. Debris
// objects come from six pools, one per type, filled once by the preloader;
// spawning takes a free one into the world, hiding gives it back.

#include <cstdint>

#include "polyobj.h"

constexpr const char* CLASSNAME_DEBRISOBJECT = "DEBRISOBJECT";
constexpr int NUM_DEBRIS_TYPES = 6;
constexpr int MAX_DEBRIS_PIECE_VERTS = 7;
constexpr float DEBRIS_LIFETIME = 8.0f;
constexpr float DEBRIS_RENDER_DISTANCE = 40000.0f;  // squared
constexpr float DEBRIS_DEFAULT_GROUND_D = -200.0f;
constexpr float DEBRIS_BOUNCE = -0.5f;
constexpr float DEBRIS_FRICTION = 0.5f;
constexpr float DEBRIS_LIFT = 0.01f;
constexpr float DEBRIS_BOX_HALF = 20.0f;
constexpr uint32_t OBJTYPE_DEBRISOBJECT = OBJTYPE_POLYGON | OBJTYPE_DEBRIS;
constexpr uint16_t DEBRIS_FLAGS = OBJFLAG_EVERVISIBLE | OBJFLAG_EFFECT | OBJFLAG_POLYGONDATA | OBJFLAG_POOLED;

// The fixed data of one debris type.
struct DEBRISTYPE {
    int PoolSize;
    const char* Model;
    uint32_t NumPieces;
    int16_t VertsPerPiece;
    float PieceScale;
    float Spread;  // for types 4 and 5 a factor of the breaking mesh's largest extent
    bool SpreadFromMesh;
    float Gravity;
};
extern const DEBRISTYPE DebrisTypes[NUM_DEBRIS_TYPES];

struct DEBRISPIECE {
    BK3DVECTOR Position{0, 0, 0};
    BK3DMATRIX StepRotation;
    BK3DVECTOR PieceOffset[MAX_DEBRIS_PIECE_VERTS];
    BK3DVECTOR Velocity{0, 0, 0};
    float RotationSpeed[3] = {0, 0, 0};
};

class DEBRISOBJECT : public BK3DPOLYGONOBJECT {
public:
    // Builds one pool object from the type's model in the world's model cache;
    // it stays outside the world until it is spawned.
    DEBRISOBJECT(const char* name, uint8_t type, const BK3DVECTOR& position, const BK3DPLANE* plane);
    ~DEBRISOBJECT() override;

    void TimeStep(float dt) override;
    void Render() override;
    void UpdateBoundingBox() override;

    // The pieces whose vertices the model's mesh holds (all of them, unless the
    // model failed its vertex count).
    uint32_t PiecesInMesh() const;
    // Places the pieces around position with the velocity (offsets only on the first spawn).
    void SetupPieces(const BK3DVECTOR& position, const BK3DVECTOR& velocity, float spread, bool firstSpawn);

    uint8_t DebrisType = 0;
    uint32_t NumDebrisPieces = 0;
    int16_t VertsPerPiece = 0;
    DEBRISPIECE* Pieces = nullptr;
    float Lifetime = DEBRIS_LIFETIME;
    BK3DPLANE GroundPlane;
};

struct DEBRISPOOL {
    DEBRISOBJECT** Object = nullptr;
    uint8_t* Initialised = nullptr;
    uint8_t* InUse = nullptr;
    int Size = 0;
    int NumFree = 0;
};
extern DEBRISPOOL DebrisPool[NUM_DEBRIS_TYPES];

// Fills the six pools (types 0, 3, 1, 2, 4, 5); the world and its model cache must exist.
void CreateDebrisPools();
// Deletes every pool object (detached from the world first).
void DeleteDebrisPools();
// A free object of the type's pool, flying from position; null when the pool is exhausted or empty.
DEBRISOBJECT* SpawnDebris(int type, uint8_t keepTexture, const String& textureName, const BK3DVECTOR& position,
                          const BK3DVECTOR& velocity, const BK3DPLANE* plane, const BK3DMESH* mesh);
void HideDebris(DEBRISOBJECT* debris);
