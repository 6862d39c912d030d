// The texture manager on the sample game folder: reference counting, the
// reduced-detail copies, shading information through the list, and the
// texture log.

#include "enginefixture.h"

#include <filesystem>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bytesread.h"
#include "hanglimit.h"
#include "logfile.h"
#include "nativepath.h"
#include "shadinginfo.h"
#include "unprivileged.h"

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

// The whole log of a small set: rows largest first, equal sizes in the order
// of the list, running totals, the frame count of an animated texture.
TEST_F(EngineFixture, TextureLogBytes)
{
    RenderEngine* e = Start(STARTUP_3DSETUP);  // no standard textures: the list is what the test references
    for (const char* name : {"walls/brick.tga", "shading/alpha.tga", "gfx/lensmisc.tga", "shading/plain.tga"})
        e->ReferenceTexture(name, 0);
    ASSERT_EQ(e->WriteTextureLog(), 4);
    auto row = [](const std::string& name, const std::string& size, const std::string& alpha, const std::string& images,
                  const std::string& kb, const std::string& total, int preview) {
        const std::string bmp = name.substr(0, name.size() - 3) + "bmp";
        return "<tr><td>" + name + "</td><td>" + size + "</td><td>32bit</td><td>" + alpha + "</td><td>" + images +
               "</td><td>" + kb + " KB</td><td>" + total + " MB</td><td><a target='_blank' href='textures/" + bmp +
               "'><img height=15 width=" + std::to_string(preview) + " border=0 src='textures/" + bmp + "'></a></tr>";
    };
    const std::string expected =
        "<html><head><title>Brakkon texture log</title></head><body><p style='font-family:Arial'>4 textures "
        "loaded.<br><br><br><table cellspacing=0 border=1 width=100%><tr><td width=300><b>Texture</b></td>"
        "<td><b>Resolution</b></td><td><b>Color Depth</b></td><td><b>Alpha</b></td><td width=100><b>Images</b></td>"
        "<td width=100><b>Size</b></td><td width=200><b>Total texture size</b></td><td width=200><b>Preview</b></td>"
        "</tr>" +
        row("gfx/lensmisc.tga", "16x16", "&nbsp;", "Images: 9", "96", "0.0", 15) +
        row("walls/brick.tga", "64x32", "&nbsp;", "Mips: 1", "85", "0.1", 30) +
        row("shading/alpha.tga", "32x32", "A", "Mips: 1", "42", "0.2", 15) +
        row("shading/plain.tga", "32x32", "&nbsp;", "Mips: 1", "42", "0.2", 15) +
        "</table><br><br>Total texture size: 0.2 MB</p></body></html>";
    EXPECT_EQ(dir.Read("Game/texturelog.html"), expected);
}

// What is in the texture log's place and cannot be written stays as it was;
// the log and the screen say why, and the program goes on. Each case runs in a
// child that, started as root, takes the user id 65534, so that permissions
// count as for a modder.
class TextureLogTargetTest : public EngineFixture {
protected:
    enum Target { PIPE, FOLDER, READ_ONLY_FILE, READ_ONLY_FOLDER };
    struct Case {
        const char* what;
        Target target;
        const char* reason;  // the end of the line in the log and on the screen
    };

    void ExpectRefused(const Case& c)
    {
        namespace fs = std::filesystem;
        SCOPED_TRACE(c.what);
        RenderEngine* e = BKRender ? BKRender : Start(STARTUP_3DSETUP);
        if (e->NumTextures == 0)
            e->ReferenceTexture("walls/brick.tga", 0);
        const std::string target = root + "/texturelog.html";
        fs::remove_all(target);
        ASSERT_EQ(chmod(root.c_str(), 0755), 0);
        if (c.target == PIPE) {
            ASSERT_EQ(mkfifo(target.c_str(), 0666), 0);
        }
        if (c.target == FOLDER)
            dir.Write("Game/texturelog.html/kept.txt", "kept");
        if (c.target == READ_ONLY_FILE) {
            dir.Write("Game/texturelog.html", "the old log");
            ASSERT_EQ(chmod(target.c_str(), 0444), 0);
        }
        const std::vector<std::string> before = ListDirectory(root);
        const pid_t child = fork();
        if (child == 0) {
            LimitChildTime();
            // The user owns the game folder (read-only in its own case) and
            // reaches it; root's override is gone.
            const bool user = geteuid() != 0 || (chmod(fs::path(dir.Path()).parent_path().c_str(), 0711) == 0 &&
                                                 chmod(dir.Path().c_str(), 0711) == 0 &&
                                                 chown(root.c_str(), 65534, 65534) == 0 && LeaveRootOverride());
            if (!user || access(root.c_str(), W_OK | X_OK) != 0 ||
                (c.target == READ_ONLY_FOLDER && chmod(root.c_str(), 0555) != 0))
                std::_Exit(77);
            const bool returned = e->WriteTextureLog() == e->NumTextures;
            const uint16_t last = static_cast<uint16_t>(BKLog->GetNumScreenLines() - 1);
            const std::string shown = BKLog->GetScreenLine(last);
            const bool said = shown.rfind("Couldn't write 'texturelog.html': ", 0) == 0 && shown.ends_with(c.reason) &&
                              BKLog->GetScreenLineColor(last) == ScreenOverlays::OUTPUT_FAILURE_COLOR &&
                              LogText().find(shown + "\n") != std::string::npos;
            if (!said)
                std::fprintf(stderr, "shown: %s\n", shown.c_str());
            std::_Exit(returned && said ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        chmod(root.c_str(), 0755);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 77)
            GTEST_SKIP() << "no user without root's override to run as";
        EXPECT_EQ(WEXITSTATUS(status), 0);
        struct stat st {};
        if (c.target == PIPE) {
            EXPECT_TRUE(lstat(target.c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
        }
        if (c.target == FOLDER) {
            EXPECT_EQ(ListDirectory(target), std::vector<std::string>{"kept.txt"});
        }
        if (c.target == READ_ONLY_FILE) {
            EXPECT_EQ(dir.Read("Game/texturelog.html"), "the old log");
        }
        EXPECT_EQ(ListDirectory(root), before);  // no file left beside it
    }
};

TEST_F(TextureLogTargetTest, NoFileOrNoRightIsReported)
{
    const Case cases[] = {
        {"named pipe", PIPE, "texturelog.html is a named pipe, not a file"},
        {"folder", FOLDER, "texturelog.html is a folder, not a file"},
        {"read-only folder", READ_ONLY_FOLDER, "Permission denied"},
    };
    for (const Case& c : cases)
        ExpectRefused(c);
}

// The writer's own look at the file's permission keeps it.
TEST_F(TextureLogTargetTest, ProtectedLogIsKept)
{
    ExpectRefused({"read-only file", READ_ONLY_FILE, "Permission denied"});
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
        {"shading file removed", [](const fs::path& t) { fs::remove(t / "OldCars/BODY.TEX"); }, 32, SHADER_DIFFUSE, 0},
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

// A shading file is read as far as its readers need: the first 4 MiB of one
// of gigabytes (sparse: it takes no room), however its lines run, give what
// the file says (both readers together read 8 MiB at most), and one that ends
// oddly is read to its end.
TEST_F(EngineFixture, ShadingFilesAreReadAsFarAsTheirReadersNeed)
{
    namespace fs = std::filesystem;
    RenderEngine* e = Start();
    e->SetTextureQuality(TEX_QUALITY_MEDIUM);
    const fs::path tex = fs::path(root) / "Textures";
    struct Case {
        const char* name;
        std::string text;
        uint64_t size;     // the file's length; the text and then nothing (a hole)
        const char* path;  // the picture loaded: no reduced copy without mip levels
        int32_t shader;
        uint8_t material;
    } cases[] = {
        {"huge/picture.tga", "has_alpha\ndisable_mipmapping\nSTANDARD\n", uint64_t{4} << 30, "huge/picture.tga",
         SHADER_DIFFUSEALPHA, 0},
        {"huge/comment.tga", "disable_mipmapping\r\n\r\ngrass\r\nalphatest # up to the end", uint64_t{4} << 30,
         "huge/comment.tga", SHADER_ALPHATEST, 1},
        {"huge/oddend.tga", "\r\n\r\ntree\r\nadditiveblend\r\r\nhas_alpha", 0, "medium_detail_textures/huge/oddend.tga",
         SHADER_ADDITIVEBLENDALPHA, 2},
    };
    uint64_t before = 0, after = 0;
    if (!BytesReadSoFar(before))
        GTEST_SKIP() << "the system does not count the bytes a process reads";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(tex / "huge");
        fs::copy_file(tex / "walls/brick.tga", tex / c.name);
        const std::vector<uint8_t> text(c.text.begin(), c.text.end());
        ASSERT_TRUE(
            WriteSparseFile(fs::path(tex / c.name).replace_extension("tex"), text, c.size ? c.size : text.size()));
        ASSERT_TRUE(BytesReadSoFar(before));
        const int id = e->ReferenceTexture(c.name, 0);
        ASSERT_TRUE(BytesReadSoFar(after));
        EXPECT_LT(after - before, uint64_t{9} << 20);
        const SHADERTEXTURE& t = e->Texture[id];
        EXPECT_EQ(t.BBM->Path, c.path);
        EXPECT_EQ(t.ShaderType, c.shader);
        EXPECT_EQ(t.Material, c.material);
        e->DereferenceTexture(c.name);
    }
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

    // A log that cannot be written is said, and the error still follows.
    std::filesystem::remove(std::filesystem::path(root) / "texturelog.html");
    std::filesystem::create_directory(std::filesystem::path(root) / "texturelog.html");
    EXPECT_EXIT(e->ReferenceTexture("many/t" + std::to_string(free) + ".tga", 0), testing::ExitedWithCode(255),
                "Couldn't write 'texturelog.html': texturelog.html is a folder, not a file\n(.|\n)*"
                "The maximum of allowed textures\nis reached!\n(.|\n)*MAX_BBM_TEXTURES = 1024");
}
