#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "debris.h"
#include "effectfixture.h"
#include "samplescene.h"
#include "filesave.h"
#include "p3dcache.h"
#include "world.h"

namespace {

BK3DPLANE Floor(float y)
{
    BK3DPLANE p;
    p.y = 1;
    p.d = y;
    return p;
}

using Debris = EffectTest;

// Pieces fly up, fall, bounce off the ground with half their speed and come
// back into the pool after eight seconds.
TEST_F(Debris, FliesBouncesAndReturnsToItsPool)
{
    const BK3DPLANE ground = Floor(0);
    DEBRISOBJECT* d = SpawnDebris(1, 1, "", BK3DVECTOR(10, 2, -10), BK3DVECTOR(4, 6, 0), &ground, nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(BKWorld->IsDynamicObject(d));
    EXPECT_EQ(DebrisPool[1].NumFree, 69);
    ASSERT_EQ(d->NumDebrisPieces, 7u);
    const float startY = d->Pieces[0].Position.y;
    float highest = startY, lowestVy = 0;
    int bounces = 0;
    for (int step = 0; step < 799; ++step) {
        const float vy = d->Pieces[0].Velocity.y;
        BKWorld->UpdateDynamicObjects();
        highest = std::max(highest, d->Pieces[0].Position.y);
        lowestVy = std::min(lowestVy, vy);
        if (vy < 0 && d->Pieces[0].Velocity.y > 0) {
            ++bounces;
            EXPECT_NEAR(d->Pieces[0].Velocity.y, -0.5f * (vy - 4.8f * 0.01f), 1e-3f);
        }
        EXPECT_GT(d->Pieces[0].Position.y, -0.5f);
        // Every vertex of a piece is its centre plus its turned offset.
        const BK3DVERTEX& v = d->Mesh[0].Vertex[3];
        EXPECT_FLOAT_EQ(v.x, d->Pieces[0].Position.x + d->Pieces[0].PieceOffset[3].x);
    }
    EXPECT_GT(highest, startY);
    EXPECT_GE(bounces, 1);
    EXPECT_TRUE(BKWorld->IsDynamicObject(d));
    Steps(2);
    EXPECT_FALSE(BKWorld->IsDynamicObject(d));
    EXPECT_EQ(DebrisPool[1].NumFree, 70);
    EXPECT_EQ(DebrisPool[1].InUse[0], 0);
}

// Each pool gives out its size, refuses the next request and hands a hidden
// object out again.
TEST_F(Debris, PoolsRefuseTheRequestAfterTheirLast)
{
    const struct {
        int type, size, pieces, verts;
    } pools[] = {{0, 15, 7, 4}, {1, 70, 7, 4}, {2, 35, 7, 4}, {3, 20, 7, 4}, {4, 20, 14, 7}, {5, 15, 14, 7}};
    BK3DMESH mesh;
    mesh.Length = 1, mesh.Height = 1, mesh.Depth = 1;
    for (const auto& p : pools) {
        SCOPED_TRACE(p.type);
        DEBRISOBJECT* first = nullptr;
        for (int i = 0; i < p.size; ++i) {
            DEBRISOBJECT* d = SpawnDebris(p.type, 1, "", BK3DVECTOR(0, 0, 0), BK3DVECTOR(0, 1, 0), nullptr, &mesh);
            ASSERT_NE(d, nullptr);
            first = first ? first : d;
            EXPECT_EQ(d->Mesh[0].NumVertices, p.pieces * p.verts);
        }
        EXPECT_EQ(SpawnDebris(p.type, 1, "", BK3DVECTOR(0, 0, 0), BK3DVECTOR(0, 1, 0), nullptr, &mesh), nullptr);
        EXPECT_EQ(DebrisPool[p.type].NumFree, 0);
        HideDebris(first);
        EXPECT_EQ(SpawnDebris(p.type, 1, "", BK3DVECTOR(0, 0, 0), BK3DVECTOR(0, 1, 0), nullptr, &mesh), first);
    }
}

// Wood and plastic start in a cloud of 0.4 x the breaking mesh's largest extent.
TEST_F(Debris, WoodStartsInACloudOfTheMeshSize)
{
    BK3DMESH mesh;
    mesh.Length = 10, mesh.Height = 2, mesh.Depth = 3;
    DEBRISOBJECT* d = SpawnDebris(4, 1, "", BK3DVECTOR(50, 10, -50), BK3DVECTOR(0, 0, 0), nullptr, &mesh);
    ASSERT_NE(d, nullptr);
    float minX = 1e9f, maxX = -1e9f;
    for (uint32_t i = 0; i < d->NumDebrisPieces; ++i) {
        minX = std::min(minX, d->Pieces[i].Position.x);
        maxX = std::max(maxX, d->Pieces[i].Position.x);
        EXPECT_GE(d->Pieces[i].Position.y, 10.0f);
        EXPECT_LT(d->Pieces[i].Position.y, 12.0f);
    }
    EXPECT_GE(minX, 48.0f);
    EXPECT_LT(maxX, 52.0f);
    EXPECT_GT(maxX - minX, 1.0f);
}

TEST_F(Debris, HidingWhatIsNotSpawnedEndsTheProgram)
{
    DEBRISOBJECT* idle = DebrisPool[2].Object[0];
    EXPECT_EXIT(HideDebris(idle), testing::ExitedWithCode(255), "Attemp to hide non-spawned Debris object!");
}

using DebrisModels = EffectTestWithoutPreload;

// A debris model may hold a few vertices more than its pieces take (28 for 7
// pieces of 4: 29 to 31 will do; they stay where the model has them); one with
// too few, or enough for another whole piece, is refused when the pool is made.
TEST_F(DebrisModels, VertexCountGivesTheNumberOfPieces)
{
    for (int extra : {-1, 1, 3, 4}) {
        SCOPED_TRACE(extra);
        SampleP3DModel m;
        m.Extent[0] = m.Extent[1] = m.Extent[2] = 1;
        m.Textures = {"effects/debris.tga"};
        SampleP3DMesh mesh;
        mesh.Name = "debris";
        mesh.Flags = 3;
        for (int v = 0; v < 28 + extra; ++v)
            mesh.Vertices.insert(mesh.Vertices.end(), {static_cast<float>(v % 4) * 0.1f, 0, static_cast<float>(v)});
        mesh.Triangles.push_back({{0, 1, 2}, {{0, 0}, {1, 0}, {1, 1}}, 0, 0});
        m.Meshes.push_back(mesh);
        std::string error;
        SaveFileWhole(root + "/Editor/debris1.p3d", BuildSampleP3D(m), error);
        if (extra < 0 || extra >= 4) {
            EXPECT_EXIT(CreateDebrisPools(), testing::ExitedWithCode(255),
                        "\\(Mesh\\[0\\].NumVertices / VertsPerPiece\\) == NumDebrisPieces");
            continue;
        }
        CreateDebrisPools();
        DEBRISOBJECT* d = SpawnDebris(0, 1, "", BK3DVECTOR(30, 5, -40), BK3DVECTOR(2, 3, 1), nullptr, nullptr);
        ASSERT_NE(d, nullptr);
        Steps(20);
        const BK3DVERTEX* v = d->Mesh[0].Vertex;
        EXPECT_GT(v[27].y, 3.0f);  // the last piece flies
        for (int i = 28; i < 28 + extra; ++i)
            EXPECT_EQ(v[i].z, static_cast<float>(i)) << i;
        HideDebris(d);
        DeleteDebrisPools();
        BKWorld->P3DCache->RemoveModelFromCache("debris1.p3d");
    }
}

}  // namespace
