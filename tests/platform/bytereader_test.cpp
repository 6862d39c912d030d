#include "bytereader.h"
#include "bytesread.h"
#include "bytewriter.h"
#include "devicenode.h"
#include "scratchdir.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

TEST(ByteReader, ReadsWhatTheWriterWrote)
{
    ByteWriter w;
    w.U8(0xAB);
    w.I16(-2);
    w.U32(0x12345678);
    w.F32(1.5f);
    w.CString("car.tga");
    w.FixedString("abc", 6);
    ByteReader r(w.Data(), "mem");
    EXPECT_EQ(r.U8(), 0xAB);
    EXPECT_EQ(r.I16(), -2);
    EXPECT_EQ(r.U32(), 0x12345678u);
    EXPECT_EQ(r.F32(), 1.5f);
    EXPECT_EQ(r.CString(255), "car.tga");
    EXPECT_EQ(r.FixedString(6), "abc");
    EXPECT_TRUE(r.AtEnd());
}

TEST(ByteReader, LittleEndianLayout)
{
    ByteWriter w;
    w.U32(0x01020304);
    EXPECT_EQ(w.Data(), (std::vector<uint8_t>{4, 3, 2, 1}));
}

TEST(ByteReader, ShortReadIsAnErrorWithSourceAndOffset)
{
    std::vector<uint8_t> bytes{1, 2, 3};
    ByteReader r(bytes, "model.p3d");
    r.U16();
    try {
        r.U32();
        FAIL() << "no error";
    } catch (const FormatError& e) {
        EXPECT_EQ(e.Source(), "model.p3d");
        EXPECT_EQ(e.Offset(), 2u);
        EXPECT_NE(std::string(e.what()).find("model.p3d, offset 2"), std::string::npos);
    }
}

TEST(ByteReader, CStringIsBounded)
{
    std::vector<uint8_t> longText(300, 'x');
    longText.push_back(0);
    ByteReader r(longText);
    EXPECT_THROW(r.CString(255), FormatError);
    std::vector<uint8_t> noNul{'a', 'b'};
    ByteReader r2(noNul);
    EXPECT_THROW(r2.CString(255), FormatError);
    EXPECT_EQ(r2.Position(), 0u);
}

TEST(LoadFileBytes, OnlyRegularFilesLoad)
{
    // A folder fails on its first read, a device reads as empty (or never
    // ends) and a pipe's opening waits for a writer: all are refused before
    // anything is read, and none makes the load wait.
    ScratchDir d;
    const std::string pipe = d / "pipe.tga";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const bool device = MakePrivateDevice(d / "device.tga");
    const struct {
        std::string name;
        const char* kind;
    } cases[] = {{d.Path(), "a folder"}, {d / "device.tga", "a character device"}, {pipe, "a named pipe"}};
    for (const auto& c : cases) {
        if (c.name == d / "device.tga" && !device)
            continue;  // device nodes need root
        std::vector<uint8_t> bytes{1};
        std::string error;
        EXPECT_FALSE(LoadFileBytes(c.name, MAX_TEXT_FILE_BYTES, bytes, error)) << c.name;
        EXPECT_EQ(error, c.name + " is " + c.kind + ", not a file");
        EXPECT_TRUE(bytes.empty());
        error.clear();
        EXPECT_EQ(OpenFileSource(c.name, MAX_TEXT_FILE_BYTES, error), nullptr) << c.name;
        EXPECT_EQ(error, c.name + " is " + c.kind + ", not a file");
    }
    std::vector<uint8_t> bytes{1};
    std::string error;
    EXPECT_FALSE(LoadFileBytes(d / "missing.tga", MAX_TEXT_FILE_BYTES, bytes, error));
    EXPECT_EQ(error, d / "missing.tga: No such file or directory");
    EXPECT_TRUE(bytes.empty());
    // The head reader goes through the same door.
    EXPECT_FALSE(LoadFileHead(pipe, 16, bytes, error));
    EXPECT_EQ(error, pipe + " is a named pipe, not a file");
    EXPECT_TRUE(bytes.empty());
}

// The head of a file, however long: a sparse tail of 4 GB after it is never
// read (it would not fit the result), a shorter file is read whole, and one
// whose size the system does not know beforehand is read to its head's end.
TEST(LoadFileHead, ReadsOnlyTheHead)
{
    ScratchDir d;
    d.Write("long.cfg", std::string("head"));
    ASSERT_EQ(truncate((d / "long.cfg").c_str(), (uint64_t{4} << 30) + 4), 0);
    d.Write("short.cfg", std::string("ab"));
    d.Write("empty.cfg", std::string());
    const struct {
        std::string name;
        size_t most;
        std::string head;
    } cases[] = {
        {d / "long.cfg", 4, "head"}, {d / "long.cfg", 2, "he"},         {d / "short.cfg", 68, "ab"},
        {d / "empty.cfg", 8, ""},    {"/proc/self/status", 5, "Name:"},
    };
    uint64_t before = 0, after = 0;
    const bool counted = BytesReadSoFar(before);
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes{1};
        std::string error;
        ASSERT_TRUE(LoadFileHead(c.name, c.most, bytes, error)) << c.name << ": " << error;
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.head) << c.name << " " << c.most;
    }
    // The heads, and of the 4 GB nothing more (the kernel's count).
    if (counted && BytesReadSoFar(after)) {
        EXPECT_LT(after - before, uint64_t{1} << 20);
    }
}

// Whole files of every size byte for byte, also those of a size around the
// reader's steps, and a file whose size the system does not know beforehand.
TEST(LoadFileBytes, ReadsTheWholeFile)
{
    ScratchDir d;
    for (size_t size : {size_t{0}, size_t{1}, size_t{274}, size_t{65535}, size_t{65536}, size_t{65537},
                        size_t{200001}}) {
        std::vector<uint8_t> content(size);
        for (size_t i = 0; i < size; ++i)
            content[i] = static_cast<uint8_t>(i * 7 + i / 251);
        d.Write("f.bin", content);
        std::vector<uint8_t> bytes{9, 9};
        std::string error;
        ASSERT_TRUE(LoadFileBytes(d / "f.bin", MAX_TEXT_FILE_BYTES, bytes, error)) << size << ": " << error;
        EXPECT_EQ(bytes, content) << size;
    }
    // The system's own files give their size as 0 and hold more.
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(LoadFileBytes("/proc/self/status", MAX_TEXT_FILE_BYTES, bytes, error)) << error;
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.rfind("Name:\t", 0), 0u);
    EXPECT_NE(text.find("\nPid:\t"), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
}

// A file larger than its kind can be is refused by its size before a byte is
// read: a sparse file of 4 GB where a small one belongs costs nothing. One of
// exactly the most loads; a file that only shows its size by being read is
// refused once it has passed the most.
TEST(LoadFileBytes, RefusesAFileLargerThanItsKind)
{
    ScratchDir d;
    d.Write("huge.cfg", std::string("x"));
    const std::string huge = d / "huge.cfg";
    ASSERT_EQ(truncate(huge.c_str(), (uint64_t{4} << 30) + 1), 0);
    std::vector<uint8_t> bytes{1};
    std::string error;
    EXPECT_FALSE(LoadFileBytes(huge, MAX_TEXT_FILE_BYTES, bytes, error));
    EXPECT_EQ(error, huge + " is 4294967297 bytes long, more than the 4194304 bytes that a file of its kind can be");
    EXPECT_TRUE(bytes.empty());

    d.Write("edge.cfg", std::string(100, 'e'));
    EXPECT_TRUE(LoadFileBytes(d / "edge.cfg", 100, bytes, error)) << error;
    EXPECT_EQ(bytes.size(), 100u);
    EXPECT_FALSE(LoadFileBytes(d / "edge.cfg", 99, bytes, error));
    EXPECT_EQ(error, d / "edge.cfg is 100 bytes long, more than the 99 bytes that a file of its kind can be");

    EXPECT_FALSE(LoadFileBytes("/proc/self/status", 64, bytes, error));
    EXPECT_EQ(error.rfind("/proc/self/status is ", 0), 0u) << error;
    EXPECT_TRUE(bytes.empty());
}

// A reader over a source takes from it only what its reads reach (and as much
// again ahead as it holds): a file's head costs its head. A stream that ends
// before the size it was given is a FormatError where it ends, never bytes
// made up.
TEST(ByteSource, ReadsAsFarAsTheReaderAndNoFurther)
{
    std::vector<uint8_t> stream(600);
    for (size_t i = 0; i < stream.size(); ++i)
        stream[i] = static_cast<uint8_t>(i % 251 + 1);
    stream[350] = 0;
    size_t given = 0;
    ByteSource source(1000, [&](uint8_t* into, size_t count) {
        const size_t n = std::min(count, stream.size() - given);
        std::copy_n(stream.begin() + static_cast<long>(given), n, into);
        given += n;
        return n;
    });
    ByteReader r(source, "stream");
    EXPECT_EQ(r.Size(), 1000u);
    EXPECT_EQ(r.U32(), 0x04030201u);
    EXPECT_EQ(given, 4u);
    // A text of at most 100 characters looks at 101 bytes for its end, here
    // up to byte 401 of the 600 the stream holds.
    r.Seek(300);
    EXPECT_EQ(r.CString(100), std::string(stream.begin() + 300, stream.begin() + 350));
    EXPECT_LE(given, 401u);
    EXPECT_EQ(r.U8(), stream[351]);
    r.Seek(596);
    EXPECT_EQ(r.U32(), 0x6261605Fu);  // the stream's last four bytes
    try {
        r.U8();
        FAIL() << "no error";
    } catch (const FormatError& e) {
        EXPECT_EQ(e.Offset(), 600u);
    }
}
