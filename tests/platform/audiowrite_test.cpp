#include "audiowrite.h"
#include "hanglimit.h"
#include "nativepath.h"
#include "scratchdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

const std::vector<int16_t> TONE(2205, 1000);

mode_t NodeType(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

}  // namespace

// The encoded sound is saved like every file: whole, with no temporary name
// of its own to meet (a pipe there would make the open wait), and only over a
// file.
TEST(WriteOggVorbisFile, WritesWholeAndOnlyOverAFile)
{
    ScratchDir d;
    mkfifo((d / "theme.ogg.tmp").c_str(), 0600);
    EXPECT_EXIT(
        {
            LimitChildTime();
            std::string error;
            const bool ok = WriteOggVorbisFile(d / "theme.ogg", TONE, 1, 22050, error);
            std::fputs(error.c_str(), stderr);
            std::_Exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(d.Read("theme.ogg").substr(0, 4), "OggS");
    EXPECT_EQ(ListDirectory(d.Path()), (std::vector<std::string>{"theme.ogg", "theme.ogg.tmp"}));

    ASSERT_EQ(mkfifo((d / "pipe.ogg").c_str(), 0600), 0);
    std::string error;
    EXPECT_FALSE(WriteOggVorbisFile(d / "pipe.ogg", TONE, 1, 22050, error));
    EXPECT_EQ(error, d / "pipe.ogg is a named pipe, not a file");
    EXPECT_EQ(NodeType(d / "pipe.ogg"), S_IFIFO);
    EXPECT_EQ(ListDirectory(d.Path()).size(), 3u);
}
