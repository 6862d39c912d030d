// Texture batches, the alpha cache and the shader polygon batch with its
// effect constants.

#include "renderfixture.h"

#include <cstring>

#include "fx.h"
#include "shadinginfo.h"

using TextureBatchTest = RenderFixture;
using AlphaCacheTest = RenderFixture;
using PolygonBatchTest = RenderFixture;

TEST_F(TextureBatchTest, BuffersDrawAt256AndOnFlush)
{
    Open();
    const uint16_t plain = Texture("shading/plain.tga");
    const uint16_t grass = Texture("shading/grass.tga");
    // The shading of plain.tga makes it a batched texture, so its triangles collect in a buffer
    // instead of being drawn list by list.
    ASSERT_TRUE(e->GetTextureEntry(plain).IsBatched);
    MakeList(300, true);
    e->RenderPolygons(300, polygons.data(), 3, source, projected, plain, nullptr, 1.0f, 0);
    // The list has 300 facing triangles. The buffer fills at 256 and is drawn as 768 vertices; the
    // other 44 stay held.
    EXPECT_EQ(ScreenDraws(), std::vector<int>{768});
    EXPECT_EQ(e->GetTextureEntry(plain).BatchBuffer->Count, 44);
    // Culled triangles are not appended.
    MakeList(10, false);
    e->RenderPolygons(10, polygons.data(), 3, source, projected, plain, nullptr, 1.0f, 0);
    EXPECT_EQ(e->GetTextureEntry(plain).BatchBuffer->Count, 44);

    // Double-sided alpha test: 250 held, 10 more: one draw of 256, 4 remain.
    *e->GetTextureShaderType(grass) = SHADER_ALPHATESTDOUBLESIDE;
    // The double-sided type keeps triangles that face away, so all 250 of this list are held.
    MakeList(250, false);
    e->RenderPolygons(250, polygons.data(), 3, source, projected, grass, nullptr, 1.0f, 0);
    EXPECT_EQ(e->GetTextureEntry(grass).BatchBuffer->Count, 250);
    ClearCalls();
    e->RenderPolygons(10, polygons.data(), 3, source, projected, grass, nullptr, 1.0f, 0);
    EXPECT_EQ(ScreenDraws(), std::vector<int>{768});
    // The buffer fills part-way through the 10 new triangles, so the draw happens inside this
    // call.
    EXPECT_EQ(e->GetTextureEntry(grass).BatchBuffer->Count, 4);

    ClearCalls();
    e->FrameTriangles = 0;
    e->FlushTextureBatches();
    // Flushing draws each non-empty buffer: 44 triangles are 132 vertices and 4 are 12.
    // FrameTriangles counts all 48.
    EXPECT_EQ(ScreenDraws(), (std::vector<int>{132, 12}));
    EXPECT_EQ(e->FrameTriangles, 48);
    ClearCalls();
    e->FlushTextureBatches();  // empty buffers draw nothing
    EXPECT_TRUE(ScreenDraws().empty());

    // A batched type for a texture without a buffer.
    const uint16_t alpha = Texture("shading/alpha.tga");
    // The last argument gives SHADER_ALPHATEST, a batched type, to a texture with no buffer. That
    // ends the process with code 255 through the IsBatched assertion.
    EXPECT_EXIT(e->RenderPolygons(1, polygons.data(), 3, source, projected, alpha, nullptr, 1.0f, SHADER_ALPHATEST),
                testing::ExitedWithCode(255), "Texture\\[tex\\].IsBatched");
}

TEST_F(TextureBatchTest, AlphaShaderTypes)
{
    Open();
    const uint16_t plain = Texture("shading/plain.tga");
    const struct {
        int32_t type;
        bool alpha;
    } cases[] = {{SHADER_DIFFUSE, false},           {SHADER_DIFFUSEALPHA, true},        {SHADER_ADDITIVEBLEND, false},
                 {SHADER_ADDITIVEBLENDALPHA, true}, {SHADER_SPECULARVERTEXALPHA, true}, {SHADER_ALPHATEST, false},
                 {SHADER_SCREENFADE, true},         {SHADER_ENVMAPALPHA, true},         {SHADER_CHROME, false}};
    for (const auto& c : cases) {
        *e->GetTextureShaderType(plain) = c.type;
        // Only the types marked true here make IsAlphaShaderTexture true. Alpha test and chrome do
        // not count as alpha.
        EXPECT_EQ(e->IsAlphaShaderTexture(plain), c.alpha) << c.type;
    }
    *e->GetTextureShaderType(plain) = SHADER_DIFFUSE;
}

TEST_F(AlphaCacheTest, FarFirstAndBounded)
{
    Open();
    const uint16_t alpha = Texture("shading/alpha.tga");
    e->Camera.SetCameraPositionXYZ(0, 0, 0);
    // The batch is placed 40 units along the camera direction, so its cache key comes out at 40.
    const BK3DVECTOR d = e->Camera.GetCameraDirection();
    // A polygon list at depth 0.5, a shader batch 40 units ahead.
    MakeList(1, true, 0.5f);
    e->RenderPolygons(1, polygons.data(), 3, source, projected, alpha, nullptr, 1.0f, 0);
    DriverBuffer* buffer = RenderDriver->CreateBuffer(3, 0);
    BK3DMATRIX m;
    m[12] = 40 * d.x, m[13] = 40 * d.y, m[14] = 40 * d.z;
    // The factor -0.5 and shader 0 are stored in the cache element as passed.
    e->RenderPolygonBatch(buffer, alpha, m, -0.5f, 0, 1);
    ASSERT_EQ(e->AlphaCacheCount, 2);
    // The polygon list entered the cache first, so the shader batch is element 1.
    EXPECT_EQ(e->AlphaCacheElements[1].Kind, ALPHA_SHADERBATCH);
    EXPECT_NEAR(e->AlphaCacheElements[1].Key, 40.0f, 1e-4);
    EXPECT_EQ(e->AlphaCacheElements[1].Factor, -0.5f);
    EXPECT_EQ(e->AlphaCacheElements[1].Shader, 0u);
    e->FlushAlphaCache();
    const auto order = Texts({"DrawBuffer", "DrawScreenVertices"});
    ASSERT_EQ(order.size(), 2u);
    // The flush draws far before near, so the batch at 40 draws before the list at depth 0.5.
    EXPECT_EQ(order[0].rfind("DrawBuffer", 0), 0u);  // the farther batch first
    EXPECT_EQ(order[1], "DrawScreenVertices 3 4");
    EXPECT_EQ(e->AlphaCacheCount, 0);
    // After a flush the count is back to 0 and the drawing flag is cleared.
    EXPECT_EQ(e->AlphaCacheDrawing, 0);
    ClearCalls();
    e->FlushAlphaCache();  // empty: nothing at all
    // With nothing cached, the flush records no driver call at all.
    EXPECT_EQ(CallCount(), 0u);

    // 8,193 requests: the last is dropped.
    for (int i = 0; i < MAX_CACHE_ELEMENTS + 1; ++i)
        e->RenderPolygons(1, polygons.data(), 3, source, projected, alpha, nullptr, 1.0f, 0);
    // MAX_CACHE_ELEMENTS requests fill the cache, and the extra one is dropped rather than
    // overwriting an element.
    EXPECT_EQ(e->AlphaCacheCount, MAX_CACHE_ELEMENTS);
    ClearCalls();
    e->FlushAlphaCache();
    // Each cached polygon list is drawn with its own screen draw.
    EXPECT_EQ(ScreenDraws().size(), static_cast<size_t>(MAX_CACHE_ELEMENTS));
    buffer->Release();
}

TEST_F(AlphaCacheTest, ComparisonAssertsElementNumbers)
{
    Open();
    uint16_t a = 0, b = MAX_CACHE_ELEMENTS;
    // Element number MAX_CACHE_ELEMENTS is one past the last, so the comparison exits through its
    // assertion.
    EXPECT_EXIT(CompareAlphaCacheElements(&a, &b), testing::ExitedWithCode(255), "\\*ID2<MAX_CACHE_ELEMENTS");
}

namespace {

// The effect calls of the recorded log, without the effect's number.
std::vector<std::string> EffectCalls(const std::vector<std::string>& texts)
{
    // Keeps the first word and everything from the second space on, so "SetFloat 3 Dimmed" becomes
    // "SetFloat Dimmed". A text with a single space keeps only its first word.
    std::vector<std::string> out;
    for (const std::string& t : texts) {
        const size_t first = t.find(' ');
        const size_t second = t.find(' ', first + 1);
        out.push_back(t.substr(0, first) + (second == std::string::npos ? "" : t.substr(second)));
    }
    return out;
}

// The value of the last SetFloat of the named constant.
float LastFloat(const char* name)
{
    // -1 is returned when no SetFloat names the constant.
    float last = -1;
    for (size_t i = 0; i < rendrv_record_count(); ++i) {
        const RecordedCall* c = rendrv_record_call(i);
        // Any SetFloat whose text contains name matches, so the last such call wins.
        if (std::strncmp(c->Text, "SetFloat", 8) == 0 && std::strstr(c->Text, name))
            last = *static_cast<const float*>(c->Data);
    }
    return last;
}

}  // namespace

TEST_F(PolygonBatchTest, DiffusePathSetsLightingAndTransformConstants)
{
    Open();
    const uint16_t plain = Texture("shading/plain.tga");
    DriverBuffer* buffer = RenderDriver->CreateBuffer(3, 0);
    BK3DMATRIX m;
    m[12] = 5;
    ClearCalls();
    e->RenderPolygonBatch(buffer, plain, m, 0.25f, 0, 1);  // type 1 is drawn at once
    const std::vector<std::string> expected = {
        "SetFloat MaxLightValue",
        "SetFloat LightPower",
        "SetFloat SunState",
        "SetFloat Dimmed",
        "SetVector SunDir",
        "SetVector SunCol",
        "SetVector AmbientSkyCol",
        "SetVector AmbientGroundCol",
        "SetMatrix TMWorld",
        "SetMatrix TM",
        "SetMatrix TMSunRot",
        "BeginEffect",
        "ApplyPass 0",
        "EndEffect",
    };
    // The expected order is four floats, four vectors and three matrices, then the effect's begin,
    // pass 0 and end.
    EXPECT_EQ(EffectCalls(Texts({"Set", "BeginEffect", "ApplyPass", "EndEffect"})), expected);
    EXPECT_EQ(Calls("DrawBuffer").size(), 1u);
    const auto sunState = Calls("SetFloat");
    // SunState is the third SetFloat and carries the factor argument, 0.25.
    EXPECT_EQ(*static_cast<const float*>(sunState[2]->Data), 0.25f);
    const auto world = Calls("SetMatrix");
    // TMWorld is the first SetMatrix and receives the passed matrix with its x translation of 5.
    EXPECT_EQ(static_cast<const float*>(world[0]->Data)[12], 5);
    // Sun colour reaches the effect as 0..1.
    const auto vectors = Calls("SetVector");
    const float* sunCol = static_cast<const float*>(vectors[1]->Data);
    EXPECT_FLOAT_EQ(sunCol[0], e->SunColor[0] / 255.0f);

    // A static batch: SunState 1.0, no further name lookups.
    ClearCalls();
    e->RenderPolygonBatch(buffer, plain, m, -1.0f, 0, 0);
    EXPECT_EQ(*static_cast<const float*>(Calls("SetFloat")[2]->Data), 1.0f);
    EXPECT_TRUE(Calls("GetParameterByName").empty());
    // A null buffer, and texture 1023 which holds no texture, each end the process with code 255
    // through their assertions.
    EXPECT_EXIT(e->RenderPolygonBatch(nullptr, plain, m, 0, 0, 0), testing::ExitedWithCode(255), "v");
    EXPECT_EXIT(e->RenderPolygonBatch(buffer, 1023, m, 0, 0, 0), testing::ExitedWithCode(255), "Texture\\[tex\\].Used");
    buffer->Release();
}

TEST_F(PolygonBatchTest, SpecularEnvironmentAndProjectorPaths)
{
    Open();
    const uint16_t spec = Texture("shading/specvertex.tga");
    // The shading file fills three parameters; the projector's two further ones start at 0.
    EXPECT_EQ(e->GetTextureEntry(spec).ShaderParam[3], 0.0f);
    EXPECT_EQ(e->GetTextureEntry(spec).ShaderParam[4], 0.0f);
    DriverBuffer* buffer = RenderDriver->CreateBuffer(3, 0);
    BK3DMATRIX m;
    ClearCalls();
    e->RenderPolygonBatch(buffer, spec, m, -1.0f, 0, 0);
    std::vector<std::string> names;
    // Only these constants are kept, in recorded order: Fullstrength, the diffuse and gloss
    // textures, then L, LColor and C.
    for (const std::string& c : EffectCalls(Texts({"Set"})))
        if (c == "SetFloat Fullstrength" || c.rfind("SetTexture", 0) == 0 || c == "SetVector L" ||
            c == "SetVector LColor" || c == "SetVector C")
            names.push_back(c);
    EXPECT_EQ(names, (std::vector<std::string>{"SetFloat Fullstrength", "SetTexture Diffuse", "SetTexture Gloss",
                                               "SetVector L", "SetVector LColor", "SetVector C"}));
    // As on the diffuse path, a factor of -1 gives SunState 1.
    EXPECT_EQ(LastFloat("SunState"), 1.0f);

    // Environment without its effect file: one plain draw, no effect call.
    const uint16_t plain = Texture("shading/plain.tga");
    *e->GetTextureShaderType(plain) = SHADER_ENVMAP;
    // The effect is put back after the plain draw, so the projector case below runs with it
    // restored.
    DriverEffect* envmap = e->EnvMapEffect;
    e->EnvMapEffect = nullptr;
    ClearCalls();
    e->RenderPolygonBatch(buffer, plain, m, 0, 0, 0);
    EXPECT_EQ(Calls("DrawBuffer").size(), 1u);
    EXPECT_TRUE(Calls("BeginEffect").empty());
    e->EnvMapEffect = envmap;

    // Projector: SunState from the texture, depth writes off during its passes only.
    *e->GetTextureShaderType(plain) = SHADER_PROJECTOR;
    e->GetTextureEntry(plain).ShaderParam[2] = 0.75f;
    e->GetTextureEntry(plain).ShaderParam[3] = 0.3f;  // silhouette width
    e->GetTextureEntry(plain).ShaderParam[4] = 1.0f;  // upside down
    ClearCalls();
    // The factor 0.1 is not used for SunState on this path; ShaderParam[2] supplies 0.75.
    e->RenderPolygonBatch(buffer, plain, m, 0.1f, 0, 0);
    if (e->ProjectorEffect) {
        EXPECT_EQ(LastFloat("SunState"), 0.75f);
        EXPECT_EQ(LastFloat("SilWidth"), 0.3f);
        EXPECT_EQ(LastFloat("UpsideDown"), 1.0f);
        // The shared state keeps depth writes on after the call, while the last state block
        // applied during the passes had them off.
        EXPECT_EQ(SharedRenderStateBlock.ZWriteEnable, 1);
        const auto blocks = Calls("ApplyRenderStateBlock");
        ASSERT_FALSE(blocks.empty());
        EXPECT_EQ(static_cast<const RASTERSTATE*>(blocks.back()->Data)->ZWriteEnable, 0);
    } else {
        EXPECT_TRUE(Calls("DrawBuffer").empty());
    }
    *e->GetTextureShaderType(plain) = SHADER_DIFFUSE;
    buffer->Release();
}
