// The ground height map of the track: creation, heights from a bitmap,
// normals and statistics, lighting, the shaping under tiles and the queries.

#include "bytereader.h"
#include "fatalerror.h"
#include "heightbmp.h"
#include "light.h"
#include "nativepath.h"
#include "path.h"
#include "polyobj.h"
#include "tileplace.h"
#include "trackobj.h"
#include "world.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "random.h"

namespace {

// Heights within three vertices of an edge are scaled by (t / 3)^0.75; for c = 2, t = 1 gives
// about 0.44, and c = 1 or 0 gives t <= 0, hence 0.
constexpr float BORDER_FADE_EXPONENT = 0.75f;
// Lower end of every surface probe and the value returned when nothing is hit.
constexpr float PROBE_BOTTOM = -1000.0f;

BK3DVECTOR Normalised(const BK3DVECTOR& v)
{
    const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero-length vector comes back unchanged, which avoids a division by zero.
    if (len == 0)
        return v;
    return BK3DVECTOR(v.x / len, v.y / len, v.z / len);
}

BK3DVECTOR Cross(const BK3DVECTOR& a, const BK3DVECTOR& b)
{
    return BK3DVECTOR(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

BK3DVECTOR Minus(const BK3DVECTOR& a, const BK3DVECTOR& b) { return BK3DVECTOR(a.x - b.x, a.y - b.y, a.z - b.z); }

}  // namespace

void TRACKOBJECT::AllocateTerrainMap()
{
    BKASSERT(Track.Terrain.TerrainMapData == NULL);
    BKASSERT(Track.Terrain.TerrainMapDataNoBumps == NULL);
    TRACKTERRAIN& t = Track.Terrain;
    // Each field spans MAP_STEPS_PER_FIELD cells plus one closing vertex line; with 4 steps per
    // field, 10 fields give 41 vertices.
    t.MapSizeX = static_cast<int16_t>(MAP_STEPS_PER_FIELD * Track.NumFieldsX + 1);
    t.MapSizeZ = static_cast<int16_t>(MAP_STEPS_PER_FIELD * Track.NumFieldsY + 1);
    t.TerrainMapData = new TERRAINVERTEX[t.MapSizeX * t.MapSizeZ];
    for (int r = 0; r < t.MapSizeZ; ++r)
        for (int c = 0; c < t.MapSizeX; ++c) {
            TERRAINVERTEX& v = t.TerrainMapData[r * t.MapSizeX + c];
            // Rows run toward negative z, which is why every query below indexes rows with -p.z.
            v.Position = BK3DVECTOR(c * MAP_CELL, 0, -r * MAP_CELL);
            v.Normal = BK3DVECTOR(0, 1, 0);
            // LightTerrainMap later overwrites Colour[1] and Colour[2]; Colour[0] keeps this
            // white.
            v.Colour[0] = v.Colour[1] = v.Colour[2] = 0xffffff;
        }
}

void TRACKOBJECT::LoadTerrainHeightMap(const String& name, float strength)
{
    BKASSERT(strength >= 0 && strength <= 1);
    BKASSERT(Track.Terrain.TerrainMapData != NULL);
    TRACKTERRAIN& t = Track.Terrain;
    const int W = t.MapSizeX, H = t.MapSizeZ;
    // "DEFAULT" flattens the map without reading any file.
    if (name == "DEFAULT") {
        for (int i = 0; i < W * H; ++i)
            t.TerrainMapData[i].Position.y = 0;
        CalcTerrainNormals();
        return;
    }
    // Changes the current folder as a side effect; name is then resolved relative to it.
    BKDir->ChangeDir("TRKDATA/TERRAIN");
    // A missing file leaves the heights as they were, with no message.
    if (!PathExists(name))
        return;
    std::vector<uint8_t> bytes;
    std::string error;
    HeightPicture picture;
    try {
        if (!LoadFileBytes(ResolvePath(name), HEIGHTBMP_MAX_FILE_BYTES, bytes, error))
            throw FormatError(name, 0, error);
        picture = ReadHeightBitmap(bytes, strength, name);
    } catch (const FormatError& e) {
        BKERRORSTRING("Error while loading a terrain height map!\n" + e.Problem() + " at byte " +
                          IntToString(e.Offset()) + ".",
                      "file", name);
        return;
    }

    // Maps vertex indices to pixel indices so both corners coincide; a 129-pixel picture over 65
    // vertices gives sx = 2.
    const float sx = static_cast<float>(picture.Width - 1) / static_cast<float>(W - 1);
    const float sz = static_cast<float>(picture.Height - 1) / static_cast<float>(H - 1);
    // The last row and column are not sampled, which keeps i + 1 and j + 1 inside the picture; the
    // fade below zeroes them anyway (c = W - 1 gives t = -1, hence 0).
    for (int r = 0; r <= H - 2; ++r)
        for (int c = 0; c <= W - 2; ++c) {
            const float u = c * sx, v = r * sz;
            const int i = static_cast<int>(std::floor(u)), j = static_cast<int>(std::floor(v));
            const float fu = u - i, fv = v - j;
            // Bilinear blend of the four surrounding pixels by the fractional parts fu and fv.
            t.TerrainMapData[r * W + c].Position.y =
                (1 - fu) * (1 - fv) * picture.At(j, i) + fu * (1 - fv) * picture.At(j, i + 1) +
                (1 - fu) * fv * picture.At(j + 1, i) + fu * fv * picture.At(j + 1, i + 1);
        }
    auto fade = [](float& y, float t) { y *= std::pow(std::max(t, 0.0f) / 3.0f, BORDER_FADE_EXPONENT); };
    // Near a corner two fades apply and their factors multiply.
    for (int r = 0; r < H; ++r)
        for (int c = 0; c < W; ++c) {
            float& y = t.TerrainMapData[r * W + c].Position.y;
            if (c < 3)
                fade(y, static_cast<float>(c - 1));
            if (c > W - 4)
                fade(y, static_cast<float>(W - 2 - c));
            if (r < 3)
                fade(y, static_cast<float>(r - 1));
            if (r > H - 4)
                fade(y, static_cast<float>(H - 2 - r));
        }
    CalcTerrainNormals();
}

void TRACKOBJECT::CalcTerrainNormals()
{
    TRACKTERRAIN& t = Track.Terrain;
    // Starting at 0 means MinHeight and MaxHeight always include 0; border vertices are skipped,
    // so they keep their earlier normals and do not count here.
    t.MinHeight = t.MaxHeight = t.MaxSlope = 0;
    const int W = t.MapSizeX, H = t.MapSizeZ;
    for (int r = 1; r <= H - 2; ++r)
        for (int c = 1; c <= W - 2; ++c) {
            TERRAINVERTEX& v = t.TerrainMapData[r * W + c];
            const BK3DVECTOR& P = v.Position;
            const BK3DVECTOR a = Minus(t.TerrainMapData[r * W + c - 1].Position, P);
            const BK3DVECTOR b = Minus(t.TerrainMapData[r * W + c + 1].Position, P);
            const BK3DVECTOR cc = Minus(t.TerrainMapData[(r - 1) * W + c].Position, P);
            const BK3DVECTOR d = Minus(t.TerrainMapData[(r + 1) * W + c].Position, P);
            // Each cross product of two neighbouring edge vectors points upward on flat ground (a
            // × cc has y = MAP_CELL²), so the sum is an area-weighted upward normal.
            const BK3DVECTOR s1 = Cross(a, cc), s2 = Cross(cc, b), s3 = Cross(b, d), s4 = Cross(d, a);
            v.Normal =
                Normalised(BK3DVECTOR(s1.x + s2.x + s3.x + s4.x, s1.y + s2.y + s3.y + s4.y, s1.z + s2.z + s3.z + s4.z));
            if (P.y < t.MinHeight)
                t.MinHeight = P.y;
            else if (P.y > t.MaxHeight)
                t.MaxHeight = P.y;
            // MaxSlope is the steepest rise to any of the four neighbours, per unit of distance.
            for (float dy : {a.y, b.y, cc.y, d.y})
                t.MaxSlope = std::max(t.MaxSlope, std::fabs(dy) / MAP_CELL);
        }
}

void TRACKOBJECT::ScaleTerrainHeights(float factor)
{
    for (int i = 0; i < Track.Terrain.MapSizeX * Track.Terrain.MapSizeZ; ++i)
        Track.Terrain.TerrainMapData[i].Position.y *= factor;
    // The normals and statistics depend on the heights, so they are recomputed after scaling.
    CalcTerrainNormals();
}

// Kernel is (2r + 1)² weights, row-major, its row offset matching the depth offset k. out must not
// overlap values, or later cells would read already smoothed ones.
void TRACKOBJECT::SmoothHeightField(const float* values, int width, int depth, float* out, const float* kernel,
                                    int radius)
{
    if (radius < 0) {
        std::copy(values, values + width * depth, out);
        return;
    }
    const int side = 2 * radius + 1;
    for (int i = 0; i < depth; ++i)
        for (int j = 0; j < width; ++j) {
            float sum = 0, total = 0;
            for (int k = -radius; k <= radius; ++k)
                for (int l = -radius; l <= radius; ++l) {
                    const float w = kernel[(k + radius) * side + (l + radius)];
                    // Samples outside the grid are dropped and only the weights used go into
                    // total, so edge cells average their inside neighbours.
                    if (i + k < 0 || i + k >= depth || j + l < 0 || j + l >= width)
                        continue;
                    sum += w * values[(i + k) * width + j + l];
                    total += w;
                }
            out[i * width + j] = sum / total;
        }
}

void TRACKOBJECT::LightTerrainMap()
{
    BKASSERT(DataAssociated);
    TRACKTERRAIN& t = Track.Terrain;
    const int count = t.MapSizeX * t.MapSizeZ;
    std::vector<HILLVERTEX> hill(count);
    for (int i = 0; i < count; ++i) {
        const TERRAINVERTEX& v = t.TerrainMapData[i];
        hill[i] = HILLVERTEX{v.Position.x, v.Position.y, v.Position.z, v.Normal.x, v.Normal.y,
                             v.Normal.z,   v.Colour[0],  v.Colour[1],  v.Colour[2]};
    }
    // The lighting works on a copy in HILLVERTEX form; only LitColor and ShadowColor are copied
    // back.
    ApplyAmbientLighting(count, hill.data());
    for (int i = 0; i < count; ++i) {
        t.TerrainMapData[i].Colour[1] = hill[i].LitColor;
        t.TerrainMapData[i].Colour[2] = hill[i].ShadowColor;
    }
}

float TRACKOBJECT::GetTerrainHeight(const BK3DVECTOR& p) const
{
    // Points outside the track, edges included, get height 0 rather than a clamped value.
    if (!(p.x > 0 && p.x < FIELDSIZE * Track.NumFieldsX && p.z < 0 && p.z > -FIELDSIZE * Track.NumFieldsY))
        return 0;
    const TRACKTERRAIN& t = Track.Terrain;
    // The cell is clamped to at most MapSize - 2, so c + 1 and r + 1 stay inside the map.
    const int c = ClampedCell(p.x, MAP_CELL, t.MapSizeX - 2);
    const int r = ClampedCell(-p.z, MAP_CELL, t.MapSizeZ - 2);
    const float tt = (p.x - MAP_CELL * c) / MAP_CELL, u = (-p.z - MAP_CELL * r) / MAP_CELL;
    auto H = [&](int row, int col) { return t.TerrainMapData[row * t.MapSizeX + col].Position.y; };
    // Bilinear blend of the cell's corners, e.g. tt = 0.25, u = 0 gives 0.75 H(r, c) + 0.25 H(r, c
    // + 1), plus the Height of the field that contains the cell.
    return ((1 - tt) * H(r, c) + tt * H(r, c + 1)) * (1 - u) + u * ((1 - tt) * H(r + 1, c) + tt * H(r + 1, c + 1)) +
           Track.Field[FIELDNUM(c / MAP_STEPS_PER_FIELD, r / MAP_STEPS_PER_FIELD)].Height;
}

float TRACKOBJECT::GetFieldHeight(int x, int y) const
{
    BKASSERT(x >= 0 && x < Track.NumFieldsX);
    BKASSERT(y >= 0 && y < Track.NumFieldsY);
    const TRACKTERRAIN& t = Track.Terrain;
    // Unlike the other lambdas, this one takes column first.
    auto H = [&](int col, int row) { return t.TerrainMapData[row * t.MapSizeX + col].Position.y; };
    const int c = MAP_STEPS_PER_FIELD * x, r = MAP_STEPS_PER_FIELD * y, s = MAP_STEPS_PER_FIELD;
    // A field's height is its highest corner vertex plus its own Height offset.
    return std::max({H(c, r), H(c + s, r), H(c, r + s), H(c + s, r + s)}) + Track.Field[FIELDNUM(x, y)].Height;
}

void TRACKOBJECT::GetTerrainNormal(const BK3DVECTOR& p, BK3DVECTOR& out) const
{
    const TRACKTERRAIN& t = Track.Terrain;
    // No range test here; clamping alone keeps the indices inside the map.
    const int c = ClampedCell(p.x, MAP_CELL, t.MapSizeX - 2);
    const int r = ClampedCell(-p.z, MAP_CELL, t.MapSizeZ - 2);
    const float tt = (p.x - MAP_CELL * c) / MAP_CELL, u = (-p.z - MAP_CELL * r) / MAP_CELL;
    auto N = [&](int row, int col) { return t.TerrainMapData[row * t.MapSizeX + col].Normal; };
    const BK3DVECTOR a = N(r, c), b = N(r, c + 1), cc = N(r + 1, c), d = N(r + 1, c + 1);
    auto mix = [&](float va, float vb, float vc, float vd) {
        return ((1 - tt) * va + tt * vb) * (1 - u) + u * ((1 - tt) * vc + tt * vd);
    };
    // A blend of unit normals is shorter than one, hence the renormalising.
    out = Normalised(BK3DVECTOR(mix(a.x, b.x, cc.x, d.x), mix(a.y, b.y, cc.y, d.y), mix(a.z, b.z, cc.z, d.z)));
}

const TERRAINVERTEX& TRACKOBJECT::GetNearestTerrainVertex(const BK3DVECTOR& p) const
{
    const TRACKTERRAIN& t = Track.Terrain;
    const int c = ClampedCell(p.x, MAP_CELL, t.MapSizeX - 2);
    const int r = ClampedCell(-p.z, MAP_CELL, t.MapSizeZ - 2);
    // Rounds each axis on its own: a fraction under half a cell picks c or r, otherwise the next
    // vertex.
    const int col = p.x - MAP_CELL * c < MAP_CELL / 2 ? c : c + 1;
    const int row = -p.z - MAP_CELL * r < MAP_CELL / 2 ? r : r + 1;
    return t.TerrainMapData[row * t.MapSizeX + col];
}

float TRACKOBJECT::ProbeSurfaceHeight(const BK3DVECTOR& p, const float* start) const
{
    BKASSERT(DataAssociated);
    if (!(p.x > 0 && p.x < FIELDSIZE * Track.NumFieldsX && p.z < 0 && p.z > -FIELDSIZE * Track.NumFieldsY))
        return 0;
    const int column = ClampedCell(p.x, FIELDSIZE, Track.NumFieldsX - 1);
    const int row = ClampedCell(-p.z, FIELDSIZE, Track.NumFieldsY - 1);
    const int n = MainFieldOf(FIELDNUM(column, row));
    // A given start begins the probe one unit above it; otherwise it starts at the terrain height
    // plus the ProbeHeight of the field's main tile field, found through MainFieldOf.
    const float from = start ? *start + 1.0f : GetTerrainHeight(p) + InfoOfField(n).ProbeHeight;
    LINEQUERY q;
    // Only statics with the MAIN and TRACING mesh flags are tested; with no world or no hit the
    // result is PROBE_BOTTOM.
    if (BKWorld && BKWorld->TestLineAgainstStatics(BK3DVECTOR(p.x, from, p.z), BK3DVECTOR(p.x, PROBE_BOTTOM, p.z),
                                                   MESHFLAG_MAIN | MESHFLAG_TRACING, q))
        return q.HitPoint.y;
    return PROBE_BOTTOM;
}

void TRACKOBJECT::SetBump(float bump)
{
    BKASSERT(bump >= 0 && bump <= 1);
    Track.Terrain.Bump = bump;
}

void TRACKOBJECT::SetScenery(uint8_t scene)
{
    BKASSERT((int)scene >= 0 && (int)scene < NUM_SCENERIES);
    Track.Terrain.Scenery = scene;
}

void TRACKOBJECT::ResetTrackFields(int8_t style)
{
    BKASSERT(style == NO_HILLS || style == LITTLE_HILLS || style == OCCASIONAL_HILLS || style == MANY_HILLS);
    // Leaves a single tile file, the default, as entry 0, so every field can point to id 0.
    Track.NumFieldObjectFiles = 1;
    Track.FieldObjectFile[0] = DEFAULT_FIELD_FILE;
    Track.FieldInfo[0] = ReadFieldInfo(DEFAULT_FIELD_FILE);
    for (int n = 0; n < Track.NumFields; ++n) {
        Track.Field[n].ObjID = 0;
        // Each field gets a random rotation from 0 to 3. style is only asserted here, and the
        // terrain map is left as it is.
        Track.Field[n].Rot = static_cast<uint8_t>(BKrand() % 4);
        Track.Field[n].Mirror = 0;
        Track.Field[n].Height = 0;
    }
}
