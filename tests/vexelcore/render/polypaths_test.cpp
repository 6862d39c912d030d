// Polygon paths: culling, blocks of 512 triangles, deferral and drop tests.

#include "renderfixture.h"

#include "shadinginfo.h"

using RenderPolygonsTest = RenderFixture;

// The cases show the rule: a facing triangle is kept; a triangle facing away is kept only when its
// rhw values straddle zero. An rhw of 0 counts as not positive, and a collinear triangle is
// dropped.
TEST(CullingRule, FacingOrCrossingTheCameraPlane)
{
    auto v = [](float x, float y, float rhw) { return DUALTEXVERTEX{x, y, 0.5f, rhw, 0, 0, 0, 0, 0, 0}; };
    struct Case {
        DUALTEXVERTEX a, b, c;
        bool kept;
    } cases[] = {
        {v(0, 0, 0.5f), v(10, 0, 0.5f), v(0, 10, 0.5f), true},   // facing
        {v(0, 0, 0.5f), v(0, 10, 0.5f), v(10, 0, 0.5f), false},  // facing away, in front
        {v(0, 0, 0.5f), v(0, 10, 0.5f), v(10, 0, -0.2f), true},  // facing away, crossing the plane
        {v(0, 0, 0.5f), v(0, 10, 0.5f), v(10, 0, 0.2f), false},
        {v(0, 0, -0.5f), v(0, 10, 0.0f), v(10, 0, -0.2f), false},  // facing away, wholly behind
        {v(0, 0, -0.5f), v(10, 0, -0.5f), v(0, 10, -0.5f), true},  // facing, wholly behind
        {v(0, 0, 0.5f), v(10, 10, 0.5f), v(20, 20, 0.5f), false},  // degenerate
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsTriangleKept(c.a, c.b, c.c), c.kept) << c.c.x << " " << c.c.rhw;
}

// Blocks hold up to 512 triangles (1536 vertices). At 513 the expected draws are 1536 and 3
// vertices; at exactly 512 they end with an empty draw. Culled lists still make one empty draw,
// and a two-sided shader culls nothing.
TEST_F(RenderPolygonsTest, PlainPathsDrawInBlocksOf512)
{
    Open();
    const uint16_t tex = Texture("shading/plain.tga");
    struct Case {
        int count;
        bool facing;
        uint32_t shader;
        std::vector<int> draws;
    } cases[] = {
        {513, true, SHADER_ADDITIVEBLEND, {1536, 3}},
        {512, true, SHADER_ADDITIVEBLEND, {1536, 0}},
        {5, false, SHADER_ADDITIVEBLEND, {0}},     // all culled: one empty draw
        {5, false, SHADER_ALPHADOUBLESIDE, {15}},  // two-sided: none culled
    };
    for (const Case& c : cases) {
        MakeList(c.count, c.facing);
        // The counters are reset so that each case counts only its own draws.
        e->FrameTriangles = e->FrameDrawCalls = 0;
        e->RenderPolygons(static_cast<int16_t>(c.count), polygons.data(), 3, source, projected, tex, nullptr, 1.0f,
                          c.shader);
        // The path defers to the alpha cache: one entry is queued and nothing reaches the screen
        // until FlushAlphaCache.
        EXPECT_EQ(e->AlphaCacheCount, 1);
        EXPECT_TRUE(ScreenDraws().empty());
        e->FlushAlphaCache();
        EXPECT_EQ(ScreenDraws(), c.draws) << c.count;
        int triangles = 0;
        // Triangles are vertices / 3, for example 1536 / 3 + 3 / 3 = 513.
        for (int d : c.draws)
            triangles += d / 3;
        EXPECT_EQ(e->FrameTriangles, triangles);
        EXPECT_EQ(e->FrameDrawCalls, static_cast<int>(c.draws.size()));
        EXPECT_EQ(SharedRenderStateBlock.ZWriteEnable, 1);
        ClearCalls();
    }
    // The vertices of a kept triangle: projected position, the polygon's colours and u, v.
    MakeList(1, true);
    e->RenderPolygons(1, polygons.data(), 3, source, projected, tex, nullptr, 1.0f, SHADER_ADDITIVEBLEND);
    e->FlushAlphaCache();
    const auto draws = Calls("DrawScreenVertices");
    ASSERT_EQ(draws.size(), 1u);
    // The draw's data is read as a SCREENVERTEX array holding the single kept triangle.
    const auto* v = static_cast<const SCREENVERTEX*>(draws[0]->Data);
    EXPECT_EQ(v[1].x, 200);
    EXPECT_EQ(v[1].u, 1);
    EXPECT_EQ(v[2].v, 1);
    EXPECT_EQ(v[0].Diffuse, 0x80FFFFFFu);
    EXPECT_EQ(v[0].Specular, 0xFF000000u);
}

// The expected queue counts show a depth limit per shader. With shader 0, depth 250 is queued and
// 250.5 dropped; negative depth is queued. SHADER_ENVMAPALPHA queues 300 and drops 350.5, and
// additive still queues 1000.
TEST_F(RenderPolygonsTest, DeferralDropsAndStates)
{
    Open();
    const uint16_t alpha = Texture("shading/alpha.tga");
    ASSERT_EQ(e->GetTextureEntry(alpha).ShaderType, SHADER_DIFFUSEALPHA);
    struct Case {
        uint32_t shader;
        float depth;
        uint16_t queued;
    } cases[] = {
        {0, 250.0f, 1},
        {0, 250.5f, 0},
        {0, -3.0f, 1},
        {SHADER_ENVMAPALPHA, 300.0f, 1},
        {SHADER_ENVMAPALPHA, 350.5f, 0},
        {SHADER_ADDITIVEBLEND, 1000.0f, 1},
    };
    for (const Case& c : cases) {
        // The count is reset so that each case reads only its own queued pair.
        e->AlphaCacheCount = 0;
        MakeList(2, true, c.depth);
        const size_t from = CallCount();
        e->RenderPolygons(2, polygons.data(), 3, source, projected, alpha, nullptr, 1.0f, c.shader);
        EXPECT_EQ(e->AlphaCacheCount, c.queued) << c.shader << " " << c.depth;
        // Whether queued or dropped, no case draws to the screen at once.
        EXPECT_TRUE(ScreenDraws(from).empty());
    }
    // count 0: only the world matrix changes.
    BK3DMATRIX m;
    m[12] = 7;
    const size_t from = CallCount();
    e->RenderPolygons(0, polygons.data(), 3, source, projected, alpha, &m, 1.0f, 0);
    // With a count of 0 no driver call is recorded, yet the given matrix still lands in the shared
    // state block.
    EXPECT_EQ(CallCount(), from);
    EXPECT_EQ(SharedRenderStateBlock.World[12], 7);
    // Outside a frame: the fatal report.
    e->EndScene();
    EXPECT_EXIT(e->RenderPolygons(1, polygons.data(), 3, source, projected, alpha, nullptr, 1.0f, 0),
                testing::ExitedWithCode(255), "Started rendering without opening a scene");
}
