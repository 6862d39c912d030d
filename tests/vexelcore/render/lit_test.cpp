// Lit and reflective polygon paths, 2D polygons and the specular highlight.

#include "renderfixture.h"

#include "shadinginfo.h"

using LitPathTest = RenderFixture;
using Polygons2DTest = RenderFixture;

TEST(SeamCorrection, TheLoneCornerMoves)
{
    struct Case {
        float u[3];
        float expected[3];
    } cases[] = {
        {{0.70f, 0.80f, 0.81f}, {0.80f, 0.80f, 0.81f}},
        {{0.80f, 0.70f, 0.81f}, {0.80f, 0.80f, 0.81f}},
        {{0.80f, 0.81f, 0.70f}, {0.80f, 0.81f, 0.80f}},
        {{0.70f, 0.72f, 0.74f}, {0.70f, 0.72f, 0.74f}},  // one side: nothing moves
    };
    for (const Case& c : cases) {
        float u[3] = {c.u[0], c.u[1], c.u[2]};
        // In each case, a corner below 0.75 while the other two lie above it moves to 0.80. When
        // all three lie on one side, none moves.
        SeamCorrection(u[0], u[1], u[2], 0.75f, 1.5f);
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(u[i], c.expected[i]) << c.u[0] << " " << c.u[1] << " " << c.u[2];
    }
}

TEST_F(LitPathTest, EnvironmentMapFresnelAlphaPerVertex)
{
    Open();
    const uint16_t tex = Texture("shading/plain.tga");
    SHADERTEXTURE& entry = e->GetTextureEntry(tex);
    entry.ShaderType = SHADER_SIMPLEENVMAP;  // one pass, no glare
    // Parameter 0 is the alpha for a vertex facing away, as the 0x3F checked below shows.
    entry.ShaderParam[0] = 0.25f, entry.ShaderParam[1] = 1.0f, entry.ShaderParam[2] = 3.0f;
    // The camera sits at z = -10, so a normal of -z points at it.
    e->Camera.SetCameraPositionXYZ(0, 0, -10);
    MakeList(1, true);
    // Vertex 0 faces the camera (V . n = 1), vertex 1 faces away (V . n = -1).
    source[0].nz = -1, source[1].nz = 1, source[2].nz = -1;
    e->RenderPolygons(1, polygons.data(), 3, source, projected, tex, nullptr, 1.0f, 0);
    const auto draws = Calls("DrawVertices");
    ASSERT_EQ(draws.size(), 1u);
    // One draw of the three corners, with no glare pass for this type.
    EXPECT_STREQ(draws[0]->Text, "DrawVertices 3 4");
    const auto* v = static_cast<const DUALTEXVERTEX*>(draws[0]->Data);
    // The alpha in the top byte follows the normal: 0xFF for the vertex facing the camera.
    EXPECT_EQ(v[0].Diffuse, 0xFFFFFFFFu);
    EXPECT_EQ(v[1].Diffuse, 0x3FFFFFFFu);  // 0.25 x 255 = 63
    EXPECT_EQ(v[0].u2, projected[0].u2);   // the reflection coordinates stay in the caller's vertices
    entry.ShaderType = SHADER_DIFFUSE;
}

TEST_F(LitPathTest, ShadowedSpecularCornersDrawOnlyTheBasePass)
{
    Open();
    const uint16_t tex = Texture("shading/specvertex.tga");
    ASSERT_EQ(e->GetTextureEntry(tex).ShaderType, SHADER_SPECULARVERTEX);
    MakeList(2, true);
    for (BK3DPOLYGON& p : polygons)
        p.Shade1 = p.Shade2 = p.Shade3 = 0x80;
    e->RenderPolygons(2, polygons.data(), 3, source, projected, tex, nullptr, 1.0f, 0);
    // With every corner shaded 0x80, the base pass draws the 6 vertices of both triangles and the
    // specular pass draws none.
    EXPECT_EQ(ScreenDraws(), (std::vector<int>{6, 0}));
}

TEST_F(Polygons2DTest, FlatOverThePictureInBlocks)
{
    Open();
    const uint16_t tex = Texture("shading/plain.tga");
    MakeList(513, false);  // facing away: drawn all the same
    ClearCalls();
    e->RenderPolygons2D(0, polygons.data(), projected, tex, 0, 0x80FF0000, 0);
    // A count of 0 records no driver call at all.
    EXPECT_EQ(CallCount(), 0u);
    e->RenderPolygons2D(513, polygons.data(), projected, tex, 0, 0x80FF0000, 0);
    // The 513 triangles are drawn in blocks of 512: 1536 vertices, then 3.
    EXPECT_EQ(ScreenDraws(), (std::vector<int>{1536, 3}));
    const auto* v = static_cast<const SCREENVERTEX*>(Calls("DrawScreenVertices").back()->Data);
    // Each corner gets depth 0.00001 and rhw 1 and takes the colour argument. Depth writes are off
    // in the shared state afterwards.
    EXPECT_EQ(v[0].z, 0.00001f);
    EXPECT_EQ(v[0].rhw, 1.0f);
    EXPECT_EQ(v[0].Diffuse, 0x80FF0000u);
    EXPECT_EQ(SharedRenderStateBlock.ZWriteEnable, 0);
}

TEST_F(Polygons2DTest, SpecularHighlightFromTurnedNormals)
{
    Open();
    BK3DMATRIX identity;
    const BK3DVECTOR origin(0, 0, 0), base(1, 0, 0);
    e->Camera.SetCameraPositionXYZ(0, 0, -10);
    MakeList(1, true);
    source[0].nx = 1, source[1].ny = 1, source[2].nz = 1;
    e->Options.EnvMapMode = ENVMAP_SIMPLE;  // the option setter keeps only off and complex
    e->RenderSpecularHighlight(identity, &origin, &base, 0xFFFFFF, 1.0f, 0.0f, 1, polygons.data(), 3, source, projected,
                               nullptr);
    // With the simple option the highlight is a single draw of the three corners.
    EXPECT_EQ(ScreenDraws(), std::vector<int>{3});
    // The reflection coordinates are written into the caller's projected vertices. The corner with
    // nx = 1 gets 0.5 for both, the one with ny = 1 gets v2 = 1, and the one with nz = 1 gets u2 =
    // 0.
    EXPECT_NEAR(projected[0].u2, 0.5f, 1e-5);
    EXPECT_NEAR(projected[0].v2, 0.5f, 1e-5);
    EXPECT_NEAR(projected[1].u2, 0.5f, 1e-5);
    EXPECT_EQ(projected[1].v2, 1.0f);
    EXPECT_EQ(projected[2].u2, 0.0f);
    EXPECT_NEAR(projected[2].v2, 0.5f, 1e-5);
    // Any other environment-map option lays the highlight on twice.
    e->SetEnvMapMode(ENVMAP_COMPLEX);
    ClearCalls();
    e->RenderSpecularHighlight(identity, &origin, &base, 0xFFFFFF, 1.0f, 0.0f, 1, polygons.data(), 3, source, projected,
                               nullptr);
    EXPECT_EQ(ScreenDraws(), (std::vector<int>{3, 3}));
    // A negative intensity darkens every channel; above 255 a channel saturates.
    const std::pair<float, uint32_t> intensities[] = {{-1.0f, 0x000000}, {-0.01f, 0x000000}, {3.0f, 0xFFFFFF}};
    for (auto [intensity, colour] : intensities) {
        ClearCalls();
        e->RenderSpecularHighlight(identity, &origin, &base, 0xFFFFFF, intensity, 0.0f, 1, polygons.data(), 3, source,
                                   projected, nullptr);
        const auto* v = static_cast<const SCREENVERTEX*>(Calls("DrawScreenVertices").back()->Data);
        // Only the colour bits are compared: any negative intensity gives black, and 3 saturates
        // every channel to white.
        EXPECT_EQ(v[0].Diffuse & 0xFFFFFF, colour) << intensity;
    }
    const float strength = 1;
    // After EndScene, passing a strength pointer ends the process with code 255 through the
    // assertion that it is null.
    e->EndScene();
    EXPECT_EXIT(e->RenderSpecularHighlight(identity, &origin, &base, 0xFFFFFF, 1.0f, 0.0f, 0, polygons.data(), 3,
                                           source, projected, &strength),
                testing::ExitedWithCode(255), "strength == NULL");
}

// The reflective paths draw the kept triangles in blocks of 512; the full
// environment map follows each block with its glare pass.
TEST_F(LitPathTest, ReflectivePathsDrawInBlocks)
{
    Open();
    const uint16_t tex = Texture("shading/plain.tga");
    SHADERTEXTURE& entry = e->GetTextureEntry(tex);
    entry.ShaderParam[0] = 0.25f, entry.ShaderParam[1] = 1.0f, entry.ShaderParam[2] = 3.0f;
    e->Camera.SetCameraPositionXYZ(0, 0, -10);
    struct Case {
        int32_t shader;
        int count;
        bool facing;
        std::vector<std::string> draws;
    } cases[] = {
        {SHADER_SIMPLEENVMAP, 513, true, {"DrawVertices 1536 4", "DrawVertices 3 4"}},
        {SHADER_SIMPLEENVMAP, 4, false, {"DrawVertices 0 4"}},
        {SHADER_ENVMAP,
         513,
         true,
         {"DrawVertices 1536 4", "DrawVertices 1536 4", "DrawVertices 3 4", "DrawVertices 3 4"}},
        {SHADER_CHROME, 513, true, {"DrawVertices 1536 4", "DrawVertices 3 4"}},
    };
    for (const Case& c : cases) {
        entry.ShaderType = c.shader;
        // Four triangles facing away leave none kept, yet a draw of 0 vertices is still issued.
        MakeList(c.count, c.facing);
        // Draws are read from this point of the log, so earlier cases do not count.
        const size_t from = CallCount();
        e->RenderPolygons(static_cast<int16_t>(c.count), polygons.data(), 3, source, projected, tex, nullptr, 1.0f, 0);
        // Flushing the alpha cache after each list brings out any draws it holds before the log is
        // read.
        e->FlushAlphaCache();
        std::vector<std::string> draws;
        for (const auto* call : Calls("DrawVertices", from))
            draws.push_back(call->Text);

        // Chrome draws one pass per block, like the simple map, while SHADER_ENVMAP follows each
        // block with its glare: 1536, 1536, 3, 3.
        EXPECT_EQ(draws, c.draws) << c.shader << " " << c.count;
    }
    entry.ShaderType = SHADER_DIFFUSE;
}
