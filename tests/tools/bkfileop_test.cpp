/*
 * Tests the one-file-at-a-time file layer: BKfopen completes a relative name against the current
 * directory, matching letter case, and writes the full name back and into FileName. Strings, line
 * ends, whole-file and memory reads are checked against exact bytes. Each misuse, a non-regular
 * file, a file larger than its caller's bound or a read error ends the program or the read loop
 * with the expected report text, checked through ExpectFatalReport.
 */
#include "bkfileop.h"

#include "bytereader.h"
#include "devicenode.h"
#include "hanglimit.h"
#include "reportcapture.h"
#include "scratchdir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace {

// Runs the test body with the scratch folder as the current directory.
class InDir {
public:
    // The old directory is saved before switching, and the destructor restores it, so a failing
    // assertion still puts the process back where it was.
    explicit InDir(const std::string& dir) : old_(std::filesystem::current_path())
    {
        std::filesystem::current_path(dir);
    }
    ~InDir() { std::filesystem::current_path(old_); }

private:
    std::filesystem::path old_;
};

// canonical resolves links and relative parts, giving the same absolute form the layer writes back
// into the name.
std::string Real(const std::string& path) { return std::filesystem::canonical(path).string(); }

}  // namespace

TEST(FileLayer, OpenCompletesTheNameFromTheCurrentDirectory)
{
    ScratchDir dir;
    dir.Write("Editor/Car.P3D", "abc");
    InDir in(dir / "Editor");
    String name = "car.p3d";
    // 0 means the open succeeded. name is updated in place with the file that was found.
    ASSERT_EQ(BKfopen(name, "r"), 0);
    // The lower-case request found Car.P3D, and the name now holds the full path with the file's
    // real case.
    EXPECT_EQ(name, Real(dir / "Editor") + "/Car.P3D");
    EXPECT_EQ(FileName, name);
    char buffer[3];
    BKfread(buffer, 1, 3);
    EXPECT_EQ(std::string(buffer, 3), "abc");
    EXPECT_EQ(BKfclose(), 0);
    // Closing clears FileName.
    EXPECT_EQ(FileName, "");
}

TEST(FileLayer, StringsAndLineEnds)
{
    ScratchDir dir;
    InDir in(dir.Path());
    String name = "out.bin";
    ASSERT_EQ(BKfopen(name, "w"), 0);
    // With 0 the string is written with its NUL; with 1 without it. BKwritereturn then adds CR LF,
    // 9 bytes in all.
    BKwritestring("abc", 0);
    BKwritestring("abc", 1);
    BKwritereturn();
    BKfclose();
    EXPECT_EQ(dir.Read("out.bin"), std::string("abc\0abc\r\n", 9));

    // Each BKfreadstring reads up to and including the next NUL.
    dir.Write("in.bin", std::string("AB\0C\0", 5));
    name = "in.bin";
    ASSERT_EQ(BKfopen(name, "r"), 0);
    String s;
    BKfreadstring(s);
    EXPECT_EQ(s, "AB");
    BKfreadstring(s);
    EXPECT_EQ(s, "C");
    BKfclose();
}

TEST(FileLayer, LineNumberWholeFileAndPosition)
{
    ScratchDir dir;
    InDir in(dir.Path());
    dir.Write("t.txt", "a\r\nb\r\nc");
    String name = "t.txt";
    ASSERT_EQ(BKfopen(name, "r"), 0);
    // Line numbers start at 1. After one line read and one word read, whose line end is also
    // consumed, the count is 3.
    EXPECT_EQ(GetCurrentLineNumber(), 1);
    EXPECT_STREQ(ReadTextLine(), "a");
    EXPECT_STREQ(ReadTextWord(), "b");
    EXPECT_EQ(GetCurrentLineNumber(), 3);
    long position = BKftell();
    char* buffer = nullptr;
    int size = 0;
    // The whole-file read starts from the beginning whatever the current position, and a 7-byte
    // file passes a bound of 7.
    BKfreadwholefile(7, buffer, size);  // a file of exactly its kind's largest size is read
    EXPECT_EQ(std::string(buffer, size), "a\r\nb\r\nc");
    delete[] buffer;
    // The position from before the whole-file read is restored afterwards.
    EXPECT_EQ(BKftell(), position);
    BKfclose();
}

TEST(FileLayer, MemoryFilesAndWriteProtection)
{
    ScratchDir dir;
    InDir in(dir.Path());
    const char* data = "hello";
    SaveMemoryToFile("Saved.dat", data, 5);
    char* buffer = nullptr;
    int size = 0;
    // Saved as Saved.dat and loaded as saved.DAT, so the name is matched case-insensitively.
    LoadFileToMemory("saved.DAT", 5, buffer, size);
    EXPECT_EQ(std::string(buffer, size), "hello");
    delete[] buffer;
    // A missing file does not count as write protected.
    EXPECT_FALSE(IsFileWriteProtected("missing.cfg"));
    EXPECT_FALSE(IsFileWriteProtected("Saved.dat"));
    // Read-only permission bits make the file count as write protected.
    chmod((dir / "Saved.dat").c_str(), 0444);
    EXPECT_TRUE(IsFileWriteProtected("Saved.dat"));
}

TEST(FileLayer, MisuseEndsTheProgramWithItsText)
{
    struct Case {
        const char* what;
        void (*misuse)(const ScratchDir&);
        std::string expected;
    } cases[] = {
        {"close twice", [](const ScratchDir&) { BKfclose(); },
         "Error while closing file!\nTried to close an already closed file!\n(this message"},
        {"read without a file",
         [](const ScratchDir&) {
             char b;
             BKfread(&b, 1, 1);
         },
         "Error at BKfread() in a file!\nNo file opened!\n"},
        {"end without a file", [](const ScratchDir&) { BKfended(); },
         "Error at BKfended() in a file!\nNo file opened!\n"},
        {"line without a file", [](const ScratchDir&) { ReadTextWord(); },
         "Error at ReadTextLine() in a file!\nNo file opened!\n"},
        {"missing file",
         [](const ScratchDir& d) {
             String n = d / "none.dat";
             BKfopen(n, "r");
         },
         "Error while opening file!\nFile pointer remains NULL! Probably the file doesn't exist or the file "
         "attributes are set wrong!\nfilename = "},
        {"second open",
         [](const ScratchDir& d) {
             d.Write("a.dat", "");
             String a = d / "a.dat", b = d / "b.dat";
             BKfopen(a, "r");
             // A second open while the first file is still open is refused, and the report names
             // both files.
             BKfopen(b, "w");
         },
         "BKFileOperations can only open one file at the same time!\n\n\"opened: \" + FileName + \", new: \" + "
         "filename = opened: "},
        {"drive letter",
         [](const ScratchDir&) {
             // A name with a drive letter is refused, and the report shows it as given.
             String n = "D:\\x.dat";
             BKfopen(n, "r");
         },
         "filename = D:\\x.dat\n"},
        {"string without its NUL",
         [](const ScratchDir& d) {
             d.Write("s.dat", "abc");
             String n = d / "s.dat";
             BKfopen(n, "r");
             String s;
             BKfreadstring(s);
         },
         "Error at BKfreadstring() in a file!\nThe file ends inside a string!\nFileName = "},
        {"string over the limit",
         [](const ScratchDir& d) {
             // 20000 characters before the NUL exceed the 16383-character string limit.
             d.Write("s.dat", std::string(20000, 'x') + '\0');
             String n = d / "s.dat";
             BKfopen(n, "r");
             String s;
             BKfreadstring(s);
         },
         "Error at BKfreadstring() in a file!\nString longer than 16383 characters!\n"},
    };
    for (const Case& c : cases)
        ExpectFatalReport(c.what, c.misuse, c.expected);
}

// A folder opens for reading on this system and its reading never reaches the
// end; a device or a pipe may not end either. The layer opens regular files
// only, and its report says what it found there.
TEST(FileLayer, OnlyRegularFilesOpen)
{
    ScratchDir dir;
    dir.Write("Tiles/x.bfl", "x");
    ASSERT_EQ(mkfifo((dir / "pipe.bfl").c_str(), 0600), 0);
    // Creating a device node can fail when not running as root; the device cases are then skipped.
    const bool device = MakePrivateDevice(dir / "zero.bfl");
    // Held open for reading and writing here, so that an open of the pipe in the
    // child does not wait for a partner: without the check it would just succeed.
    const int pipeEnd = open((dir / "pipe.bfl").c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(pipeEnd, 0);
    const struct {
        std::string name;
        const char* mode;
        const char* kind;
    } cases[] = {{"Tiles", "r", "a folder"},
                 {"Tiles/..", "r", "a folder"},
                 {"/", "r", "a folder"},
                 {"zero.bfl", "r", "a character device"},
                 {"zero.bfl", "w", "a character device"},
                 {"pipe.bfl", "r", "a named pipe"},
                 {"pipe.bfl", "w", "a named pipe"}};
    for (const auto& c : cases) {
        if (c.name == "zero.bfl" && !device)
            continue;  // device nodes need root
        // Absolute names are used as they are; the others are placed in the scratch folder.
        const std::string name = c.name[0] == '/' ? c.name : dir / c.name;
        const std::string mode = c.mode;
        // The kind found is reported the same way by all three callers.
        const std::string found = name + " is " + c.kind + ", not a file\n";
        ExpectFatalReport(
            name + " " + mode,
            [&](const ScratchDir&) {
                // Bounds how long the child may run, so an open that would block fails the case
                // instead of hanging.
                LimitChildTime();
                String n = name;
                BKfopen(n, mode);
            },
            "Error while opening file!\n" + found + "filename = " + name + "\n");
        ExpectFatalReport(
            name + " whole",
            [&](const ScratchDir&) {
                LimitChildTime();
                char* buffer = nullptr;
                int size = 0;
                LoadFileToMemory(name, MAX_TEXT_FILE_BYTES, buffer, size);
            },
            "File in LoadFileToMemory() could not be opened!\n" + found + "file = " + name + "\n");
        // Saving is tried only for the write-mode cases.
        if (mode == "w")
            ExpectFatalReport(
                name + " save",
                [&](const ScratchDir&) {
                    LimitChildTime();
                    SaveMemoryToFile(name, "x", 1);
                },
                "File in SaveMemoryToFile() could not be opened!\n" + found + "file = " + name + "\n");
    }
    close(pipeEnd);
    String file = dir / "Tiles/x.bfl";
    // A regular file in the same folder still opens after all the refusals.
    ASSERT_EQ(BKfopen(file, "r"), 0);
    BKfclose();
    // A file that is not there keeps the report's own words.
    ExpectFatalReport(
        "missing whole",
        [](const ScratchDir& d) {
            char* buffer = nullptr;
            int size = 0;
            LoadFileToMemory(d / "none.dat", MAX_TEXT_FILE_BYTES, buffer, size);
        },
        "File in LoadFileToMemory() could not be opened!\n\nfile = ");
}

// Each caller states the largest file of its kind; a larger one is refused
// by either reader with its name and size before it is read. A caller's bound
// beyond the layer's int sizes counts as theirs. The files are sparse and take
// no room.
TEST(FileLayer, AFileLargerThanItsKindIsRefusedWithItsSize)
{
    const struct {
        const char* what;
        uint64_t size;
        uint64_t maxBytes;
        uint64_t shownBound;
    } cases[] = {
        {"text file", MAX_TEXT_FILE_BYTES + 1, MAX_TEXT_FILE_BYTES, MAX_TEXT_FILE_BYTES},
        {"one byte over a small bound", 8, 7, 7},
        {"over the int sizes", uint64_t{1} << 31, uint64_t{1} << 40, FILE_LAYER_MAX_BYTES},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        const std::string name = dir / "large.dat";
        dir.Write("large.dat", "");
        // truncate extends the empty file to the size without writing data.
        ASSERT_EQ(truncate(name.c_str(), static_cast<off_t>(c.size)), 0);
        const std::string tooLarge = name + " is " + std::to_string(c.size) + " bytes long, more than the " +
                                     std::to_string(c.shownBound) + " bytes that a file of its kind can be\n";
        const uint64_t maxBytes = c.maxBytes;
        ExpectFatalReport(
            std::string(c.what) + ", whole file of the slot",
            [&](const ScratchDir&) {
                String n = name;
                BKfopen(n, "r");
                char* buffer = nullptr;
                int size = 0;
                BKfreadwholefile(maxBytes, buffer, size);
            },
            "Error at BKfreadwholefile() in a file!\n" + tooLarge + "FileName = " + name + "\n");
        ExpectFatalReport(
            std::string(c.what) + ", file into memory",
            [&](const ScratchDir&) {
                char* buffer = nullptr;
                int size = 0;
                LoadFileToMemory(name, maxBytes, buffer, size);
            },
            "Error at LoadFileToMemory() in a file!\n" + tooLarge + "FileName = " + name + "\n");
    }
}

// A read error ends a read loop as the end of the file does; the end alone does
// not come after one.
TEST(FileLayer, ReadErrorsEndTheReading)
{
    ScratchDir dir;
    String name = dir / "w.txt";
    // Reading from a file opened for writing fails: ReadTextLine gives an empty line, BKfeof stays
    // 0, BKferror is set, and BKfended reports the end, so a read loop stops.
    ASSERT_EQ(BKfopen(name, "w"), 0);  // reading a file opened for writing fails
    EXPECT_STREQ(ReadTextLine(), "");
    EXPECT_EQ(BKfeof(), 0);
    EXPECT_NE(BKferror(), 0);
    EXPECT_NE(BKfended(), 0);
    BKfclose();

    dir.Write("r.txt", "a\r\n");
    name = dir / "r.txt";
    ASSERT_EQ(BKfopen(name, "r"), 0);
    // After reading the last line, BKfended is still 0. Only the next read, which gives an empty
    // line, reports the end.
    EXPECT_STREQ(ReadTextLine(), "a");
    EXPECT_EQ(BKfended(), 0);
    EXPECT_STREQ(ReadTextLine(), "");
    EXPECT_NE(BKfended(), 0);
    BKfclose();
}

TEST(FileLayer, AStringOfTheLimitIsRead)
{
    ScratchDir dir;
    // FILE_STRINGBUFFER minus one characters followed by the NUL.
    dir.Write("s.dat", std::string(FILE_STRINGBUFFER - 1, 'y') + '\0');
    std::FILE* f = std::fopen((dir / "s.dat").c_str(), "r");
    String s;
    // freadstring returns 0 and keeps every character, so a string of exactly this length is
    // accepted.
    EXPECT_EQ(freadstring(f, s), 0);
    EXPECT_EQ(s.size(), static_cast<size_t>(FILE_STRINGBUFFER - 1));
    std::fclose(f);
}
