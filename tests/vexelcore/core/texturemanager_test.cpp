// The texture manager on the sample game folder: reference counting, the
// reduced-detail copies, shading information through the list, and the
// texture log.

#include "enginefixture.h"

#include <filesystem>

#include "shadinginfo.h"

namespace {

struct RefStep {
    const char* op;  // "ref" or "deref"
    const char* name;
    int expectedCount;  // GetTextureRefCount of "walls/brick.tga" afterwards
};

}  // namespace

TEST_F(EngineFixture, ReferenceCountingTable)
{
    RenderEngine* e = Start();
    const int before = e->NumTextures;
    const RefStep steps[] = {
        {"ref", "Walls/Brick.TGA", 1},        {"ref", "walls/brick.tga", 2},    {"deref", "WALLS/brick.tga", 1},
        {"deref", "never/referenced.tga", 1}, {"deref", "walls/brick.tga", -1}, {"ref", "walls/brick.tga", 1},
    };
    int firstId = -1;
    for (const RefStep& s : steps) {
        if (std::string(s.op) == "ref") {
            const int id = e->ReferenceTexture(s.name, 0);
            if (firstId < 0)
                firstId = id;
            EXPECT_EQ(id, firstId) << s.name;  // the freed index is taken again
        } else {
            e->DereferenceTexture(s.name);
        }
        EXPECT_EQ(e->GetTextureRefCount("walls/brick.tga"), s.expectedCount) << s.op << " " << s.name;
    }
    EXPECT_EQ(e->GetTextureID("Walls/Brick.TGA"), TEX_NOT_IN_LIST);  // lookups take folded names
    EXPECT_EQ(e->GetTextureID("walls/brick.tga"), firstId);
    EXPECT_EQ(e->NumTextures, before + 1);

    // A texture whose shading names a specular map holds that map.
    const int spec = e->ReferenceTexture("shading/specvertex.tga", 0);
    const BK3DTEXID mask = e->GetTextureID("shading/specmask.tga");
    ASSERT_NE(mask, TEX_NOT_IN_LIST);
    EXPECT_EQ(e->Texture[spec].ExtraTex1, mask);
    EXPECT_EQ(e->GetTextureRefCount("shading/specmask.tga"), 1);
    e->DereferenceTexture("shading/specvertex.tga");
    EXPECT_EQ(e->GetTextureRefCount("shading/specmask.tga"), -1);

    // With statistics on, a reference and a dereference leave the memory count unchanged.
    e->SetTextureStatistics(1);
    const int32_t memory = e->GetTextureMemory();
    e->ReferenceTexture("shading/plain.tga", 0);
    EXPECT_GT(e->GetTextureMemory(), memory);
    e->DereferenceTexture("shading/plain.tga");
    EXPECT_EQ(e->GetTextureMemory(), memory);
}

TEST_F(EngineFixture, ReducedDetailCopiesTable)
{
    RenderEngine* e = Start();
    struct Case {
        uint8_t quality;
        const char* name;
        const char* copy;  // "" when no copy may exist
        float width;
    } cases[] = {
        {TEX_QUALITY_MEDIUM, "walls/brick.tga", "Textures/medium_detail_textures/walls/brick.tga", 32},
        {TEX_QUALITY_LOW, "shading/plain.tga", "Textures/low_detail_textures/shading/plain.tga", 8},
        {TEX_QUALITY_MEDIUM, "shading/ddsonly.tga", "", 64},  // a .dds-only texture loads at full detail
        {TEX_QUALITY_LOW, "shading/alpha.tga", "", 32},       // disable_mipmapping: no copy
    };
    for (const Case& c : cases) {
        e->SetTextureQuality(c.quality);
        const int id = e->ReferenceTexture(c.name, 0);
        EXPECT_FLOAT_EQ(e->Texture[id].BBM->GetPictureWidth(), c.width) << c.name;
        if (*c.copy) {
            EXPECT_TRUE(dir.Exists(std::string("Game/") + c.copy)) << c.copy;
        }
        e->DereferenceTexture(c.name);
    }
    EXPECT_FALSE(dir.Exists("Game/Textures/low_detail_textures/shading/alpha.tga"));
    EXPECT_FALSE(dir.Exists("Game/Textures/medium_detail_textures/shading/ddsonly.tga"));

    // A copy is made once: the second load only loads it.
    e->SetTextureQuality(TEX_QUALITY_MEDIUM);
    const auto copy = std::filesystem::path(root) / "Textures/medium_detail_textures/walls/brick.tga";
    const auto stamp = std::filesystem::last_write_time(copy);
    const int id = e->ReferenceTexture("walls/brick.tga", 0);
    EXPECT_EQ(e->Texture[id].BBM->Path, "medium_detail_textures/walls/brick.tga");
    EXPECT_EQ(std::filesystem::last_write_time(copy), stamp);
    e->DereferenceTexture("walls/brick.tga");
}

TEST_F(EngineFixture, ShadingThroughTheList)
{
    RenderEngine* e = Start();
    struct Case {
        const char* name;
        int32_t shader;
        uint8_t material;
        int16_t passes;
        bool batched;
    } cases[] = {
        {"shading/plain.tga", SHADER_DIFFUSE, 0, 1, true},
        {"shading/alpha.tga", SHADER_DIFFUSEALPHA, 0, 1, false},
        {"shading/grass.tga", SHADER_ALPHATEST, 1, 1, true},
        {"shading/borrowed.tga", SHADER_ALPHATEST, 1, 1, true},  // use_shaderparams_from grass
        {"shading/specmap.tga", SHADER_SPECULARMAPPING, 0, 2, false},
    };
    for (const Case& c : cases) {
        const int id = e->ReferenceTexture(c.name, 0);
        const SHADERTEXTURE& t = e->Texture[id];
        EXPECT_EQ(t.ShaderType, c.shader) << c.name;
        EXPECT_EQ(t.Material, c.material) << c.name;
        EXPECT_EQ(t.NumPasses, c.passes) << c.name;
        EXPECT_EQ(t.IsBatched, c.batched) << c.name;
        EXPECT_EQ(t.Stage[0].Stage[0].Texture, id) << c.name;
    }
    EXPECT_EQ(e->GetTextureRefCount("ambience/morns.tga"), 1);  // held by the specular mapping
}

TEST_F(EngineFixture, TextureLogEscapesNames)
{
    RenderEngine* e = Start();
    std::filesystem::copy_file(std::filesystem::path(root) / "Textures/walls/brick.tga",
                               std::filesystem::path(root) / "Textures/walls/a<b>&'c.tga");
    e->ReferenceTexture("walls/a<b>&'c.tga", 0);
    EXPECT_EQ(e->WriteTextureLog(), e->NumTextures);
    const std::string html = dir.Read("Game/texturelog.html");
    EXPECT_NE(html.find("<td>walls/a&lt;b&gt;&amp;&#39;c.tga</td>"), std::string::npos);
    EXPECT_EQ(html.find("a<b>"), std::string::npos);
    EXPECT_EQ(html.rfind("<html><head><title>Brakkon texture log</title></head>", 0), 0u);
}

TEST_F(EngineFixture, ShadingCycleIsReported)
{
    RenderEngine* e = Start();
    EXPECT_EXIT(e->ReferenceTexture("shading/selfcycle.tga", 0), testing::ExitedWithCode(255),
                "Shading info files name each other in a cycle");
}

TEST_F(EngineFixture, TextureNamesMayNotLeaveTheGameFolder)
{
    RenderEngine* e = Start();
    e->ReferenceTexture("../textures/walls/brick.tga", 0);  // inside the game folder: fine
    std::filesystem::create_directories(dir.Path() + "/outside");
    EXPECT_EXIT(e->ReferenceTexture("../../outside/x.tga", 0), testing::ExitedWithCode(255),
                "Texture name leaves the game folder!");
}

// Each load takes the folder as it is on disk at that moment, a Windows copy's
// mixed-case names included: what changed between two loads shows in the
// second, and a file gone is reported.
TEST_F(EngineFixture, TexturesAreLoadedFromTheFolderAsItIsNow)
{
    namespace fs = std::filesystem;
    RenderEngine* e = Start();
    const fs::path tex = fs::path(root) / "Textures";
    fs::create_directories(tex / "OldCars");
    fs::copy_file(tex / "shading/grass.tga", tex / "OldCars/Body.TGA");  // 32 wide
    fs::copy_file(tex / "shading/grass.tex", tex / "OldCars/BODY.TEX");  // alpha test, grass
    struct Step {
        const char* what;
        void (*change)(const fs::path& tex);
        float width;
        int32_t shader;
        uint8_t material;
    } steps[] = {
        {"as written on disk", [](const fs::path&) {}, 32, SHADER_ALPHATEST, 1},
        {"shading file removed", [](const fs::path& t) { fs::remove(t / "OldCars/BODY.TEX"); }, 32, SHADER_DIFFUSE,
         0},
        {"picture replaced",
         [](const fs::path& t) {
             fs::copy_file(t / "walls/brick.tga", t / "OldCars/Body.TGA", fs::copy_options::overwrite_existing);
         },
         64, SHADER_DIFFUSE, 0},
        {"shading file added",
         [](const fs::path& t) { fs::copy_file(t / "shading/grass.tex", t / "OldCars/body.tex"); }, 64,
         SHADER_ALPHATEST, 1},
        {"texture folder replaced",
         [](const fs::path& t) {
             fs::rename(t, fs::path(t).concat(".old"));
             fs::create_directories(t / "oldcars");
             fs::copy_file(fs::path(t).concat(".old") / "shading/grass.tga", t / "oldcars/body.tga");
         },
         32, SHADER_DIFFUSE, 0},
    };
    for (const Step& s : steps) {
        s.change(tex);
        const int id = e->ReferenceTexture("OldCars/Body.tga", 0);
        const SHADERTEXTURE& t = e->Texture[id];
        EXPECT_FLOAT_EQ(t.BBM->GetPictureWidth(), s.width) << s.what;
        EXPECT_EQ(t.ShaderType, s.shader) << s.what;
        EXPECT_EQ(t.Material, s.material) << s.what;
        e->DereferenceTexture("OldCars/Body.tga");
    }
    fs::remove(tex / "oldcars/body.tga");
    EXPECT_EXIT(e->ReferenceTexture("OldCars/Body.tga", 0), testing::ExitedWithCode(255),
                "Error: texture or low-detail version couldnt be found!\nrelpath\\+bmpFile = oldcars/body.tga\n");
}

TEST_F(EngineFixture, MemoryTexturesAndLeakCheck)
{
    RenderEngine* e = Start();
    std::vector<uint8_t> pixels(512 * 512 * 4, 0x40);
    const int id = e->ReferenceMemoryTexture("Temp_Editor_Picture", 512, 512, pixels.data(), 0);
    const SHADERTEXTURE& t = e->Texture[id];
    EXPECT_EQ(t.Name, "temp_editor_picture");
    EXPECT_TRUE(t.IsBatched);
    EXPECT_EQ(t.ShaderType, SHADER_DIFFUSE);
    EXPECT_TRUE(t.BBM->PictureHasAlpha());
    SURFACEDESC desc;
    const auto* px = static_cast<const uint8_t*>(t.BBM->GetPictureFrame(0)->LockLevel(0, &desc));
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(px[0], 0x40);
    EXPECT_EQ(px[3], 255);
    EXPECT_EQ(px[static_cast<size_t>(511 * desc.Pitch + 511 * 4 + 3)], 255);
    t.BBM->GetPictureFrame(0)->UnlockLevel(0);

    e->ReferenceTexture("walls/brick.tga", 0);
    EXPECT_EXIT(e->CheckTextureLeaks(), testing::ExitedWithCode(255),
                "Certain textures are not dereferenced correctly:\n(.|\n)*walls/brick.tga \\(1\\)");
}

TEST_F(EngineFixture, TextureListLimit)
{
    RenderEngine* e = Start();
    const auto white = std::filesystem::path(root) / "Textures/colwhite.tga";
    std::filesystem::create_directories(std::filesystem::path(root) / "Textures/many");
    const int free = MAX_BBM_TEXTURES - e->NumTextures;
    for (int i = 0; i <= free; ++i)
        std::filesystem::copy_file(white,
                                   std::filesystem::path(root) / ("Textures/many/t" + std::to_string(i) + ".tga"));
    for (int i = 0; i < free; ++i)
        e->ReferenceTexture("many/t" + std::to_string(i) + ".tga", 0);
    EXPECT_EQ(e->NumTextures, MAX_BBM_TEXTURES);  // the 1024th is accepted
    EXPECT_EXIT(e->ReferenceTexture("many/t" + std::to_string(free) + ".tga", 0), testing::ExitedWithCode(255),
                "The maximum of allowed textures\nis reached!\n(.|\n)*MAX_BBM_TEXTURES = 1024");
    EXPECT_TRUE(dir.Exists("Game/texturelog.html"));  // written before the error
}
