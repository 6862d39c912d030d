/*
 * Builds test scenes by filling the engine's model structures by hand. Box meshes become the model
 * of a polygon object, and MakeBox turns that object into an awake world member. Ground objects
 * are built from lists of triangle corners in world coordinates and stay outside the world.
 * FillCandidates is the broad phase: it gives each dynamic object every static and pairs nearby
 * dynamics through a sweep along x. StepScene runs it before each world update, so candidates are
 * in place when UpdateDynamicObjects runs.
 */
#include "dynscene.h"

#include <algorithm>

#include "vecops.h"
#include "world.h"

namespace {

void FillBoxMesh(BK3DMESH& m, const std::string& name, uint32_t flags, float hx, float hy, float hz)
{
    m.Name = name;
    m.Flags = flags;
    // The mesh is its own level-of-detail mesh 1 and its own current one; no other detail level is
    // built.
    m.LodMesh[1] = &m;
    m.CurrentLod = &m;
    m.Length = 2 * hx, m.Height = 2 * hy, m.Depth = 2 * hz;
    m.NumVertices = 8;
    m.Vertex = AllocModelArray<BK3DVERTEX>(8);
    // Bits 0, 1 and 2 of the index choose the + side of x, y and z. For example, vertex 5 (binary
    // 101) is (hx, -hy, hz).
    for (int i = 0; i < 8; ++i) {
        m.Vertex[i].x = (i & 1) ? hx : -hx;
        m.Vertex[i].y = (i & 2) ? hy : -hy;
        m.Vertex[i].z = (i & 4) ? hz : -hz;
    }
    // Each quad is split along its c[0]-c[2] diagonal into two triangles. For example, {0, 2, 3,
    // 1} gives (0, 2, 3) and (0, 3, 1).
    const int16_t quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    m.NumPolys = 12;
    m.Poly = AllocModelArray<BK3DPOLYGON>(12);
    for (int q = 0; q < 6; ++q) {
        const auto& c = quads[q];
        m.Poly[2 * q].P1 = c[0], m.Poly[2 * q].P2 = c[1], m.Poly[2 * q].P3 = c[2];
        m.Poly[2 * q + 1].P1 = c[0], m.Poly[2 * q + 1].P2 = c[2], m.Poly[2 * q + 1].P3 = c[3];
    }
    m.TexGroup = AllocModelArray<BK3DTEXGROUP>(1);
    // A single texture group covers all 12 polygons, matching the one model texture that
    // BuildBoxModel allocates.
    m.TexGroup[0].Count = 12;
}

}  // namespace

void BuildBoxModel(BK3DPOLYGONOBJECT& o, float hx, float hy, float hz, bool withCollisionMesh)
{
    o.NumTextures = 1;
    o.ModelTexture = AllocModelArray<MODELTEXTURE>(1);
    // The main mesh is always index 0. CollisionMeshIndex is set only when the second mesh exists.
    o.NumMeshes = withCollisionMesh ? 2 : 1;
    o.Mesh = AllocModelArray<BK3DMESH>(o.NumMeshes);
    FillBoxMesh(o.Mesh[0], "main", MESHFLAG_MAIN | MESHFLAG_VISIBLE, hx, hy, hz);
    o.MainMeshIndex = 0;
    if (withCollisionMesh) {
        FillBoxMesh(o.Mesh[1], "collision", MESHFLAG_COLLISION, hx, hy, hz);
        o.CollisionMeshIndex = 1;
    }
    // The model size is set first, and the bounding volume is built last, after both meshes are
    // filled.
    o.Length = 2 * hx, o.Height = 2 * hy, o.Depth = 2 * hz;
    o.BuildBoundingVolume();
}

BK3DDYNAMICOBJECT* MakeBox(const std::string& name, int8_t material, float mass, float hx, float hy, float hz,
                           const BK3DVECTOR& pos, bool withCollisionMesh)
{
    auto* o = new BK3DDYNAMICOBJECT(name, 0);  // the world deletes it
    BuildBoxModel(*o, hx, hy, hz, withCollisionMesh);
    o->Material = material;
    o->Mass = mass;
    o->InitPhysics();
    o->SetPosition(pos);
    // The qualified call runs the polygon object's step with zero time and bypasses the dynamic
    // object's own TimeStep override.
    o->BK3DPOLYGONOBJECT::TimeStep(0);
    o->UpdateTrackLocation();
    o->SetPhysicsState(1);
    o->SetGravityState(1);
    o->SetCollisionState(1);
    // Switching physics on leaves the object resting until it is woken, so WakeUp comes last.
    o->WakeUp();
    return o;
}

BK3DPOLYGONOBJECT* MakeGround(const std::string& name, const std::vector<BK3DVECTOR>& corners, uint32_t meshFlags)
{
    return MakeGroundOfMeshes(name, {corners}, meshFlags);
}

BK3DPOLYGONOBJECT* MakeGroundOfMeshes(const std::string& name, const std::vector<std::vector<BK3DVECTOR>>& meshes,
                                      uint32_t meshFlags)
{
    // The object is not a world member, so the caller deletes it.
    auto* o = new BK3DPOLYGONOBJECT(name.c_str(), OBJFLAG_NOWORLDMEMBER);
    o->NumTextures = 1;
    o->ModelTexture = AllocModelArray<MODELTEXTURE>(1);
    o->NumMeshes = static_cast<int16_t>(meshes.size());
    o->Mesh = AllocModelArray<BK3DMESH>(meshes.size());
    // Bounds start from the first corner of the first mesh, so neither meshes nor meshes[0] may be
    // empty.
    BK3DVECTOR lo = meshes[0][0], hi = meshes[0][0];
    for (size_t k = 0; k < meshes.size(); ++k) {
        const std::vector<BK3DVECTOR>& corners = meshes[k];
        BK3DMESH& m = o->Mesh[k];
        m.Name = "ground" + std::to_string(k);
        m.Flags = meshFlags;
        m.LodMesh[1] = &m;
        m.CurrentLod = &m;
        m.NumVertices = static_cast<int16_t>(corners.size());
        m.Vertex = AllocModelArray<BK3DVERTEX>(corners.size());
        for (size_t i = 0; i < corners.size(); ++i)
            m.Vertex[i].x = corners[i].x, m.Vertex[i].y = corners[i].y, m.Vertex[i].z = corners[i].z;
        // Corners are taken three at a time. Leftovers are ignored for polygons, so 7 corners make
        // 2 triangles, but all corners still count for the bounds.
        m.NumPolys = static_cast<int16_t>(corners.size() / 3);
        m.Poly = AllocModelArray<BK3DPOLYGON>(m.NumPolys);
        for (int i = 0; i < m.NumPolys; ++i) {
            BK3DPOLYGON& p = m.Poly[i];
            p.P1 = static_cast<int16_t>(3 * i), p.P2 = static_cast<int16_t>(3 * i + 1),
            p.P3 = static_cast<int16_t>(3 * i + 2);
            // The engine's normal, (A - B) x (C - B) normalised, points into the solid side.
            const BK3DVECTOR a = corners[3 * i], b = corners[3 * i + 1], c = corners[3 * i + 2];
            p.Normal = VNormalize(VCross(VSub(a, b), VSub(c, b)));
        }
        m.TexGroup = AllocModelArray<BK3DTEXGROUP>(1);
        m.TexGroup[0].Count = m.NumPolys;
        for (const BK3DVECTOR& c : corners) {
            lo = BK3DVECTOR(std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z));
            hi = BK3DVECTOR(std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z));
        }
    }
    // The bounds span every corner of every mesh. For example, MakeFloor with h = 20 gives x and z
    // from -20 to 20 at height y.
    o->BoundsMin = lo, o->BoundsMax = hi;
    return o;
}

std::vector<BK3DVECTOR> FloorRectangle(float x0, float x1, float z0, float z1, float y)
{
    // Worked example for the unit square: a = (0,0,0), b = (1,0,1), c = (1,0,0). Then (a - b) x (c
    // - b) = (-1,0,-1) x (0,0,-1) = (0,-1,0), which points down.
    return {{x0, y, z0}, {x1, y, z1}, {x1, y, z0}, {x0, y, z0}, {x0, y, z1}, {x1, y, z1}};
}

BK3DPOLYGONOBJECT* MakeFloor(const std::string& name, float h, float y)
{
    return MakeGround(name, FloorRectangle(-h, h, -h, h, y));
}

BK3DPOLYGONOBJECT* MakeTiledFloor(const std::string& name, int n, float s)
{
    std::vector<BK3DVECTOR> c;
    // Tiles are centred on the origin. With n = 10 and s = 1 they run from -5 to 5, giving 200
    // triangles in one mesh.
    const float start = -n * s / 2;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const float x0 = start + i * s, z0 = start + j * s;
            const std::vector<BK3DVECTOR> square = FloorRectangle(x0, x0 + s, z0, z0 + s, 0);
            c.insert(c.end(), square.begin(), square.end());
        }
    return MakeGround(name, c);
}

void FillCandidates(const std::vector<BK3DDYNAMICOBJECT*>& objects, const std::vector<BK3DOBJECT*>& statics,
                    float margin)
{
    // Statics get no bounds test: every object receives every static.
    for (BK3DDYNAMICOBJECT* o : objects)
        for (BK3DOBJECT* s : statics)
            o->AddStaticCandidate(s);
    // Sweep along x: pairs whose widened bounds overlap.
    std::vector<BK3DDYNAMICOBJECT*> sorted = objects;
    // Because the list is sorted by min x, once one b starts beyond a's max x plus the margin,
    // every later one does too, and the break is safe.
    std::sort(sorted.begin(), sorted.end(),
              [](const BK3DDYNAMICOBJECT* a, const BK3DDYNAMICOBJECT* b) { return a->BoundsMin.x < b->BoundsMin.x; });
    for (size_t i = 0; i < sorted.size(); ++i) {
        BK3DDYNAMICOBJECT* a = sorted[i];
        for (size_t j = i + 1; j < sorted.size(); ++j) {
            BK3DDYNAMICOBJECT* b = sorted[j];
            if (b->BoundsMin.x > a->BoundsMax.x + margin)
                break;
            // The y and z overlap is tested with the margin. For example, with a margin of 0.5 and
            // a's max y at 1, a b whose min y is 1.4 stays a candidate, but one at 1.6 is skipped.
            if (a->BoundsMin.y > b->BoundsMax.y + margin || b->BoundsMin.y > a->BoundsMax.y + margin ||
                a->BoundsMin.z > b->BoundsMax.z + margin || b->BoundsMin.z > a->BoundsMax.z + margin)
                continue;
            // A pair where both objects are resting is not tested.
            if (a->IsResting() && b->IsResting())
                continue;
            // Only a, the object with the lower min x, gets the candidate. The test of a also
            // gives b its contact.
            a->AddDynamicCandidate(b);
        }
    }
}

void StepScene(const std::vector<BK3DDYNAMICOBJECT*>& objects, const std::vector<BK3DOBJECT*>& statics)
{
    // Candidates are filled before the update because UpdateDynamicObjects works on them.
    FillCandidates(objects, statics);
    BKWorld->UpdateDynamicObjects();
}
