// Vegetation objects and planted copies in the world: the model standing on
// its base and coloured, the billboard, sharing by file name, the copies of a
// tile, their display states by distance and the copy pool.

#include "worldfixture.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine.h"
#include "fieldobject.h"
#include "platform/random.h"
#include "vegobject.h"
#include "world.h"

namespace {

using Vegetation = TileWorldTest;

TEST_F(Vegetation, ModelStandsOnItsBaseWithItsColourAndBillboard)
{
    // shrub: 2 high, sink 0.1, groundcol; fern: 1 high, billboard scale 1.5, bright.
    struct Case {
        const char* file;
        float bottom, top;              // model vertex y range
        float bbLeft, bbTop, bbBottom;  // billboard corners
        uint32_t colour;
    } cases[] = {
        {"shrub.veg", -0.1f, 1.9f, -0.5f, 1.9f, -0.1f, VegetationLitColor()},
        {"fern.veg", 0.0f, 1.0f, -0.75f, 1.5f, 0.0f, VegetationLitColor()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        VEGETATIONOBJECT* v = FindOrCreateVegetationObject(c.file);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(FindOrCreateVegetationObject(c.file), v);  // one object per file
        EXPECT_TRUE(v->BelongsTo(CLASSNAME_VEGETATIONOBJECT));
        EXPECT_EQ(v->GetObjectFlags(), OBJFLAG_POLYGONDATA);
        ASSERT_EQ(v->NumMeshes, 1);
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < v->Mesh[0].NumVertices; ++i) {
            lo = std::fmin(lo, v->Mesh[0].Vertex[i].y);
            hi = std::fmax(hi, v->Mesh[0].Vertex[i].y);
        }
        EXPECT_NEAR(lo, c.bottom, 1e-5);
        EXPECT_NEAR(hi, c.top, 1e-5);
        EXPECT_EQ(v->Mesh[0].Poly[0].Color1 & 0xFFFFFF, c.colour);
        const BK3DVERTEX* bb = v->GetBillboardVertices();
        EXPECT_NEAR(bb[0].x, c.bbLeft, 1e-5);
        EXPECT_NEAR(bb[0].y, c.bbTop, 1e-5);
        EXPECT_NEAR(bb[2].y, c.bbBottom, 1e-5);
        // Plain pair: u runs from u1 to u2 left to right; the mirrored pair the other way.
        EXPECT_FLOAT_EQ(v->GetBillboardPolys()[0].U2, 1.0f);
        EXPECT_FLOAT_EQ(v->GetBillboardPolysMirrored()[0].U2, 0.0f);
        EXPECT_NE(v->GetBillboardTextureId(), TEX_NOT_IN_LIST);
    }
    VEGETATIONOBJECT* shrub = FindOrCreateVegetationObject("shrub.veg");
    EXPECT_EXIT(shrub->GetRotationAngle(), testing::ExitedWithCode(255), "RotationType == VEGROT_FIXEDANGLE");
    EXPECT_FLOAT_EQ(shrub->GetWindBendSpeed(), 1.0f * 1.5f);
}

TEST_F(Vegetation, ModelsOfMoreThanOneMeshAreRefused)
{
    const std::string text = "v\r\nv\r\nstreet.p3d\r\n1\r\n1\r\nrandom\r\n0\r\na.tga\r\n0 0 1 "
                             "1\r\n1\r\ndark\r\n1\r\n1\r\n10\r\n20\r\n0\r\n0\r\n"
                             "0\r\n0\r\n0\r\n";
    std::FILE* f = std::fopen((root + "/TrkData/Vegetat/lamp.veg").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(text.c_str(), f);
    std::fclose(f);
    EXPECT_EXIT(FindOrCreateVegetationObject("lamp.veg"), testing::ExitedWithCode(255),
                "only one single mesh and one single texture!\nP3DFile = street.p3d");
}

TEST_F(Vegetation, TheStreetPlantsItsCopiesAndReturnsThemToThePool)
{
    BKsrand(3);
    auto* t = new BK3DFIELDOBJECT("street", "street.bfl", 1, 0, 0, 0, 0.0f, 0.0f);
    EXPECT_TRUE(BKWorld->ObjectExists("shrub.veg"));
    EXPECT_TRUE(BKWorld->ObjectExists("fern.veg"));
    const int n = t->GetNumVegetation();
    ASSERT_GT(n, 0);
    ASSERT_LE(n, MAX_VEGETATION_COPIES);
    const size_t freeWithCopies = GetFreeVegetationInstances();
    for (int i = 0; i < n; ++i) {
        const VEGETATIONINSTANCE* v = t->GetVegetationCopy(i);
        // Planted in the sets' areas (X 1..5 or 15..19 of the tile, Z -2..-18)
        // and moved with the tile onto field (1, 0).
        EXPECT_GE(v->Position.x, 20.0f + 1.0f) << i;
        EXPECT_LE(v->Position.x, 20.0f + 19.0f) << i;
        EXPECT_LE(v->Position.z, -2.0f + 1e-4f) << i;
        EXPECT_GE(v->Position.z, -18.0f) << i;
        EXPECT_EQ(v->Vegetation->GetObjectName(), std::string(v->Set == 0 ? "shrub.veg" : "fern.veg"));
        EXPECT_NE(v->Cluster, nullptr);
        if (v->Set == 0) {
            // "auto" Y: on the street's road slab, whose top lies 0.3 above
            // the model's bottom (the model's middle at 0.5).
            EXPECT_NEAR(v->Position.y, 0.3f, 1e-3) << i;
        }
    }
    BKWorld->DeleteObject("street", true);
    EXPECT_EQ(GetFreeVegetationInstances(), freeWithCopies + static_cast<size_t>(n));
    // The released records are handed out again first.
    auto* a = new VEGETATIONINSTANCE;
    EXPECT_EQ(GetFreeVegetationInstances(), freeWithCopies + static_cast<size_t>(n) - 1);
    ReleaseVegetationInstance(a);
}

TEST_F(Vegetation, DisplayStatesFollowTheCameraDistance)
{
    BKsrand(3);
    auto* t = new BK3DFIELDOBJECT("street", "street.bfl", 0, 0, 0, 0, 0.0f, 0.0f);
    ASSERT_GT(t->GetNumVegetation(), 0);
    VEGETATIONINSTANCE* v = t->GetVegetationCopy(0);
    v->ModelDistance = 100;
    v->HideDistance = 400;
    struct Case {
        int option;
        float distance;
        uint8_t force;
        uint8_t state;
    } cases[] = {
        {4, 50, 0, VEGSTATE_MODEL},   {4, 100, 0, VEGSTATE_MODEL},     {4, 200, 0, VEGSTATE_BILLBOARD},
        {4, 500, 0, VEGSTATE_HIDDEN}, {2, 50, 0, VEGSTATE_MODEL},      {1, 50, 0, VEGSTATE_BILLBOARD},
        {1, 500, 0, VEGSTATE_HIDDEN}, {1, 500, 1, VEGSTATE_BILLBOARD}, {4, 500, 1, VEGSTATE_BILLBOARD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.option << " " << c.distance);
        BKRender->SetVegetationMode(static_cast<int8_t>(c.option));
        const_cast<VEGETATIONVALUES&>(v->Vegetation->GetValues()).ForceToRender = c.force;
        t->CameraDistance = c.distance;
        t->LodTimer = LOD_SELECT_INTERVAL;
        v->State = 9;
        t->SelectLodMeshes();
        EXPECT_EQ(v->State, c.state);
    }
    // Without vegetation the states stay as they are.
    BKRender->SetVegetationMode(VEGETATION_NONE);
    v->State = 9;
    t->LodTimer = LOD_SELECT_INTERVAL;
    t->SelectLodMeshes();
    EXPECT_EQ(v->State, 9);
}

}  // namespace
