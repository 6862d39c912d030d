#include "bkfileop.h"

#include "reportcapture.h"
#include "scratchdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace {

// Runs the test body with the scratch folder as the current directory.
class InDir {
public:
    explicit InDir(const std::string& dir) : old_(std::filesystem::current_path())
    {
        std::filesystem::current_path(dir);
    }
    ~InDir() { std::filesystem::current_path(old_); }

private:
    std::filesystem::path old_;
};

std::string Real(const std::string& path) { return std::filesystem::canonical(path).string(); }

}  // namespace

TEST(FileLayer, OpenCompletesTheNameFromTheCurrentDirectory)
{
    ScratchDir dir;
    dir.Write("Editor/Car.P3D", "abc");
    InDir in(dir / "Editor");
    String name = "car.p3d";
    ASSERT_EQ(BKfopen(name, "r"), 0);
    EXPECT_EQ(name, Real(dir / "Editor") + "/Car.P3D");
    EXPECT_EQ(FileName, name);
    char buffer[3];
    BKfread(buffer, 1, 3);
    EXPECT_EQ(std::string(buffer, 3), "abc");
    EXPECT_EQ(BKfclose(), 0);
    EXPECT_EQ(FileName, "");
}

TEST(FileLayer, StringsAndLineEnds)
{
    ScratchDir dir;
    InDir in(dir.Path());
    String name = "out.bin";
    ASSERT_EQ(BKfopen(name, "w"), 0);
    BKwritestring("abc", 0);
    BKwritestring("abc", 1);
    BKwritereturn();
    BKfclose();
    EXPECT_EQ(dir.Read("out.bin"), std::string("abc\0abc\r\n", 9));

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
    EXPECT_EQ(GetCurrentLineNumber(), 1);
    EXPECT_STREQ(ReadTextLine(), "a");
    EXPECT_STREQ(ReadTextWord(), "b");
    EXPECT_EQ(GetCurrentLineNumber(), 3);
    long position = BKftell();
    char* buffer = nullptr;
    int size = 0;
    BKfreadwholefile(buffer, size);
    EXPECT_EQ(std::string(buffer, size), "a\r\nb\r\nc");
    delete[] buffer;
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
    LoadFileToMemory("saved.DAT", buffer, size);
    EXPECT_EQ(std::string(buffer, size), "hello");
    delete[] buffer;
    EXPECT_FALSE(IsFileWriteProtected("missing.cfg"));
    EXPECT_FALSE(IsFileWriteProtected("Saved.dat"));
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
             BKfopen(b, "w");
         },
         "BKFileOperations can only open one file at the same time!\n\n\"opened: \" + FileName + \", new: \" + "
         "filename = opened: "},
        {"drive letter",
         [](const ScratchDir&) {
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

TEST(FileLayer, AStringOfTheLimitIsRead)
{
    ScratchDir dir;
    dir.Write("s.dat", std::string(FILE_STRINGBUFFER - 1, 'y') + '\0');
    std::FILE* f = std::fopen((dir / "s.dat").c_str(), "r");
    String s;
    EXPECT_EQ(freadstring(f, s), 0);
    EXPECT_EQ(s.size(), static_cast<size_t>(FILE_STRINGBUFFER - 1));
    std::fclose(f);
}
