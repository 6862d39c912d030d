// Mesh classes, levels of detail and the per-mesh operations of the polygon object.
#include <cstring>

#include "enginechecks.h"
#include "polyobj.h"
#include "vecops.h"

namespace {

// Holds a lower-case name prefix, up to two flags to set (0 meaning none) and one flag to clear (0
// meaning none).
struct MESHPREFIX {
    const char* Prefix;
    uint32_t Set[2];
    uint32_t Clear;
};

// ClassifyMeshes scans this table in order and only the first matching prefix applies. "dest_"
// meshes become destroyed, non-colliding and hidden; "headl_" and "brakel_" meshes start hidden.
const MESHPREFIX MeshPrefixes[] = {
    {"det_", {MESHFLAG_DETAIL, 0}, 0},
    {"gls_", {MESHFLAG_DETAIL, MESHFLAG_GLASS}, 0},
    {"plas_", {MESHFLAG_DETAIL, MESHFLAG_PLASTIC}, 0},
    {"wood_", {MESHFLAG_DETAIL, MESHFLAG_WOOD}, 0},
    {"metl_", {MESHFLAG_DETAIL, MESHFLAG_METAL}, 0},
    {"expl_", {MESHFLAG_DETAIL, MESHFLAG_EXPLOSIVE}, 0},
    {"dest_", {MESHFLAG_DESTROYED, MESHFLAG_NOCOLLISION}, MESHFLAG_VISIBLE},
    {"num_", {MESHFLAG_DETAIL, MESHFLAG_NUMBER}, 0},
    {"headl_", {MESHFLAG_HEADLIGHT, 0}, MESHFLAG_VISIBLE},
    {"brakel_", {MESHFLAG_BRAKELIGHT, 0}, MESHFLAG_VISIBLE},
};

const char* const LodFlagsText = "Tried to change mesh flags on a LOD-submesh.\nThose meshes should not deal with any "
                                 "game related params,\nthey hould just be used for rendering.";

// Lowers only the ASCII letters A–Z, whatever the locale; every other byte is kept.
String Lower(String s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

#define CHECK_MESH(num) BKASSERT_TEXT((num) >= 0 && (num) < NumMeshes, "num >= 0 && num < NumMeshes")

// Refuses LOD submeshes with an error and leaves their flags unchanged. Setting MESHFLAG_VISIBLE
// also sets Moved and LightingDirty, so the mesh's transforms and lighting are rebuilt before it
// is drawn.
void BK3DPOLYGONOBJECT::SetMeshFlags(int num, uint32_t bits)
{
    CHECK_MESH(num);
    if (Mesh[num].Flags & MESHFLAG_ISANYSUBLOD) {
        BKERRORSTRING(LodFlagsText, "Mesh[num].Name", Mesh[num].Name);
        return;
    }
    Mesh[num].Flags |= bits;
    if (bits & MESHFLAG_VISIBLE)
        Moved = LightingDirty = 1;
}

// Has the same refusal for LOD submeshes. Unlike SetMeshFlags, hiding a mesh marks nothing dirty.
void BK3DPOLYGONOBJECT::ClearMeshFlags(int num, uint32_t bits)
{
    CHECK_MESH(num);
    if (Mesh[num].Flags & MESHFLAG_ISANYSUBLOD) {
        BKERRORSTRING(LodFlagsText, "Mesh[num].Name", Mesh[num].Name);
        return;
    }
    Mesh[num].Flags &= ~bits;
}

uint32_t BK3DPOLYGONOBJECT::GetMeshFlags(int num) const
{
    CHECK_MESH(num);
    return Mesh[num].Flags;
}

// Not allowed on the main mesh or while vertices are baked by AlwaysApplyTransforms. Moved makes
// the next ApplyTransformation rebuild MeshWorld from this position.
void BK3DPOLYGONOBJECT::SetMeshLocalPosition(int num, const BK3DVECTOR& v)
{
    CHECK_MESH(num);
    BKASSERT_TEXT(AlwaysApplyTransforms == 0, "AlwaysApplyTransforms == 0");
    BKASSERT_TEXT(!(Mesh[num].Flags & MESHFLAG_MAIN), "!(Mesh[num].Flags & MESHFLAG_MAIN)");
    if (Mesh[num].Flags & MESHFLAG_ISANYSUBLOD) {
        BKERRORSTRING("Tried to change local position of a LOD-submesh.\nThose meshes should not deal with any game "
                      "related params,\nthey hould just be used for rendering.",
                      "Mesh[num].Name", Mesh[num].Name);
        return;
    }
    Mesh[num].LocalPosition = v;
    Moved = 1;
}

BK3DVECTOR BK3DPOLYGONOBJECT::GetMeshLocalPosition(int num) const
{
    CHECK_MESH(num);
    return Mesh[num].LocalPosition;
}

// Has the same rules as SetMeshLocalPosition. The sixteen floats are copied, so the caller keeps
// ownership of matrix.
void BK3DPOLYGONOBJECT::SetMeshOrientation(int num, const float* matrix)
{
    CHECK_MESH(num);
    BKASSERT_TEXT(AlwaysApplyTransforms == 0, "AlwaysApplyTransforms == 0");
    BKASSERT_TEXT(!(Mesh[num].Flags & MESHFLAG_MAIN), "!(Mesh[num].Flags & MESHFLAG_MAIN)");
    if (Mesh[num].Flags & MESHFLAG_ISANYSUBLOD) {
        BKERRORSTRING("Tried to change mesh orientation of a LOD-submesh.\nThose meshes should not deal with any game "
                      "related params,\nthey hould just be used for rendering.",
                      "Mesh[num].Name", Mesh[num].Name);
        return;
    }
    MatrixCopy(Mesh[num].LocalOrientation, matrix);
    Moved = 1;
}

const BK3DMATRIX& BK3DPOLYGONOBJECT::GetMeshOrientation(int num) const
{
    CHECK_MESH(num);
    return Mesh[num].LocalOrientation;
}

// Uses the matrices from the last UpdateMeshTransforms, so after a move the result stays old until
// ApplyTransformation runs.
BK3DVECTOR BK3DPOLYGONOBJECT::WorldToMesh(int num, const BK3DVECTOR& p) const
{
    CHECK_MESH(num);
    return VTransform(Mesh[num].MeshInverse, p);
}

BK3DVECTOR BK3DPOLYGONOBJECT::MeshToWorld(int num, const BK3DVECTOR& p) const
{
    CHECK_MESH(num);
    return VTransform(Mesh[num].MeshWorld, p);
}

// Dots d with elements 0–2, 4–6 and 8–10, which applies the transpose of the inverse rotation. For
// a rotation without scale, that transpose is the mesh's own rotation, so this maps directions
// from mesh to world with no translation.
BK3DVECTOR BK3DPOLYGONOBJECT::MeshDirToWorld(int num, const BK3DVECTOR& d) const
{
    CHECK_MESH(num);
    const float* m = Mesh[num].MeshInverseRotation;
    return BK3DVECTOR(d.x * m[0] + d.y * m[1] + d.z * m[2], d.x * m[4] + d.y * m[5] + d.z * m[6],
                      d.x * m[8] + d.y * m[9] + d.z * m[10]);
}

// Mirrors MeshDirToWorld: transposing MeshRotation turns world directions into mesh directions, as
// long as the matrix has no scale.
BK3DVECTOR BK3DPOLYGONOBJECT::WorldDirToMesh(int num, const BK3DVECTOR& d) const
{
    CHECK_MESH(num);
    const float* m = Mesh[num].MeshRotation;
    return BK3DVECTOR(d.x * m[0] + d.y * m[1] + d.z * m[2], d.x * m[4] + d.y * m[5] + d.z * m[6],
                      d.x * m[8] + d.y * m[9] + d.z * m[10]);
}

const BK3DMATRIX& BK3DPOLYGONOBJECT::GetMeshWorldMatrix(int num) const
{
    CHECK_MESH(num);
    return Mesh[num].MeshWorld;
}

const BK3DMATRIX& BK3DPOLYGONOBJECT::GetMeshInverseMatrix(int num) const
{
    CHECK_MESH(num);
    return Mesh[num].MeshInverse;
}

// A negative index gives null; this and the two getters below assert first on −1.
BK3DMESH* BK3DPOLYGONOBJECT::GetMainMesh() const
{
    BKASSERT_TEXT(MainMeshIndex != -1, "MainMeshIndex != -1");
    return MainMeshIndex < 0 ? nullptr : &Mesh[MainMeshIndex];
}

BK3DMESH* BK3DPOLYGONOBJECT::GetTracingMesh() const
{
    BKASSERT_TEXT(TracingMeshIndex != -1, "TracingMeshIndex != -1");
    return TracingMeshIndex < 0 ? nullptr : &Mesh[TracingMeshIndex];
}

BK3DMESH* BK3DPOLYGONOBJECT::GetCollisionMesh() const
{
    BKASSERT_TEXT(CollisionMeshIndex != -1, "CollisionMeshIndex != -1");
    return CollisionMeshIndex < 0 ? nullptr : &Mesh[CollisionMeshIndex];
}

// Runs in three steps for each mesh. First, tracing and collision meshes are hidden unless they
// are also the main mesh. Second, the first matching prefix sets its flags. Third, a ".0", ".2",
// ".3" or ".4" suffix makes the mesh a hidden, non-colliding LOD level; there is no ".1", so the
// base mesh is level 1. Example: "Wheel.2" becomes "wheel.2" and is marked ISLOD2. A mesh named
// "lod" becomes LodMeshIndex, and every other mesh is a default-level mesh.
void BK3DPOLYGONOBJECT::ClassifyMeshes()
{
    for (int i = 0; i < NumMeshes; ++i) {
        BK3DMESH& m = Mesh[i];
        if ((m.Flags & MESHFLAG_TRACING) && !(m.Flags & MESHFLAG_MAIN))
            ClearMeshFlags(i, MESHFLAG_VISIBLE);
        if ((m.Flags & MESHFLAG_COLLISION) && !(m.Flags & MESHFLAG_MAIN))
            ClearMeshFlags(i, MESHFLAG_VISIBLE);
        const String name = Lower(m.Name);
        for (const MESHPREFIX& p : MeshPrefixes) {
            const size_t n = std::strlen(p.Prefix);
            // The name must be longer than the prefix, so a mesh named exactly "det_" matches
            // nothing.
            if (name.size() <= n || name.compare(0, n, p.Prefix) != 0)
                continue;
            for (uint32_t bit : p.Set)
                if (bit)
                    SetMeshFlags(i, bit);
            if (p.Clear)
                ClearMeshFlags(i, p.Clear);
            break;
        }
        const size_t len = name.size();
        const char last = len > 0 ? name[len - 1] : 0;
        // len > 2 requires at least one character before the ".N" suffix.
        if (len > 2 && name[len - 2] == '.' && (last == '0' || last == '2' || last == '3' || last == '4')) {
            ClearMeshFlags(i, MESHFLAG_VISIBLE);
            SetMeshFlags(i, MESHFLAG_NOCOLLISION);
            // The ISLOD flag is set last. If it is among MESHFLAG_ISANYSUBLOD, any later Set or
            // Clear call on this mesh would be refused.
            SetMeshFlags(i, last == '0'   ? MESHFLAG_ISLOD0
                            : last == '2' ? MESHFLAG_ISLOD2
                            : last == '3' ? MESHFLAG_ISLOD3
                                          : MESHFLAG_ISLOD4);
        } else if (name == "lod") {
            ClearMeshFlags(i, MESHFLAG_VISIBLE);
            SetMeshFlags(i, MESHFLAG_ISLODDEFAULT);
            LodMeshIndex = static_cast<int16_t>(i);
        } else {
            SetMeshFlags(i, MESHFLAG_ISLODDEFAULT);
        }
    }
}

// Must run after ClassifyMeshes. Each LOD mesh's parent is its own name with the last two
// characters removed ("Wheel.2" → "Wheel"), compared case-sensitively with the stored names. The
// first parent not found ends the whole pass with an error, leaving the later meshes unlinked.
void BK3DPOLYGONOBJECT::LinkLodMeshes()
{
    for (int i = 0; i < NumMeshes; ++i) {
        BK3DMESH& m = Mesh[i];
        if (m.Flags & MESHFLAG_ISLODDEFAULT)
            continue;
        const String parentName = m.Name.size() >= 2 ? m.Name.substr(0, m.Name.size() - 2) : String();
        int parent = -1;
        for (int j = 0; j < NumMeshes && parent < 0; ++j)
            if (Mesh[j].Name == parentName)
                parent = j;
        if (parent < 0) {
            BKERRORSTRING("Found a LOD level mesh whose detail parent mesh couldn't be found!", "ParentName",
                          parentName);
            return;
        }
        if (m.Flags & MESHFLAG_ISLOD0) {
            Mesh[parent].LodMesh[0] = &m;
            SetMeshFlags(parent, MESHFLAG_HASLOD0);
        } else if (m.Flags & MESHFLAG_ISLOD2) {
            Mesh[parent].LodMesh[2] = &m;
            SetMeshFlags(parent, MESHFLAG_HASLOD2);
        } else if (m.Flags & MESHFLAG_ISLOD3) {
            Mesh[parent].LodMesh[3] = &m;
            SetMeshFlags(parent, MESHFLAG_HASLOD3);
        } else if (m.Flags & MESHFLAG_ISLOD4) {
            Mesh[parent].LodMesh[4] = &m;
            SetMeshFlags(parent, MESHFLAG_HASLOD4);
        }
    }
}

// dist[1] and dist[2] bound the middle band. Nearer than dist[1] gives level 0 only if LOD0 exists
// and d < dist[0], otherwise 1. Up to dist[2] gives 2 if it exists, otherwise 1. Farther than that
// falls back from 4 (only beyond dist[3]) to 3, then 2, then 1. Example: flags HASLOD2|HASLOD3
// with d beyond dist[3] give 3.
int ChooseLodLevel(uint32_t flags, float d, const float* dist)
{
    if (d < dist[1])
        return (flags & MESHFLAG_HASLOD0) && d < dist[0] ? 0 : 1;
    if (d <= dist[2])
        return (flags & MESHFLAG_HASLOD2) ? 2 : 1;
    if ((flags & MESHFLAG_HASLOD4) && d > dist[3])
        return 4;
    if (flags & MESHFLAG_HASLOD3)
        return 3;
    if (flags & MESHFLAG_HASLOD2)
        return 2;
    return 1;
}

void BK3DPOLYGONOBJECT::SelectLodMeshes()
{
    // The timer is decreased by the frame time and then increased by the interval rather than
    // reset, so leftover time carries over and choices happen at most about once per
    // LOD_CHOICE_INTERVAL.
    LodTimer -= BKRender ? BKRender->GetFrameTime() : 0.0f;
    if (LodTimer > 0)
        return;
    LodTimer += LOD_CHOICE_INTERVAL;
    if (!BKRender)
        return;
    // Big objects use the camera's first four distances and other objects the next four.
    const float* dist = BKRender->Camera.GetLodDistances() + (IsBigObject ? 0 : 4);
    for (int i = 0; i < NumMeshes; ++i) {
        BK3DMESH& m = Mesh[i];
        if (!(m.Flags & MESHFLAG_HASANYSUBLODS))
            continue;
        m.LodLevel = ChooseLodLevel(m.Flags, CameraDistance, dist);
        m.CurrentLod = m.LodMesh[m.LodLevel];
    }
}
