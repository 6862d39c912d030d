#include "carpackage.h"

#include "allocationwatch.h"
#include "bytewriter.h"
#include "devicenode.h"
#include "hanglimit.h"
#include "samplegame.h"
#include "scratchdir.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>

namespace {

std::vector<uint8_t> Pattern(size_t size, int seed)
{
    std::vector<uint8_t> v(size);
    for (size_t i = 0; i < size; ++i)
        v[i] = static_cast<uint8_t>(i * 31 + seed);
    return v;
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(LoadFileBytes(path, MAX_TEXT_FILE_BYTES, bytes, error)) << error;
    return bytes;
}

// A package written entry by entry, with any values a hostile file may hold.
struct RawEntry {
    std::string name;
    uint8_t kind;
    int32_t size;
    int32_t offset;
};
std::vector<uint8_t> RawPackage(int32_t count, const std::vector<RawEntry>& entries, size_t dataBytes)
{
    ByteWriter w;
    w.I32(count);
    for (const RawEntry& e : entries) {
        w.FixedString(e.name, CARPACKAGE_NAME_SIZE);
        w.U8(e.kind);
        w.Zeros(3);
        w.I32(e.size);
        w.I32(e.offset);
    }
    for (size_t i = 0; i < dataBytes; ++i)
        w.U8(static_cast<uint8_t>('a' + i % 26));
    return w.Data();
}

// A package as the original kit writes it: one entry per file it was given,
// the data blocks in entry order, each padded to whole chunks.
struct PartEntry {
    std::string name;
    uint8_t kind;
    std::string data;
};
std::vector<uint8_t> PartPackage(const std::vector<PartEntry>& entries)
{
    ByteWriter w;
    w.I32(static_cast<int32_t>(entries.size()));
    size_t offset = CARPACKAGE_HEADER_SIZE + CARPACKAGE_ENTRY_SIZE * entries.size();
    for (const PartEntry& e : entries) {
        w.FixedString(e.name, CARPACKAGE_NAME_SIZE);
        w.U8(e.kind);
        w.Zeros(3);
        w.I32(static_cast<int32_t>(e.data.size()));
        w.I32(static_cast<int32_t>(offset));
        offset += CARPACKAGE_CHUNK * (e.data.size() / CARPACKAGE_CHUNK + 1);
    }
    for (const PartEntry& e : entries) {
        w.Bytes(reinterpret_cast<const uint8_t*>(e.data.data()), e.data.size());
        w.Zeros(CARPACKAGE_CHUNK - e.data.size() % CARPACKAGE_CHUNK);
    }
    return w.Data();
}

// While it stands, the process may write files only up to bytes long: a
// longer write fails with "File too large".
class LimitedFileSize {
public:
    explicit LimitedFileSize(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = std::min(bytes, old_.rlim_max);
        setrlimit(RLIMIT_FSIZE, &limit);
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~LimitedFileSize()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }
    LimitedFileSize(const LimitedFileSize&) = delete;
    LimitedFileSize& operator=(const LimitedFileSize&) = delete;

private:
    rlimit old_{};
    void (*oldSignal_)(int) = SIG_DFL;
};

std::vector<std::string> FilesBelow(const std::string& folder)
{
    std::vector<std::string> files;
    if (!std::filesystem::exists(folder))
        return files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        files.push_back(std::filesystem::relative(e.path(), folder).string());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

TEST(CarPackage, DirectoryAndBlocksFollowTheLayout)
{
    ScratchDir dir;
    dir.Write("game/trkdata/cars/car/carinfo.bca", Pattern(2048, 1));
    dir.Write("game/trkdata/cars/car/empty.txt", std::string());
    dir.Write("game/trkdata/cars/car/textures/body.tga", Pattern(1024, 2));
    dir.Write("game/trkdata/cars/car/.hidden/skip.txt", "x");
    dir.Write("game/trkdata/cars/car/.skip", "x");
    dir.Write("game/sounds/a.wav", Pattern(10, 3));
    dir.Write("game/sounds/b.wav", Pattern(5, 4));
    AdditionalFiles additional;
    additional.selections.push_back({dir / "game/sounds/a.wav", dir / "game/sounds/b.wav"});
    std::string error;
    ASSERT_TRUE(WriteCarPackage(dir / "p.bpk", dir / "game/trkdata/cars/car/", dir / "game/", additional, error))
        << error;

    const std::vector<uint8_t> bytes = ReadBytes(dir / "p.bpk");
    ByteReader reader(bytes, "p.bpk");
    std::vector<CarPackageEntry> entries = ReadCarPackageDirectory(reader, bytes.size());
    struct Expected {
        const char* name;
        uint8_t kind;
        int32_t size;
        int32_t offset;
    } expected[] = {
        {"carinfo.bca", 0, 2048, 4 + 272 * 5},
        {"empty.txt", 0, 0, 4 + 272 * 5 + 3072},
        {"textures\\body.tga", 0, 1024, 4 + 272 * 5 + 3072 + 1024},
        {"sounds\\a.wav", 1, 10, 4 + 272 * 5 + 3072 + 1024 + 2048},
        {"sounds\\b.wav", 1, 5, 4 + 272 * 5 + 3072 + 1024 + 2048 + 1024},
    };
    ASSERT_EQ(entries.size(), std::size(expected));
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].name, expected[i].name);
        EXPECT_EQ(entries[i].kind, expected[i].kind) << entries[i].name;
        EXPECT_EQ(entries[i].size, expected[i].size) << entries[i].name;
        EXPECT_EQ(entries[i].offset, expected[i].offset) << entries[i].name;
    }
    EXPECT_EQ(bytes.size(), 4 + 272 * 5 + 3072 + 1024 + 2048 + 1024 + 1024u);
    // Name fields hold zero bytes after the terminator; the three bytes after the kind are zero.
    for (size_t k = 4 + 11; k < 4 + 264; ++k)
        EXPECT_EQ(bytes[k], 0) << k;
}

TEST(CarPackage, ExportThenExtractThenExportGivesTheSameBytes)
{
    ScratchDir dir;
    dir.Write("game/trkdata/cars/car/carinfo.bca", Pattern(3000, 5));
    dir.Write("game/trkdata/cars/car/textures/body.tga", Pattern(2048, 6));
    dir.Write("game/trkdata/cars/car/version.txt", "1.0\r\n");
    std::string error;
    ASSERT_TRUE(WriteCarPackage(dir / "car.bpk", dir / "game/trkdata/cars/car/", dir / "game/", {}, error)) << error;
    ASSERT_TRUE(ExtractCarPackage(dir / "car.bpk", dir / "copy/", dir / "extra/", nullptr, error)) << error;
    EXPECT_EQ(FilesBelow(dir / "copy"), FilesBelow(dir / "game/trkdata/cars/car"));
    for (const char* f : {"carinfo.bca", "textures/body.tga", "version.txt"})
        EXPECT_EQ(dir.Read(std::string("copy/") + f), dir.Read(std::string("game/trkdata/cars/car/") + f)) << f;
    EXPECT_EQ(dir.Read("copy/textures/body.tga").size(), 2048u);
    ASSERT_TRUE(WriteCarPackage(dir / "again.bpk", dir / "copy/", dir / "game/", {}, error)) << error;
    EXPECT_EQ(ReadBytes(dir / "again.bpk"), ReadBytes(dir / "car.bpk"));
}

// Files go through the chunk buffer: packing and unpacking (over files that
// are kept for an undo) never hold a file in memory.
TEST(CarPackage, FilesAreCopiedInChunksNeverHeldWhole)
{
    if (!CanWatchTheHeap())
        GTEST_SKIP() << "the allocations are watched through the address sanitizer's allocator";
    constexpr size_t BIG = 3 << 20;
    ScratchDir dir;
    dir.Write("game/trkdata/cars/car/body.p3d", Pattern(BIG, 7));
    dir.Write("game/sounds/engine.raw", Pattern(BIG / 3, 8));
    dir.Write("copy/body.p3d", Pattern(BIG, 9));
    AdditionalFiles additional;
    additional.selections.push_back({dir / "game/sounds/engine.raw"});
    std::string error;
    bool packed = false, unpacked = false;
    EXPECT_LT(WatchTheHeap([&] {
                  packed = WriteCarPackage(dir / "car.bpk", dir / "game/trkdata/cars/car/", dir / "game/", additional,
                                           error);
              }).largestBlock,
              BIG / 16);
    ASSERT_TRUE(packed) << error;
    EXPECT_LT(WatchTheHeap([&] {
                  unpacked = ExtractCarPackage(dir / "car.bpk", dir / "copy/", dir / "extra/", nullptr, error);
              }).largestBlock,
              BIG / 16);
    ASSERT_TRUE(unpacked) << error;
    EXPECT_EQ(dir.Read("copy/body.p3d"), dir.Read("game/trkdata/cars/car/body.p3d"));
    EXPECT_EQ(dir.Read("extra/sounds/engine.raw"), dir.Read("game/sounds/engine.raw"));
    EXPECT_EQ(FilesBelow(dir / "copy"), std::vector<std::string>{"body.p3d"});
}

TEST(CarPackage, SamplePackageExtractsBothKinds)
{
    ScratchDir dir;
    std::string package = WriteSampleCars(dir / "game");
    std::string error;
    ASSERT_TRUE(ExtractCarPackage(package, dir / "car/", dir / "game/", nullptr, error)) << error;
    EXPECT_EQ(FilesBelow(dir / "car"), (std::vector<std::string>{"carinfo.bca", "preview.bmp", "textures",
                                                                 "textures/bluestreak.tga", "version.txt"}));
    EXPECT_EQ(dir.Read("game/Sounds/bluestreak/engine.raw").size(), 1500u);
}

TEST(CarPackage, ExistingAdditionalFileIsAskedForAndCarFilesAreOverwritten)
{
    ScratchDir dir;
    dir.Write("src/carinfo.bca", "new car");
    dir.Write("game/sounds/a.wav", "new sound");
    std::string error;
    AdditionalFiles additional;
    additional.selections.push_back({dir / "game/sounds/a.wav"});
    ASSERT_TRUE(WriteCarPackage(dir / "p.bpk", dir / "src/", dir / "game/", additional, error)) << error;
    std::filesystem::remove_all(dir / "game/sounds");
    dir.Write("game/Sounds/A.WAV", "old sound");
    dir.Write("car/carinfo.bca", "old car");
    for (bool answer : {false, true}) {
        std::vector<std::string> asked;
        auto question = [&](const std::string& target) {
            asked.push_back(target);
            return answer;
        };
        ASSERT_TRUE(ExtractCarPackage(dir / "p.bpk", dir / "car/", dir / "game/", question, error)) << error;
        EXPECT_EQ(asked, std::vector<std::string>{dir / "game/Sounds/A.WAV"});
        EXPECT_EQ(dir.Read("game/Sounds/A.WAV"), answer ? "new sound" : "old sound");
        EXPECT_EQ(dir.Read("car/carinfo.bca"), "new car");
        // What was replaced is gone once the extraction is kept.
        EXPECT_EQ(FilesBelow(dir / "car"), std::vector<std::string>{"carinfo.bca"});
        EXPECT_EQ(FilesBelow(dir / "game/Sounds"), std::vector<std::string>{"A.WAV"});
    }
}

// A car-folder file and an additional file of one name are two files.
TEST(CarPackage, OneNameInEachKindIsTwoFiles)
{
    ScratchDir dir;
    const int32_t data = 4 + 2 * 272;
    dir.Write("p.bpk", RawPackage(2, {{"readme.txt", 0, 3, data}, {"README.TXT", 1, 3, data + 1024}}, 2048));
    std::string error;
    ASSERT_TRUE(ExtractCarPackage(dir / "p.bpk", dir / "car/", dir / "game/", nullptr, error)) << error;
    EXPECT_EQ(dir.Read("car/readme.txt"), "abc");
    EXPECT_EQ(dir.Read("game/README.TXT"), "klm");
}

// A package of the original kit may name a file twice: an additional file
// picked in two dialogs, a car file under two cases or separators. It is one
// file, installed with the later entry's data under the first entry's name;
// the question comes once, and only for a file that was there before.
TEST(CarPackage, AFileNamedTwiceIsInstalledOnceWithTheLaterData)
{
    const std::vector<uint8_t> bytes = PartPackage({{"carinfo.bca", 0, "old car"},
                                                    {"Textures\\Body.tga", 0, "first body"},
                                                    {"sounds\\a.wav", 1, "sound"},
                                                    {"textures/BODY.TGA", 0, std::string(1500, 'b')},
                                                    {"sounds\\a.wav", 1, "sound"},
                                                    {"CARINFO.BCA", 0, "new car"}});
    struct Case {
        bool soundThere;  // the additional file was there before the install
        bool answer;
    } cases[] = {{false, false}, {true, false}, {true, true}};
    for (const Case& c : cases) {
        ScratchDir dir;
        dir.Write("p.bpk", bytes);
        if (c.soundThere)
            dir.Write("game/Sounds/A.WAV", "old sound");
        CarPackage package;
        std::string error;
        ASSERT_TRUE(LoadCarPackage(dir / "p.bpk", package, error)) << error;
        std::vector<std::string> names;
        for (const CarPackageEntry& e : package.entries)
            names.push_back(e.name);
        EXPECT_EQ(names, (std::vector<std::string>{"carinfo.bca", "Textures\\Body.tga", "sounds\\a.wav"}));

        std::vector<std::string> asked;
        auto question = [&](const std::string& target) {
            asked.push_back(target);
            return c.answer;
        };
        ASSERT_TRUE(ExtractCarPackage(dir / "p.bpk", dir / "car/", dir / "game/", question, error)) << error;
        EXPECT_EQ(FilesBelow(dir / "car"), (std::vector<std::string>{"Textures", "Textures/Body.tga", "carinfo.bca"}));
        EXPECT_EQ(dir.Read("car/carinfo.bca"), "new car");
        EXPECT_EQ(dir.Read("car/Textures/Body.tga"), std::string(1500, 'b'));
        if (c.soundThere) {
            EXPECT_EQ(asked, std::vector<std::string>{dir / "game/Sounds/A.WAV"});
            EXPECT_EQ(dir.Read("game/Sounds/A.WAV"), c.answer ? "sound" : "old sound");
            EXPECT_EQ(FilesBelow(dir / "game"), (std::vector<std::string>{"Sounds", "Sounds/A.WAV"}));
        } else {
            EXPECT_TRUE(asked.empty());
            EXPECT_EQ(dir.Read("game/sounds/a.wav"), "sound");
        }
    }
}

// The writer makes no package that installs other files than the car has: a
// file picked twice is packed once, and names that differ only in case (which
// an install would make one file) are refused.
TEST(CarPackage, ExportNamesEachFileOnce)
{
    ScratchDir dir;
    dir.Write("car/carinfo.bca", "car");
    dir.Write("game/sounds/a.wav", "a");
    AdditionalFiles additional;
    additional.selections = {{dir / "game/sounds/a.wav"}, {dir / "game/sounds/a.wav"}};
    std::string error;
    ASSERT_TRUE(WriteCarPackage(dir / "p.bpk", dir / "car/", dir / "game/", additional, error)) << error;
    CarPackage package;
    ASSERT_TRUE(LoadCarPackage(dir / "p.bpk", package, error)) << error;
    ASSERT_EQ(package.entries.size(), 2u);
    EXPECT_EQ(package.entries[1].name, "sounds\\a.wav");

    dir.Write("game/Sounds/A.wav", "other a");
    additional.selections.push_back({dir / "game/Sounds/A.wav"});
    EXPECT_FALSE(WriteCarPackage(dir / "q.bpk", dir / "car/", dir / "game/", additional, error));
    EXPECT_EQ(error, "The car cannot be packed: \"sounds\\a.wav\" and \"Sounds\\A.wav\" differ only in case, and "
                     "the game takes them for one file");
    EXPECT_FALSE(dir.Exists("q.bpk"));
}

// A pipe where a package, a packed file or an installed file belongs is
// neither read nor replaced, and nothing waits on it. Each case runs in a
// child that would hang on the pipe's open without the check; it must end
// by itself with the expected message.
TEST(CarPackage, PipesAreNeitherReadNorReplaced)
{
    struct Case {
        const char* what;
        const char* pipe;  // made below the scratch folder
        std::string (*run)(const ScratchDir& dir);
        const char* message;  // after the scratch folder's path
    };
    const Case cases[] = {
        {"loaded package", "p.bpk",
         [](const ScratchDir& dir) {
             CarPackage package;
             std::string error;
             LoadCarPackage(dir / "p.bpk", package, error);
             return error;
         },
         "/p.bpk is a named pipe, not a file"},
        {"extracted package", "p.bpk",
         [](const ScratchDir& dir) {
             std::string error;
             ExtractCarPackage(dir / "p.bpk", dir / "car/", dir / "game/", nullptr, error);
             return error;
         },
         "/p.bpk is a named pipe, not a file"},
        {"exported package", "p.bpk",
         [](const ScratchDir& dir) {
             std::string error;
             WriteCarPackage(dir / "p.bpk", dir / "src/", dir / "game/", {}, error);
             return error;
         },
         "/p.bpk is a named pipe, not a file"},
        {"additional file packed", "game/sounds/a.wav",
         [](const ScratchDir& dir) {
             AdditionalFiles additional;
             additional.selections.push_back({dir / "game/sounds/a.wav"});
             std::string error;
             WriteCarPackage(dir / "p.bpk", dir / "src/", dir / "game/", additional, error);
             return error;
         },
         "/game/sounds/a.wav is a named pipe, not a file"},
        {"additional file installed", "game/sounds/a.wav",
         [](const ScratchDir& dir) {
             std::string error;
             bool asked = false;
             ExtractCarPackage(
                 dir / "q.bpk", dir / "car/", dir / "game/", [&asked](const std::string&) { return asked = true; },
                 error);
             return error + (asked ? " (asked)" : "");
         },
         "/game/sounds/a.wav is a named pipe, not a file"},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        dir.Write("src/carinfo.bca", "car");
        dir.Write("game/sounds/a.wav", "a");
        AdditionalFiles additional;
        additional.selections.push_back({dir / "game/sounds/a.wav"});
        std::string error;
        ASSERT_TRUE(WriteCarPackage(dir / "q.bpk", dir / "src/", dir / "game/", additional, error)) << error;
        std::filesystem::remove(dir / c.pipe);
        ASSERT_EQ(mkfifo((dir / c.pipe).c_str(), 0600), 0);
        const std::string expected = dir.Path() + c.message;
        EXPECT_EXIT(
            {
                LimitChildTime();
                const std::string message = c.run(dir);
                std::fputs(message.c_str(), stderr);
                std::_Exit(message == expected ? 0 : 1);
            },
            testing::ExitedWithCode(0), "")
            << c.what;
        struct stat st {};
        EXPECT_TRUE(lstat((dir / c.pipe).c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) << c.what;
        EXPECT_FALSE(dir.Exists("car")) << c.what;
    }
}

TEST(CarPackage, NamesThatLeaveTheirFolderAreRefused)
{
    struct Case {
        std::string name;
        bool safe;
    } cases[] = {
        // The name field takes 259 characters and the terminating NUL.
        {std::string(200, 'd') + "\\" + std::string(58, 'f'), true},
        {std::string(200, 'd') + "\\" + std::string(59, 'f'), false},
        {"carinfo.bca", true},
        {"textures\\body.tga", true},
        {"a\\..b\\c", true},
        {"..\\evil.txt", false},
        {"a\\..\\..\\evil", false},
        {"a/../../evil", false},
        {"\\etc\\passwd", false},
        {"/etc/passwd", false},
        {"C:\\evil.txt", false},
        {"c:evil.txt", false},
        {"..", false},
        {"", false},
        {"textures\\", false},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_EQ(CheckCarPackageName(c.name, problem), c.safe) << c.name;
        EXPECT_EQ(problem.empty(), c.safe) << c.name;
    }
}

TEST(CarPackage, HostilePackagesFailWithAMessageAndWriteNothing)
{
    const int32_t data = 4 + 272;
    const int32_t data2 = 4 + 2 * 272;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"truncated header", {1, 0}, "unexpected end of data"},
        {"count past the data", RawPackage(3, {{"a.txt", 0, 1, data}}, 3), "claims 3 entries"},
        {"huge count", RawPackage(0x7FFFFFFF, {}, 0), "claims 2147483647 entries"},
        {"traversal", RawPackage(2, {{"ok.txt", 0, 3, data2}, {"..\\..\\evil.txt", 1, 3, data2}}, 1024),
         "leads out of its folder"},
        {"absolute", RawPackage(1, {{"\\tmp\\evil.txt", 0, 3, data}}, 1024), "is not relative"},
        {"drive letter", RawPackage(1, {{"C:\\evil.txt", 0, 3, data}}, 1024), "is not relative"},
        {"data past the end", RawPackage(1, {{"a.txt", 0, 2000, data}}, 1024), "lies outside the file"},
        {"one byte past the end", RawPackage(1, {{"a.txt", 0, 1025, data}}, 1024), "lies outside the file"},
        {"negative size", RawPackage(1, {{"a.txt", 0, -1, data}}, 1024), "lies outside the file"},
        {"negative offset", RawPackage(1, {{"a.txt", 0, 1, -8}}, 1024), "lies outside the file"},
        {"unknown kind", RawPackage(1, {{"a.txt", 7, 1, data}}, 1024), "unknown kind 7"},
        {"unterminated name", RawPackage(1, {{std::string(260, 'n'), 0, 1, data}}, 1024), "is not terminated"},
        {"the folder itself", RawPackage(1, {{".", 0, 3, data}}, 1024), "names its own folder"},
        {"a dot on the way", RawPackage(1, {{"textures\\.\\a.tga", 0, 3, data}}, 1024), "names its own folder"},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        dir.Write("p.bpk", c.bytes);
        dir.Write("car/keep.txt", "keep");
        std::string error;
        EXPECT_FALSE(ExtractCarPackage(dir / "p.bpk", dir / "car/", dir / "game/", nullptr, error)) << c.what;
        EXPECT_NE(error.find("The car package is damaged: " + (dir / "p.bpk")), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(FilesBelow(dir / "car"), std::vector<std::string>{"keep.txt"}) << c.what;
        EXPECT_FALSE(dir.Exists("game")) << c.what;
        EXPECT_FALSE(std::filesystem::exists(dir / "../evil.txt")) << c.what;
    }
}

TEST(CarPackage, EmptyOrNegativeCountExtractsNothing)
{
    for (int32_t count : {0, -5}) {
        ScratchDir dir;
        dir.Write("p.bpk", RawPackage(count, {}, 0));
        std::string error;
        EXPECT_TRUE(ExtractCarPackage(dir / "p.bpk", dir / "car/", dir / "game/", nullptr, error)) << error;
        EXPECT_TRUE(FilesBelow(dir / "car").empty());
    }
}

TEST(CarPackage, AFailedExtractionUndoesWhatItWrote)
{
    ScratchDir dir;
    const int32_t data = 4 + 3 * 272;
    // The third entry needs a folder where the package's first entry put a file.
    dir.Write("p.bpk", RawPackage(3,
                                  {{"keep.txt", 0, 3, data},
                                   {"textures\\new.tga", 0, 3, data + 1024},
                                   {"keep.txt\\x.tga", 0, 3, data + 2048}},
                                  3072));
    dir.Write("car/keep.txt", "old");
    std::string error;
    EXPECT_FALSE(ExtractCarPackage(dir / "p.bpk", dir / "car/", dir / "game/", nullptr, error));
    EXPECT_NE(error.find("in the way"), std::string::npos) << error;
    EXPECT_EQ(dir.Read("car/keep.txt"), "old");
    EXPECT_EQ(FilesBelow(dir / "car"), std::vector<std::string>{"keep.txt"});
}

// A name of 259 characters, the longest the directory holds, is packed and
// extracted whole.
TEST(CarPackage, TheLongestNameIsPackedAndExtracted)
{
    ScratchDir dir;
    const std::string name = std::string(200, 'd') + "/" + std::string(58, 'f');
    dir.Write("car/" + name, "long");
    std::string error;
    ASSERT_TRUE(WriteCarPackage(dir / "p.bpk", dir / "car/", dir / "game/", {}, error)) << error;
    ASSERT_TRUE(ExtractCarPackage(dir / "p.bpk", dir / "out/", dir / "game/", nullptr, error)) << error;
    EXPECT_EQ(dir.Read("out/" + name), "long");
}

// A folder standing where a file of the package goes is neither replaced nor
// hidden, and neither is a link that leads to a folder (the game's Sounds kept
// on another disk): the file is refused before any question, and what was
// written before it is taken back.
TEST(CarPackage, AFolderWhereAFileGoesIsLeftAsItWas)
{
    struct Case {
        const char* what;
        const char* name;  // of the package's second entry, where the folder stands
        uint8_t kind;
        const char* place;  // below the scratch folder
        bool link;          // a link to disk/folder there, else the folder itself
        const char* message;
    } cases[] = {
        {"a folder in the car folder", "textures", 0, "car/textures", false,
         ": a folder of that name is in the way of the file"},
        {"a link to a folder in the car folder", "textures", 0, "car/textures", true,
         ": a symbolic link to a folder is in the way of the file"},
        {"the game's Sounds linked", "Sounds", 1, "game/Sounds", true,
         ": a symbolic link to a folder is in the way of the file"},
    };
    const int32_t data = 4 + 2 * 272;
    for (const Case& c : cases) {
        ScratchDir dir;
        dir.Write("p.bpk", RawPackage(2, {{"body.tga", 0, 3, data}, {c.name, c.kind, 3, data + 1024}}, 2048));
        dir.Write("disk/folder/keep.wav", "keep");
        dir.Write("car/.keep", "");
        std::filesystem::create_directories(dir / "game");
        if (c.link)
            std::filesystem::create_directory_symlink(dir / "disk/folder", dir / c.place);
        else
            dir.Write(std::string(c.place) + "/keep.wav", "keep");
        std::vector<std::string> asked;
        const OverwriteQuestion ask = [&asked](const std::string& target) {
            asked.push_back(target);
            return true;
        };
        std::string error;
        EXPECT_FALSE(ExtractCarPackage(dir / "p.bpk", dir / "car/", dir / "game/", ask, error)) << c.what;
        EXPECT_EQ(error, dir / c.place + c.message) << c.what;
        EXPECT_TRUE(asked.empty()) << c.what;
        EXPECT_EQ(std::filesystem::is_symlink(dir / c.place), c.link) << c.what;
        EXPECT_EQ(dir.Read(std::string(c.place) + "/keep.wav"), "keep") << c.what;
        EXPECT_EQ(FilesBelow(dir / "disk/folder"), std::vector<std::string>{"keep.wav"}) << c.what;
        EXPECT_FALSE(dir.Exists("car/body.tga")) << c.what;
    }
}

// An undo never deletes or replaces a link to a folder that has taken the
// place of a file the extraction wrote: it says so, and puts back the rest.
TEST(CarPackage, AnUndoLeavesALinkToAFolderInAFilesPlace)
{
    ScratchDir dir;
    const int32_t data = 4 + 2 * 272;
    dir.Write("p.bpk", RawPackage(2, {{"body.tga", 0, 3, data}, {"engine.raw", 0, 3, data + 1024}}, 2048));
    dir.Write("car/body.tga", "old");
    dir.Write("disk/folder/keep.wav", "keep");
    CarExtraction done;
    std::string error;
    ASSERT_TRUE(ExtractCarPackage(dir / "p.bpk", dir / "car/", dir / "game/", nullptr, error, &done)) << error;
    std::filesystem::remove(dir / "car/engine.raw");
    std::filesystem::create_directory_symlink(dir / "disk/folder", dir / "car/engine.raw");
    std::string problem;
    EXPECT_FALSE(done.Undo(&problem));
    EXPECT_FALSE(done.UndoneWhole());
    EXPECT_EQ(problem, "What had been written could not all be taken back: " + (dir / "car/engine.raw") +
                           ": a symbolic link to a folder is in the way of the file");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "car/engine.raw"));
    EXPECT_EQ(FilesBelow(dir / "disk/folder"), std::vector<std::string>{"keep.wav"});
    EXPECT_EQ(dir.Read("car/body.tga"), "old");
}

TEST(CarPackage, UnreadableSourceOrBadNameFailsTheExport)
{
    ScratchDir dir;
    dir.Write("car/carinfo.bca", "x");
    AdditionalFiles additional;
    additional.selections.push_back({dir / "game/missing.wav"});
    std::string error;
    EXPECT_FALSE(WriteCarPackage(dir / "p.bpk", dir / "car/", dir / "game/", additional, error));
    EXPECT_NE(error.find("missing.wav"), std::string::npos) << error;
    EXPECT_FALSE(dir.Exists("p.bpk"));

    dir.Write("car/" + std::string(200, 'd') + "/" + std::string(100, 'f'), "x");
    EXPECT_FALSE(WriteCarPackage(dir / "p.bpk", dir / "car/", dir / "game/", {}, error));
    EXPECT_NE(error.find("longer than 259 characters"), std::string::npos) << error;
    EXPECT_FALSE(dir.Exists("p.bpk"));
}

// Whatever stands in the car folder is packed or refused by its name, never
// left out: a link to nothing or in a loop, a pipe, a device, a link to a
// folder. No package is written then. A link to a file is packed as the file.
TEST(CarPackage, ExportRefusesAFileItCannotReadByItsName)
{
    struct Case {
        const char* what;
        bool (*make)(const std::string& path);
        const char* message;  // after the file's path
    } cases[] = {
        {"a link to nothing", [](const std::string& path) { return symlink("gone.tga", path.c_str()) == 0; },
         " is a symbolic link that leads to nothing"},
        {"a link loop", [](const std::string& path) { return symlink("x.tga", path.c_str()) == 0; },
         ": Too many levels of symbolic links"},
        {"a pipe", [](const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; },
         " is a named pipe, not a file"},
        {"a device", MakePrivateDevice, " is a character device, not a file"},
        {"a link to a folder", [](const std::string& path) { return symlink("../../elsewhere", path.c_str()) == 0; },
         " is a symbolic link to a folder, which is not packed (links to folders are not followed)"},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        dir.Write("car/carinfo.bca", "car");
        dir.Write("car/textures/body.tga", "body");
        dir.Write("elsewhere/a.tga", "a");
        std::filesystem::create_directories(dir / "out");
        if (!c.make(dir / "car/textures/x.tga")) {
            ASSERT_TRUE(c.make == MakePrivateDevice) << c.what << " cannot be made";
            continue;  // only root makes a device
        }
        std::string error;
        EXPECT_FALSE(WriteCarPackage(dir / "out/p.bpk", dir / "car/", dir / "game/", {}, error)) << c.what;
        EXPECT_EQ(error, dir / "car/textures/x.tga" + c.message) << c.what;
        EXPECT_TRUE(FilesBelow(dir / "out").empty()) << c.what;
    }

    ScratchDir dir;
    dir.Write("car/carinfo.bca", "car");
    dir.Write("elsewhere/a.tga", "linked");
    std::filesystem::create_directories(dir / "car/textures");
    std::filesystem::create_symlink("../../elsewhere/a.tga", dir / "car/textures/a.tga");
    std::string error;
    ASSERT_TRUE(WriteCarPackage(dir / "p.bpk", dir / "car/", dir / "game/", {}, error)) << error;
    ASSERT_TRUE(ExtractCarPackage(dir / "p.bpk", dir / "copy/", dir / "game/", nullptr, error)) << error;
    EXPECT_EQ(dir.Read("copy/textures/a.tga"), "linked");
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "copy/textures/a.tga"));
}

// The sizes are looked at before anything is written. A file whose block
// would end past what the package's signed 32-bit offsets and positions
// reach (alone, or after the files before it) is refused by its name and
// size, and nothing is made beside the package (while the export runs it may
// write no more than a megabyte, so a writer that copied before it looked
// would stop at once). The largest file that fits passes the look: its
// package's folder is gone, so the writer stops at its open. The files are
// sparse.
TEST(CarPackage, FilesTooLargeForAPackageAreRefusedBeforeAnythingIsWritten)
{
    // A file's block: whole chunks of 1024 bytes, one more than it fills.
    constexpr uint64_t PACKAGE_MAX = 0x7FFFFFFF;
    constexpr uint64_t ONE_FILE_MAX = ((PACKAGE_MAX - (4 + 272)) / 1024 - 1) * 1024 + 1023;
    constexpr uint64_t HALF = uint64_t{1} << 30;
    struct File {
        const char* name;
        uint64_t size;
    };
    struct Case {
        std::vector<File> files;
        const char* refused;  // "" when the sizes fit
        uint64_t size;
    } cases[] = {
        {{{"body.p3d", ONE_FILE_MAX + 1}}, "body.p3d", ONE_FILE_MAX + 1},
        {{{"a.p3d", HALF}, {"b.p3d", HALF}}, "b.p3d", HALF},
        {{{"body.p3d", ONE_FILE_MAX}}, "", 0},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        for (const File& f : c.files) {
            dir.Write("car/" + std::string(f.name), "");
            ASSERT_EQ(truncate((dir / ("car/" + std::string(f.name))).c_str(), static_cast<off_t>(f.size)), 0);
        }
        std::filesystem::create_directories(dir / "out");
        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(inotify_add_watch(watch, (dir / "out").c_str(), IN_CREATE | IN_MODIFY | IN_MOVED_TO), 0);
        const std::string package = dir / (*c.refused ? "out/p.bpk" : "gone/p.bpk");
        std::string error;
        bool written = false;
        {
            const LimitedFileSize limit(1 << 20);
            written = WriteCarPackage(package, dir / "car/", dir / "game/", {}, error);
        }
        EXPECT_FALSE(written);
        char events[4096];
        EXPECT_EQ(read(watch, events, sizeof events), -1) << "something was made beside the package";
        close(watch);
        if (*c.refused)
            EXPECT_EQ(error, "The car cannot be packed: a car package holds at most 2 GB, and " + (dir / "car/") +
                                 c.refused + " is " + std::to_string(c.size) + " bytes long");
        else
            EXPECT_EQ(error, package + ": No such file or directory");
        EXPECT_TRUE(FilesBelow(dir / "out").empty());
    }
}

// Links in the car's own folder are never followed: the car folder or one of
// its sub-folders linked is refused, a linked file is replaced (the file it
// points to stays as it was), and an undo puts the link back, whose it was
// (run as root, another user's).
TEST(CarPackage, ExtractionNeverFollowsLinksInTheCarFolder)
{
    const int32_t data = 4 + 2 * 272;
    const std::vector<uint8_t> package =
        RawPackage(2, {{"textures\\body.tga", 0, 3, data}, {"Sounds\\car\\engine.raw", 1, 3, data + 1024}}, 2048);
    struct Case {
        const char* what;
        const char* link;  // below the scratch folder
        const char* message;
    } cases[] = {
        {"the car folder", "car", "a symbolic link is in the way"},
        {"the car's textures", "car/textures", "a symbolic link is in the way"},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        dir.Write("p.bpk", package);
        dir.Write("outside/keep.txt", "keep");
        std::filesystem::create_directories(dir / "car");
        std::filesystem::create_directories(dir / "game");
        std::filesystem::remove(dir / c.link);
        std::filesystem::create_directory_symlink(dir / "outside", dir / c.link);
        std::string error;
        EXPECT_FALSE(ExtractCarPackage(dir / "p.bpk", dir / "car/", dir / "game/", nullptr, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(FilesBelow(dir / "outside"), std::vector<std::string>{"keep.txt"}) << c.what;
        EXPECT_TRUE(std::filesystem::is_symlink(dir / c.link)) << c.what;
    }

    // A linked file: replaced by the package's file; undone, the link is back.
    ScratchDir dir;
    dir.Write("outside/body.tga", "outside");
    dir.Write("car/textures/.keep", "");
    std::filesystem::create_symlink(dir / "outside/body.tga", dir / "car/textures/body.tga");
    dir.Write("p.bpk", package);
    std::string error;
    ASSERT_TRUE(ExtractCarPackage(dir / "p.bpk", dir / "car/", dir / "game/", nullptr, error)) << error;
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "car/textures/body.tga"));
    EXPECT_EQ(dir.Read("car/textures/body.tga"), "abc");
    EXPECT_EQ(dir.Read("outside/body.tga"), "outside");

    constexpr uid_t NOBODY = 65534;
    const uid_t owner = geteuid() == 0 ? NOBODY : geteuid();
    const gid_t group = geteuid() == 0 ? NOBODY : getegid();
    const std::string link = dir / "car/textures/body.tga";
    std::filesystem::remove(link);
    std::filesystem::create_symlink(dir / "outside/body.tga", link);
    ASSERT_EQ(lchown(link.c_str(), owner, group), 0);
    std::filesystem::remove_all(dir / "game/Sounds/car");
    dir.Write("game/Sounds/car", "a file where the folder must go");
    EXPECT_FALSE(ExtractCarPackage(dir / "p.bpk", dir / "car/", dir / "game/", nullptr, error));
    struct stat st {};
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(st.st_uid, owner);
    EXPECT_EQ(st.st_gid, group);
    EXPECT_EQ(std::filesystem::read_symlink(link), dir / "outside/body.tga");
    EXPECT_EQ(dir.Read("outside/body.tga"), "outside");
}

// Folders of the game that the modder keeps on another disk behind a link
// (Sounds, TrkData, TrkData/Cars) are where the game finds its files: the
// additional files go where the link leads, an undo takes them back from
// there, and the link stays a link. A link to nothing on the way is refused,
// and so are names that leave their folder.
TEST(CarPackage, GameFoldersKeptElsewhereAreUsedThroughTheirLinks)
{
    const int32_t data = 4 + 3 * 272;
    const std::vector<uint8_t> package = RawPackage(3,
                                                    {{"textures\\body.tga", 0, 3, data},
                                                     {"sounds\\car\\engine.raw", 1, 3, data + 1024},
                                                     {"trkdata\\cars\\shared\\tyre.p3d", 1, 3, data + 2048}},
                                                    3072);
    struct Case {
        std::string linked;  // below the game folder, moved to the other disk
        std::string engine;  // where the additional files land, below the scratch folder
        std::string tyre;
    } cases[] = {
        {"Sounds", "disk/Sounds/car/engine.raw", "game/TrkData/Cars/shared/tyre.p3d"},
        {"TrkData", "game/Sounds/car/engine.raw", "disk/TrkData/Cars/shared/tyre.p3d"},
        {"TrkData/Cars", "game/Sounds/car/engine.raw", "disk/Cars/shared/tyre.p3d"},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        dir.Write("p.bpk", package);
        dir.Write("game/Sounds/keep.wav", "keep");
        dir.Write("game/TrkData/Cars/keep.txt", "keep");
        const std::string moved = dir / ("disk/" + std::filesystem::path(c.linked).filename().string());
        std::filesystem::create_directories(dir / "disk");
        std::filesystem::rename(dir / ("game/" + c.linked), moved);
        std::filesystem::create_directory_symlink(moved, dir / ("game/" + c.linked));
        const std::vector<std::string> before = FilesBelow(dir / "disk");
        CarExtraction done;
        std::string error;
        ASSERT_TRUE(ExtractCarPackage(dir / "p.bpk", dir / "car/", dir / "game/", nullptr, error, &done))
            << c.linked << ": " << error;
        EXPECT_EQ(dir.Read(c.engine), "klm") << c.linked;
        EXPECT_EQ(dir.Read(c.tyre), "uvw") << c.linked;
        EXPECT_EQ(dir.Read("car/textures/body.tga"), "abc") << c.linked;
        EXPECT_TRUE(std::filesystem::is_symlink(dir / ("game/" + c.linked))) << c.linked;
        done.Undo();
        EXPECT_EQ(FilesBelow(dir / "disk"), before) << c.linked;
        EXPECT_TRUE(std::filesystem::is_symlink(dir / ("game/" + c.linked))) << c.linked;
        EXPECT_FALSE(dir.Exists("car")) << c.linked;
    }

    ScratchDir dir;
    dir.Write("p.bpk", package);
    std::filesystem::create_directories(dir / "game");
    std::filesystem::create_directory_symlink(dir / "disk/Sounds", dir / "game/Sounds");
    std::string error;
    EXPECT_FALSE(ExtractCarPackage(dir / "p.bpk", dir / "car/", dir / "game/", nullptr, error));
    EXPECT_EQ(error, dir / "game/Sounds/: the symbolic link leads to no folder (No such file or directory)");
    EXPECT_FALSE(dir.Exists("car"));
    EXPECT_FALSE(dir.Exists("disk"));

    std::filesystem::create_directories(dir / "disk/Sounds");
    dir.Write("p.bpk", RawPackage(1, {{"Sounds\\..\\..\\evil.txt", 1, 3, 4 + 272}}, 1024));
    EXPECT_FALSE(ExtractCarPackage(dir / "p.bpk", dir / "car/", dir / "game/", nullptr, error));
    EXPECT_NE(error.find("leads out of its folder"), std::string::npos) << error;
    EXPECT_TRUE(FilesBelow(dir / "disk/Sounds").empty());
    EXPECT_FALSE(dir.Exists("evil.txt"));
    EXPECT_FALSE(dir.Exists("disk/evil.txt"));
}

TEST(CarPackage, TheCallerCanUndoAFinishedExtraction)
{
    ScratchDir dir;
    std::string package = WriteSampleCars(dir / "game");
    dir.Write("car/version.txt", "old");
    CarExtraction done;
    std::string error;
    ASSERT_TRUE(ExtractCarPackage(package, dir / "car/", dir / "game/", nullptr, error, &done)) << error;
    EXPECT_TRUE(std::filesystem::exists(dir / "game/Sounds/bluestreak/engine.raw"));
    done.Undo();
    EXPECT_EQ(FilesBelow(dir / "car"), std::vector<std::string>{"version.txt"});
    EXPECT_EQ(dir.Read("car/version.txt"), "old");
    EXPECT_FALSE(std::filesystem::exists(dir / "game/Sounds/bluestreak"));
}
