#include "linereader.h"

#include "bytesread.h"
#include "devicenode.h"
#include "scratchdir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The lines Next gives, with at most most characters held of each and the
// rest passed over.
std::vector<std::string> LinesOf(const std::string& path, size_t most = SIZE_MAX)
{
    LineReader in;
    std::string error;
    EXPECT_TRUE(in.Open(path, error)) << error;
    std::vector<std::string> lines;
    for (std::string line; in.Next(line, most);) {
        lines.push_back(line + (in.Cut() ? "~" : ""));
        if (in.Cut())
            in.SkipLine();
    }
    EXPECT_FALSE(in.Failed(error)) << error;
    return lines;
}

}  // namespace

TEST(LineReader, LinesAsTextModeReadsThem)
{
    // A line as long as the reader's buffer puts line ends on both sides of its edge.
    const std::string wide(LINE_READER_BUFFER - 1, 'w');
    const struct {
        const char* what;
        std::string text;
        size_t most;
        std::vector<std::string> lines;
    } cases[] = {
        {"CR LF and LF", "one\r\ntwo\n\r\nlast", SIZE_MAX, {"one", "two", "", "last"}},
        {"a lone CR stays", "a\rb\r\r\n\r", SIZE_MAX, {"a\rb\r", "\r"}},
        {"NUL bytes stay", std::string("a\0b\n", 4), SIZE_MAX, {std::string("a\0b", 3)}},
        {"empty file", "", SIZE_MAX, {}},
        {"cut lines", "abcdef\r\nabc\r\nab\nabcd", 3, {"abc~", "abc", "ab", "abc~"}},
        {"a CR LF across the buffer's edge", wide + "\r\nnext\r\n", SIZE_MAX, {wide, "next"}},
        {"cut at the buffer's edge", wide + "xy\r\nnext", LINE_READER_BUFFER - 1, {wide + "~", "next"}},
    };
    ScratchDir dir;
    for (const auto& c : cases) {
        dir.Write("text.txt", c.text);
        EXPECT_EQ(LinesOf(dir / "text.txt", c.most), c.lines) << c.what;
    }
}

TEST(LineReader, CharactersBytesAndGoingBack)
{
    ScratchDir dir;
    const std::string far(3 * LINE_READER_BUFFER, 'f');
    dir.Write("text.txt", "ab\r\nc" + far + "z\r");
    LineReader in;
    std::string error;
    ASSERT_TRUE(in.Open(dir / "text.txt", error)) << error;
    EXPECT_EQ(in.Get(), 'a');
    EXPECT_EQ(in.Peek(), 'b');
    EXPECT_EQ(in.GetText(), 'b');
    const uint64_t lineEnd = in.Tell();
    EXPECT_EQ(in.GetText(), '\n');
    EXPECT_EQ(in.Tell(), 4u);
    in.Seek(lineEnd);
    EXPECT_EQ(in.Get(), '\r');
    // A cut line is taken on where it was cut, also in a later buffer.
    std::string line;
    EXPECT_TRUE(in.Next(line, 1));
    EXPECT_EQ(line, "");
    EXPECT_TRUE(in.Next(line, 2 * LINE_READER_BUFFER));
    EXPECT_TRUE(in.Cut());
    EXPECT_EQ(line, "c" + std::string(2 * LINE_READER_BUFFER - 1, 'f'));
    EXPECT_TRUE(in.Next(line, SIZE_MAX));
    EXPECT_EQ(line, std::string(LINE_READER_BUFFER + 1, 'f') + "z\r");
    EXPECT_FALSE(in.Next(line, SIZE_MAX));
    EXPECT_EQ(in.Get(), EOF);
    // Back to the first buffer, which is read again.
    in.Seek(1);
    EXPECT_EQ(in.Get(), 'b');
    EXPECT_FALSE(in.Failed(error));
}

// A reader that stops takes its lines and no more of the file, here 4 GB of
// which the rest is a hole of zeros; the bytes read are counted by the kernel.
TEST(LineReader, ReadsNoFurtherThanItsReaderGoes)
{
    ScratchDir dir;
    const std::string head = "first\r\nsecond line\r\n";
    ASSERT_TRUE(WriteSparseFile(dir / "huge.txt", {head.begin(), head.end()}, (uint64_t{4} << 30) + 1));
    uint64_t before = 0, after = 0;
    if (!BytesReadSoFar(before))
        GTEST_SKIP() << "the system does not count the bytes a process reads";
    LineReader in;
    std::string error, line;
    ASSERT_TRUE(in.Open(dir / "huge.txt", error)) << error;
    in.SkipLine();
    EXPECT_TRUE(in.Next(line, SIZE_MAX));
    EXPECT_EQ(line, "second line");
    // The hole is one line of zeros: of it, what is asked for.
    EXPECT_TRUE(in.Next(line, 10));
    EXPECT_EQ(line, std::string(10, '\0'));
    EXPECT_TRUE(in.Cut());
    ASSERT_TRUE(BytesReadSoFar(after));
    EXPECT_LT(after - before, uint64_t{1} << 20);
}

// What is no file is refused by the door, with the door's words, and never
// waited on.
TEST(LineReader, OpensOnlyAFile)
{
    ScratchDir dir;
    std::vector<NodeInPlace> nodes = PipeAndDeviceNamed(dir.Path(), "settings.ini");
    std::filesystem::create_directories(dir / "folder/settings.ini");
    nodes.push_back({dir / "folder/settings.ini", "a folder"});
    for (const NodeInPlace& node : nodes) {
        LineReader in;
        std::string error;
        EXPECT_FALSE(in.Open(node.path, error)) << node.path;
        EXPECT_EQ(error, node.path + " is " + node.kind + ", not a file");
    }
    LineReader in;
    std::string error;
    EXPECT_FALSE(in.Open(dir / "missing.txt", error));
    EXPECT_EQ(error, dir / "missing.txt: No such file or directory");
}
