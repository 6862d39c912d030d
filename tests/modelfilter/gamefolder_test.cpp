// The game folder: the host's folder from the settings file and p3d.cfg in its
// "filters" folder, asked for once with the folder browser.
#include "filterfixture.h"
#include "bytesread.h"
#include "childcheck.h"
#include "devicenode.h"
#include "gamefolder.h"
#include "hanglimit.h"
#include "unprivileged.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>

namespace {

const char* const kNoHost = "Zmodeler path not found!";

TEST_F(FilterTest, HostFolderMissingIsReportedOnce)
{
    struct Case {
        const char* what;
        bool writeSettings;
        std::string settings;
    };
    const Case cases[] = {
        {"no settings file", false, ""},
        {"no [paths] section", true, "[other]\nzmodeler = /x\n"},
        {"no key", true, "[paths]\ngame = /x\n"},
        {"value too long for the host's path", true, "[paths]\nzmodeler = /" + std::string(259, 'a') + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.boxes.clear();
        std::filesystem::remove_all(dir / "config");
        if (c.writeSettings)
            WriteSettings(c.settings);
        EXPECT_EQ(GetGameFolder(&window), "");
        ASSERT_EQ(window.boxes.size(), 1u);
        EXPECT_EQ(window.boxes[0].text, kNoHost);
        EXPECT_EQ(window.boxes[0].caption, "");  // the host's own caption
        EXPECT_EQ(window.boxes[0].style, MB_OK);
        EXPECT_EQ(pickCount, 0);
    }
}

TEST_F(FilterTest, SettingsKeysIgnoreCaseAndComments)
{
    WriteSettings("; kit settings\r\n[Paths]\r\n# the modeller\r\nZModeler=" + hostFolder + "  \r\n");
    EXPECT_EQ(GetHostPath(&window), hostFolder);
    EXPECT_TRUE(window.boxes.empty());
}

TEST_F(FilterTest, FirstCallAsksAndKeepsTheFolder)
{
    UseHost();
    picked = gameFolder;
    testing::internal::CaptureStdout();
    EXPECT_EQ(GetGameFolder(&window), gameFolder);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Selected Folder: " + gameFolder + "\n");
    EXPECT_EQ(pickCount, 1);
    EXPECT_EQ(pickTitle, "Please Select Brakkon main folder!");
    std::string record = dir.Read("ZModeler/filters/p3d.cfg");
    ASSERT_EQ(record.size(), 260u);
    EXPECT_EQ(record.substr(0, gameFolder.size() + 1), gameFolder + '\0');

    // Later calls read the file and ask no more.
    EXPECT_EQ(GetGameFolder(&window), gameFolder);
    EXPECT_EQ(pickCount, 1);
    EXPECT_TRUE(window.boxes.empty());
}

TEST_F(FilterTest, CancelledBrowserLeavesAnEmptyFileAndNeverAsksAgain)
{
    UseHost();
    picked = "";
    EXPECT_EQ(GetGameFolder(&window), "");
    ASSERT_TRUE(dir.Exists("ZModeler/filters/p3d.cfg"));
    EXPECT_EQ(dir.Read("ZModeler/filters/p3d.cfg").size(), 0u);
    picked = gameFolder;
    EXPECT_EQ(GetGameFolder(&window), "");
    EXPECT_EQ(pickCount, 1);
}

TEST_F(FilterTest, StoredFolderCases)
{
    UseHost();
    struct Case {
        const char* what;
        std::string record;
        std::string expected;
    };
    const std::string padded = gameFolder + std::string(1, '\0') + std::string(259 - gameFolder.size(), 'x');
    const Case cases[] = {
        {"whole record", padded, gameFolder},
        {"short file without NUL", gameFolder, gameFolder},
        {"folder that no longer exists", dir / "gone" + std::string(1, '\0'), ""},
        {"260 bytes without a NUL", std::string(260, 'A'), ""},
        {"longer file: only the record counts", padded + std::string(40, 'y'), gameFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.Write("ZModeler/filters/p3d.cfg", c.record);
        EXPECT_EQ(GetGameFolder(&window), c.expected);
        EXPECT_EQ(pickCount, 0);
    }
    EXPECT_TRUE(window.boxes.empty());
}

// What stands in place of settings.ini or of p3d.cfg and is no file to read (a
// pipe, a device, a folder) is named in a box with what it is; the import goes on without the game folder, and
// nothing waits on a pipe. Each case imports through the plug-in in a child
// that would hang on a pipe without the check; it must end by itself.
TEST_F(FilterTest, FilesThatCannotBeReadAreNamed)
{
    const std::string settings = dir / "config/brakkon-modkit/settings.ini";
    const std::string cfg = hostFolder + "/filters/p3d.cfg";
    struct Case {
        const char* what;
        std::string path;
        mode_t type;
        std::string box;
    };
    const Case cases[] = {
        {"settings.ini pipe", settings, S_IFIFO,
         std::string(kNoHost) + "\n" + settings + " is a named pipe, not a file"},
        {"settings.ini folder", settings, S_IFDIR, std::string(kNoHost) + "\n" + settings + " is a folder, not a file"},
        {"settings.ini device", settings, S_IFCHR,
         std::string(kNoHost) + "\n" + settings + " is a character device, not a file"},
        {"p3d.cfg pipe", cfg, S_IFIFO, cfg + " is a named pipe, not a file"},
        {"p3d.cfg folder", cfg, S_IFDIR, cfg + " is a folder, not a file"},
        {"p3d.cfg device", cfg, S_IFCHR, cfg + " is a character device, not a file"},
    };
    ResetModel();
    AddBoxMesh("main", 15, {0, 0, 0}, 1, 1, 1, {{"a.tga", Gouraud}});
    WriteModel(dir / "a.p3d");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir / "config");
        std::filesystem::remove_all(cfg);
        UseHost();
        std::filesystem::remove(c.path);
        if (c.type == S_IFIFO) {
            ASSERT_EQ(mkfifo(c.path.c_str(), 0600), 0);
        } else if (c.type == S_IFDIR) {
            std::filesystem::create_directories(c.path);
        } else if (!MakePrivateDevice(c.path)) {
            continue;  // only root makes a device
        }
        picked = gameFolder;
        EXPECT_EXIT(
            {
                LimitChildTime();
                const bool imported = DoImport(dir / "a.p3d") == 1 && direct3d.MaterialCount() == 1;
                std::_Exit(imported && BoxTexts() == std::vector<std::string>{c.box} && pickCount == 0 ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
        struct stat st {};
        EXPECT_TRUE(lstat(c.path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == c.type);
    }
}

// settings.ini and p3d.cfg past the bound they once had (4 MB) are read as far
// as the plug-in reads them: settings.ini up to its key, comments of any
// length passed over, and p3d.cfg for its record. The rest of the file, here
// a hole of zeros up to 4 GB, is neither refused nor read.
TEST_F(FilterTest, FilesPastTheOldBoundAreReadAsFarAsTheirReaders)
{
    constexpr uint64_t HUGE_SIZE = (uint64_t{4} << 30) + 1;
    const std::string comment = "; " + std::string(size_t{5} << 20, '-') + "\n";
    const std::string record = gameFolder + std::string(P3DCFG_SIZE - gameFolder.size(), '\0');
    struct Case {
        const char* what;
        std::string settings;
        uint64_t settingsSize;  // a hole after the text up to this size
        std::string cfg;
        uint64_t cfgSize;
        uint64_t mostRead;
    };
    const Case cases[] = {
        {"a hole after the key and the record", "[paths]\nzmodeler = " + hostFolder + "\n", HUGE_SIZE, record,
         HUGE_SIZE, uint64_t{1} << 20},
        {"long comments before the key", comment + "[paths]\n" + comment + "zmodeler = " + hostFolder + "\n" + comment,
         0, record + "more", 0, 3 * comment.size()},
        {"the record runs into the hole", "[paths]\nzmodeler = " + hostFolder + "\n", 0, gameFolder, HUGE_SIZE,
         uint64_t{1} << 20},
    };
    std::filesystem::create_directories(dir / "config/brakkon-modkit");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.boxes.clear();
        ASSERT_TRUE(WriteSparseFile(dir / "config/brakkon-modkit/settings.ini", {c.settings.begin(), c.settings.end()},
                                    std::max<uint64_t>(c.settingsSize, c.settings.size())));
        ASSERT_TRUE(WriteSparseFile(hostFolder + "/filters/p3d.cfg", {c.cfg.begin(), c.cfg.end()},
                                    std::max<uint64_t>(c.cfgSize, c.cfg.size())));
        uint64_t before = 0, after = 0;
        const bool counted = BytesReadSoFar(before);
        EXPECT_EQ(GetGameFolder(&window), gameFolder);
        if (counted && BytesReadSoFar(after)) {
            EXPECT_LT(after - before, c.mostRead);
        }
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
        EXPECT_EQ(pickCount, 0);
    }
}

// What the process writes on its standard output while body runs, caught in
// a pipe (far less than a pipe holds): unlike gtest's capture, it needs no
// temporary file, which a user without root's override may not make.
std::string StandardOutputOf(const std::function<void()>& body)
{
    std::fflush(stdout);
    int out[2];
    if (pipe(out) != 0)
        return "(no pipe)";
    const int kept = dup(STDOUT_FILENO);
    dup2(out[1], STDOUT_FILENO);
    close(out[1]);
    body();
    std::fflush(stdout);
    dup2(kept, STDOUT_FILENO);
    close(kept);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    return text;
}

// p3d.cfg cannot be made: the host's "filters" folder is missing, or the user
// may not write it.
class UnkeptFolderTest : public FilterTest {
protected:
    void SetUp() override
    {
        UseHost();
        dir.Write("Brakkon/Textures/ingame.tga", "x");
        ResetModel();
        AddBoxMesh("main", 15, {0, 0, 0}, 1, 1, 1, {{"ingame.tga", Gouraud}});
        WriteModel(dir / "models/car.p3d");
    }

    // Two imports, the browser answering the game folder each time: each uses
    // the folder it was given (its texture is found there) and says on
    // standard output that it could not keep it, naming the file and the
    // reason; no box is shown, p3d.cfg is not made, and the second import
    // asks again. What went wrong, "" for nothing.
    std::string ImportTwiceWithoutKeeping(const std::string& reason)
    {
        const std::string cfg = hostFolder + "/filters/p3d.cfg";
        const std::string said = "Selected Folder: " + gameFolder + "\n" +
                                 "Couldn't keep the folder for later imports: " + cfg + ": " + reason + "\n";
        picked = gameFolder;
        std::string wrong;
        for (int import = 1; import <= 2; ++import) {
            const std::string at = "import " + std::to_string(import) + ": ";
            int32_t result = 0;
            const std::string out = StandardOutputOf([&] { result = DoImport(dir / "models/car.p3d"); });
            if (result != 1)
                wrong += at + "import gave " + std::to_string(result) + "\n";
            if (out != said)
                wrong += at + "standard output was \"" + out + "\"\n";
            const int32_t count = direct3d.MaterialCount();
            const std::string texture = count > 0 ? direct3d.Materials()[count - 1].TexturePath : "(no material)";
            if (texture != gameFolder + "/Textures/ingame.tga")
                wrong += at + "texture " + texture + "\n";
            if (pickCount != import)
                wrong += at + "the browser was shown " + std::to_string(pickCount) + " times\n";
            struct stat st {};
            if (lstat(cfg.c_str(), &st) == 0)
                wrong += at + "p3d.cfg is there\n";
        }
        for (const std::string& box : BoxTexts())
            wrong += "box: " + box + "\n";
        return wrong;
    }
};

TEST_F(UnkeptFolderTest, WithoutAFiltersFolderThePickedFolderIsUsedAndNotKept)
{
    std::filesystem::remove_all(hostFolder + "/filters");
    EXPECT_EQ(ImportTwiceWithoutKeeping("No such file or directory"), "");
    EXPECT_FALSE(std::filesystem::exists(hostFolder + "/filters"));
}

// The host's "filters" folder belongs to another user and is not writable
// for the user who imports. Root writes anywhere, so the imports run in a
// child process as the user nobody.
TEST_F(UnkeptFolderTest, InAFiltersFolderTheUserMayNotWriteThePickedFolderIsUsedAndNotKept)
{
    namespace fs = std::filesystem;
    const std::string filters = hostFolder + "/filters";
    if (geteuid() == 0) {
        for (const auto& e : fs::recursive_directory_iterator(dir.Path())) {
            if (e.path() != filters) {
                ASSERT_EQ(lchown(e.path().c_str(), 65534, 65534), 0) << e.path();
            }
        }
        ASSERT_EQ(chown(dir.Path().c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(chmod(filters.c_str(), 0555), 0);
    // The folders down to the scratch folder are passable for others.
    const std::string top = fs::temp_directory_path().string();
    for (fs::path p = fs::path(dir.Path()).parent_path(); p.string().size() > top.size(); p = p.parent_path())
        fs::permissions(p, fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::add);
    const std::string settings = dir / "config/brakkon-modkit/settings.ini";
    const std::string probe = FoundInChild([&]() -> std::string {
        return LeaveRootOverride() && access(settings.c_str(), R_OK) == 0 && access(filters.c_str(), W_OK) != 0
                   ? ""
                   : "unstopped";
    });
    if (!probe.empty())
        GTEST_SKIP() << "this process cannot become a user that permission bits stop";

    EXPECT_EQ(FoundInChild([&] {
                  return LeaveRootOverride() ? ImportTwiceWithoutKeeping("Permission denied")
                                             : "cannot become the user nobody";
              }),
              "");
    EXPECT_TRUE(fs::is_empty(filters));  // no p3d.cfg, no temporary file left
    chmod(filters.c_str(), 0755);
}

// A cancelled browser where no p3d.cfg can be made: no folder, nothing said
// (there is nothing to keep), and the next import asks again.
TEST_F(UnkeptFolderTest, ACancelledBrowserWithoutAFiltersFolderSaysNothing)
{
    std::filesystem::remove_all(hostFolder + "/filters");
    picked = "";
    for (int call = 1; call <= 2; ++call) {
        SCOPED_TRACE(call);
        std::string folder = "(not called)";
        EXPECT_EQ(StandardOutputOf([&] { folder = GetGameFolder(&window); }), "");
        EXPECT_EQ(folder, "");
        EXPECT_EQ(pickCount, call);
    }
    EXPECT_TRUE(window.boxes.empty());
}

// A real folder whose path is exactly length characters long.
std::string FolderOfLength(const std::string& base, size_t length)
{
    std::string path = base;
    while (path.size() < length) {
        size_t left = length - path.size() - 1;  // characters after the next "/"
        size_t part = left <= 60 ? left : (left - 60 >= 2 ? 60 : 50);
        path += "/" + std::string(part, 'd');
    }
    std::filesystem::create_directories(path);
    return path;
}

TEST_F(FilterTest, LongestFolderIsKeptWhole)
{
    UseHost();
    picked = FolderOfLength(dir / "long", 259);
    ASSERT_EQ(picked.size(), 259u);
    EXPECT_EQ(GetGameFolder(&window), picked);
    EXPECT_EQ(dir.Read("ZModeler/filters/p3d.cfg").size(), 260u);
    EXPECT_EQ(GetGameFolder(&window), picked);
    EXPECT_EQ(pickCount, 1);
}

TEST_F(FilterTest, FolderTooLongForTheRecordIsUsedButNotKept)
{
    // 260 characters leave no room for the terminating NUL.
    for (size_t length : {260u, 300u}) {
        UseHost();
        pickCount = 0;
        picked = FolderOfLength(dir / ("long" + std::to_string(length)), length);
        ASSERT_EQ(picked.size(), length);
        EXPECT_EQ(GetGameFolder(&window), picked);
        EXPECT_FALSE(dir.Exists("ZModeler/filters/p3d.cfg")) << length;
        EXPECT_EQ(GetGameFolder(&window), picked);
        EXPECT_EQ(pickCount, 2) << length;
    }
}

}  // namespace
