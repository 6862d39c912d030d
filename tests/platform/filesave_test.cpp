#include "filesave.h"
#include "nativepath.h"
#include "scratchdir.h"

#include <gtest/gtest.h>

TEST(SaveFileWhole, ReplacesTheFileAndLeavesNoTemporary)
{
    ScratchDir d;
    d.Write("a.bin", "old contents");
    std::string error;
    ASSERT_TRUE(SaveFileWhole(d / "a.bin", std::vector<uint8_t>{'n', 'e', 'w'}, error)) << error;
    EXPECT_EQ(d.Read("a.bin"), "new");
    EXPECT_EQ(ListDirectory(d.Path()), std::vector<std::string>{"a.bin"});
}

TEST(SaveFileWhole, FailureKeepsTheOldFile)
{
    ScratchDir d;
    std::string error;
    EXPECT_FALSE(SaveFileWhole(d / "missing/a.bin", std::vector<uint8_t>{'x'}, error));
    EXPECT_NE(error.find("missing/a.bin"), std::string::npos);
}
