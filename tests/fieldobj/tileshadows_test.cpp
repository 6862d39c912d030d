// Vertex shadows of a tile: ray tests towards the sun against a blocking
// object, the bits collected into a shadow set, saved and loaded byte for
// byte, and applied to the tile again.

#include "worldfixture.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "engine.h"
#include "fieldobject.h"
#include "path.h"
#include "platform/random.h"
#include "vegobject.h"
#include "vertexshadows.h"
#include "world.h"

namespace {

using TileShadows = TileWorldTest;

std::vector<bool> Bits(const BK3DFIELDOBJECT& t)
{
    std::vector<bool> bits;
    for (int m = 0; m < t.NumMeshes; ++m)
        for (int i = 0; i < t.Mesh[m].NumVertices; ++i)
            bits.push_back((t.Mesh[m].Vertex[i].Shade & SHADE_SHADOW_BIT) != 0);
    return bits;
}

void SetAllBits(BK3DFIELDOBJECT& t, bool on)
{
    for (int m = 0; m < t.NumMeshes; ++m)
        for (int i = 0; i < t.Mesh[m].NumVertices; ++i)
            t.Mesh[m].Vertex[i].Shade = on ? SHADE_SHADOW_BIT : 0;
}

std::vector<char> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

TEST_F(TileShadows, ARoofShadowsHalfTheFieldAndTheBitsRoundTrip)
{
    BKRender->SunDirection = BK3DVECTOR(0, -1, 0);  // straight down
    // A street slab 20 x 20 lying 10 units above the field's left half.
    auto* roof = new BK3DPOLYGONOBJECT("roof", P3DLOAD_ALL, "street.p3d", "",
                                       OBJFLAG_EVERVISIBLE | OBJFLAG_POLYGONDATA | OBJFLAG_LINEQUERY);
    roof->SetPositionXYZ(0, 10, -10);
    BKWorld->UpdateDynamicObjects();
    auto* t = new BK3DFIELDOBJECT("testfield", "field.bfl", 0, 0, 0, 0, 0.0f, 0.0f);
    t->ReshadeFieldObject();
    EXPECT_EQ(t->MustReshade, 0);

    // The slab's top corners (the main mesh lies at the model's origin, its top at 0.75): under the roof at x 0, in the sun at x 20.
    const BK3DMESH& main = t->Mesh[t->MainMeshIndex];
    int shadowed = 0, lit = 0;
    for (int i = 0; i < main.NumVertices; ++i) {
        const BK3DVERTEX& v = main.Vertex[i];
        if (v.y < 0.4f)
            continue;
        const bool in = (v.Shade & SHADE_SHADOW_BIT) != 0;
        if (v.x < 1) {
            EXPECT_TRUE(in) << v.x << "," << v.z;
            ++shadowed;
        } else {
            EXPECT_FALSE(in) << v.x << "," << v.z;
            ++lit;
        }
    }
    EXPECT_EQ(shadowed, 2);
    EXPECT_EQ(lit, 2);
    // Every polygon corner carries its vertex's bit.
    for (int i = 0; i < main.NumPolys; ++i)
        EXPECT_EQ(main.Poly[i].Shade1 & SHADE_SHADOW_BIT, main.Vertex[main.Poly[i].P1].Shade & SHADE_SHADOW_BIT);

    // Collected into a set, saved, loaded and saved again byte for byte.
    const std::vector<bool> bits = Bits(*t);
    BKDir->ChangeDir("TRKDATA/TRACKS");
    VertexShadowSet out(1, "shadowdata/tile.vsh");
    out.SetKey(0xC0FFEE);
    out.SetMaxShadowFlags(static_cast<int32_t>(bits.size()));
    out.SetNumMeshes(0, t->NumMeshes);
    for (int m = 0; m < t->NumMeshes; ++m)
        out.SetNumVertices(0, m, t->Mesh[m].NumVertices);
    for (bool b : bits)
        out.AddShadowFlag(b);
    out.SaveVertexShadows();
    VertexShadowSet in;
    ASSERT_TRUE(in.LoadVertexShadows("shadowdata/tile.vsh", 0xC0FFEE));
    EXPECT_EQ(in.GetFlags(), out.GetFlags());
    const std::string path = root + "/TrkData/Tracks/shadowdata/tile.vsh";
    const std::vector<char> first = FileBytes(path);
    ASSERT_EQ(first.size(), (3 + 1 + static_cast<size_t>(t->NumMeshes) + (bits.size() + 31) / 32) * 4);
    for (size_t k = 0; k < bits.size(); ++k)
        in.AddShadowFlag(false);  // a set read back is complete: nothing left to add
    in.SaveVertexShadows();
    EXPECT_EQ(FileBytes(path), first);

    // Applied to the tile again.
    SetAllBits(*t, false);
    VertexShadowSet again;
    ASSERT_TRUE(again.LoadVertexShadows("shadowdata/tile.vsh", 0xC0FFEE));
    ApplyShadowFlagsToTile(t, &again);
    EXPECT_EQ(Bits(*t), bits);

    // From the current set the tile sets the bits it reads and keeps the
    // others as they are.
    SetAllBits(*t, true);
    VertexShadowSet current;
    ASSERT_TRUE(current.LoadVertexShadows("shadowdata/tile.vsh", 0xC0FFEE));
    CurrentShadowSet = &current;
    t->CalcVertexShadows();
    CurrentShadowSet = nullptr;
    EXPECT_EQ(Bits(*t), std::vector<bool>(bits.size(), true));
}

TEST_F(TileShadows, ShadowFileFaultsHaveTheirOwnTexts)
{
    BKDir->ChangeDir("TRKDATA/TRACKS");
    VertexShadowSet set(1, "nofolder/tile.vsh");
    set.SetMaxShadowFlags(1);
    set.SetNumMeshes(0, 1);
    set.SetNumVertices(0, 0, 1);
    set.AddShadowFlag(true);
    EXPECT_EXIT(set.SaveVertexShadows(), testing::ExitedWithCode(255),
                "Could create Vertex Shadow file: \nfilename = nofolder/tile.vsh");
}

}  // namespace

namespace {

TEST_F(TileShadows, ShrubCopiesShadowVerticesInsideTheFootprint)
{
    BKRender->SunDirection = BK3DVECTOR(0, -1, 0);
    BKsrand(3);
    auto* t = new BK3DFIELDOBJECT("street", "street.bfl", 0, 0, 0, 0, 0.0f, 0.0f);
    VEGETATIONINSTANCE* shrub = nullptr;
    for (int i = 0; i < t->GetNumVegetation(); ++i)
        if (t->GetVegetationCopy(i)->Vegetation->GetCastTrackShadows())
            shrub = t->GetVegetationCopy(i);
    ASSERT_NE(shrub, nullptr);
    for (int i = 0; i < t->GetNumVegetation(); ++i)
        t->GetVegetationCopy(i)->Position = BK3DVECTOR(100, 0, 100);  // out of the way
    // Two vertices of the slab near its +x edge (x 20): 0.05 and 0.2 inside,
    // both 0.1 from a shrub of scale 1 (length 1) standing between them.
    BK3DMESH& main = t->Mesh[t->MainMeshIndex];
    main.Vertex[0].x = 19.95f, main.Vertex[0].y = 0.75f, main.Vertex[0].z = -15;
    main.Vertex[1].x = 19.8f, main.Vertex[1].y = 0.75f, main.Vertex[1].z = -15;
    shrub->Position = BK3DVECTOR(19.875f, 0.75f, -15);
    shrub->Scaling = 1;
    t->CalcVertexShadows();
    EXPECT_FALSE(main.Vertex[0].Shade & SHADE_SHADOW_BIT);  // not tested against vegetation
    EXPECT_TRUE(main.Vertex[1].Shade & SHADE_SHADOW_BIT);
    // Every copy takes the sun colour of a horizontal surface.
    const uint32_t colour = shrub->Color;
    for (int i = 0; i < t->GetNumVegetation(); ++i)
        EXPECT_EQ(t->GetVegetationCopy(i)->Color, colour);
}

}  // namespace
