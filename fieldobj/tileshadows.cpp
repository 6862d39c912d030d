// Vertex shadows of tiles: ray tests towards the sun against the world and the
// tile's shadow-casting vegetation copies, or the bits of the current vertex
// shadow set; the sun colour and shadow mark of the planted copies.
#include "fieldobject.h"
#include "vegobject.h"
#include "vertexshadows.h"

#include "engine.h"
#include "vecops.h"
#include "world.h"

#include <cstring>

namespace {

// The world ray runs from 70 units towards the sun to 0.3 short of the vertex; the vegetation test
// uses only the last 20 units.
constexpr float SHADOW_RAY_FAR = 70.0f;
constexpr float SHADOW_RAY_NEAR = 0.3f;
constexpr float VEGETATION_RAY = 20.0f;
constexpr float FOOTPRINT_MARGIN = 0.1f;
constexpr float COPY_RAY_NEAR = 0.1f;
constexpr float COPY_RAISE = 0.3f;
constexpr float COPY_SHADOW_RADIUS = 0.1225f;  // (0.35 of the model length) squared
// The footprint half-extent is 10 times the rotated size; e.g. a rotated size of 2 at x 100 gives
// 80.1 to 119.9 after the 0.1 margin.
constexpr float HALF_FIELD = 10.0f;

// L is the direction light travels: callers reach towards the sun by subtracting multiples of it.
// Without a renderer, the lighting values' Sun is used negated.
BK3DVECTOR SunDirection()
{
    if (BKRender)
        return BKRender->GetSunDirection();
    const BK3DVECTOR s = CurrentLightingValues().Sun;
    return BK3DVECTOR(-s.x, -s.y, -s.z);
}

// Keeps only the SHADE_LEVEL_BITS of the word, then sets or leaves clear the shadow bit; every
// other bit is dropped.
void SetShadowBit(uint32_t& word, bool on) { word = (word & SHADE_LEVEL_BITS) | (on ? SHADE_SHADOW_BIT : 0); }

// Polygons hold their own shade word per corner, so each vertex's shadow bit has to be copied to
// every corner that uses it.
void CopyBitsToCorners(BK3DMESH& mesh)
{
    for (int i = 0; i < mesh.NumPolys; ++i) {
        BK3DPOLYGON& p = mesh.Poly[i];
        SetShadowBit(p.Shade1, mesh.Vertex[p.P1].Shade & SHADE_SHADOW_BIT);
        SetShadowBit(p.Shade2, mesh.Vertex[p.P2].Shade & SHADE_SHADOW_BIT);
        SetShadowBit(p.Shade3, mesh.Vertex[p.P3].Shade & SHADE_SHADOW_BIT);
    }
    mesh.Device.ClustersDirty = 1;
}

// Gives the signed distances of a and b from the plane n·x = d. da == db is refused because the
// caller divides by db - da. E.g. da = -3 and db = 1 is a crossing at fraction 3/4.
bool SegmentCrossesPlane(const BK3DVECTOR& n, float d, const BK3DVECTOR& a, const BK3DVECTOR& b, float& da, float& db)
{
    da = VDot(n, a) - d;
    db = VDot(n, b) - d;
    if ((da < 0 && db < 0) || (da > 0 && db > 0) || da == db)
        return false;
    return true;
}

}  // namespace

void BK3DFIELDOBJECT::CalcVertexShadows()
{
    const BK3DVECTOR L = SunDirection();
    const float halfW = HALF_FIELD * static_cast<float>(GetRotatedSizeX());
    const float halfD = HALF_FIELD * static_cast<float>(GetRotatedSizeY());
    const float minX = Position.x - halfW + FOOTPRINT_MARGIN, maxX = Position.x + halfW - FOOTPRINT_MARGIN;
    const float minZ = Position.z - halfD + FOOTPRINT_MARGIN, maxZ = Position.z + halfD - FOOTPRINT_MARGIN;
    for (int m = 0; m < NumMeshes; ++m) {
        BK3DMESH& mesh = Mesh[m];
        const int16_t previousTracing = TracingMeshIndex;
        const bool swap = (mesh.Flags & MESHFLAG_ISANYSUBLOD) && std::strncmp(mesh.Name.c_str(), "main", 4) == 0;
        if (swap) {
            if (previousTracing >= 0)
                Mesh[previousTracing].Flags &= ~MESHFLAG_TRACING;
            mesh.Flags |= MESHFLAG_TRACING;
            TracingMeshIndex = static_cast<int16_t>(m);
        }
        for (int i = 0; i < mesh.NumVertices; ++i) {
            BK3DVERTEX& v = mesh.Vertex[i];
            // With a shadow set in force, no rays are cast. One stored flag is taken per vertex in
            // mesh and vertex order, so the set must match this tile's counts.
            if (CurrentShadowSet) {
                if (CurrentShadowSet->GetNextShadowFlag())
                    SetShadowBit(v.Shade, true);
                continue;
            }
            SetShadowBit(v.Shade, false);
            const BK3DVECTOR p(v.x, v.y, v.z);
            if (BKWorld && BKWorld->TestLineAgainstWorld(VSub(p, VScale(L, SHADOW_RAY_FAR)),
                                                         VSub(p, VScale(L, SHADOW_RAY_NEAR)), true, 0, this)) {
                SetShadowBit(v.Shade, true);
                continue;
            }
            // Vegetation is tested only for vertices strictly inside the shrunk footprint.
            if (Field.NumVegetation == 0 || !(p.x > minX && p.x < maxX && p.z > minZ && p.z < maxZ))
                continue;
            const BK3DVECTOR a = VSub(p, VScale(L, VEGETATION_RAY));
            for (int c = 0; c < Field.NumVegetation; ++c) {
                const VEGETATIONINSTANCE& copy = *Field.VegetationObj[c];
                if (!copy.Vegetation || !copy.Vegetation->GetCastTrackShadows())
                    continue;
                float da = 0, db = 0;
                // The plane passes through the copy, perpendicular to the sun direction.
                if (!SegmentCrossesPlane(L, VDot(L, copy.Position), a, p, da, db))
                    continue;
                const BK3DVECTOR hit = VAdd(a, VScale(VSub(p, a), -da / (db - da)));
                const float dx = hit.x - copy.Position.x, dy = hit.y - copy.Position.y + COPY_RAISE,
                            dz = hit.z - copy.Position.z;
                const float r = copy.Vegetation->Length;
                // The test radius is 0.35 of the model length times the copy's scaling, measured
                // from 0.3 below the copy's position. E.g. Length 4 and Scaling 1.5 give 4.41
                // squared, a radius of 2.1. The first copy that casts shadow ends the search.
                if (r * r * COPY_SHADOW_RADIUS * copy.Scaling * copy.Scaling > dx * dx + dy * dy + dz * dz) {
                    SetShadowBit(v.Shade, true);
                    break;
                }
            }
        }
        CopyBitsToCorners(mesh);
        if (swap) {
            mesh.Flags &= ~MESHFLAG_TRACING;
            TracingMeshIndex = previousTracing;
            if (previousTracing >= 0)
                Mesh[previousTracing].Flags |= MESHFLAG_TRACING;
        }
    }
    if (Field.NumVegetation == 0)
        return;

    // The sun colour of a horizontal surface for every copy.
    BK3DVERTEX corners[3] = {};
    const float xyz[3][3] = {{0, 0, 0}, {1, 0, 0}, {1, 0, -1}};
    for (int i = 0; i < 3; ++i) {
        corners[i].x = xyz[i][0], corners[i].y = xyz[i][1], corners[i].z = xyz[i][2];
        corners[i].ny = -1;
    }
    BK3DPOLYGON test;
    SetPolygon(test, 0, 0, 0, 1, 0, 0, 2, 0, 0);
    test.Normal = BK3DVECTOR(0, -1, 0);
    // The test triangle's lit first-corner colour becomes every copy's starting colour.
    ApplySunLighting(corners, 1, &test, 0.0f, nullptr);
    for (int c = 0; c < Field.NumVegetation; ++c) {
        VEGETATIONINSTANCE& copy = *Field.VegetationObj[c];
        copy.Color = test.Color1;
        copy.InShadow = 0;
        copy.GroundColoured = 0;
        // Dark copies, copies without an object, and any copy when there is no world keep that
        // colour without a ray test.
        if (!copy.Vegetation || copy.Vegetation->GetRenderingColor() == VEGCOLOR_DARK || !BKWorld)
            continue;
        const BK3DVECTOR raise(0, COPY_RAISE, 0);
        // Both ends sit 0.3 above the copy; the near end stops 0.1 short along the sun direction.
        const BK3DVECTOR from = VAdd(VSub(copy.Position, VScale(L, SHADOW_RAY_FAR)), raise);
        const BK3DVECTOR to = VAdd(VSub(copy.Position, VScale(L, COPY_RAY_NEAR)), raise);
        if (BKWorld->TestLineAgainstWorld(from, to, true, 0, this)) {
            // Only the VEGCOPY_KEPT_BITS of the lit colour remain beside the mark.
            copy.Color = (copy.Color & VEGCOPY_KEPT_BITS) | VEGCOPY_SHADOW_BIT;
            copy.InShadow = 1;
        }
    }
    // Cleared once the copies' colours and marks have changed.
    VegetationBuilt = 0;
}

// Writes every flag, on or off, into the vertex shadow bits. Flags are taken in mesh and vertex
// order, and each mesh's corners are updated after its vertices.
void ApplyShadowFlagsToTile(BK3DFIELDOBJECT* tile, VertexShadowSet* set)
{
    for (int m = 0; m < tile->NumMeshes; ++m) {
        BK3DMESH& mesh = tile->Mesh[m];
        for (int i = 0; i < mesh.NumVertices; ++i)
            SetShadowBit(mesh.Vertex[i].Shade, set->GetNextShadowFlag());
        CopyBitsToCorners(mesh);
    }
}
