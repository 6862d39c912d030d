// Movement of polygon objects through the pending matrix, and their world,
// mesh and display matrices.
#include "enginechecks.h"
#include "polyobj.h"
#include "vecops.h"

namespace {

// Writes x, y and z into elements 12–14, the translation slot that UpdateDisplayMatrix and
// MatrixClearTranslation also use.
BK3DMATRIX Translation(float x, float y, float z)
{
    BK3DMATRIX m;
    m[12] = x, m[13] = y, m[14] = z;
    return m;
}

void WithoutTranslation(float* dst, const float* src)
{
    MatrixCopy(dst, src);
    MatrixClearTranslation(dst);
}

}  // namespace

// Turns the absolute position into a relative Move, so Position only changes at
// ApplyTransformation. Moved is set even when nothing moves, which still forces a rebuild.
void BK3DPOLYGONOBJECT::SetPosition(const BK3DVECTOR& p)
{
    Move(p.x - Position.x, p.y - Position.y, p.z - Position.z);
    Moved = 1;
}

void BK3DPOLYGONOBJECT::SetPositionXYZ(float x, float y, float z)
{
    Move(x - Position.x, y - Position.y, z - Position.z);
    Moved = 1;
}

void BK3DPOLYGONOBJECT::Move(float dx, float dy, float dz)
{
    if (dx == 0 && dy == 0 && dz == 0)
        return;
    MatrixMultiply(PendingMovement, Translation(dx, dy, dz));
    Moved = 1;
}

// Moves the pivot to the origin, rotates, then moves it back, all queued in PendingMovement. Only
// the pivot's y and z matter for a rotation about x.
void BK3DPOLYGONOBJECT::RotateX(const BK3DVECTOR& pivot, float angle)
{
    if (angle == 0)
        return;
    BK3DMATRIX r;
    MatrixRotationX(r, angle);
    MatrixMultiply(PendingMovement, Translation(0, -pivot.y, -pivot.z));
    MatrixMultiply(PendingMovement, r);
    MatrixMultiply(PendingMovement, Translation(0, pivot.y, pivot.z));
    Moved = 1;
}

void BK3DPOLYGONOBJECT::RotateY(const BK3DVECTOR& pivot, float angle)
{
    if (angle == 0)
        return;
    BK3DMATRIX r;
    MatrixRotationY(r, angle);
    MatrixMultiply(PendingMovement, Translation(-pivot.x, 0, -pivot.z));
    MatrixMultiply(PendingMovement, r);
    MatrixMultiply(PendingMovement, Translation(pivot.x, 0, pivot.z));
    Moved = 1;
}

void BK3DPOLYGONOBJECT::RotateZ(const BK3DVECTOR& pivot, float angle)
{
    if (angle == 0)
        return;
    BK3DMATRIX r;
    MatrixRotationZ(r, angle);
    MatrixMultiply(PendingMovement, Translation(-pivot.x, -pivot.y, 0));
    MatrixMultiply(PendingMovement, r);
    MatrixMultiply(PendingMovement, Translation(pivot.x, pivot.y, 0));
    Moved = 1;
}

void BK3DPOLYGONOBJECT::SetTransformation(const float* matrix)
{
    BKASSERT_TEXT(AlwaysApplyTransforms == 0, "AlwaysApplyTransforms == 0");
    MatrixCopy(Transformation, matrix);
}

// Does nothing unless Moved is set. Position goes through the whole pending matrix. Only the
// matrix's rotation is added to Transformation, and WorldMatrix is Transformation followed by a
// translation to Position. Example: Position (1,0,0) with Move(2,0,0) gives Position (3,0,0) and
// leaves Transformation unchanged. PendingMovement is reset to identity at the end, and the
// lighting is marked dirty.
void BK3DPOLYGONOBJECT::ApplyTransformation()
{
    if (!Moved)
        return;
    if (AlwaysApplyTransforms && !IsIdentityMatrix(PendingMovement)) {
        // In baked mode the vertices and light positions are moved in place by the full pending
        // matrix. This is why such objects get no mesh inverse in UpdateLighting.
        for (int m = 0; m < NumMeshes; ++m)
            for (int v = 0; v < Mesh[m].NumVertices; ++v) {
                BK3DVERTEX& x = Mesh[m].Vertex[v];
                const BK3DVECTOR p = VTransform(PendingMovement, BK3DVECTOR(x.x, x.y, x.z));
                x.x = p.x, x.y = p.y, x.z = p.z;
            }
        for (int i = 0; i < NumLights; ++i)
            Light[i].Position = VTransform(PendingMovement, Light[i].Position);
    }
    Position = VTransform(PendingMovement, Position);
    MatrixClearTranslation(PendingMovement);
    MatrixMultiply(Transformation, PendingMovement);
    MatrixCopy(WorldMatrix, Transformation);
    MatrixMultiply(WorldMatrix, Translation(Position.x, Position.y, Position.z));
    MatrixInverse(InverseWorldMatrix, WorldMatrix);
    WithoutTranslation(WorldRotation, WorldMatrix);
    WithoutTranslation(InverseWorldRotation, InverseWorldMatrix);
    UpdateMeshTransforms();
    if (!(ObjectFlags & OBJFLAG_NOWORLDMEMBER))
        UpdateMeshTransforms();
    // The object's axes are the local z (front), y (up) and x (side) axes rotated by
    // Transformation, with no translation.
    FrontVector = VRotate(Transformation, BK3DVECTOR(0, 0, 1));
    UpVector = VRotate(Transformation, BK3DVECTOR(0, 1, 0));
    SideVector = VRotate(Transformation, BK3DVECTOR(1, 0, 0));
    if (AlwaysApplyTransforms)
        CalcPolygonNormals();
    MatrixIdentity(PendingMovement);
    LightingDirty = 1;
}

// Keeps the previous matrices in the Prev fields, then builds MeshWorld = LocalOrientation ·
// T(LocalPosition) · place. place is DisplayMatrix when the display position is enabled. WorldBox
// always follows WorldMatrix, even when meshes use the display matrix.
void BK3DPOLYGONOBJECT::UpdateMeshTransforms()
{
    const BK3DMATRIX& place = EnableDisplayPosition ? DisplayMatrix : WorldMatrix;
    for (int i = 0; i < NumMeshes; ++i) {
        BK3DMESH& m = Mesh[i];
        m.PrevMeshWorld = m.MeshWorld;
        m.PrevMeshRotation = m.MeshRotation;
        m.PrevMeshInverse = m.MeshInverse;
        m.PrevMeshInverseRotation = m.MeshInverseRotation;
        MatrixCopy(m.MeshWorld, m.LocalOrientation);
        MatrixMultiply(m.MeshWorld, Translation(m.LocalPosition.x, m.LocalPosition.y, m.LocalPosition.z));
        MatrixMultiply(m.MeshWorld, place);
        MatrixInverse(m.MeshInverse, m.MeshWorld);
        WithoutTranslation(m.MeshRotation, m.MeshWorld);
        WithoutTranslation(m.MeshInverseRotation, m.MeshInverse);
    }
    for (int c = 0; c < BOX_CORNERS; ++c)
        WorldBox.Point[c] = VTransform(WorldMatrix, LocalBox.Point[c]);
}

BK3DVECTOR BK3DPOLYGONOBJECT::ObjectToWorld(const BK3DVECTOR& p) const { return VTransform(WorldMatrix, p); }
BK3DVECTOR BK3DPOLYGONOBJECT::WorldToObject(const BK3DVECTOR& p) const { return VTransform(InverseWorldMatrix, p); }
BK3DVECTOR BK3DPOLYGONOBJECT::TransformByTransformation(const BK3DVECTOR& v) const
{
    return VTransform(Transformation, v);
}

BK3DVECTOR BK3DPOLYGONOBJECT::RotateByTransformation(const BK3DVECTOR& v) const { return VRotate(Transformation, v); }

// Dots d with the rows of Transformation's 3×3 part, i.e. applies its transpose. For a rotation
// without scale, that transpose undoes the object's orientation.
BK3DVECTOR BK3DPOLYGONOBJECT::WorldDirToObject(const BK3DVECTOR& d) const
{
    const float* m = Transformation;
    return BK3DVECTOR(d.x * m[0] + d.y * m[1] + d.z * m[2], d.x * m[4] + d.y * m[5] + d.z * m[6],
                      d.x * m[8] + d.y * m[9] + d.z * m[10]);
}

void BK3DPOLYGONOBJECT::SetEnableDisplayPosition(uint8_t use)
{
    BKASSERT_TEXT(use == 0 || use == 1, "use == 0 || use == 1");
    EnableDisplayPosition = use;
}

// Builds DisplayMatrix from DisplayOrientation with DisplayPosition in elements 12–14. Meshes only
// pick it up at the next UpdateMeshTransforms.
void BK3DPOLYGONOBJECT::UpdateDisplayMatrix()
{
    BKASSERT_TEXT(EnableDisplayPosition == 1, "EnableDisplayPosition == 1");
    MatrixCopy(DisplayMatrix, DisplayOrientation);
    DisplayMatrix[12] = DisplayPosition.x;
    DisplayMatrix[13] = DisplayPosition.y;
    DisplayMatrix[14] = DisplayPosition.z;
}

// Sets only the three vertex indices and their UVs; shades and colors are left as they were.
void SetPolygon(BK3DPOLYGON& p, int16_t p1, float u1, float v1, int16_t p2, float u2, float v2, int16_t p3, float u3,
                float v3)
{
    p.P1 = p1, p.U1 = u1, p.V1 = v1;
    p.P2 = p2, p.U2 = u2, p.V2 = v2;
    p.P3 = p3, p.U3 = u3, p.V3 = v3;
}

void SetPolygonColors(BK3DPOLYGON& p, uint32_t c1, uint32_t c2, uint32_t c3)
{
    p.Color1 = c1, p.Color2 = c2, p.Color3 = c3;
}
