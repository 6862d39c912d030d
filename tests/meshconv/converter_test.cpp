// meshconv run as a program in a generated game folder.
#include "fixture3ds.h"
#include "mcgame.h"
#include "p3ddump.h"
#include "p3dmanag2.h"
#include "p3dwalker.h"
#include "samplegame.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <lib3ds/file.h>
#include <lib3ds/mesh.h>
#include <set>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

bool Clean(const ConverterRun& r)
{
    return r.err.find("Sanitizer") == std::string::npos && r.err.find("runtime error") == std::string::npos;
}

void IgnoreReport(const String&) {}

// The names in a folder.
std::set<std::string> FolderNames(const std::string& folder)
{
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder))
        found.insert(entry.path().filename());
    return found;
}

// Triangles the converter must write for a 3DS file: per distinct mesh name the
// first mesh's faces, less those with two corners on one point; a mesh keeps at
// least one.
long ExpectedTriangles(const std::string& path)
{
    Lib3dsFile* f = lib3ds_file_load(path.c_str());
    if (!f)
        return -1;
    long total = 0;
    std::vector<std::string> names;
    for (Lib3dsMesh* m = f->meshes; m; m = m->next) {
        std::string name(m->name, strnlen(m->name, sizeof m->name));
        if (std::find(names.begin(), names.end(), name) != names.end())
            continue;
        names.push_back(name);
        long whole = 0;
        for (unsigned i = 0; i < m->faces; ++i) {
            const float* p[3];
            for (int c = 0; c < 3; ++c)
                p[c] = m->pointL[m->faceL[i].points[c]].pos;
            auto same = [](const float* a, const float* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; };
            if (!same(p[0], p[1]) && !same(p[0], p[2]) && !same(p[1], p[2]))
                ++whole;
        }
        total += whole > 0 ? whole : 1;
    }
    lib3ds_file_free(f);
    return total;
}

TEST(ConverterTest, EveryAssimpTestModelConvertsToASoundP3D)
{
    ConverterGame game;
    int converted = 0;
    for (const auto& entry : fs::directory_iterator(ASSIMP_3DS_DIR)) {
        std::string name = entry.path().filename();
        std::string ext = entry.path().extension();
        if (ext != ".3ds" && ext != ".3DS" && name != "testFormatDetection")
            continue;
        SCOPED_TRACE(name);
        std::string stem = entry.path().stem();
        fs::copy_file(entry.path(), game.Editor() + "/" + stem + ".3ds", fs::copy_options::overwrite_existing);
        ConverterRun r = game.Run({"-in", stem, "-out", stem, "-owrite"});
        ASSERT_TRUE(Clean(r)) << r.err;
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        const std::string written = game.Editor() + "/" + stem + ".p3d";
        P3DWalk w = WalkP3D(ReadFileBytes(written));
        EXPECT_EQ(w.error, "");
        EXPECT_EQ(RewrittenP3D(written), ReadFileBytes(written));
        EXPECT_EQ(w.triangles, ExpectedTriangles(entry.path()));
        EXPECT_EQ(w.meshNames.at(0), "main");
        ++converted;
    }
    EXPECT_GE(converted, 9);
}

TEST(ConverterTest, TheSampleCarConverts)
{
    ConverterGame game;
    WriteSampleModels(game.Root());
    ConverterRun r = game.Run({"-in", "samplecar", "-out", "samplecar", "-sgs"});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    P3DWalk w = WalkP3D(ReadFileBytes(game.Editor() + "/samplecar.p3d"));
    EXPECT_EQ(w.error, "");
    EXPECT_EQ(w.meshNames, (std::vector<std::string>{"main", "mainshad"}));
    EXPECT_EQ(w.meshFlags, (std::vector<uint32_t>{11, 4}));
    EXPECT_EQ(w.lights, 1);
    EXPECT_EQ(w.triangles, 26);
}

// The load failure names the file and, on its next line, what is wrong with it.
TEST(ConverterTest, BrokenInputFailsWithTheLoadMessage)
{
    ConverterGame game;
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty file", "", "broken.3ds is not a 3DS file: its first chunk is not a 3DS main chunk"},
        {"not a 3DS file", "this is not a 3DS file at all",
         "broken.3ds is not a 3DS file: its first chunk is not a 3DS main chunk"},
        {"chunk shorter than its header", std::string("\x4d\x4d\x0a\x00\x00\x00\x02\x00\x04\x00", 10),
         "broken.3ds, offset 6: chunk header cut short"},
        {"chunk longer than the file", std::string("\x4d\x4d\xff\x00\x00\x00\x02\x00\x0a\x00\x00\x00", 12),
         "broken.3ds, offset 6: 3DS chunk longer than the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(game.Editor() + "/broken.3ds", std::ios::binary) << c.bytes;
        ConverterRun r = game.Run({"-in", "broken", "-out", "broken"});
        EXPECT_TRUE(Clean(r)) << r.err;
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, std::string("Error!\nLoading file broken.3ds failed\n") + c.reason + "\n");
        EXPECT_FALSE(fs::exists(game.Editor() + "/broken.p3d"));
    }
    // A scene lib3ds reads but that holds no mesh: the writer refuses it.
    ASSERT_TRUE(Write3DS(game.Editor() + "/broken.3ds", FixtureScene()));
    ConverterRun noMesh = game.Run({"-in", "broken", "-out", "broken"});
    EXPECT_EQ(noMesh.exitCode, 255);
    EXPECT_NE(noMesh.out.find("Error!\nAnnahme 'P3DNumMeshes > 0' nicht zutreffend!"), std::string::npos) << noMesh.out;
    ConverterRun missing = game.Run({"-in", "nothere", "-out", "x"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "Error!\nLoading file nothere.3ds failed\nnothere.3ds: No such file or directory\n");
    // The log stays without its closing line.
    std::string log = ReadWholeFile(game.Root() + "/Tools/ModKit/meshconv.log");
    EXPECT_EQ(log.rfind("Brakkon - LogFile\n", 0), 0u);
    EXPECT_EQ(log.find("beendet"), std::string::npos);
}

// A file of more than 4 GB (sparse: it takes no room) where the 3DS file
// belongs: refused after its first 6 bytes, with its name, and its size when it
// begins like a 3DS file. Read whole, it would take minutes and gigabytes, and
// the run would end by the test's time limit instead.
TEST(ConverterTest, AHugeFileIsRefusedBeforeItIsRead)
{
    struct Case {
        const char* what;
        std::string head;
        const char* reason;
    };
    const Case cases[] = {
        {"not a 3DS file", std::string("P3D\x02\x00\x00", 6),
         "huge.3ds is not a 3DS file: its first chunk is not a 3DS main chunk"},
        {"a 3DS main chunk", std::string("\x4d\x4d\x40\x00\x00\x00", 6),
         "huge.3ds is 4294967360 bytes long, more than the 4294967295 bytes that a file of its kind can be"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConverterGame game;
        const std::string huge = game.Editor() + "/huge.3ds";
        std::ofstream(huge, std::ios::binary) << c.head;
        fs::resize_file(huge, (uint64_t{4} << 30) + 64);
        ConverterRun r = game.Run({"-in", "huge", "-out", "huge"});
        EXPECT_TRUE(Clean(r)) << r.err;
        EXPECT_EQ(r.exitCode, 1) << r.out;
        EXPECT_EQ(r.err, std::string("Error!\nLoading file huge.3ds failed\n") + c.reason + "\n");
        EXPECT_FALSE(fs::exists(game.Editor() + "/huge.p3d"));
    }
}

FixtureScene SmallScene()
{
    FixtureScene s;
    s.meshes.push_back(BoxMesh("car body", {0, 0, 0}, {2, 1, 4}, "paint", false));
    s.materials.push_back({"paint", "Paint.BMP", "", {0.2f, 0.2f, 0.2f}, false});
    return s;
}

// Each material's texture file is looked for once, also when two materials name it.
TEST(ConverterTest, AMissingTextureIsReportedOncePerMaterial)
{
    ConverterGame game;
    FixtureScene s = SmallScene();
    s.materials.push_back({"paint2", "Paint.BMP", "", {0.2f, 0.2f, 0.2f}, false});
    for (size_t i = 0; i < s.meshes[0].faces.size(); i += 2)
        s.meshes[0].faces[i].material = "paint2";
    ASSERT_TRUE(Write3DS(game.Editor() + "/car.3ds", s));
    ConverterRun r = game.Run({"-in", "car", "-out", "car"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const std::string message = "! 'Paint.tga' still needs to be converted to TGA!\n\n";
    size_t count = 0;
    for (size_t at = r.out.find(message); at != std::string::npos; at = r.out.find(message, at + 1))
        ++count;
    EXPECT_EQ(count, 2u) << r.out;
}

TEST(ConverterTest, PromptsAskForMissingNamesOnStandardInput)
{
    ConverterGame game;
    ASSERT_TRUE(Write3DS(game.Editor() + "/car.3ds", SmallScene()));
    ConverterRun r = game.Run({}, "car\ncar\n");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("\n\nPassed options: \nFile arguments are missing!\n\n\n-> input-3DS model : \n-> "
                         "output-P3D model : \n\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(WalkP3D(ReadFileBytes(game.Editor() + "/car.p3d")).error, "");
    EXPECT_NE(r.out.find("program terminated\n"), std::string::npos);
    std::string log = ReadWholeFile(game.Root() + "/Tools/ModKit/meshconv.log");
    EXPECT_NE(log.find("Changing to directory 'EDITOR'...\nChanging to directory 'EDITOR'...\nChanging to "
                       "directory 'TEXTURES'...\n\n\nLogFile planmaeßig beendet\n"),
              std::string::npos)
        << log;
}

// Standard input that ends before the output name is typed names no model: the
// run fails and writes nothing, not even a bare ".p3d".
TEST(ConverterTest, InputEndingBeforeTheOutputNameWritesNothing)
{
    struct Case {
        std::vector<std::string> args;
        const char* input;
    };
    const Case cases[] = {{{}, "car\n"}, {{"-in", "car"}, ""}, {{"-in", "car", "-out", ""}, "  \n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        ConverterGame game;
        ASSERT_TRUE(Write3DS(game.Editor() + "/car.3ds", SmallScene()));
        const std::set<std::string> before = FolderNames(game.Editor());
        ConverterRun r = game.Run(c.args, c.input);
        EXPECT_TRUE(Clean(r)) << r.err;
        EXPECT_EQ(r.exitCode, 1) << r.out;
        EXPECT_NE(r.err.find("Error!\nNo output-P3D model was named: the input ended\n"), std::string::npos) << r.err;
        EXPECT_EQ(FolderNames(game.Editor()), before);
    }
}

TEST(ConverterTest, ExistingOutputIsReplacedOnlyWhenTheUserAgrees)
{
    struct Case {
        const char* answer;
        bool replaced;
    };
    const Case cases[] = {{"n\n", false}, {"\n", false}, {"y\n", true}, {"Y\n", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ConverterGame game;
        ASSERT_TRUE(Write3DS(game.Editor() + "/car.3ds", SmallScene()));
        const std::string out = game.Editor() + "/car.p3d";
        std::ofstream(out) << "old";
        ConverterRun r = game.Run({"-in", "car", "-out", "car"}, c.answer);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_NE(r.out.find("\n\nOutput file exists. Overwrite? (Y/N)"), std::string::npos) << r.out;
        std::string log = ReadWholeFile(game.Root() + "/Tools/ModKit/meshconv.log");
        EXPECT_NE(log.find("beendet"), std::string::npos);
        EXPECT_EQ(log.find("beendet"), log.rfind("beendet"));
        if (c.replaced) {
            EXPECT_NE(r.out.find("\nOK to overwrite!\n\n"), std::string::npos);
            EXPECT_EQ(WalkP3D(ReadFileBytes(out)).error, "");
        } else {
            EXPECT_NE(r.out.find("\nNot overwritten!program terminated\n"), std::string::npos) << r.out;
            EXPECT_EQ(ReadWholeFile(out), "old");
        }
    }
    // Shader test models replace their files without a question.
    ConverterGame game;
    ASSERT_TRUE(Write3DS(game.Editor() + "/car.3ds", SmallScene()));
    std::ofstream(game.Textures() + "/a.tga") << "";
    const std::string test = game.Editor() + "/shadertest_a.tga_car.p3d";
    std::ofstream(test) << "old";
    ConverterRun r = game.Run({"-in", "car", "-out", "car", "-shadertest"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.find("Overwrite?"), std::string::npos) << r.out;
    EXPECT_EQ(WalkP3D(ReadFileBytes(test)).error, "");
}

// An output name that leads to the 3DS file being read (the same name, another
// case of it, a link or a hard link to it) is refused with its name, also with
// -owrite or after "y": the modder's model stays byte for byte and nothing is
// written.
TEST(ConverterTest, TheOutputIsNeverTheInputFile)
{
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* answer;
        const char* output;  // in the EDITOR folder
    };
    const Case cases[] = {
        {"same name, -owrite", {"-out", "car.3ds", "-owrite"}, "", "car.3ds"},
        {"same name, answer y", {"-out", "car.3ds"}, "y\n", "car.3ds"},
        {"other case", {"-out", "CAR.3DS", "-owrite"}, "", "car.3ds"},
        {"symbolic link", {"-out", "link", "-owrite"}, "", "link.p3d"},
        {"hard link, answer y", {"-out", "hard"}, "y\n", "hard.p3d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConverterGame game;
        const std::string model = game.Editor() + "/car.3ds";
        ASSERT_TRUE(Write3DS(model, SmallScene()));
        fs::create_symlink("car.3ds", game.Editor() + "/link.p3d");
        fs::create_hard_link(model, game.Editor() + "/hard.p3d");
        const std::vector<uint8_t> before = ReadFileBytes(model);
        const std::set<std::string> names = FolderNames(game.Editor());
        std::vector<std::string> args = {"-in", "car"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ConverterRun r = game.Run(args, c.answer);
        EXPECT_TRUE(Clean(r)) << r.err;
        EXPECT_EQ(r.exitCode, 1) << r.out;
        EXPECT_EQ(r.err, "Error!\nOutput file '" + game.Editor() + "/" + c.output +
                             "' is the input file car.3ds: not overwritten!\n");
        EXPECT_EQ(r.out.find("Overwrite?"), std::string::npos) << r.out;
        EXPECT_EQ(ReadFileBytes(model), before);
        EXPECT_EQ(FolderNames(game.Editor()), names);
        EXPECT_TRUE(fs::is_symlink(game.Editor() + "/link.p3d"));
        EXPECT_EQ(ReadWholeFile(game.Root() + "/Tools/ModKit/meshconv.log").find("beendet"), std::string::npos);
    }
}

// -scale takes a positive number written whole, blanks around it allowed (the
// last word of a script line with CR LF ends in a carriage return); a decimal
// comma, a word that is no number, 0, a negative or an endless value would make
// every vertex 0 or worse: refused with the word, and nothing written.
TEST(ConverterTest, AScaleThatIsNoPositiveNumberIsRefused)
{
    struct Case {
        const char* word;
        float length;  // of the 2 wide model; 0 for a refusal
    };
    const Case cases[] = {
        {"2", 4},      {"0.5", 1},   {".25", 0.5f}, {"+3", 6},     {"1e1", 20}, {"0.5\r", 1}, {"0.5 ", 1}, {"2\r", 4},
        {" 2\t\r", 4}, {"0,5", 0},   {"1,5", 0},    {"abc", 0},    {"0", 0},    {"-2", 0},    {"nan", 0},  {"inf", 0},
        {"1e39", 0},   {"1e-50", 0}, {"2.5x", 0},   {"0.5\rx", 0}, {"0 \r", 0}, {"-max", 0},  {"", 0},
    };
    ConverterGame game;
    ASSERT_TRUE(Write3DS(game.Editor() + "/car.3ds", SmallScene()));
    P3DSetFailureHandler(IgnoreReport);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        fs::remove(game.Editor() + "/car.p3d");
        const std::set<std::string> names = FolderNames(game.Editor());
        ConverterRun r = game.Run({"-in", "car", "-out", "car", "-scale", c.word});
        EXPECT_TRUE(Clean(r)) << r.err;
        EXPECT_NE(r.out.find(std::string("scaling = ") + c.word + ", "), std::string::npos) << r.out;
        if (c.length == 0) {
            EXPECT_EQ(r.exitCode, 1) << r.out;
            EXPECT_EQ(r.err, std::string("Error!\n-scale ") + c.word +
                                 ": the scale must be a positive number, such as 0.5 or 2\n");
            EXPECT_EQ(FolderNames(game.Editor()), names);
            EXPECT_EQ(ReadWholeFile(game.Root() + "/Tools/ModKit/meshconv.log").find("beendet"), std::string::npos);
        } else {
            EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
            ASSERT_EQ(P3DLoad(game.Editor() + "/car.p3d"), 0);
            EXPECT_EQ(P3DModelSize.Length, c.length);
        }
    }
    P3DSetFailureHandler(nullptr);
}

// Bytes after the 3DS main chunk, which lib3ds never reads, are not read
// either: the model is the same byte for byte.
TEST(ConverterTest, BytesAfterTheMainChunkChangeNothing)
{
    ConverterGame game;
    WriteSampleModels(game.Root());
    std::vector<uint8_t> model = ReadFileBytes(game.Editor() + "/samplecar.3ds");
    ASSERT_TRUE(game.Run({"-in", "samplecar", "-out", "plain", "-sgs"}).exitCode == 0);
    model.insert(model.end(), 70000, 0xEE);
    std::ofstream(game.Editor() + "/padded.3ds", std::ios::binary)
        .write(reinterpret_cast<const char*>(model.data()), static_cast<std::streamsize>(model.size()));
    ConverterRun r = game.Run({"-in", "padded", "-out", "padded", "-sgs"});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(ReadFileBytes(game.Editor() + "/padded.p3d"), ReadFileBytes(game.Editor() + "/plain.p3d"));
}

TEST(ConverterTest, NamesWithAFolderUseTheCarsFolder)
{
    ConverterGame game;
    fs::create_directories(game.Cars() + "/mycar");
    ASSERT_TRUE(Write3DS(game.Cars() + "/mycar/body.3ds", SmallScene()));
    std::ofstream(game.Cars() + "/mycar/Paint.tga") << "";
    ConverterRun r = game.Run({"-in", "mycar/body", "-out", "mycar/body.p3d"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(WalkP3D(ReadFileBytes(game.Cars() + "/mycar/body.p3d")).error, "");
    // The texture beside the car model was found.
    EXPECT_EQ(r.out.find("still needs to be converted"), std::string::npos) << r.out;
}

// Models beyond a limit are refused with a message naming it, a non-zero exit
// code, and an existing output file untouched.
TEST(ConverterTest, ModelsBeyondTheLimitsAreRefused)
{
    struct Case {
        const char* what;
        FixtureScene scene;
        std::vector<std::string> extra;
        const char* message;
        int exitCode;
    };
    std::vector<Case> cases;
    {
        FixtureScene s = SmallScene();
        for (int i = 0; i < 256; ++i)
            s.lights.push_back({"l" + std::to_string(i), {0, 0, 0}, {1, 1, 1}});
        cases.push_back({"256 lights", s, {}, "\nP3D files cannot have more than 255 lights!", 1});
    }
    {
        FixtureScene s = SmallScene();
        for (int i = 0; i < 128; ++i)
            s.meshes.push_back(BoxMesh("m" + std::to_string(i), {0, 0, 0}, {1, 1, 1}, "", false));
        cases.push_back({"129 mesh names", s, {}, "at most 128 differently named meshes!", 1});
    }
    {
        FixtureScene s = SmallScene();
        FixtureMesh big;
        big.name = "big";
        for (int i = 0; i < 32768; ++i)
            big.points.push_back({float(i), 0, 0});
        big.faces.push_back({0, 1, 2, "", 0});
        s.meshes.push_back(big);
        cases.push_back({"32768 points", s, {}, "\nMeshes in P3D files cannot have more than 32768 vertices!", 1});
    }
    {
        FixtureScene s = SmallScene();
        // lib3ds keeps its materials sorted by name: m256 is the 257th.
        for (int i = 0; i < 257; ++i) {
            char name[8];
            std::snprintf(name, sizeof name, "m%03d", i);
            s.materials.push_back({name, "", "", {0, 0, 0}, false});
        }
        s.meshes[0].faces[0].material = "m256";
        cases.push_back({"257th material", s, {}, "only use the first 256 materials!", 1});
    }
    cases.push_back({"uncreatable output", SmallScene(), {"-out", "nocar/car.p3d"}, "Can't create output file '", 255});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConverterGame game;
        ASSERT_TRUE(Write3DS(game.Editor() + "/car.3ds", c.scene));
        std::ofstream(game.Editor() + "/car.p3d") << "old";
        std::vector<std::string> args = {"-in", "car", "-out", "car", "-owrite"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        ConverterRun r = game.Run(args);
        EXPECT_TRUE(Clean(r)) << r.err;
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
        EXPECT_EQ(ReadWholeFile(game.Editor() + "/car.p3d"), "old");
    }
}

TEST(ConverterTest, MainSizeSnapsAndMeshNamesAreChosen)
{
    struct Case {
        float width;
        float modelLength;
    };
    const Case cases[] = {{19.97f, 20.0f}, {20.06f, 20.06f}, {39.96f, 40.0f}, {10.0f, 10.0f}};
    P3DSetFailureHandler(IgnoreReport);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        ConverterGame game;
        FixtureScene s;
        // A cube: its 3DS y becomes the model's depth, its z the height, which never snaps.
        s.meshes.push_back(BoxMesh("car body", {0, 0, 0}, {c.width, c.width, c.width}, "", false));
        s.meshes.push_back(BoxMesh("door left", {1, 0, 0}, {1, 1, 1}, "", false));
        s.meshes.push_back(BoxMesh("door left", {5, 0, 0}, {2, 2, 2}, "", false));
        ASSERT_TRUE(Write3DS(game.Editor() + "/car.3ds", s));
        ConverterRun r = game.Run({"-in", "car", "-out", "car"});
        ASSERT_EQ(r.exitCode, 0) << r.out;
        ASSERT_EQ(P3DLoad(game.Editor() + "/car.p3d"), 0);
        EXPECT_EQ(P3DModelSize.Length, c.modelLength);
        EXPECT_EQ(P3DModelSize.Depth, c.modelLength);
        EXPECT_EQ(P3DModelSize.Height, c.width);
        EXPECT_EQ(P3DMesh[0].Length, c.width);
        EXPECT_EQ(P3DMesh[0].Depth, c.width);
        ASSERT_EQ(P3DNumMeshes, 2);
        EXPECT_EQ(P3DMesh[0].Name, "main");
        EXPECT_EQ(P3DMesh[0].Flags, 15);
        EXPECT_EQ(P3DMesh[1].Name, "door_left");
        EXPECT_EQ(P3DMesh[1].Length, 1.0f);
    }
    P3DSetFailureHandler(nullptr);
}

// A value option as the last word of the line has lost its value (a script
// cut short): the run ends with exit status 1 and writes no model, also when
// an earlier word gave the option a value.
TEST(ConverterTest, ValueOptionAsLastWordIsAMissingValue)
{
    ConverterGame game;
    ASSERT_TRUE(Write3DS(game.Editor() + "/car.3ds", SmallScene()));
    const std::set<std::string> names = FolderNames(game.Editor());
    const std::vector<std::string> cases[] = {
        {"-scale"}, {"-lowertopbound"}, {"-liftbottombound"}, {"-scale", "2", "-scale"}};
    for (const std::vector<std::string>& words : cases) {
        const std::string& option = words.back();
        SCOPED_TRACE(words.size() == 1 ? option : option + " twice");
        std::vector<std::string> args = {"-in", "car", "-out", "car", "-owrite"};
        args.insert(args.end(), words.begin(), words.end());
        ConverterRun r = game.Run(args);
        EXPECT_TRUE(Clean(r)) << r.err;
        EXPECT_EQ(r.exitCode, 1) << r.out;
        EXPECT_EQ(r.err, "Error!\nValue of option " + option + " is missing!\n");
        EXPECT_EQ(FolderNames(game.Editor()), names);
        EXPECT_EQ(ReadWholeFile(game.Root() + "/Tools/ModKit/meshconv.log").find("beendet"), std::string::npos);
    }
}

bool IsPipe(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// Pipes where the converter's files belong: nothing waits on them (a run that
// waits ends by the alarm, which no exit code below matches), none is
// replaced, and the run says what is there.
TEST(ConverterTest, PipesInPlaceOfItsFilesAreNeitherReadNorReplaced)
{
    // brknpath.ini: the run ends with its report and the reason.
    ConverterGame ini;
    fs::remove(ini.Root() + "/brknpath.ini");
    ASSERT_EQ(mkfifo((ini.Root() + "/brknpath.ini").c_str(), 0600), 0);
    ConverterRun r = ini.Run({"-in", "car", "-out", "car"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("Error!\nFile 'brknpath.ini' in supposed Brakkon installation directory could not be "
                         "read!\nbrknpath.ini is a named pipe, not a file\n\nFile path,\nline 39\n"),
              std::string::npos)
        << r.out;
    EXPECT_TRUE(IsPipe(ini.Root() + "/brknpath.ini"));

    // meshconv.log: the model is converted without its log, and standard error says so once.
    ConverterGame log;
    const std::string logFile = log.Root() + "/Tools/ModKit/meshconv.log";
    ASSERT_EQ(mkfifo(logFile.c_str(), 0600), 0);
    ASSERT_TRUE(Write3DS(log.Editor() + "/car.3ds", SmallScene()));
    r = log.Run({"-in", "car", "-out", "car"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.err, "Log not written: meshconv.log is a named pipe, not a file\n");
    EXPECT_EQ(WalkP3D(ReadFileBytes(log.Editor() + "/car.p3d")).error, "");
    EXPECT_TRUE(IsPipe(logFile));

    // The model's output through a link to a pipe: the save is refused, the pipe stays.
    ConverterGame out;
    ASSERT_TRUE(Write3DS(out.Editor() + "/car.3ds", SmallScene()));
    ASSERT_EQ(mkfifo((out.Root() + "/pipe").c_str(), 0600), 0);
    fs::create_symlink(out.Root() + "/pipe", out.Editor() + "/viapipe.p3d");
    r = out.Run({"-in", "car", "-out", "viapipe", "-owrite"});
    EXPECT_EQ(r.exitCode, 255) << r.out << r.err;
    EXPECT_NE(r.out.find("Can't create output file '" + out.Editor() + "/viapipe.p3d' for writing!"), std::string::npos)
        << r.out;
    EXPECT_TRUE(IsPipe(out.Root() + "/pipe"));
    EXPECT_TRUE(fs::is_symlink(out.Editor() + "/viapipe.p3d"));
}

TEST(ConverterTest, MissingGameFilesEndWithTheirReports)
{
    // A brknpath.ini that cannot even be looked at gives the reason on a line
    // of its own; one that is not there (a link to nothing too) gives none.
    const struct {
        const char* link;  // what brknpath.ini links to; none: no file
        const char* reason;
    } cases[] = {
        {nullptr, ""},
        {"nowhere.ini", ""},
        {"brknpath.ini", "Couldn't check 'brknpath.ini': Too many levels of symbolic links\n"},
    };
    for (const auto& c : cases) {
        ConverterGame game;
        const std::string ini = game.Root() + "/brknpath.ini";
        fs::remove(ini);
        if (c.link)
            fs::create_symlink(c.link, ini);
        ConverterRun r = game.Run({"-in", "car", "-out", "car"});
        EXPECT_EQ(r.exitCode, 255);
        EXPECT_NE(r.out.find(std::string("Error!\nFile 'brknpath.ini' in supposed Brakkon installation directory "
                                         "could not be found!\n") +
                             c.reason + "\nFile path,\nline 39\n"),
                  std::string::npos)
            << r.out;
    }
    ConverterRun r;

    ConverterGame noEditor;
    fs::remove_all(noEditor.Editor());
    r = noEditor.Run({"-in", "car", "-out", "car"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("Requested subdirectory not found in Brakkon folder!\ndirectory: EDITOR\n"), std::string::npos)
        << r.out;
}

}  // namespace
