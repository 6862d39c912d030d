#pragma once
// BK3DDYNAMICOBJECT: the engine's movable scene object, a P3D polygon model
// carrying a rigid body (mass, centre of mass, inertia and two physics
// states), collision data and a place on the track. The world calls its
// TimeStep once per fixed step; the object then runs its collision pass and
// response, integrates its physics, brings its transformation up to date and
// refreshes its track location.
//
// Files: dynobj.cpp (construction, transformation, collision box), dynfile.cpp
// (definition files), physics.cpp and physicsstep.cpp (rigid body),
// collision.cpp (collision data, shape and pass), candidates.cpp,
// staticcoll.cpp and shapetest.cpp (static tests), dyncoll.cpp (dynamic
// test), response.cpp, collsound.cpp (sounds, impact, dents),
// tracklocation.cpp.

#include <cstdint>

#include "bkstring.h"
#include "colldata.h"
#include "physicsstate.h"
#include "polyobj.h"
#include "tracklocation.h"

constexpr const char* CLASSNAME_BK3DDYNAMICOBJECT = "BK3DDYNAMICOBJECT";
constexpr uint32_t OBJTYPE_DYNAMICOBJECT = 3;

// Materials, the rows of MaterialTable.
constexpr int8_t OBJMAT_CARMETAL = 0;
constexpr int8_t OBJMAT_METAL = 1;
constexpr int8_t OBJMAT_STONE = 2;
constexpr int8_t OBJMAT_WOOD = 3;
constexpr int8_t OBJMAT_PLASTIC = 4;
constexpr int8_t OBJMAT_RUBBER = 5;
constexpr int8_t OBJMAT_EXPLOSIVE = 6;
constexpr int NUM_OBJMATERIALS = 7;

struct MATERIALROW {
    float Friction;
    float Deformability;
    float Bounce;
};
extern const MATERIALROW MaterialTable[NUM_OBJMATERIALS];
// The material words of the definition files, by code.
extern const char* const MaterialWords[NUM_OBJMATERIALS];

constexpr float ATTACHED_MASS = 100000.0f;
constexpr float ATTACHED_MARK = -1.0f;
constexpr float COLLBOX_SCALE = 1.98f;
constexpr int COMMS_TEXTURE_VARIANTS = 4;

class BK3DDYNAMICOBJECT : public BK3DPOLYGONOBJECT {
public:
    // From a definition file (.bdo in TRKDATA/DYNAMICS, or a car folder).
    BK3DDYNAMICOBJECT(const char* name, const String& definitionFile, uint8_t loadMode, const String& meshList,
                      uint16_t flags);
    // From a model file.
    BK3DDYNAMICOBJECT(const String& name, uint8_t loadMode, const String& meshList, const String& modelFile,
                      int8_t material, float mass, const BK3DVECTOR* centreOfMass, uint16_t flags);
    // From the model cache.
    BK3DDYNAMICOBJECT(const String& name, uint8_t loadMode, const String& meshList, const BK3DPOLYGONOBJECT* cached,
                      int8_t material, float mass, const BK3DVECTOR* centreOfMass, uint16_t flags);
    // Bare: no model and no physics; the subclass loads its model, sets
    // material, mass and centre of mass and calls InitPhysics.
    BK3DDYNAMICOBJECT(const String& name, uint16_t flags);
    ~BK3DDYNAMICOBJECT() override;

    void TimeStep(float dt) override;
    void Render() override { BK3DPOLYGONOBJECT::Render(); }
    void SetTransformation(const float* matrix) override;
    void ApplyTransformation() override;
    void ApplyObjectLights() override { BK3DPOLYGONOBJECT::ApplyObjectLights(); }
    void RenderDone() override { BK3DPOLYGONOBJECT::RenderDone(); }
    void UpdateShadowState() override;

    // Physics step (physicsstep.cpp).
    virtual void ApplyForces();
    virtual void IntegratePhysics(float dt);
    virtual void ApplyGravity();
    virtual void ApplyDamping();
    virtual void ApplyContactDamping();
    // Collision (collision.cpp and the test files).
    virtual void UpdateCollisionBox();
    virtual void CheckCollisionCandidates();
    virtual void CheckDynamicCollisionCandidates();
    virtual void CheckStaticCollisionCandidates();
    virtual void CollisionResponse();
    virtual void CollisionHook() {}
    virtual void CollisionSoundHandler();
    virtual void ImpactHandler();
    virtual void Deform(const BK3DVECTOR& point, const BK3DVECTOR& impulse);
    virtual void DeformPoints(int16_t count, BK3DVERTEX* points, float* resist, const BK3DVECTOR& centre,
                              float strength, const BK3DVECTOR& direction);

    // Set-up after the model exists: track location, collision shape, physics.
    void InitPhysics();

    // Accessors.
    String GetDefinitionFile() const { return DefinitionFile; }
    int8_t GetMaterial() const { return Material; }
    float GetMass() const { return Mass; }
    uint8_t IsAttachedToGround() const { return AttachedToGround; }
    float GetFriction() const { return MaterialTable[Material].Friction; }
    float GetDeformability() const { return MaterialTable[Material].Deformability; }
    BK3DVECTOR* GetCenterOfMass() { return &CenterOfMass; }
    BK3DVECTOR* GetPositionPtr() { return &CurrState->Position; }
    TRACKLOCATION* GetTrackLocation() const;
    void SetExploded(uint8_t exploded);
    uint8_t IsExploded() const;
    void ComputeCollisionBox();

    // Physics (physics.cpp).
    void SetPhysicsState(uint8_t state);
    uint8_t GetPhysicsState() const { return PhysicsOn; }
    void SetGravityState(uint8_t state);
    uint8_t GetGravityState() const { return GravityOn; }
    uint8_t IsResting() const { return CurrState->Resting; }
    void WakeUp();
    uint8_t IsInContact() const { return InContact; }
    void SetMass(float mass);
    void AddForce(const BK3DVECTOR& f);
    void AddRelativeForce(const BK3DVECTOR& f);
    void AddForceAtPoint(const BK3DVECTOR& p, const BK3DVECTOR& f);
    void AddImpulse(const BK3DVECTOR& j);
    void AddRelativeImpulse(const BK3DVECTOR& j);
    void AddImpulseAtPoint(const BK3DVECTOR& p, const BK3DVECTOR& j);
    void ClearForces();
    void ClearImpulses();
    void ClearAccelerations();
    void ClearVelocities();
    BK3DVECTOR GetVelocity() const { return CurrState->Velocity; }
    BK3DVECTOR GetAngularVelocity() const { return CurrState->AngularVelocity; }
    BK3DVECTOR GetPointVelocity(const BK3DVECTOR& p) const;
    void SetVelocity(const BK3DVECTOR& v);
    void SetAngularVelocity(const BK3DVECTOR& w);
    void ScaleVelocities(float factor);
    PHYSICSSTATE* GetCurrState() const { return CurrState; }
    PHYSICSSTATE* GetPrevState() const { return PrevState; }
    void UpdateWorldInertia();

    // Collision data (collision.cpp).
    void SetCollisionState(uint8_t state);
    uint8_t GetCollisionState() const { return CollisionOn; }
    void ResetCollisionData();
    void BuildCollisionShape();
    void FreeCollisionShape();
    void PrepareCollisionShape();
    static void ComputeBoxBounds(const BK3DVECTOR* corners, BK3DVECTOR& boundsMin, BK3DVECTOR& boundsMax);
    bool AddCollision(uint8_t isDynamic, BK3DOBJECT* candidate, BK3DMESH* mesh, int16_t polygonIndex,
                      uint16_t contactFlags, const BK3DVECTOR* point, const BK3DVECTOR* pointVelocity,
                      const BK3DVECTOR* objectVelocity, float closingVelocity, const BK3DVECTOR* normal,
                      float penetration);
    // Moves a recorded contact to another point: its velocities and closing terms follow.
    static void SetContactPoint(SINGLECOLLDATA& c, const BK3DVECTOR& point, const BK3DVECTOR& pointVelocity,
                                float closingVelocity, float penetration);
    // A collision mesh of its own with polygons; one without any counts as none
    // (the object is tested with its box, made from the main mesh).
    bool HasCollisionMesh() const
    {
        return CollisionMeshIndex >= 0 && CollisionMeshIndex < NumMeshes && Mesh[CollisionMeshIndex].NumPolys > 0 &&
               Mesh[CollisionMeshIndex].NumVertices > 0;
    }
    bool HasCollisionShape() const { return HasCollisionMesh() && CollisionMeshIndex != MainMeshIndex; }
    const COLLDATA& GetCollData() const { return CollData; }
    const COLLDATA& GetPrevCollData() const { return PrevCollData; }

    // Candidate lists (candidates.cpp).
    bool AddStaticCandidate(BK3DOBJECT* obj);
    bool AddDynamicCandidate(BK3DDYNAMICOBJECT* obj);
    void RemoveStaticCandidate(BK3DOBJECT* obj);
    void RemoveDynamicCandidate(BK3DDYNAMICOBJECT* obj);
    bool HasStaticCandidate(const BK3DOBJECT* obj) const;
    bool HasDynamicCandidate(const BK3DDYNAMICOBJECT* obj) const;

    // Tests (staticcoll.cpp, shapetest.cpp, dyncoll.cpp).
    bool SeparatingAxisGate() const;
    bool TestBoxAgainstPolygon();
    // Adds the corners of the triangle under test to an earlier corner contact
    // of the pass in the same plane of the same mesh; false when there is none.
    bool JoinCoplanarCornerContact(const BK3DVECTOR& cornerSum, float cornerDepth, const BK3DVECTOR& normal,
                                   float penetration);
    bool TestShapeAgainstPolygon();
    void TestDynamicCandidate();
    void HandleExplosiveCollision();

    // Track location (tracklocation.cpp).
    void CreateTrackLocation();
    void DeleteTrackLocation();
    void UpdateTrackLocation();

    String DefinitionFile;
    int8_t Material = 0;
    float Mass = 0;
    float Gravity = PHYS_GRAVITY;
    BK3DVECTOR CenterOfMass{0, 0, 0};
    uint8_t AttachedToGround = 0;
    uint8_t Exploded = 0;
    uint8_t NormalsDirty = 0;
    uint8_t PhysicsOn = 0;
    uint8_t GravityOn = 0;
    uint8_t CollisionOn = 0;
    PHYSICSSTATE State[2];
    PHYSICSSTATE* CurrState = &State[0];
    PHYSICSSTATE* PrevState = &State[1];
    COLLDATA CollData;
    COLLDATA PrevCollData;
    COLLTESTDATA CollTest;
    uint8_t InContact = 0;
    float Friction = 0;
    TRACKLOCATION* TrackLocation = nullptr;

protected:
    void StartCommon();
    void FinishConstruction(bool withModel);
    void SetModelPhysics(int8_t material, float mass, const BK3DVECTOR* centreOfMass);
    void ApplyTextureVariant();
    void ApplyImpulses();
    void ComputeAccelerations();
    void IntegrateOrientation();
    void UpdateResting(float dt);
};
