/*
 * Builds dynamic objects in one of four ways: from a definition file, from a model file with given
 * physics values, from a cached model, or with no model at all. Each way runs StartCommon first,
 * then sets the physics values, loads the model and finishes with FinishConstruction. Physics
 * state is double-buffered in State, with CurrState and PrevState pointing into it.
 * ApplyTransformation turns the pending movement into the world matrices. ComputeCollisionBox
 * writes the box corners and inward-facing planes that the collision test reads.
 */
#include "dynobj.h"

#include <cmath>

#include "dynfile.h"
#include "fatalerror.h"
#include "gamedbs.h"
#include "gametimer.h"
#include "p3dcache.h"
#include "platform/random.h"
#include "vecops.h"
#include "world.h"

// Rows are indexed by material code, in the same order as MaterialWords; InitPhysics reads only
// the Friction field.
const MATERIALROW MaterialTable[NUM_OBJMATERIALS] = {
    {0.3f, 1.0f, 1.0f},  // CARMETAL
    {0.3f, 1.0f, 0.9f},  // METAL
    {0.3f, 0.0f, 0.9f},  // STONE
    {0.3f, 0.7f, 0.9f},  // WOOD
    {0.3f, 1.3f, 0.9f},  // PLASTIC
    {0.3f, 0.0f, 1.5f},  // RUBBER
    {0.3f, 3.0f, 0.9f},  // EXPLOSIVE
};

const char* const MaterialWords[NUM_OBJMATERIALS] = {"CARMETAL", "METAL",  "STONE",    "WOOD",
                                                     "PLASTIC",  "RUBBER", "EXPLOSIVE"};

namespace {

const char* const COMMS_TEXTURE = "comms.tga";
const char* const NO_DEFINITION = "none";
// Texture variant r shifts every U coordinate by 0.25 * r, so r = 2 shifts by 0.5.
const float COMMS_U_STEP = 0.25f;

// Writes v into elements 12 to 14, the translation slots that ComputeCollisionBox also reads.
BK3DMATRIX Translation(const BK3DVECTOR& v)
{
    BK3DMATRIX m;
    m[12] = v.x, m[13] = v.y, m[14] = v.z;
    return m;
}

}  // namespace

// Points CurrState and PrevState into State and starts both as the same zero state with identity
// orientation and a TIMER_STEP step. This must run before SetModelPhysics or the constructor,
// because they write CurrState->Position.
void BK3DDYNAMICOBJECT::StartCommon()
{
    BKASSERT_TEXT(BKWorld != nullptr, "BKWorld != NULL");
    BKASSERT_TEXT(BKValue != nullptr, "BKValue != NULL");
    ObjectType = OBJTYPE_DYNAMICOBJECT;
    RegisterClassName(CLASSNAME_BK3DDYNAMICOBJECT);
    CurrState = &State[0];
    PrevState = &State[1];
    *CurrState = PHYSICSSTATE();
    MatrixIdentity(CurrState->OrientationMatrix);
    QuaternionFromMatrix(CurrState->Orientation, CurrState->OrientationMatrix);
    CurrState->LastIntegrationStep = TIMER_STEP;
    *PrevState = *CurrState;
    CurrState->Position = BK3DVECTOR(0, 0, 0);
    CenterOfMass = BK3DVECTOR(0, 0, 0);
}

// A mass equal to ATTACHED_MARK marks the object as attached and replaces the mass with
// ATTACHED_MASS; a null centre of mass means the origin.
void BK3DDYNAMICOBJECT::SetModelPhysics(int8_t material, float mass, const BK3DVECTOR* centreOfMass)
{
    DefinitionFile = NO_DEFINITION;
    Material = material;
    Mass = mass;
    AttachedToGround = 0;
    if (mass == ATTACHED_MARK) {
        AttachedToGround = 1;
        Mass = ATTACHED_MASS;
    }
    CenterOfMass = centreOfMass ? *centreOfMass : BK3DVECTOR(0, 0, 0);
    CurrState->Position = CenterOfMass;
}

// Without a model the physics and texture setup are skipped and only the track-location and
// collision-shape pointers are cleared.
void BK3DDYNAMICOBJECT::FinishConstruction(bool withModel)
{
    TrackLocation = nullptr;
    CollData.NumCollShapeLineSegments = 0;
    CollData.CollShapePoints = nullptr;
    CollData.CollShapeLineSeg = nullptr;
    if (!withModel)
        return;
    InitPhysics();
    ApplyTextureVariant();
}

BK3DDYNAMICOBJECT::BK3DDYNAMICOBJECT(const char* name, const String& definitionFile, uint8_t loadMode,
                                     const String& meshList, uint16_t flags)
    : BK3DPOLYGONOBJECT(name, flags)
{
    StartCommon();
    // When the file is missing or can't be opened, only DefinitionFile is filled, so an empty
    // model name reaches LoadP3D.
    const DYNOBJDEFINITION def = ReadDynamicObjectFile(definitionFile);
    DefinitionFile = def.DefinitionFile;
    P3DFile = def.ModelFile;
    Material = def.Material;
    Mass = def.Mass;
    AttachedToGround = def.AttachedToGround;
    CenterOfMass = def.CenterOfMass;
    CurrState->Position = CenterOfMass;
    LoadP3D(def.ModelFile.c_str(), loadMode, meshList);
    FinishConstruction(true);
}

BK3DDYNAMICOBJECT::BK3DDYNAMICOBJECT(const String& name, uint8_t loadMode, const String& meshList,
                                     const String& modelFile, int8_t material, float mass,
                                     const BK3DVECTOR* centreOfMass, uint16_t flags)
    : BK3DPOLYGONOBJECT(name.c_str(), flags)
{
    StartCommon();
    SetModelPhysics(material, mass, centreOfMass);
    P3DFile = modelFile;
    LoadP3D(modelFile.c_str(), loadMode, meshList);
    FinishConstruction(true);
}

BK3DDYNAMICOBJECT::BK3DDYNAMICOBJECT(const String& name, uint8_t loadMode, const String& meshList,
                                     const BK3DPOLYGONOBJECT* cached, int8_t material, float mass,
                                     const BK3DVECTOR* centreOfMass, uint16_t flags)
    : BK3DPOLYGONOBJECT(name.c_str(), flags)
{
    StartCommon();
    SetModelPhysics(material, mass, centreOfMass);
    CopyFromCachedModel(this, cached, loadMode, meshList);
    FinishConstruction(true);
}

BK3DDYNAMICOBJECT::BK3DDYNAMICOBJECT(const String& name, uint16_t flags) : BK3DPOLYGONOBJECT(name.c_str(), flags)
{
    StartCommon();
    DefinitionFile = NO_DEFINITION;
    FinishConstruction(false);
}

BK3DDYNAMICOBJECT::~BK3DDYNAMICOBJECT()
{
    DeleteTrackLocation();
    FreeCollisionShape();
}

// Runs after the model is loaded. Creates the track location and the collision shape, zeroes every
// motion vector, and copies the state into PrevState last so that the first step starts from
// identical states.
void BK3DDYNAMICOBJECT::InitPhysics()
{
    // The material table has seven rows: any other code would read past it.
    if (Material < 0 || Material >= NUM_OBJMATERIALS) {
        BKERRORINT("Dynamic object / car with invalid material type!", "Material", Material);
        Material = 0;
    }
    CreateTrackLocation();
    BuildCollisionShape();
    PHYSICSSTATE& c = *CurrState;
    c.Force = c.Torque = c.Acceleration = c.AngularAcceleration = BK3DVECTOR(0, 0, 0);
    c.LinearImpulse = c.AngularImpulse = c.Velocity = c.AngularVelocity = BK3DVECTOR(0, 0, 0);
    SetPhysicsState(0);
    SetGravityState(0);
    SetCollisionState(0);
    // Attached objects skip SetMass, whose assertion requires a mass above 0.
    if (!AttachedToGround)
        SetMass(Mass);
    Gravity = PHYS_GRAVITY;
    Friction = MaterialTable[Material].Friction;
    Exploded = 0;
    *PrevState = *CurrState;
}

// For each texture named comms.tga, BKrand picks r in 0 to COMMS_TEXTURE_VARIANTS - 1. The value 0
// keeps the texture; any other value shifts the U coordinates of that texture group's polygons in
// every mesh. The group range is cut at NumPolys.
void BK3DDYNAMICOBJECT::ApplyTextureVariant()
{
    for (int t = 0; t < NumTextures; ++t) {
        if (String(ModelTexture[t].Name) != COMMS_TEXTURE)
            continue;
        const int r = BKrand() % COMMS_TEXTURE_VARIANTS;
        if (r == 0)
            continue;
        const float du = COMMS_U_STEP * static_cast<float>(r);
        for (int m = 0; m < NumMeshes; ++m) {
            BK3DMESH& mesh = Mesh[m];
            if (!mesh.TexGroup || t >= NumTextures)
                continue;
            const BK3DTEXGROUP& group = mesh.TexGroup[t];
            for (int i = group.First; i < group.First + group.Count && i < mesh.NumPolys; ++i) {
                BK3DPOLYGON& p = mesh.Poly[i];
                p.U1 += du, p.U2 += du, p.U3 += du;
            }
        }
    }
}

TRACKLOCATION* BK3DDYNAMICOBJECT::GetTrackLocation() const
{
    BKASSERT_TEXT(TrackLocation != nullptr, "TrackLocation != NULL");
    return TrackLocation;
}

void BK3DDYNAMICOBJECT::SetExploded(uint8_t exploded)
{
    BKASSERT_TEXT(Material == OBJMAT_EXPLOSIVE, "Material == OBJMAT_EXPLOSIVE");
    BKASSERT_TEXT(exploded == 0 || exploded == 1, "exploded == 0 || exploded == 1");
    Exploded = exploded;
}

uint8_t BK3DDYNAMICOBJECT::IsExploded() const
{
    BKASSERT_TEXT(Material == OBJMAT_EXPLOSIVE, "Material == OBJMAT_EXPLOSIVE");
    return Exploded;
}

void BK3DDYNAMICOBJECT::TimeStep(float dt)
{
    IntegratePhysics(dt);
    // Moved is read after IntegratePhysics and before the base step runs, and that value decides
    // whether the track location follows.
    const bool moved = Moved != 0;
    BK3DPOLYGONOBJECT::TimeStep(dt);
    if (moved)
        UpdateTrackLocation();
}

// Sets the orientation directly; Moved = 1 lets the next ApplyTransformation rebuild the matrices.
void BK3DDYNAMICOBJECT::SetTransformation(const float* matrix)
{
    BKASSERT_TEXT(AlwaysApplyTransforms == 0, "AlwaysApplyTransforms == 0");
    MatrixCopy(Transformation, matrix);
    MatrixCopy(CurrState->OrientationMatrix, matrix);
    QuaternionFromMatrix(CurrState->Orientation, matrix);
    Moved = 1;
}

// Position ends up as the centre of mass minus the rotated CenterOfMass offset. PendingMovement
// moves both points while it still holds its translation. The translation is cleared before the
// multiply, so only its rotation turns the orientation. PendingMovement is reset at the end so the
// same movement is never applied twice.
void BK3DDYNAMICOBJECT::ApplyTransformation()
{
    if (!Moved)
        return;
    PHYSICSSTATE& c = *CurrState;
    BK3DVECTOR position = VSub(c.Position, VTransform(c.OrientationMatrix, CenterOfMass));
    c.Position = VTransform(PendingMovement, c.Position);
    position = VTransform(PendingMovement, position);
    MatrixClearTranslation(PendingMovement);
    MatrixMultiply(c.OrientationMatrix, PendingMovement);
    MatrixCopy(Transformation, c.OrientationMatrix);
    QuaternionFromMatrix(c.Orientation, Transformation);
    Position = position;
    MatrixCopy(WorldMatrix, Transformation);
    MatrixMultiply(WorldMatrix, Translation(position));
    MatrixInverse(InverseWorldMatrix, WorldMatrix);
    MatrixCopy(WorldRotation, WorldMatrix);
    MatrixClearTranslation(WorldRotation);
    MatrixCopy(InverseWorldRotation, InverseWorldMatrix);
    MatrixClearTranslation(InverseWorldRotation);
    UpdateMeshTransforms();
    if (c.Resting && !(ObjectFlags & OBJFLAG_NOWORLDMEMBER))
        UpdateMeshTransforms();
    FrontVector = VTransform(Transformation, BK3DVECTOR(0, 0, 1));
    UpVector = VTransform(Transformation, BK3DVECTOR(0, 1, 0));
    SideVector = VTransform(Transformation, BK3DVECTOR(1, 0, 0));
    if (NormalsDirty) {
        CalcPolygonNormals();
        CalcVertexNormals();
        NormalsDirty = 0;
    }
    MatrixIdentity(PendingMovement);
    LightingDirty = 1;
}

void BK3DDYNAMICOBJECT::ComputeCollisionBox()
{
    // Uses the collision mesh when there is one and otherwise the main mesh.
    const int index = HasCollisionMesh() ? CollisionMeshIndex : MainMeshIndex;
    BK3DVECTOR c[BOX_CORNERS];
    const float* m = nullptr;
    float hx, hy, hz;
    if (index >= 0 && index < NumMeshes) {
        const BK3DMESH& mesh = Mesh[index];
        hx = mesh.Length / COLLBOX_SCALE, hy = mesh.Height / COLLBOX_SCALE, hz = mesh.Depth / COLLBOX_SCALE;
        m = mesh.MeshWorld;
    } else {
        // Without a collision or main mesh the model's box stands in.
        hx = Length / COLLBOX_SCALE, hy = Height / COLLBOX_SCALE, hz = Depth / COLLBOX_SCALE;
        m = WorldMatrix;
    }
    // Corners 0 to 3 form the bottom (y = -hy) and corners 4 to 7 the top, so corner 0 (-x, -y,
    // +z) and corner 6 (+x, +y, -z) are diagonal.
    const BK3DVECTOR local[BOX_CORNERS] = {{-hx, -hy, hz}, {hx, -hy, hz}, {hx, -hy, -hz}, {-hx, -hy, -hz},
                                           {-hx, hy, hz},  {hx, hy, hz},  {hx, hy, -hz},  {-hx, hy, -hz}};
    // Each corner goes through the matrix with a divide by w; an identity matrix, or a w of 0,
    // leaves the local corner unchanged.
    const bool identity = IsIdentityMatrix(m);
    for (int i = 0; i < BOX_CORNERS; ++i) {
        c[i] = local[i];
        if (identity)
            continue;
        const float x = c[i].x, y = c[i].y, z = c[i].z;
        const float w = x * m[3] + y * m[7] + z * m[11] + m[15];
        if (w == 0)
            continue;
        c[i] = BK3DVECTOR((x * m[0] + y * m[4] + z * m[8] + m[12]) / w, (x * m[1] + y * m[5] + z * m[9] + m[13]) / w,
                          (x * m[2] + y * m[6] + z * m[10] + m[14]) / w);
    }
    for (int i = 0; i < BOX_CORNERS; ++i)
        CollData.BoxCorners[i] = c[i];
    // Faces come in the order -x, +x, bottom, top, -z, +z, and each cross product points into the
    // box. With an identity matrix, face 0 gets n = (1, 0, 0) and d = -hx, so the centre lies hx
    // inside.
    const int faces[BOX_PLANES][3] = {{4, 0, 3}, {5, 2, 1}, {0, 1, 3}, {7, 5, 4}, {6, 7, 3}, {5, 0, 4}};
    for (int f = 0; f < BOX_PLANES; ++f) {
        const BK3DVECTOR& p = c[faces[f][0]];
        const BK3DVECTOR n = VNormalize(VCross(VSub(c[faces[f][1]], p), VSub(c[faces[f][2]], p)));
        CollData.BoxPlanes[f].x = n.x, CollData.BoxPlanes[f].y = n.y, CollData.BoxPlanes[f].z = n.z;
        CollData.BoxPlanes[f].d = VDot(n, p);
    }
}
