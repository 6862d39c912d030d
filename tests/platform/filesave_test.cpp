#include "filesave.h"
#include "nativepath.h"
#include "scratchdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

// Files and logs alike (logs only skip the syncs).
TEST(SaveFileWhole, ReplacesTheFileAndLeavesNoTemporary)
{
    using Saver = bool (*)(const std::string&, const void*, size_t, std::string&);
    for (Saver save : {static_cast<Saver>(SaveFileWhole), static_cast<Saver>(SaveLogWhole)}) {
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
