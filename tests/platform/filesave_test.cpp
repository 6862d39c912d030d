#include "childcheck.h"
#include "devicenode.h"
#include "filesave.h"
#include "hanglimit.h"
#include "nativepath.h"
#include "scratchdir.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>

// Files and logs alike (logs only skip the syncs).
TEST(SaveFileWhole, ReplacesTheFileAndLeavesNoTemporary)
{
    using Saver = bool (*)(const std::string&, const void*, size_t, std::string&);
    const Saver file = [](const std::string& path, const void* data, size_t size, std::string& error) {
        return SaveFileWhole(path, data, size, error);
    };
    for (Saver save : {file, static_cast<Saver>(SaveLogWhole)}) {
        ScratchDir d;
        d.Write("a.bin", "old contents");
        d.Write("other.bin", "");
        // The name is looked up before the write: the listing must not keep the old state.
        EXPECT_FALSE(PathExists(d / "NEW.BIN"));
        std::string error;
        ASSERT_TRUE(save(d / "a.bin", "new", 3, error)) << error;
        ASSERT_TRUE(save(d / "New.bin", "x", 1, error)) << error;
        EXPECT_EQ(d.Read("a.bin"), "new");
        EXPECT_EQ(ListDirectory(d.Path()), (std::vector<std::string>{"New.bin", "a.bin", "other.bin"}));
        EXPECT_EQ(ResolvePath(d / "NEW.BIN"), d / "New.bin");
        EXPECT_FALSE(save(d / "missing/a.bin", "x", 1, error));
    }
}

TEST(SaveFileWhole, FailureKeepsTheOldFile)
{
    ScratchDir d;
    std::string error;
    EXPECT_FALSE(SaveFileWhole(d / "missing/a.bin", std::vector<uint8_t>{'x'}, error));
    EXPECT_NE(error.find("missing/a.bin"), std::string::npos);
}

TEST(SaveFileWhole, NamesUpToTheLongestTheSystemTakes)
{
    for (size_t length : {1u, 244u, 245u, 250u, 255u}) {
        ScratchDir d;
        const std::string name(length, 'n');
        std::string error;
        ASSERT_TRUE(SaveFileWhole(d / name, std::vector<uint8_t>{'o', 'k'}, error)) << length << ": " << error;
        EXPECT_EQ(d.Read(name), "ok") << length;
        EXPECT_EQ(ListDirectory(d.Path()), std::vector<std::string>{name}) << length;
    }
}

TEST(SaveFileWhole, NewFilesHonourTheUmaskReplacedFilesKeepTheirMode)
{
    struct Case {
        mode_t umask;
        mode_t mode;
    } cases[] = {{022, 0644}, {027, 0640}, {077, 0600}, {0, 0666}};
    for (const Case& c : cases) {
        ScratchDir d;
        const mode_t previous = umask(c.umask);
        std::string error;
        EXPECT_TRUE(SaveFileWhole(d / "new.bin", std::vector<uint8_t>{'x'}, error)) << error;
        umask(previous);
        struct stat st {};
        ASSERT_EQ(stat((d / "new.bin").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode) << std::oct << c.umask;
    }
    ScratchDir d;
    d.Write("old.bin", "old");
    chmod((d / "old.bin").c_str(), 0604);
    std::string error;
    EXPECT_TRUE(SaveFileWhole(d / "old.bin", std::vector<uint8_t>{'x'}, error)) << error;
    struct stat st {};
    ASSERT_EQ(stat((d / "old.bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
}

namespace {

constexpr uid_t NOBODY = 65534;

struct stat StatOf(const std::string& path)
{
    struct stat st {};
    stat(path.c_str(), &st);
    return st;
}

}  // namespace

// A save keeps who owns the file. Root, saving over another user's file (named
// directly or through a link), leaves it that user's and group's with its mode,
// the set-user and set-group bits too, which a change of owner clears. A new
// file is the saving user's own.
TEST(SaveFileWhole, AReplacedFileKeepsItsOwnerGroupAndMode)
{
    namespace fs = std::filesystem;
    {
        ScratchDir d;
        std::string error;
        ASSERT_TRUE(SaveFileWhole(d / "new.bin", std::vector<uint8_t>{'x'}, error)) << error;
        const struct stat folder = StatOf(d.Path()), made = StatOf(d / "new.bin");
        EXPECT_EQ(made.st_uid, geteuid());
        EXPECT_EQ(made.st_gid, (folder.st_mode & S_ISGID) ? folder.st_gid : getegid());
    }
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may save a file that another user owns";
    const struct {
        const char* what;
        mode_t mode;
        bool throughLink;
    } cases[] = {
        {"file", 0640, false},
        {"set-user and set-group bits", 06750, false},
        {"through a link", 0640, true},
    };
    for (const auto& c : cases) {
        ScratchDir d;
        d.Write("work/model.p3d", "old");
        const std::string target = d / "work/model.p3d";
        ASSERT_EQ(chown(target.c_str(), NOBODY, NOBODY), 0);
        ASSERT_EQ(chmod(target.c_str(), c.mode), 0);
        std::string named = target;
        if (c.throughLink) {
            named = d / "model.p3d";
            fs::create_symlink("work/model.p3d", named);
        }
        std::string error;
        ASSERT_TRUE(SaveFileWhole(named, std::vector<uint8_t>{'n', 'e', 'w'}, error)) << c.what << ": " << error;
        const struct stat saved = StatOf(target);
        EXPECT_EQ(d.Read("work/model.p3d"), "new") << c.what;
        EXPECT_EQ(saved.st_uid, NOBODY) << c.what;
        EXPECT_EQ(saved.st_gid, NOBODY) << c.what;
        EXPECT_EQ(saved.st_mode & 07777, c.mode) << c.what << std::oct << " " << (saved.st_mode & 07777);
        EXPECT_EQ(fs::is_symlink(named), c.throughLink) << c.what;
    }
}

// A user who is not root keeps the group of a file they save over when they
// belong to it; the owner becomes theirs. A group they do not belong to cannot
// be kept: the file becomes wholly theirs, and is saved all the same.
TEST(SaveFileWhole, AnotherUserKeepsTheGroupTheyBelongTo)
{
    constexpr gid_t MEMBER = 4242, STRANGER = 4343;
    if (geteuid() != 0)
        GTEST_SKIP() << "the test sets up the files and the user as root";
    namespace fs = std::filesystem;
    ScratchDir d;
    // The folders down to the files are searchable for others, the files' folder writable.
    const std::string top = fs::temp_directory_path().string();
    for (fs::path p = d.Path(); p.string().size() > top.size(); p = p.parent_path())
        fs::permissions(p, fs::perms::others_exec, fs::perm_options::add);
    fs::permissions(d.Path(), fs::perms::all);
    const struct {
        const char* name;
        gid_t group;
        mode_t mode;  // the user may write it
        gid_t kept;
    } cases[] = {{"member.p3d", MEMBER, 0664, MEMBER}, {"stranger.p3d", STRANGER, 0666, NOBODY}};
    for (const auto& c : cases) {
        d.Write(c.name, "old");
        ASSERT_EQ(chown((d / c.name).c_str(), 0, c.group), 0);
        ASSERT_EQ(chmod((d / c.name).c_str(), c.mode), 0);
    }
    EXPECT_EXIT(
        {
            LimitChildTime();
            const gid_t groups[] = {MEMBER};
            if (setgroups(1, groups) != 0 || setresgid(NOBODY, NOBODY, NOBODY) != 0 ||
                setresuid(NOBODY, NOBODY, NOBODY) != 0)
                _exit(2);
            bool right = true;
            for (const auto& c : cases) {
                std::string error;
                const bool saved = SaveFileWhole(d / c.name, std::vector<uint8_t>{'n', 'e', 'w'}, error);
                const struct stat st = StatOf(d / c.name);
                std::fprintf(stderr, "%s: saved %d (%s), owner %u, group %u, mode %o\n", c.name, saved, error.c_str(),
                             st.st_uid, st.st_gid, st.st_mode & 07777);
                right = right && saved && d.Read(c.name) == "new" && st.st_uid == NOBODY && st.st_gid == c.kept &&
                        (st.st_mode & 07777) == c.mode;
            }
            _exit(right ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// A modder who links tiles from a work folder edits the file the link names:
// the save goes through the link (link after link, relative ones from their
// own folder) and leaves the links and every folder without a temporary file.
TEST(SaveFileWhole, ALinkIsSavedThroughToTheFileItNames)
{
    namespace fs = std::filesystem;
    const struct {
        const char* what;
        void (*link)(const ScratchDir& d);
    } cases[] = {
        {"absolute", [](const ScratchDir& d) { fs::create_symlink(d / "work/tile.bfl", d / "game/tile.bfl"); }},
        {"relative", [](const ScratchDir& d) { fs::create_symlink("../work/tile.bfl", d / "game/tile.bfl"); }},
        {"chain",
         [](const ScratchDir& d) {
             fs::create_symlink("tile.bfl", d / "work/middle.bfl");
             fs::create_symlink("../work/middle.bfl", d / "game/tile.bfl");
         }},
    };
    for (const auto& c : cases) {
        ScratchDir d;
        d.Write("work/tile.bfl", "old");
        fs::create_directories(d / "game");
        c.link(d);
        std::string error;
        ASSERT_TRUE(SaveFileWhole(d / "game/tile.bfl", std::vector<uint8_t>{'n', 'e', 'w'}, error)) << c.what << error;
        EXPECT_EQ(d.Read("work/tile.bfl"), "new") << c.what;
        EXPECT_TRUE(fs::is_symlink(d / "game/tile.bfl")) << c.what;
        EXPECT_EQ(d.Read("game/tile.bfl"), "new") << c.what;
        EXPECT_EQ(ListDirectory(d / "game"), std::vector<std::string>{"tile.bfl"}) << c.what;
        EXPECT_EQ(ListDirectory(d / "work").size(), fs::is_symlink(d / "work/middle.bfl") ? 2u : 1u) << c.what;
    }

    // A link to a file not yet there makes the file; a loop of links is refused.
    ScratchDir d;
    fs::create_directories(d / "work");
    fs::create_symlink("work/new.bfl", d / "new.bfl");
    std::string error;
    ASSERT_TRUE(SaveFileWhole(d / "new.bfl", std::vector<uint8_t>{'x'}, error)) << error;
    EXPECT_EQ(d.Read("work/new.bfl"), "x");
    fs::create_symlink("b.bfl", d / "a.bfl");
    fs::create_symlink("a.bfl", d / "b.bfl");
    EXPECT_FALSE(SaveFileWhole(d / "a.bfl", std::vector<uint8_t>{'x'}, error));
    EXPECT_NE(error.find("a.bfl"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_symlink(d / "a.bfl"));
    EXPECT_TRUE(fs::is_symlink(d / "b.bfl"));
}

// Car Keeper's installs never write through a link: they replace it.
TEST(SaveFileWhole, ALinkIsReplacedWhenAsked)
{
    ScratchDir d;
    d.Write("outside/body.tga", "outside");
    std::filesystem::create_symlink(d / "outside/body.tga", d / "body.tga");
    std::string error;
    ASSERT_TRUE(SaveFileWhole(d / "body.tga", std::vector<uint8_t>{'c', 'a', 'r'}, error, SaveLinks::Replace)) << error;
    EXPECT_FALSE(std::filesystem::is_symlink(d / "body.tga"));
    EXPECT_EQ(d.Read("body.tga"), "car");
    EXPECT_EQ(d.Read("outside/body.tga"), "outside");
}

// A file that takes a link's place is a new file: the user's own, with 0666
// less the umask, whatever the file the link names is (root saving over a link
// to another user's file that carries set-id bits gives that user nothing and
// the file no set-id bit). The file the link names stays as it was.
TEST(SaveFileWhole, AFileThatReplacesALinkTakesNothingFromItsTarget)
{
    namespace fs = std::filesystem;
    const struct {
        const char* what;
        mode_t targetMode;
        mode_t umask;
        bool chain;  // a link to a link to the file
    } cases[] = {
        {"set-user file", 04755, 022, false},
        {"set-user and set-group file", 06750, 027, false},
        {"through a chain of links", 04711, 077, true},
    };
    for (const auto& c : cases) {
        ScratchDir d;
        d.Write("outside/tool", "tool");
        const std::string target = d / "outside/tool";
        // Root gives the file to another user; another user keeps it their own.
        if (geteuid() == 0) {
            ASSERT_EQ(chown(target.c_str(), NOBODY, NOBODY), 0);
        }
        ASSERT_EQ(chmod(target.c_str(), c.targetMode), 0);
        fs::create_directories(d / "game");
        if (c.chain) {
            fs::create_symlink(target, d / "outside/middle");
            fs::create_symlink(d / "outside/middle", d / "game/engine.raw");
        } else {
            fs::create_symlink(target, d / "game/engine.raw");
        }
        const mode_t previous = umask(c.umask);
        std::string error;
        const bool saved =
            SaveFileWhole(d / "game/engine.raw", std::vector<uint8_t>{'n', 'e', 'w'}, error, SaveLinks::Replace);
        umask(previous);
        ASSERT_TRUE(saved) << c.what << ": " << error;
        struct stat made {};
        ASSERT_EQ(lstat((d / "game/engine.raw").c_str(), &made), 0);
        const struct stat folder = StatOf(d / "game");
        EXPECT_TRUE(S_ISREG(made.st_mode)) << c.what;
        EXPECT_EQ(d.Read("game/engine.raw"), "new") << c.what;
        EXPECT_EQ(made.st_uid, geteuid()) << c.what;
        EXPECT_EQ(made.st_gid, (folder.st_mode & S_ISGID) ? folder.st_gid : getegid()) << c.what;
        EXPECT_EQ(made.st_mode & 07777, 0666 & ~c.umask) << c.what << std::oct << " " << (made.st_mode & 07777);
        const struct stat kept = StatOf(target);
        EXPECT_EQ(d.Read("outside/tool"), "tool") << c.what;
        EXPECT_EQ(kept.st_uid, geteuid() == 0 ? NOBODY : geteuid()) << c.what;
        EXPECT_EQ(kept.st_mode & 07777, c.targetMode) << c.what;
    }
}

// A link that leads to a folder stands for the folder: a save that replaces
// links refuses it, at the open and when the file is put in place, and the
// link and the folder stay as they were.
TEST(WholeFileWriter, ALinkToAFolderIsNeverReplaced)
{
    namespace fs = std::filesystem;
    for (bool atCommit : {false, true}) {
        ScratchDir d;
        d.Write("disk/Sounds/keep.wav", "keep");
        const std::string link = d / "game/Sounds";
        fs::create_directories(d / "game");
        if (!atCommit)
            fs::create_directory_symlink(d / "disk/Sounds", link);
        std::string error;
        WholeFileWriter file;
        bool saved = file.Open(link, error, SaveLinks::Replace) && file.Write("new", 3, error);
        if (atCommit) {
            fs::create_directory_symlink(d / "disk/Sounds", link);
            saved = saved && file.Commit(error);
        }
        EXPECT_FALSE(saved) << atCommit;
        EXPECT_EQ(error, link + " is a symbolic link to a folder, not a file") << atCommit;
        EXPECT_TRUE(fs::is_symlink(link)) << atCommit;
        EXPECT_EQ(ListDirectory(d / "game"), std::vector<std::string>{"Sounds"}) << atCommit;
        EXPECT_EQ(ListDirectory(d / "disk/Sounds"), std::vector<std::string>{"keep.wav"}) << atCommit;
    }
}

// What lstat says the node of this name is (0 when there is none).
mode_t NodeType(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

// A save never lands on what is not a file, named directly or through links:
// the pipe, device or folder stays what it was, nothing else appears beside
// it, and the message names the file and what is there.
TEST(SaveFileWhole, OnlyAFileIsReplaced)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        const char* node;  // the pipe, device or folder below work/
        mode_t type;
        bool throughLink;  // saved as game/tile.bfl, a link to it
        const char* kind;
    };
    const Case cases[] = {
        {"pipe", "pipe", S_IFIFO, false, "a named pipe"},
        {"link to a pipe", "pipe", S_IFIFO, true, "a named pipe"},
        {"folder", "folder", S_IFDIR, false, "a folder"},
        {"link to a folder", "folder", S_IFDIR, true, "a folder"},
        {"character device", "zero", S_IFCHR, false, "a character device"},
        {"link to a character device", "zero", S_IFCHR, true, "a character device"},
    };
    for (const Case& c : cases) {
        ScratchDir d;
        fs::create_directories(d / "work");
        fs::create_directories(d / "game");
        const std::string node = d / ("work/" + std::string(c.node));
        if (c.type == S_IFCHR) {
            if (!MakePrivateDevice(node))
                continue;
        } else if (c.type == S_IFIFO) {
            ASSERT_EQ(mkfifo(node.c_str(), 0600), 0);
        } else {
            fs::create_directories(node);
        }
        std::string named = node;
        std::string expected = node + " is " + c.kind + ", not a file";
        if (c.throughLink) {
            named = d / "game/tile.bfl";
            fs::create_symlink("middle.bfl", named);
            fs::create_symlink(node, d / "game/middle.bfl");
            expected = named + " leads to " + node + ", which is " + c.kind + ", not a file";
        }
        for (SaveLinks links : {SaveLinks::WriteThrough, SaveLinks::Replace}) {
            // A link to a pipe or a device is itself replaced then; a link to
            // a folder stands for the folder and is refused.
            if (c.throughLink && links == SaveLinks::Replace && c.type != S_IFDIR)
                continue;
            if (c.throughLink && links == SaveLinks::Replace)
                expected = named + " is a symbolic link to a folder, not a file";
            std::string error;
            EXPECT_FALSE(SaveFileWhole(named, std::vector<uint8_t>{'x'}, error, links)) << c.what;
            EXPECT_EQ(error, expected) << c.what;
            EXPECT_EQ(NodeType(node), c.type) << c.what;
            EXPECT_EQ(ListDirectory(d / "work"), std::vector<std::string>{c.node}) << c.what;
            EXPECT_EQ(ListDirectory(d / "game").size(), c.throughLink ? 2u : 0u) << c.what;
        }
        if (c.type == S_IFDIR) {
            EXPECT_TRUE(ListDirectory(node).empty()) << c.what;
        }
    }
}

// What stands at the name is looked at when the writer opens, before anything
// is written, and again when the file is put in place.
TEST(WholeFileWriter, APipeIsRefusedAtOpenAndAtCommit)
{
    ScratchDir d;
    std::string error;
    WholeFileWriter file;
    ASSERT_TRUE(file.Open(d / "tile.bfl", error)) << error;
    ASSERT_TRUE(file.Write("tile", 4, error)) << error;
    ASSERT_EQ(mkfifo((d / "tile.bfl").c_str(), 0600), 0);
    EXPECT_FALSE(file.Commit(error));
    EXPECT_EQ(error, d / "tile.bfl is a named pipe, not a file");
    EXPECT_EQ(NodeType(d / "tile.bfl"), static_cast<mode_t>(S_IFIFO));
    EXPECT_EQ(ListDirectory(d.Path()), std::vector<std::string>{"tile.bfl"});
    WholeFileWriter again;
    error.clear();
    EXPECT_FALSE(again.Open(d / "tile.bfl", error));
    EXPECT_EQ(error, d / "tile.bfl is a named pipe, not a file");
    EXPECT_EQ(ListDirectory(d.Path()), std::vector<std::string>{"tile.bfl"});
}

TEST(WholeFileWriter, WritesPieceByPieceAndLeavesTheOldFileUntilCommit)
{
    ScratchDir d;
    d.Write("a.bin", "old");
    std::string error;
    {
        WholeFileWriter dropped;
        ASSERT_TRUE(dropped.Open(d / "a.bin", error)) << error;
        ASSERT_TRUE(dropped.Write("never", 5, error)) << error;
    }
    EXPECT_EQ(d.Read("a.bin"), "old");
    EXPECT_EQ(ListDirectory(d.Path()), std::vector<std::string>{"a.bin"});

    WholeFileWriter file;
    ASSERT_TRUE(file.Open(d / "a.bin", error)) << error;
    ASSERT_TRUE(file.WriteAt(4, "tail", 4, error)) << error;
    ASSERT_TRUE(file.WriteAt(0, "he", 2, error)) << error;
    EXPECT_EQ(d.Read("a.bin"), "old");
    ASSERT_TRUE(file.Commit(error)) << error;
    EXPECT_EQ(d.Read("a.bin"), std::string("he\0\0tail", 8));
    EXPECT_EQ(ListDirectory(d.Path()), std::vector<std::string>{"a.bin"});
}

namespace {

// Root may write any file; a modder's own user may not write a file it made
// read-only. The child that runs such a check gives up root's override of file
// permissions (any process may drop a capability of its own).
void DropPermissionOverride()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct caps[2]{};
    if (syscall(SYS_capget, &header, caps) != 0)
        return;
    caps[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
    caps[0].permitted &= ~(1u << CAP_DAC_OVERRIDE);
    syscall(SYS_capset, &header, caps);
}

constexpr int CANNOT_DROP_OVERRIDE = 77;

// Runs check in a child process without that override; the result is what the
// child found wrong ("" for nothing), nullopt when the child could not give up
// the override (protected still says it is writable).
std::optional<std::string> WithoutOverride(const std::string& protectedFile, const std::function<std::string()>& check)
{
    int status = 0;
    const std::string found = FoundInChild(
        [&] {
            DropPermissionOverride();
            if (access(protectedFile.c_str(), W_OK) == 0)
                _exit(CANNOT_DROP_OVERRIDE);
            return check();
        },
        &status);
    if (status == CANNOT_DROP_OVERRIDE)
        return std::nullopt;
    return found;
}

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

}  // namespace

// A file the modder made read-only is never replaced, named directly or
// through a link, whether it was protected before the save began or while it
// was written: the save is refused with the system's reason, and the file, its
// mode, the link and both folders stay as they were.
TEST(SaveFileWhole, AWriteProtectedFileIsNeverReplaced)
{
    namespace fs = std::filesystem;
    for (bool throughLink : {false, true}) {
        for (bool duringTheSave : {false, true}) {
            const std::string what =
                std::string(throughLink ? "link" : "file") + (duringTheSave ? ", commit" : ", open");
            ScratchDir d;
            d.Write("work/tile.bfl", "old tile");
            fs::create_directories(d / "game");
            std::string named = d / "work/tile.bfl";
            if (throughLink) {
                named = d / "game/tile.bfl";
                fs::create_symlink("../work/tile.bfl", named);
            }
            const std::string target = d / "work/tile.bfl";
            // The message names the protected file as the link leads to it.
            const std::string reached = throughLink ? d / "game/../work/tile.bfl" : target;
            chmod(target.c_str(), 0444);
            const auto found = WithoutOverride(target, [&] {
                std::string error;
                WholeFileWriter file;
                bool saved = false;
                if (duringTheSave) {
                    chmod(target.c_str(), 0644);
                    if (!file.Open(named, error) || !file.Write("new", 3, error))
                        return "open: " + error;
                    chmod(target.c_str(), 0444);
                    saved = file.Commit(error);
                } else {
                    saved = file.Open(named, error) && file.Write("new", 3, error) && file.Commit(error);
                }
                std::string wrong;
                if (saved)
                    wrong += "saved; ";
                if (error != reached + ": Permission denied")
                    wrong += "error: " + error + "; ";
                if (d.Read("work/tile.bfl") != "old tile" || ModeOf(target) != 0444)
                    wrong += "the file changed; ";
                if (ListDirectory(d / "work") != std::vector<std::string>{"tile.bfl"} ||
                    ListDirectory(d / "game").size() != (throughLink ? 1u : 0u) || fs::is_symlink(named) != throughLink)
                    wrong += "the folders changed; ";
                return wrong;
            });
            if (!found)
                GTEST_SKIP() << "this user may write a read-only file and cannot give that up";
            EXPECT_EQ(*found, "") << what;
        }
    }

    // Root writes a read-only file as any open for writing would; its mode stays.
    ScratchDir d;
    d.Write("tile.bfl", "old");
    chmod((d / "tile.bfl").c_str(), 0444);
    if (access((d / "tile.bfl").c_str(), W_OK) != 0)
        return;
    std::string error;
    EXPECT_TRUE(SaveFileWhole(d / "tile.bfl", std::vector<uint8_t>{'n', 'e', 'w'}, error)) << error;
    EXPECT_EQ(d.Read("tile.bfl"), "new");
    EXPECT_EQ(ModeOf(d / "tile.bfl"), 0444u);
}
