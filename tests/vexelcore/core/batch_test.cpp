// Vertex batches, mesh device vertices, screen graphs and animated text.

#include "enginefixture.h"

#include "animtext.h"
#include "batch.h"
#include "bk3dmesh.h"
#include "recordlog.h"
#include "screengraph.h"

#include <utility>
#include <vector>

TEST_F(EngineFixture, VertexBatchSlots)
{
    RenderEngine* e = Start();
    VERTEXBATCH batch;
    batch.Texture = static_cast<uint16_t>(e->ReferenceTexture("shading/plain.tga", 0));
    // Each reservation returns its first vertex index: 0, then 20000; at 32000 the batch is full,
    // so one more trips the assertion and exits with 255.
    EXPECT_EQ(batch.ReserveBatchVertices(20000), 0);
    EXPECT_EQ(batch.ReserveBatchVertices(12000), 20000);
    EXPECT_EXIT(batch.ReserveBatchVertices(1), testing::ExitedWithCode(255),
                "\\(NumVertex\\+num\\)<=GetMaxVertexNum\\(\\)");

    batch.RenderVertexBatch();  // never locked: draws nothing, makes no buffer
    EXPECT_EQ(batch.VertexBuffer, nullptr);

    // Unlike the draw above, this one follows a lock and unlock; the eight slots then come out in
    // order from 0.
    batch.LockBatchIndices();
    batch.UnlockBatchIndices();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(batch.AllocateIndexSlot(), i);
    e->BeginScene();
    const size_t from = CallCount();
    batch.RenderVertexBatch();
    // Eight allocated slots yield a MaxIndex of 6, not 8.
    EXPECT_EQ(batch.MaxIndex, 6);  // two whole triangles
    const auto draws = Calls("DrawBuffer", from);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_NE(std::string(draws[0]->Text).find(" 0 6 1"), std::string::npos) << draws[0]->Text;
    e->EndScene();
    batch.FreeIndexSlot(2);
    EXPECT_EQ(batch.AllocateIndexSlot(), 2);  // the search starts at 0 again after a draw
}

TEST(MeshDevice, VerticesFromPolygons)
{
    BK3DVERTEX v[3] = {{0, 0, 0, 0, 1, 0, 0, 0}, {1, 0, 0, 0, 0, 1, 0, 0}, {0, 1, 0, 1, 0, 0, 0, 0}};
    BK3DPOLYGON p[2];
    p[0].P1 = 0, p[0].P2 = 1, p[0].P3 = 2, p[0].Type = 0, p[0].Normal = BK3DVECTOR(0, 0, -1);
    p[0].U2 = 0.5f, p[0].Color1 = 0x11223344, p[0].Shade3 = 0x80;
    p[1] = p[0];
    p[1].Type = 3;  // shining, vertex normals
    BATCHVERTEX out[6];
    // Two polygons give six output vertices, three per polygon in P1, P2, P3 order, which is why
    // out[1] carries U2; with false, the type-0 polygon gets colour 0 and the type-3 one white.
    BuildMeshVertices(2, v, out, p, false);
    EXPECT_EQ(out[1].nz, -1.0f);  // flat: the face normal
    EXPECT_EQ(out[4].nz, 1.0f);   // otherwise the vertex normal
    EXPECT_EQ(out[0].Color, 0u);
    EXPECT_EQ(out[3].Color, 0xFFFFFFFFu);
    // With Shade3 at 0x80 the third corner gets Lit 0, while the first corner stays fully lit.
    EXPECT_EQ(out[2].Lit, 0u);  // corner in shadow
    EXPECT_EQ(out[0].Lit, 0xFFFFFFFFu);
    EXPECT_EQ(out[1].u, 0.5f);
    // With true, the polygon's Color1 reaches the vertex.
    BuildMeshVertices(1, v, out, p, true);
    EXPECT_EQ(out[0].Color, 0x11223344u);
}

TEST(ScreenGraphs, RingAveragesAndGuards)
{
    ScreenGraph set;
    set.AddGraph("update");
    set.AddGraph("draw");
    // 600 values overflow the ring, which keeps GRAPH_VALUES of them, but NumSamples and Sum count
    // all 600: 0 + 1 + ... + 599 = 179700.
    for (int i = 0; i < 600; ++i)
        set.AddGraphValue("update", static_cast<float>(i));
    GRAPHINFO* g = set.GetGraph("update");
    EXPECT_EQ(g->NumValues, GRAPH_VALUES);
    EXPECT_EQ(g->NumSamples, 600);
    EXPECT_FLOAT_EQ(g->Sum, 599 * 600 / 2.0f);
    // The first graph added gets colour 0xD71111.
    EXPECT_EQ(g->Color, 0xD71111u);

    set.SetAverageWindow(4);
    set.BuildGraphPoints(*g, 640, 480);
    // The baseline is 3% above the bottom of a 480-pixel screen, 465.6; here each value rises from
    // it one pixel per unit.
    const float y0 = 0.97f * 480;
    EXPECT_FLOAT_EQ(g->Points[0].y, y0 - 599);                // the newest alone
    EXPECT_FLOAT_EQ(g->Points[1].y, y0 - 598);                // one value
    EXPECT_FLOAT_EQ(g->Points[2].y, y0 - (597 + 598) / 2.f);  // two
    // Point k averages min(k, 4) values, beginning k places back from the newest and moving newer,
    // so point 5 covers 594 to 597.
    EXPECT_FLOAT_EQ(g->Points[5].y, y0 - (594 + 595 + 596 + 597) / 4.f);

    set.SetValueScale(2);
    set.SetValueScale(3);  // ignored: the guard holds for two frames
    EXPECT_EQ(set.ValueScale, 2);
    // Adding a duplicate name or asking for an unknown one exits with 255 and the quoted message.
    EXPECT_EXIT(set.AddGraph("draw"), testing::ExitedWithCode(255), "Graph with name draw already present");
    EXPECT_EXIT(set.GetGraph("none"), testing::ExitedWithCode(255), "no such graph!");
}

TEST_F(EngineFixture, ScreenGraphsReferToTheUpdateGraph)
{
    RenderEngine* e = Start();
    // Each graph's highest percentage after one drawn frame: its average against
    // the "update" graph's (the first graph without one); "fps" shows none.
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, float>> graphs;  // name, the average of its two values
        std::vector<float> max;
    } cases[] = {
        {"update graph second", {{"draw", 0.005f}, {"update", 0.020f}}, {25, 100}},
        {"no update graph", {{"physics", 0.004f}, {"draw", 0.002f}}, {100, 50}},
        {"fps graph", {{"update", 0.010f}, {"fps", 60}}, {100, 0}},
    };
    // Each graph gets 0.5a then 1.5a, averaging a; e.g. draw 0.005 against update 0.020 gives 25%,
    // and with no update graph physics, the first, is the reference, so draw 0.002 gives 50%.
    for (const Case& c : cases) {
        ScreenGraph set;
        for (const auto& [name, average] : c.graphs) {
            set.AddGraph(name);
            set.AddGraphValue(name, average * 0.5f);
            set.AddGraphValue(name, average * 1.5f);
        }
        // The percentages are read after one rendered frame.
        e->BeginScene();
        set.RenderScreenGraphs();
        e->EndScene();
        for (size_t i = 0; i < c.max.size(); ++i)
            EXPECT_NEAR(set.Graphs[i].Max, c.max[i], 1e-3) << c.name << ", " << c.graphs[i].first;
    }
}

TEST_F(EngineFixture, ScreenGraphSettersTakeAValueEveryOtherFrame)
{
    RenderEngine* e = Start();
    ScreenGraph set;
    set.AddGraph("update");
    // One full frame around RenderScreenGraphs, the unit the setters' guard counts in.
    auto frame = [&] {
        e->BeginScene();
        set.RenderScreenGraphs();
        e->EndScene();
    };
    set.SetAverageWindow(3);
    set.SetValueScale(2);
    set.SetTimeScale(0.5f);
    frame();
    set.SetAverageWindow(4);  // one frame later: ignored, and guarded again
    set.SetValueScale(3);
    set.SetTimeScale(0.25f);
    EXPECT_EQ(set.AverageWindow, 3);
    EXPECT_FLOAT_EQ(set.ValueScale, 2);
    EXPECT_FLOAT_EQ(set.TimeScale, 0.5f);
    frame();
    frame();
    set.SetAverageWindow(5);  // two frames later: taken
    set.SetValueScale(6);
    set.SetTimeScale(2);
    EXPECT_EQ(set.AverageWindow, 5);
    EXPECT_FLOAT_EQ(set.ValueScale, 6);
    EXPECT_FLOAT_EQ(set.TimeScale, 2);
}

TEST(AnimatedText, PulseFactors)
{
    // Each checked pair of arguments gives a factor of exactly 1.
    EXPECT_FLOAT_EQ(PulseFactor(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(PulseFactor(1, 0), 1.0f);
    EXPECT_FLOAT_EQ(PulseFactor(7, 3), 1.0f);
}

TEST_F(EngineFixture, AnimatedTextLettersStartHidden)
{
    Start();
    BKRender->BeginScene();
    const size_t from = CallCount();
    // Two letters in a 10 x 10 cell; all their vertices land in one DrawScreenVertices call.
    DrawAnimatedText(0x001, 0, 0, 0, 0, 10, 10, "ab", 0xFFFFFF, 1.0f, 0.0f, 5.0f, 1.0f);
    const auto draws = Calls("DrawScreenVertices", from);
    ASSERT_EQ(draws.size(), 1u);
    const auto* v = static_cast<const SCREENVERTEX*>(draws[0]->Data);
    EXPECT_EQ(v[0].Diffuse >> 24, 0u);  // every letter at alpha 0 at t = 0
    BKRender->EndScene();
}

TEST_F(EngineFixture, AnimatedTextOfMoreThanAThousandLetters)
{
    Start();
    BKRender->BeginScene();
    // 1500 letters may take several vertex calls, so both the first and the last call are
    // inspected.
    const std::string text(1500, 'a');
    const size_t from = CallCount();
    // At t = 1 the first letters are in, the later ones still hidden.
    DrawAnimatedText(0x001, 0, 0, 0, 0, 10, 10, text.c_str(), 0xFFFFFF, 1.0f, 1.0f, 5.0f, 1.0f);
    const auto draws = Calls("DrawScreenVertices", from);
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(static_cast<const SCREENVERTEX*>(draws.front()->Data)[0].Diffuse >> 24, 255u);
    const RecordedCall* last = draws.back();
    const auto* v = static_cast<const SCREENVERTEX*>(last->Data);
    // Size in bytes over the vertex size gives the count, so this reads the last vertex of the
    // last call.
    EXPECT_EQ(v[last->Size / sizeof(SCREENVERTEX) - 1].Diffuse >> 24, 0u);
    BKRender->EndScene();
}

TEST_F(EngineFixture, MeshBuffersPerUsedTexture)
{
    RenderEngine* e = Start();
    // Five owner textures: ids 2 and 4 are real references, the others plain numbers.
    const uint16_t ids[5] = {0, 1, static_cast<uint16_t>(e->ReferenceTexture("shading/plain.tga", 0)), 3,
                             static_cast<uint16_t>(e->ReferenceTexture("walls/brick.tga", 0))};
    BK3DVERTEX v[3] = {{0, 0, 0, 0, 1, 0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0}, {0, 1, 0, 0, 1, 0, 0, 0}};
    BK3DPOLYGON polys[3];
    for (BK3DPOLYGON& p : polys)
        p.P1 = 0, p.P2 = 1, p.P3 = 2;
    // Groups 2 and 4 hold two polygons and one, so buffers of 6 and 3 vertices are made and drawn;
    // groups with count 0 get no buffer.
    const TEXGROUP groups[5] = {{0, 0}, {0, 0}, {0, 2}, {0, 0}, {2, 1}};
    MESHDEVICEDATA device;
    BK3DMATRIX world, previous, render;
    world[12] = 4;
    MESHDRAWDATA mesh{&device, groups, v, polys, &world, &previous, &render};
    MESHOWNER owner{5, ids, false, 0.25f};
    e->BeginScene();
    const size_t from = CallCount();
    RenderMesh(mesh, &owner);
    EXPECT_EQ(Calls("CreateBuffer 6", from).size(), 1u);
    EXPECT_EQ(Calls("CreateBuffer 3", from).size(), 1u);
    EXPECT_EQ(Calls("DrawBuffer", from).size(), 2u);
    EXPECT_EQ(render[12], 4.0f);  // the blend factor of the game timer is 1
    EXPECT_NE(device.VertexBuffers[2], nullptr);
    EXPECT_EQ(device.VertexBuffers[0], nullptr);
    e->EndScene();
    // Releasing frees the per-texture buffers and clears the array pointer.
    ReleaseMeshDeviceData(device, 5);
    EXPECT_EQ(device.VertexBuffers, nullptr);
}

TEST_F(EngineFixture, AnimatedTextFadesOut)
{
    Start();
    BKRender->BeginScene();
    const size_t from = CallCount();
    DrawAnimatedText(0x100, 0, 0, 0, 0, 10, 10, "a", 0xFFFFFF, 1.0f, 4.5f, 5.0f, 1.0f);
    const auto draws = Calls("DrawScreenVertices", from);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(static_cast<const SCREENVERTEX*>(draws[0]->Data)[0].Diffuse >> 24, 127u);  // alpha halved
    BKRender->EndScene();
}

TEST_F(EngineFixture, GammaRampOfTheDefaultColourMap)
{
    RenderEngine* e = Start();
    const size_t from = CallCount();
    // The colour tables are saved first, then SetGammaRamp sends the default map as one driver
    // call.
    e->SaveColorTables();
    e->SetGammaRamp();
    const auto ramps = Calls("SetGammaRamp", from);
    ASSERT_EQ(ramps.size(), 1u);
    // The ramp is three channels of 256 16-bit entries; each starts at 0 and ends at 65280 = 255 x
    // 256.
    const auto* ramp = static_cast<const uint16_t*>(ramps[0]->Data);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(ramp[c * 256], 0);
        EXPECT_EQ(ramp[c * 256 + 255], 65280);
        EXPECT_LT(ramp[c * 256 + 100], 100 * 256);  // the default map darkens the middle
    }
    // DefaultColor equals white passed through the same correction.
    EXPECT_EQ(e->DefaultColor, e->GammaCorrectColor(0xFFFFFF));
}
