/*
 * Pools of debris objects, one pool per debris type. A debris object is a model whose vertices are
 * split into pieces that fly, fall, bounce and spin. CreateDebrisPools must run first, with
 * BKWorld and its P3DCache present, because every pooled object copies its model at creation.
 * SpawnDebris takes an object that is not attached to the world, sets up its pieces and attaches
 * it. TimeStep moves the pieces and writes their vertices until Lifetime runs out. HideDebris then
 * detaches the object and so makes it free again.
 */
#include "debris.h"

#include <algorithm>
#include <cmath>

#include "enginechecks.h"
#include "matrix.h"
#include "p3dcache.h"
#include "random.h"
#include "vecops.h"
#include "world.h"

const DEBRISTYPE DebrisTypes[NUM_DEBRIS_TYPES] = {
    {15, "debris1.p3d", 7, 4, 4.0f, 2.0f, false, 4.8f}, {70, "debris2.p3d", 7, 4, 1.5f, 0.3f, false, 4.8f},
    {35, "debris2.p3d", 7, 4, 1.5f, 0.5f, false, 4.8f}, {20, "debris1.p3d", 7, 4, 1.0f, 1.0f, false, 9.6f},
    {20, "debris4.p3d", 14, 7, 1.8f, 0.4f, true, 8.0f}, {15, "debris3.p3d", 14, 7, 1.8f, 0.4f, true, 8.0f},
};

DEBRISPOOL DebrisPool[NUM_DEBRIS_TYPES];

namespace {

// Pools are built in this order, not by type index. Each type appears once.
constexpr int POOL_FILL_ORDER[NUM_DEBRIS_TYPES] = {0, 3, 1, 2, 4, 5};

// Gives 0.00 to 0.99 in steps of 0.01.
float Random100() { return static_cast<float>(BKrand() % 100) / 100.0f; }

}  // namespace

DEBRISOBJECT::DEBRISOBJECT(const char* name, uint8_t type, const BK3DVECTOR& position, const BK3DPLANE* plane)
    : BK3DPOLYGONOBJECT(name, OBJFLAG_NOWORLDMEMBER | OBJFLAG_POOLED)
{
    RegisterClassName(CLASSNAME_DEBRISOBJECT);
    ObjectType = OBJTYPE_DEBRISOBJECT;
    ObjectFlags = OBJFLAG_EVERVISIBLE | OBJFLAG_EFFECT | OBJFLAG_POLYGONDATA | OBJFLAG_POOLED;
    AlwaysApplyTransforms = 1;
    BKASSERT_TEXT(type < NUM_DEBRIS_TYPES, "type < NUM_DEBRIS_TYPES");
    // An out-of-range type falls back to type 0 after the assert.
    DebrisType = type < NUM_DEBRIS_TYPES ? type : 0;
    const DEBRISTYPE& t = DebrisTypes[DebrisType];
    NumDebrisPieces = t.NumPieces;
    VertsPerPiece = t.VertsPerPiece;
    Pieces = new DEBRISPIECE[NumDebrisPieces];
    BKASSERT_TEXT(BKWorld != nullptr && BKWorld->P3DCache != nullptr, "BKWorld");
    CopyFromCachedModel(this, BKWorld->P3DCache->GetCachedModel(t.Model), P3DLOAD_ALL, "");
    Lifetime = DEBRIS_LIFETIME;
    MaxRenderDistance = DEBRIS_RENDER_DISTANCE;
    // The pieces are written over the model's vertices; a few vertices more
    // than the pieces take stay as they are.
    BKASSERT_TEXT(NumMeshes == 1, "NumMeshes == 1");
    // Integer division, so the mesh must hold at least NumPieces * VertsPerPiece vertices.
    BKASSERT_TEXT(NumMeshes >= 1 && static_cast<uint32_t>(Mesh[0].NumVertices / VertsPerPiece) == NumDebrisPieces,
                  "(Mesh[0].NumVertices / VertsPerPiece) == NumDebrisPieces");
    if (plane) {
        GroundPlane = *plane;
    } else {
        // Without a given plane, the ground is the horizontal plane y = 1 with the default d.
        GroundPlane = BK3DPLANE();
        GroundPlane.y = 1;
        GroundPlane.d = DEBRIS_DEFAULT_GROUND_D;
    }
    Position = position;
    // The assignment above replaced the flags passed to the base constructor, and this adds both
    // pool flags back.
    ObjectFlags |= OBJFLAG_NOWORLDMEMBER | OBJFLAG_POOLED;
}

DEBRISOBJECT::~DEBRISOBJECT() { delete[] Pieces; }

// The number of pieces whose vertices exist in the mesh. Pieces beyond it are simulated but not
// drawn.
uint32_t DEBRISOBJECT::PiecesInMesh() const
{
    if (NumMeshes < 1 || VertsPerPiece <= 0 || Mesh[0].NumVertices <= 0)
        return 0;
    return std::min(NumDebrisPieces, static_cast<uint32_t>(Mesh[0].NumVertices / VertsPerPiece));
}

// Each piece starts in a box of width s around p, from p.y up to p.y + s/2. Its velocity is a
// random share of v plus three times its offset from p, and y gets 1 more. Example: s = 2, p.x = 0
// and a draw of 0.75 put x at 0.5, which adds 1.5 to the x velocity.
void DEBRISOBJECT::SetupPieces(const BK3DVECTOR& p, const BK3DVECTOR& v, float s, bool firstSpawn)
{
    const float k = DebrisTypes[DebrisType].PieceScale;
    BK3DVERTEX* vert = NumMeshes > 0 ? Mesh[0].Vertex : nullptr;
    const uint32_t inMesh = PiecesInMesh();
    for (uint32_t i = 0; i < NumDebrisPieces; ++i) {
        DEBRISPIECE& piece = Pieces[i];
        piece.Position.x = p.x - s / 2 + Random100() * s;
        piece.Position.y = p.y + Random100() * s / 2;
        piece.Position.z = p.z - s / 2 + Random100() * s;
        piece.Velocity.x = Random100() * v.x * 0.75f + 3 * (piece.Position.x - p.x);
        piece.Velocity.y = Random100() * v.y * 0.95f + 1 + 3 * (piece.Position.y - p.y);
        piece.Velocity.z = Random100() * v.z * 0.75f + 3 * (piece.Position.z - p.z);
        MatrixIdentity(piece.StepRotation);
        const float comps[3] = {v.x, v.y, v.z};
        for (int a = 0; a < 3; ++a)
            piece.RotationSpeed[a] = static_cast<float>(100 + BKrand() % 100) * comps[a] / k;
        // Offsets are taken only on the first spawn. TimeStep overwrites the mesh vertices, so
        // later spawns reuse the stored offsets.
        if (firstSpawn && i < inMesh) {
            const BK3DVERTEX* first = vert + static_cast<size_t>(i) * static_cast<size_t>(VertsPerPiece);
            BK3DVECTOR centre(0, 0, 0);
            for (int j = 0; j < VertsPerPiece; ++j)
                centre = VAdd(centre, BK3DVECTOR(first[j].x, first[j].y, first[j].z));
            centre = VScale(centre, 1.0f / static_cast<float>(VertsPerPiece));
            for (int j = 0; j < VertsPerPiece; ++j)
                piece.PieceOffset[j] = VScale(VSub(BK3DVECTOR(first[j].x, first[j].y, first[j].z), centre), k);
        }
    }
    // Every corner gets the renderer's light colour, or white without a renderer.
    const uint32_t colour = BKRender ? BKRender->GetLightColorWord() : 0xFFFFFF;
    for (int i = 0; NumMeshes > 0 && i < Mesh[0].NumPolys; ++i)
        Mesh[0].Poly[i].Color1 = Mesh[0].Poly[i].Color2 = Mesh[0].Poly[i].Color3 = colour;
}

// When the lifetime runs out, the object is hidden and the base step is skipped.
void DEBRISOBJECT::TimeStep(float dt)
{
    Lifetime -= dt;
    if (Lifetime < 0) {
        HideDebris(this);
        return;
    }
    if (NumDebrisPieces == 0)
        return;
    const float g = DebrisTypes[DebrisType].Gravity;
    BK3DVECTOR centre(0, 0, 0);
    BK3DVERTEX* vert = NumMeshes > 0 ? Mesh[0].Vertex : nullptr;
    const uint32_t inMesh = PiecesInMesh();
    for (uint32_t i = 0; i < NumDebrisPieces; ++i) {
        DEBRISPIECE& piece = Pieces[i];
        // Position advances with the old velocity before gravity is applied.
        piece.Position = VAdd(piece.Position, VScale(piece.Velocity, dt));
        piece.Velocity.y -= g * dt;
        // Bounce, lift and friction apply on every step the piece is below the plane, not only on
        // the first contact.
        if (GroundPlane.Distance(piece.Position) < 0) {
            piece.Velocity.y *= DEBRIS_BOUNCE;
            piece.Position.y += DEBRIS_LIFT;
            piece.Velocity.x *= DEBRIS_FRICTION;
            piece.Velocity.z *= DEBRIS_FRICTION;
            for (float& r : piece.RotationSpeed)
                r *= DEBRIS_FRICTION;
        }
        // Built from this step's turn on each axis only, then applied to the stored offsets.
        BK3DMATRIX ry, rz;
        MatrixRotationX(piece.StepRotation, piece.RotationSpeed[0] * dt);
        MatrixRotationY(ry, piece.RotationSpeed[1] * dt);
        MatrixRotationZ(rz, piece.RotationSpeed[2] * dt);
        MatrixMultiply(piece.StepRotation, ry);
        MatrixMultiply(piece.StepRotation, rz);
        centre = VAdd(centre, piece.Position);
        for (int j = 0; j < VertsPerPiece && i < inMesh; ++j) {
            MatrixTransformPoint(piece.StepRotation, piece.PieceOffset[j]);
            BK3DVERTEX& out =
                vert[static_cast<size_t>(i) * static_cast<size_t>(VertsPerPiece) + static_cast<size_t>(j)];
            out.x = piece.Position.x + piece.PieceOffset[j].x;
            out.y = piece.Position.y + piece.PieceOffset[j].y;
            out.z = piece.Position.z + piece.PieceOffset[j].z;
        }
    }
    // The object's position becomes the mean of the pieces' positions, and UpdateBoundingBox
    // centres on it.
    Position = VScale(centre, 1.0f / static_cast<float>(NumDebrisPieces));
    Moved = 0;
    LightingDirty = 0;
    BK3DPOLYGONOBJECT::TimeStep(dt);
}

void DEBRISOBJECT::Render()
{
    if (NumDebrisPieces == 0 || NumMeshes < 1)
        return;
    // The vertices change every step, so the render data is marked for rebuilding.
    Mesh[0].Device.RenderDataDirty = 1;
    LightingDirty = 0;
    BK3DPOLYGONOBJECT::Render();
}

void DEBRISOBJECT::UpdateBoundingBox()
{
    const BK3DVECTOR half(DEBRIS_BOX_HALF, DEBRIS_BOX_HALF, DEBRIS_BOX_HALF);
    BoundsMin = VSub(Position, half);
    BoundsMax = VAdd(Position, half);
    const float side = 2 * DEBRIS_BOX_HALF;
    // Half the diagonal of a cube with edge 'side'. With DEBRIS_BOX_HALF at 1 this gives sqrt(3),
    // about 1.732.
    BoundingRadius = std::sqrt(0.25f * (3 * side * side));
}

void CreateDebrisPools()
{
    for (int type : POOL_FILL_ORDER) {
        DEBRISPOOL& pool = DebrisPool[type];
        pool.Size = DebrisTypes[type].PoolSize;
        pool.Object = new DEBRISOBJECT*[static_cast<size_t>(pool.Size)];
        // The trailing () zeroes both flag arrays.
        pool.Initialised = new uint8_t[static_cast<size_t>(pool.Size)]();
        pool.InUse = new uint8_t[static_cast<size_t>(pool.Size)]();
        for (int i = 0; i < pool.Size; ++i)
            pool.Object[i] =
                new DEBRISOBJECT(BK3DOBJECT::GetUniqueName(), static_cast<uint8_t>(type), BK3DVECTOR(0, 0, 0), nullptr);
        pool.NumFree = pool.Size;
    }
}

// Objects still attached are detached before they are deleted. Each pool is then reset to a
// default DEBRISPOOL.
void DeleteDebrisPools()
{
    for (DEBRISPOOL& pool : DebrisPool) {
        for (int i = 0; i < pool.Size; ++i) {
            if (BKWorld && BKWorld->IsDynamicObject(pool.Object[i]))
                BKWorld->DetachObjectFromWorld(pool.Object[i]);
            delete pool.Object[i];
        }
        delete[] pool.Object;
        delete[] pool.Initialised;
        delete[] pool.InUse;
        pool = DEBRISPOOL();
    }
}

// An object counts as free when the world does not list it as dynamic. InUse and NumFree are kept
// up to date but not used in the search. Returns null for a bad type, no world, or a pool with
// every object attached.
DEBRISOBJECT* SpawnDebris(int type, uint8_t keepTexture, const String& textureName, const BK3DVECTOR& position,
                          const BK3DVECTOR& velocity, const BK3DPLANE* plane, const BK3DMESH* mesh)
{
    if (type < 0 || type >= NUM_DEBRIS_TYPES || !BKWorld)
        return nullptr;
    DEBRISPOOL& pool = DebrisPool[type];
    int index = 0;
    while (index < pool.Size && BKWorld->IsDynamicObject(pool.Object[index]))
        ++index;
    if (index >= pool.Size)
        return nullptr;
    DEBRISOBJECT* d = pool.Object[index];
    pool.InUse[index] = 1;
    --pool.NumFree;
    // The texture is replaced only when keepTexture is zero and the first model texture has a
    // different name.
    if (!keepTexture && d->NumTextures > 0 && String(d->ModelTexture[0].Name) != textureName) {
        if (BKRender)
            BKRender->ReferenceTexture(textureName, 0.0f);
        d->ReplaceTexture(d->ModelTexture[0].Name, textureName);
    }
    d->Position = position;
    if (plane)
        d->GroundPlane = *plane;
    const DEBRISTYPE& t = DebrisTypes[type];
    float spread = t.Spread;
    // Spread-from-mesh types scale Spread by the mesh's largest extent. Without a mesh the spread
    // is 0, so every piece starts at position.
    if (t.SpreadFromMesh)
        spread = mesh ? t.Spread * std::max({mesh->Length, mesh->Height, mesh->Depth}) : 0.0f;
    // Passes whether this pool slot has spawned before, so piece offsets are taken from the model
    // only once.
    d->SetupPieces(position, velocity, spread, pool.Initialised[index] == 0);
    pool.Initialised[index] = 1;
    BKWorld->AttachObjectToWorld(d);
    d->Lifetime = DEBRIS_LIFETIME;
    d->DeleteRequest = 0;
    return d;
}

// Finds the object in its type's pool. It logs an error and changes nothing when the object is not
// in that pool or is not attached to the world.
void HideDebris(DEBRISOBJECT* debris)
{
    DEBRISPOOL& pool = DebrisPool[debris->DebrisType];
    int index = 0;
    while (index < pool.Size && pool.Object[index] != debris)
        ++index;
    if (index >= pool.Size)
        return BKERROR("Attempt to hide non-existing Debris object!");
    if (!BKWorld || !BKWorld->IsDynamicObject(debris))
        return BKERROR("Attemp to hide non-spawned Debris object!");
    pool.InUse[index] = 0;
    ++pool.NumFree;
    BKWorld->DetachObjectFromWorld(debris);
}
