// A tile on the track's ground: bent onto the hills (vertices, lights,
// vegetation copies, stunt boxes, bounds, copies aligned to the ground) and
// its border and copies coloured from the terrain.

#include "worldfixture.h"

#include "engine.h"
#include "fieldobject.h"
#include "matrix.h"
#include "tileterrain.h"
#include "trackobj.h"
#include "vecops.h"
#include "vegobject.h"
#include "vertexcluster.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The ground of the test track rises 0.05 per unit in X and 0.1 per unit
// towards -Z: 0.25 and 0.5 per map step.
float Ground(float x, float z) { return 0.05f * x - 0.1f * z; }

// ShapeGround puts these into colour slots 1 and 2 of every map vertex; the blend checks expect
// them back, or mixes of them.
constexpr uint32_t LIT = 0xFE007F, SHADOW = 0x00FE00;

// SetUp makes a 4 x 4 track through BKTrack, which TearDown deletes; the object created by new is
// reached only through that pointer.
class TileOnGround : public TrackWorldTest {
protected:
    void SetUp() override
    {
        TrackWorldTest::SetUp();
        new TRACKOBJECT();
        // With four fields a side the track covers X 0..80 and Z 0..-80, so Street's field (1, 2)
        // lies fully inside.
        BKTrack->NewTrack(4, 4, "DEFAULT", 0, 0, 0, 0);
    }
    void TearDown() override
    {
        delete BKTrack;
        TrackWorldTest::TearDown();
    }
    // Heights of the ground above (or flat) and the same lit and shadow
    // colour under every map vertex.
    void ShapeGround(bool sloped)
    {
        TRACKTERRAIN& t = BKTrack->Track.Terrain;
        for (int k = 0; k < t.MapSizeX * t.MapSizeZ; ++k) {
            TERRAINVERTEX& v = t.TerrainMapData[k];
            v.Position.y = sloped ? Ground(v.Position.x, v.Position.z) : 0.0f;
            v.Colour[1] = LIT;
            v.Colour[2] = SHADOW;
        }
        // Normals are recomputed after the heights change, so GetTerrainNormal and ground
        // alignment see the slope.
        BKTrack->CalcTerrainNormals();
    }
    // The street (lamp, kerb, bin, two stunt sets, shrubs of ground colour
    // and bright ferns) on field (1, 2): X 20..40, Z -40..-60.
    BK3DFIELDOBJECT* Street()
    {
        return new BK3DFIELDOBJECT("hilltile", "street.bfl", 1, 2, 0, 0, 0.0f, 0.0f);
    }
    void Fit(BK3DFIELDOBJECT* tile)
    {
        const TRACKTERRAIN& t = BKTrack->Track.Terrain;
        // Fitting and blending read the map straight from the track's terrain record.
        FitTileToHills(tile, t.MapSizeX, t.MapSizeZ, t.TerrainMapData);
    }
    void Blend(BK3DFIELDOBJECT* tile)
    {
        const TRACKTERRAIN& t = BKTrack->Track.Terrain;
        BlendTileBorderWithTerrain(tile, t.MapSizeX, t.MapSizeZ, t.TerrainMapData);
    }
};

int Channel(uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

// Rounding in the blend may move each colour channel by one, but the top byte must stay exact.
void ExpectColourNear(uint32_t actual, uint32_t expected, const std::string& what)
{
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(Channel(actual, shift), Channel(expected, shift), 1) << what << " channel " << shift;
    EXPECT_EQ(actual >> 24, expected >> 24) << what;
}

}  // namespace

TEST_F(TileOnGround, EverythingOfTheTileRisesByTheHillUnderIt)
{
    ShapeGround(true);
    BK3DFIELDOBJECT* tile = Street();
    VEGETATIONOBJECT* shrub = FindOrCreateVegetationObject("shrub.veg");
    // AlignToGround is set on the shared shrub definition, so every shrub copy on the tile aligns
    // while the other copies keep their placement.
    const_cast<VEGETATIONVALUES&>(shrub->GetValues()).AlignToGround = 1;
    // The copies taken before Fit are the reference that each moved part is compared against.
    std::vector<std::vector<BK3DVERTEX>> vertices;
    for (int m = 0; m < tile->NumMeshes; ++m)
        vertices.emplace_back(tile->Mesh[m].Vertex, tile->Mesh[m].Vertex + tile->Mesh[m].NumVertices);
    std::vector<BK3DVECTOR> lights;
    for (int l = 0; l < tile->NumLights; ++l)
        lights.push_back(tile->Light[l].Position);
    std::vector<VEGETATIONINSTANCE> copies;
    for (int c = 0; c < tile->GetNumVegetation(); ++c)
        copies.push_back(*tile->GetVegetationCopy(c));
    ASSERT_GT(tile->NumLights, 0);
    ASSERT_EQ(tile->GetNumStuntDefs(), 2);
    std::vector<STUNTDEFINITION> stunts(tile->GetStuntDefs(), tile->GetStuntDefs() + 2);
    // Both kinds of copy must be present so that both branches of the copy check below run.
    ASSERT_TRUE(std::any_of(copies.begin(), copies.end(), [&](auto& c) { return c.Vegetation == shrub; }));
    ASSERT_TRUE(std::any_of(copies.begin(), copies.end(), [&](auto& c) { return c.Vegetation != shrub; }));

    Fit(tile);

    float low = 1e9f, high = -1e9f;
    for (int m = 0; m < tile->NumMeshes; ++m)
        for (int v = 0; v < tile->Mesh[m].NumVertices; ++v) {
            const BK3DVERTEX &a = vertices[static_cast<size_t>(m)][static_cast<size_t>(v)], &b = tile->Mesh[m].Vertex[v];
            // The reference vertices lie inside field (1, 2); at the field's centre (30, -50),
            // Ground gives 1.5 + 5 = 6.5.
            ASSERT_GT(a.x, 20.0f - 1e-3f);
            ASSERT_LT(a.z, -40.0f + 1e-3f);
            // Each vertex rises by the ground under its own x and z, so the tile bends rather than
            // moving as one block.
            EXPECT_NEAR(b.y, a.y + Ground(a.x, a.z), 1e-4) << "mesh " << m << " vertex " << v;
            low = std::min(low, b.y);
            high = std::max(high, b.y);
        }
    for (int l = 0; l < tile->NumLights; ++l) {
        const BK3DVECTOR &a = lights[static_cast<size_t>(l)], &b = tile->Light[l].Position;
        EXPECT_NEAR(b.y, a.y + Ground(a.x, a.z), 1e-4) << "light " << l;
    }
    for (size_t c = 0; c < copies.size(); ++c) {
        const VEGETATIONINSTANCE& a = copies[c];
        const VEGETATIONINSTANCE& b = *tile->GetVegetationCopy(static_cast<int>(c));
        float rise = Ground(a.Position.x, a.Position.z);
        if (a.Vegetation == shrub) {
            // Aligned: turned so that its up axis is the ground's normal, and
            // sunk by 0.3 times the slope's angle.
            BK3DVECTOR n;
            BKTrack->GetTerrainNormal(a.Position, n);
            ASSERT_LT(n.y, 0.999f);
            // An aligned copy sinks by 0.3 times the slope angle, which is the acos of the
            // normal's y.
            rise -= std::acos(n.y) * 0.3f;
            // The placement turns the model's up axis onto the ground normal.
            const BK3DVECTOR up = VNormalize(VTransform(b.Placement, BK3DVECTOR(0, 1, 0)));
            EXPECT_NEAR(VDot(up, n), 1.0f, 1e-4) << "copy " << c;
        } else {
            // Copies that do not align keep all 16 entries of their placement matrix.
            for (int k = 0; k < 16; ++k)
                EXPECT_EQ(b.Placement[k], a.Placement[k]) << "copy " << c;
        }
        EXPECT_NEAR(b.Position.y, a.Position.y + rise, 1e-4) << "copy " << c;
    }
    for (int s = 0; s < 2; ++s) {
        const STUNTDEFINITION &a = stunts[static_cast<size_t>(s)], &b = tile->GetStuntDefs()[s];
        // Each box rises by the ground under its own centre, min and max alike, so box heights and
        // x extents stay the same.
        const float rise1 = Ground((a.Box1Min.x + a.Box1Max.x) / 2, (a.Box1Min.z + a.Box1Max.z) / 2);
        const float rise2 = Ground((a.Box2Min.x + a.Box2Max.x) / 2, (a.Box2Min.z + a.Box2Max.z) / 2);
        EXPECT_NEAR(b.Box1Min.y, a.Box1Min.y + rise1, 1e-4) << s;
        EXPECT_NEAR(b.Box1Max.y, a.Box1Max.y + rise1, 1e-4) << s;
        EXPECT_NEAR(b.Box2Min.y, a.Box2Min.y + rise2, 1e-4) << s;
        EXPECT_NEAR(b.Box2Max.y, a.Box2Max.y + rise2, 1e-4) << s;
        EXPECT_EQ(b.Box1Bottom, a.Box1Bottom) << s;
        EXPECT_EQ(b.Box1Min.x, a.Box1Min.x) << s;
    }

    // The bounds now hold the bent vertices: 1 unit below, 0.1 above.
    const float bottom = low - 1.0f, top = high + 0.1f;
    // The height spans the bent vertices plus those two margins.
    EXPECT_NEAR(tile->Height, top - bottom, 1e-4);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(tile->WorldBox.Point[k].y, bottom, 1e-4);
        EXPECT_NEAR(tile->WorldBox.Point[k + 4].y, top, 1e-4);
        // The local box stays centred on the object.
        EXPECT_NEAR(tile->LocalBox.Point[k].y, -tile->Height / 2, 1e-4);
        EXPECT_NEAR(tile->LocalBox.Point[k + 4].y, tile->Height / 2, 1e-4);
    }
    // The position stays at the field's centre in x and z and moves to the middle of the new
    // height span.
    const BK3DVECTOR& at = *tile->GetObjectPosition();
    EXPECT_NEAR(at.x, 30, 1e-3);
    EXPECT_NEAR(at.y, (bottom + top) / 2, 1e-4);
    EXPECT_NEAR(at.z, -50, 1e-3);
    // The bounding radius is the diagonal of the box around all eight world corners, and the model
    // radius equals it.
    BK3DVECTOR lo = tile->WorldBox.Point[0], hi = lo;
    for (int k = 1; k < 8; ++k)  // the eight corners
        VWiden(lo, hi, tile->WorldBox.Point[k]);
    EXPECT_NEAR(tile->BoundingRadius, VLength(VSub(hi, lo)), 1e-3);
    EXPECT_EQ(tile->ModelRadius, tile->BoundingRadius);
}

TEST_F(TileOnGround, UpwardBorderCornersTakeTheGroundsColourByTheirLight)
{
    // The ground is flat, so only each corner's light and facing decide its colour.
    ShapeGround(false);
    BK3DFIELDOBJECT* tile = Street();
    // The main slab's corners lie on the tile's border, the kerb's too but
    // they face steeply, the bin stands inside the border.
    BK3DMESH &slab = tile->Mesh[0], &kerb = tile->Mesh[1], &bin = tile->Mesh[2];
    ASSERT_EQ(slab.Name, "main");
    ASSERT_EQ(bin.Name, "rnd5_bin");
    // Sets every vertex normal to (0, ny, 0); here ny -1 counts as facing up, and the kerb's -0.5
    // is too steep.
    auto face = [](BK3DMESH& m, float ny) {
        for (int v = 0; v < m.NumVertices; ++v)
            m.Vertex[v].nx = 0, m.Vertex[v].ny = ny, m.Vertex[v].nz = 0;
    };
    face(slab, -1);
    face(kerb, -0.5f);
    face(bin, -1);
    // Light of a corner (low 7 bits, 127 fully lit; 0x80 in shadow) and the colour it takes.
    struct Corner {
        uint32_t shade, colour;
    };
    // Polygon p takes entries 3p..3p+2 modulo 6, so even polygons get the first three corners and
    // odd ones the last three. A lit shade s gives LIT a weight of s/127 per channel: shade 63
    // gives 0x7F*63/127 = 0x3F in the low channel, 0xFE*64/127 = 0x80 in the middle and
    // 0xFE*63/127 = 0x7E in the high one. Any shade with 0x80 set, or a shade of 0, gives SHADOW.
    const Corner corners[] = {
        {63, 0x7E803F}, {64, 0x807E40}, {127, LIT}, {0x80 | 63, SHADOW}, {0x80 | 127, SHADOW}, {0, SHADOW},
    };
    // The blend must keep the top byte of the old colour, as the expectation below shows.
    constexpr uint32_t OLD = 0xAA123456;
    for (BK3DMESH* m : {&slab, &kerb, &bin})
        for (int p = 0; p < m->NumPolys; ++p) {
            BK3DPOLYGON& poly = m->Poly[p];
            // Polygons 10 and 11 get types 0 and 3, and all others get type 2; from polygon 10 on,
            // the slab is expected to keep OLD.
            poly.Type = p == 10 ? 0 : p == 11 ? 3 : 2;
            poly.Shade1 = corners[(3 * p) % 6].shade;
            poly.Shade2 = corners[(3 * p + 1) % 6].shade;
            poly.Shade3 = corners[(3 * p + 2) % 6].shade;
            poly.Color1 = poly.Color2 = poly.Color3 = OLD;
        }

    Blend(tile);

    for (int p = 0; p < slab.NumPolys; ++p) {
        const BK3DPOLYGON& poly = slab.Poly[p];
        const uint32_t colours[3] = {poly.Color1, poly.Color2, poly.Color3};
        for (int k = 0; k < 3; ++k) {
            // Upward border corners of type-2 polygons take the corner's colour under OLD's top
            // byte.
            const uint32_t expected = p >= 10 ? OLD : (OLD & 0xFF000000) | corners[(3 * p + k) % 6].colour;
            ExpectColourNear(colours[k], expected, "slab polygon " + std::to_string(p) + " corner " + std::to_string(k));
        }
    }
    // Blending changes colours only, not normals.
    for (int v = 0; v < slab.NumVertices; ++v)
        EXPECT_EQ(slab.Vertex[v].ny, -1.0f);
    // The steep kerb and the bin inside the border keep every old colour.
    for (BK3DMESH* m : {&kerb, &bin})
        for (int p = 0; p < m->NumPolys; ++p)
            EXPECT_EQ(m->Poly[p].Color1, OLD) << m->Name << " polygon " << p;
    EXPECT_EQ(kerb.Vertex[0].ny, -0.5f);
}

TEST_F(TileOnGround, CopiesInShadowTakeTheColoursTheirModeGives)
{
    ShapeGround(false);
    BK3DFIELDOBJECT* tile = Street();
    tile->ReshadeFieldObject();
    VEGETATIONOBJECT* shrub = FindOrCreateVegetationObject("shrub.veg");
    ASSERT_EQ(shrub->GetRenderingColor(), VEGCOLOR_GROUNDCOL);
    ASSERT_EQ(FindOrCreateVegetationObject("fern.veg")->GetRenderingColor(), VEGCOLOR_BRIGHT);
    const int n = tile->GetNumVegetation();
    int shaded[2] = {0, 0};
    for (int c = 0; c < n; ++c) {
        VEGETATIONINSTANCE& v = *tile->GetVegetationCopy(c);
        const bool dark = c % 2 == 0;
        // Even copies are marked as in shadow and keep only VEGCOPY_KEPT_BITS of their colour; odd
        // copies get the lit colour 0x101010.
        v.Color = dark ? (v.Color & VEGCOPY_KEPT_BITS) | VEGCOPY_SHADOW_BIT : 0x101010;
        v.InShadow = dark;
        if (dark)
            ++shaded[v.Vegetation == shrub ? 0 : 1];
    }
    // Both shrubs and ferns need shadowed copies so that each rendering mode is checked.
    ASSERT_GT(shaded[0], 0);
    ASSERT_GT(shaded[1], 0);

    Blend(tile);
    // BuildPoolCopies writes the copies' colours into their batch clusters, which are read back
    // below.
    tile->BuildPoolCopies();

    const uint32_t darkVegetation = VegetationShadowColor(), litVegetation = VegetationLitColor();
    // The shadow colour must differ from the renderer's current colour word, or a copy left at
    // that word would pass.
    ASSERT_NE(darkVegetation, BKRender->GetColorCWord());
    for (int c = 0; c < n; ++c) {
        SCOPED_TRACE(c);
        VEGETATIONINSTANCE& v = *tile->GetVegetationCopy(c);
        const bool dark = c % 2 == 0, ground = v.Vegetation == shrub;
        // Ground-colour shrubs store the terrain's colour: SHADOW in shade and LIT otherwise.
        // Bright ferns in shade store the vegetation shadow colour, and lit ones keep 0x101010.
        const uint32_t stored = ground ? (dark ? SHADOW : LIT) : (dark ? darkVegetation : 0x101010);
        EXPECT_EQ(v.Color & 0xFFFFFF, stored);
        // What is drawn differs from what is stored only for lit ferns, which show
        // VegetationLitColor whatever they store.
        const uint32_t drawn = ground ? stored : (dark ? darkVegetation : litVegetation);
        // Each lock is paired with UnlockClusterVertices, and every vertex must carry the drawn
        // colour with a full top byte.
        const BATCHVERTEX* vertices = LockClusterVertices(v.Cluster);
        ASSERT_NE(vertices, nullptr);
        for (int k = 0; k < v.Cluster->NumVertices; ++k)
            EXPECT_EQ(vertices[k].Color, 0xFF000000 | drawn) << k;
        UnlockClusterVertices(v.Cluster);
    }
}
