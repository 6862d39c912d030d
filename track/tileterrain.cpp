/*
 * Fits field tiles onto the terrain height map. Tile vertices, lights, vegetation and stunt boxes
 * get the bilinear map height added below them. The tile's bounding data is then recomputed, and
 * vegetation that aligns to the ground is tilted to the terrain normal. Border polygons whose
 * slope matches the terrain take the nearest terrain vertex's colour and normal, and
 * ground-coloured vegetation takes the terrain colour. The functions use the global BKTrack, which
 * must be set.
 */
#include "tileterrain.h"

#include "colors.h"
#include "engine.h"
#include "fatalerror.h"
#include "fieldobject.h"
#include "matrix.h"
#include "trackobj.h"
#include "vegfile.h"
#include "vegobject.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// How far the recomputed box reaches below the lowest vertex.
constexpr float BOUNDS_BELOW = 1.0f;
// How far the recomputed box reaches above the highest vertex.
constexpr float BOUNDS_ABOVE = 0.1f;
// Shrinks the tile's footprint on each side, so vertices near the border count as border vertices.
constexpr float BORDER_INSET = 0.1f;
// Tile normals point opposite to terrain normals, as the negated copy below shows, so upward faces
// have ny below this value.
constexpr float UPWARD_NORMAL_Y = -0.4f;
// The largest slope difference in radians at which a border vertex is blended.
constexpr float BLEND_ANGLE = 0.5f;
// Sinks aligned vegetation by this much per radian of terrain tilt.
constexpr float ALIGN_SINK = 0.3f;
constexpr uint32_t SHADE_BITS = 0x7F;

}  // namespace

// Adds to p.y instead of setting it, so the tile's own heights stay as offsets above the ground.
// Points off the map, or on its last row or column, are left unchanged.
void AddHillHeight(int W, int H, const TERRAINVERTEX* map, BK3DVECTOR& p)
{
    if (!(p.x >= 0 && p.z <= 0 && p.x < MAP_CELL * (W - 1) && -p.z < MAP_CELL * (H - 1)))
        return;
    const int i = static_cast<int>(std::floor(p.x / MAP_CELL)), j = static_cast<int>(std::floor(-p.z / MAP_CELL));
    if (i >= W - 1 || j >= H - 1)
        return;
    // fx and fz are the weights of cell column i and row j. Example: a point a quarter across the
    // cell gives fx = 0.75, so column i counts 0.75 and column i+1 counts 0.25.
    const float fx = 1 - (p.x - MAP_CELL * i) / MAP_CELL, fz = 1 - (-p.z - MAP_CELL * j) / MAP_CELL;
    auto h = [&](int a, int b) { return map[a + b * W].Position.y; };
    p.y += (1 - fx) * fz * h(i + 1, j) + fx * fz * h(i, j) + fx * (1 - fz) * h(i, j + 1) +
           (1 - fx) * (1 - fz) * h(i + 1, j + 1);
}

void FitTileToHills(BK3DFIELDOBJECT* tile, int W, int H, const TERRAINVERTEX* map)
{
    BKASSERT(BKTrack != NULL);
    for (int m = 0; m < tile->NumMeshes; ++m) {
        BK3DMESH& mesh = tile->Mesh[m];
        for (int v = 0; v < mesh.NumVertices; ++v) {
            BK3DVECTOR p(mesh.Vertex[v].x, mesh.Vertex[v].y, mesh.Vertex[v].z);
            AddHillHeight(W, H, map, p);
            mesh.Vertex[v].y = p.y;
        }
        AddHillHeight(W, H, map, mesh.LocalPosition);
        // Marks the mesh so its render data and clusters are rebuilt from the moved vertices.
        mesh.Device.RenderDataDirty = 1;
        mesh.Device.ClustersDirty = 1;
    }
    for (int l = 0; l < tile->NumLights; ++l)
        AddHillHeight(W, H, map, tile->Light[l].Position);
    for (int c = 0; c < tile->GetNumVegetation(); ++c)
        AddHillHeight(W, H, map, tile->GetVegetationCopy(c)->Position);
    // Null when there are no stunts, in which case the loop below does not run.
    STUNTDEFINITION* stunts = tile->GetNumStuntDefs() > 0 ? tile->GetStuntDefs() : nullptr;
    for (int s = 0; s < tile->GetNumStuntDefs(); ++s) {
        for (int b = 0; b < 2; ++b) {
            BK3DVECTOR& lo = b == 0 ? stunts[s].Box1Min : stunts[s].Box2Min;
            BK3DVECTOR& hi = b == 0 ? stunts[s].Box1Max : stunts[s].Box2Max;
            // Both corners move by the height at the box centre, so the box keeps its shape.
            BK3DVECTOR c((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f);
            const float before = c.y;
            AddHillHeight(W, H, map, c);
            lo.y += c.y - before;
            hi.y += c.y - before;
        }
    }
    // Bounds are recomputed from the moved vertices before vegetation is aligned.
    RecomputeTileBounds(tile);
    for (int c = 0; c < tile->GetNumVegetation(); ++c) {
        VEGETATIONINSTANCE* copy = tile->GetVegetationCopy(c);
        if (!copy->Vegetation || !copy->Vegetation->GetAlignToGround())
            continue;
        BK3DVECTOR n;
        BKTrack->GetTerrainNormal(copy->Position, n);
        BK3DMATRIX orientation;
        MatrixFromDirection(orientation, n);
        MatrixMultiply(copy->Placement, orientation);
        // Steeper ground sinks the plant more; flat ground with n.y = 1 gives acos 0 and no
        // sinking.
        copy->Position.y -= std::acos(std::clamp(n.y, -1.0f, 1.0f)) * ALIGN_SINK;
    }
}

// With no vertices, low stays above high and the tile is left as it is. Otherwise points 0 to 3 of
// the world box get the low y and points 4 to 7 the high y. The local box is centred on zero, the
// object position moves to the world box centre, and both radii become the box's full diagonal.
void RecomputeTileBounds(BK3DFIELDOBJECT* tile)
{
    float low = std::numeric_limits<float>::max(), high = -low;
    for (int m = 0; m < tile->NumMeshes; ++m)
        for (int v = 0; v < tile->Mesh[m].NumVertices; ++v) {
            low = std::min(low, tile->Mesh[m].Vertex[v].y);
            high = std::max(high, tile->Mesh[m].Vertex[v].y);
        }
    if (low > high)
        return;
    low -= BOUNDS_BELOW;
    high += BOUNDS_ABOVE;
    BOXRECORD& box = tile->WorldBox;
    for (int k = 0; k < 4; ++k) {
        box.Point[k].y = low;
        box.Point[k + 4].y = high;
    }
    tile->Height = high - low;
    for (int k = 0; k < 4; ++k) {
        tile->LocalBox.Point[k].y = -tile->Height / 2;
        tile->LocalBox.Point[k + 4].y = tile->Height / 2;
    }
    tile->MarkMoved();
    BK3DVECTOR lo = box.Point[0], hi = box.Point[0];
    for (int k = 0; k < 8; ++k) {
        lo = BK3DVECTOR(std::min(lo.x, box.Point[k].x), std::min(lo.y, box.Point[k].y), std::min(lo.z, box.Point[k].z));
        hi = BK3DVECTOR(std::max(hi.x, box.Point[k].x), std::max(hi.y, box.Point[k].y), std::max(hi.z, box.Point[k].z));
    }
    *tile->GetObjectPosition() = BK3DVECTOR((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2);
    const float dx = hi.x - lo.x, dy = hi.y - lo.y, dz = hi.z - lo.z;
    tile->ModelRadius = tile->BoundingRadius = std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The map arguments are unused; terrain data comes from BKTrack. The inner rectangle spans 10
// units per rotated field size each way from the tile position, minus the inset.
void BlendTileBorderWithTerrain(BK3DFIELDOBJECT* tile, int, int, const TERRAINVERTEX*)
{
    BKASSERT(BKTrack != NULL);
    const int W = tile->GetRotatedSizeX(), D = tile->GetRotatedSizeY();
    const BK3DVECTOR at = *tile->GetObjectPosition();
    const float minX = at.x - 10 * W + BORDER_INSET, maxX = at.x + 10 * W - BORDER_INSET;
    const float minZ = at.z - 10 * D + BORDER_INSET, maxZ = at.z + 10 * D - BORDER_INSET;
    for (int m = 0; m < tile->NumMeshes; ++m) {
        BK3DMESH& mesh = tile->Mesh[m];
        for (int p = 0; p < mesh.NumPolys; ++p) {
            BK3DPOLYGON& poly = mesh.Poly[p];
            if (poly.Type == 0 || poly.Type == 3)
                continue;
            const int16_t corner[3] = {poly.P1, poly.P2, poly.P3};
            uint32_t* colour[3] = {&poly.Color1, &poly.Color2, &poly.Color3};
            const uint32_t shade[3] = {poly.Shade1, poly.Shade2, poly.Shade3};
            for (int k = 0; k < 3; ++k) {
                BK3DVERTEX& v = mesh.Vertex[corner[k]];
                // Only upward-facing vertices are blended.
                if (v.ny >= UPWARD_NORMAL_Y)
                    continue;
                if (v.x >= minX && v.x <= maxX && v.z >= minZ && v.z <= maxZ)
                    continue;
                const TERRAINVERTEX& t = BKTrack->GetNearestTerrainVertex(BK3DVECTOR(v.x, v.y, v.z));
                // Compares slope angles. Example: terrain n.y = 1 gives π/2 and vertex ny = -0.9
                // gives asin 0.9 ≈ 1.12, a difference of about 0.45, which is below 0.5, so the
                // vertex is blended.
                if (std::fabs(std::asin(std::clamp(t.Normal.y, -1.0f, 1.0f)) -
                              std::asin(std::clamp(-v.ny, -1.0f, 1.0f))) >= BLEND_ANGLE)
                    continue;
                const uint32_t lit = t.Colour[1], shadow = t.Colour[2];
                const uint32_t alpha = *colour[k] & 0xFF000000u;
                uint32_t c;
                // The low 7 bits give the lit share from 0 to 127. For example, shade 64 blends
                // with factor about 0.5. The shadow bit forces the shadow colour, and the alpha
                // byte is kept.
                if (shade[k] & SHADE_SHADOW_BIT)
                    c = shadow;
                else if ((shade[k] & SHADE_BITS) == SHADE_BITS)
                    c = lit;
                else
                    c = BlendColors(lit, shadow, static_cast<float>(shade[k] & SHADE_BITS) / SHADE_BITS);
                *colour[k] = alpha | (c & 0xFFFFFF);
                // The normal is stored negated to match the tile's convention.
                v.nx = -t.Normal.x, v.ny = -t.Normal.y, v.nz = -t.Normal.z;
            }
        }
    }
    for (int c = 0; c < tile->GetNumVegetation(); ++c) {
        VEGETATIONINSTANCE* copy = tile->GetVegetationCopy(c);
        if (!copy->Vegetation)
            continue;
        // The shadow bit is read before Color may be overwritten below.
        const bool dark = (copy->Color & VEGCOPY_SHADOW_BIT) != 0;
        const uint8_t mode = copy->Vegetation->GetRenderingColor();
        if (mode == VEGCOLOR_GROUNDCOL) {
            const TERRAINVERTEX& t = BKTrack->GetNearestTerrainVertex(copy->Position);
            copy->Color = dark ? t.Colour[2] : t.Colour[1];
            copy->GroundColoured = 1;
        } else if (mode == VEGCOLOR_BRIGHT && dark) {
            copy->Color = VegetationShadowColor();
        }
    }
}
