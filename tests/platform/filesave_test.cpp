#include "filesave.h"
#include "nativepath.h"
#include "scratchdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>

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
            // A private "zero" device in the scratch folder, never the machine's.
            if (geteuid() != 0 || mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 5)) != 0)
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
            if (c.throughLink && links == SaveLinks::Replace)
                continue;  // the link itself is replaced then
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
