#include "carfiles.h"

#include "allocationwatch.h"
#include "bytereader.h"
#include "scratchdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

std::string TenLines()
{
    std::string s;
    for (int i = 1; i <= 10; ++i)
        s += "line " + std::to_string(i) + "\r\n";
    return s;
}

}  // namespace

TEST(ReadCarName, TakesTheUsefulTextOfLineEleven)
{
    struct Case {
        const char* line11;
        const char* name;
    } cases[] = {
        {"Red Wing   # shown in the list", "Red Wing"},
        {"Red Wing", "Red Wing"},
        {"  Red Wing\t\t", "  Red Wing"},
        {"# only a comment", ""},
        {"$ID trkdata/cars/bandit/carinfo.bca CarInfo.Name", "$ID trkdata/cars/bandit/carinfo.bca CarInfo.Name"},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        dir.Write("car/CarInfo.BCA", TenLines() + c.line11 + "\r\nline 12\r\n");
        std::string name = "old";
        ASSERT_TRUE(ReadCarName(dir / "car/", name)) << c.line11;
        EXPECT_EQ(name, c.name) << c.line11;
    }
}

TEST(ReadCarName, MissingFileIsFalseAndShortFileGivesAnEmptyName)
{
    ScratchDir dir;
    std::string name;
    EXPECT_FALSE(ReadCarName(dir / "", name));
    dir.Write("carinfo.bca", "one\r\ntwo\r\n");
    name = "old";
    EXPECT_TRUE(ReadCarName(dir / "", name));
    EXPECT_EQ(name, "");
    // A comment on an earlier line does not reach line 11.
    dir.Write("carinfo.bca", "# a\r\n# b\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10 # x\r\nName");
    EXPECT_TRUE(ReadCarName(dir / "", name));
    EXPECT_EQ(name, "Name");
}

TEST(ReadCarVersion, VersionWordAndComment)
{
    struct Case {
        const char* file;
        const char* version;
        const char* comment;
    } cases[] = {
        {"1.2\r\nA light stunt car\r\nfor the desert.\r\n", "1.2", "A light stunt car\nfor the desert.\n"},
        {"1.2", "1.2", ""},
        {"1.2\r\n", "1.2", ""},
        {"  2.0b\r\nnice car  \t", "2.0b", "nice car"},
        {"1.3\nLine ends of this system\n", "1.3", "Line ends of this system\n"},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        dir.Write("Version.TXT", c.file);
        std::string version, comment;
        ReadCarVersion(dir / "", version, comment);
        EXPECT_EQ(version, c.version) << c.file;
        EXPECT_EQ(comment, c.comment) << c.file;
    }
}

TEST(ReadCarVersion, DefaultsAndCommentLimit)
{
    ScratchDir dir;
    std::string version = "x", comment = "y";
    ReadCarVersion(dir / "", version, comment);
    EXPECT_EQ(version, "1.0");
    EXPECT_EQ(comment, "");
    dir.Write("version.txt", "3.0\r\n" + std::string(400, 'c'));
    ReadCarVersion(dir / "", version, comment);
    EXPECT_EQ(comment, std::string(CAR_COMMENT_LIMIT, 'c'));
}

// A carinfo.bca or version.txt larger than a text file can be (here a sparse
// one of 4 GB and a byte) is refused before it is read, with its name and
// size; the file stays as it is.
TEST(CarFiles, TextFilesLargerThanTheirKindAreRefusedByTheirSize)
{
    constexpr uint64_t HUGE_SIZE = (uint64_t{4} << 30) + 1;
    ScratchDir dir;
    for (const char* file : {"carinfo.bca", "version.txt"}) {
        dir.Write(file, "");
        ASSERT_EQ(truncate((dir / file).c_str(), static_cast<off_t>(HUGE_SIZE)), 0);
    }
    const std::string tooLargeInfo = TooLargeText(dir / "carinfo.bca", HUGE_SIZE, MAX_TEXT_FILE_BYTES);
    std::string name = "old", version = "x", comment = "y", error;
    EXPECT_FALSE(ReadCarName(dir / "", name, &error));
    EXPECT_EQ(error, tooLargeInfo);
    EXPECT_FALSE(RetargetCarInfo(dir / "", "new_(1_0)", error));
    EXPECT_EQ(error, tooLargeInfo);
    EXPECT_FALSE(ReadCarVersion(dir / "", version, comment, &error));
    EXPECT_EQ(error, TooLargeText(dir / "version.txt", HUGE_SIZE, MAX_TEXT_FILE_BYTES));
    EXPECT_EQ(version, "1.0");
    EXPECT_EQ(comment, "");
    for (const char* file : {"carinfo.bca", "version.txt"})
        EXPECT_EQ(std::filesystem::file_size(dir / file), HUGE_SIZE) << file;

    // A missing file is no error.
    std::filesystem::remove(dir / "version.txt");
    EXPECT_TRUE(ReadCarVersion(dir / "", version, comment, &error));
    EXPECT_FALSE(ReadCarName(dir / "none/", name, &error));
    EXPECT_EQ(error, "");
}

// A symbolic link to nothing in place of carinfo.bca or version.txt is a file
// that is not there (as a save through it would make it); a link in a loop
// is there and cannot be read.
TEST(CarFiles, ALinkToNothingIsAMissingFile)
{
    ScratchDir dir;
    for (const char* file : {"carinfo.bca", "version.txt"})
        ASSERT_EQ(symlink((dir / "gone/file").c_str(), (dir / file).c_str()), 0);
    std::string name = "old", version = "x", comment = "y", error = "none";
    EXPECT_FALSE(ReadCarName(dir / "", name, &error));
    EXPECT_EQ(error, "");
    EXPECT_TRUE(ReadCarVersion(dir / "", version, comment, &error));
    EXPECT_EQ(version, "1.0");
    EXPECT_EQ(comment, "");

    for (const char* file : {"carinfo.bca", "version.txt"}) {
        std::filesystem::remove(dir / file);
        ASSERT_EQ(symlink(file, (dir / file).c_str()), 0);
    }
    EXPECT_FALSE(ReadCarName(dir / "", name, &error));
    EXPECT_EQ(error, dir / "carinfo.bca: Too many levels of symbolic links");
    EXPECT_FALSE(ReadCarVersion(dir / "", version, comment, &error));
    EXPECT_EQ(error, dir / "version.txt: Too many levels of symbolic links");
    EXPECT_EQ(version, "1.0");
}

// The files are read into one buffer: no second whole copy of them is made.
TEST(CarFiles, AFileIsHeldOnceWhileItIsRead)
{
    if (!CanWatchTheHeap())
        GTEST_SKIP() << "the allocations are watched through the address sanitizer's allocator";
    constexpr size_t SIZE = 3 << 20;
    ScratchDir dir;
    std::string text = TenLines() + "Big Car\r\n";
    text += std::string(SIZE - text.size(), 'x');
    dir.Write("carinfo.bca", text);
    dir.Write("version.txt", "2.0\r\n" + std::string(SIZE - 5, 'c'));
    std::string name, version, comment;
    EXPECT_LT(WatchTheHeap([&] { EXPECT_TRUE(ReadCarName(dir / "", name)); }).totalBytes, SIZE * 3 / 2);
    EXPECT_LT(WatchTheHeap([&] { EXPECT_TRUE(ReadCarVersion(dir / "", version, comment)); }).totalBytes, SIZE * 3 / 2);
    EXPECT_EQ(name, "Big Car");
    EXPECT_EQ(version, "2.0");
    EXPECT_EQ(comment, std::string(CAR_COMMENT_LIMIT, 'c'));
}

TEST(RetargetCarInfo, LineSeventeenAndTwoDotWheelsTakeTheNewName)
{
    std::string head;
    for (int i = 1; i <= 16; ++i)
        head += "l" + std::to_string(i) + "\n";
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {head + "oldcar.p3d # body\nx\n", head + "mycar_(1_0).p3d # body\nx\n"},
        {head + "nodots here\n", head + "mycar_(1_0)\n"},
        {"wheel=oldcar.front.p3d\nWHEEL=tyre.p3d\nWheel=a.b.c # c\n",
         "wheel=mycar_(1_0).front.p3d\nWHEEL=tyre.p3d\nWheel=mycar_(1_0).b.c # c\n"},
        // Fewer than 16 line ends: only the wheel values change.
        {"a\nb.c\nwheel=x.y.z", "a\nb.c\nwheel=mycar_(1_0).y.z"},
        // The 16th line end is the end of a wheel value.
        {head.substr(0, head.size() - 4) + "wheel=o.f.p3d\nold.p3d\n",
         head.substr(0, head.size() - 4) + "wheel=mycar_(1_0).f.p3d\nmycar_(1_0).p3d\n"},
        // Exactly two dots; a blank ends the word before "wheel=".
        {"wheel=a.b.c.p3d\nfront wheel=o.f.p3d\n", "wheel=a.b.c.p3d\nfront wheel=mycar_(1_0).f.p3d\n"},
        // A '#' ends the value and starts the next word.
        {"wheel=a.b.p3d#wheel=c.d.p3d\n", "wheel=mycar_(1_0).b.p3d#wheel=c.d.p3d\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RetargetCarInfoText(c.in, "mycar_(1_0)"), c.out) << c.in;
}

TEST(RetargetCarInfo, RewritesTheFileWholeWithCrLf)
{
    ScratchDir dir;
    std::string text;
    for (int i = 1; i <= 16; ++i)
        text += "l" + std::to_string(i) + "\r\n";
    dir.Write("car/CARINFO.bca", text + "old.p3d\r\nwheel=old.front.p3d\r\n");
    std::string error;
    ASSERT_TRUE(RetargetCarInfo(dir / "car/", "new_(2_0)", error)) << error;
    EXPECT_EQ(dir.Read("car/CARINFO.bca"), text + "new_(2_0).p3d\r\nwheel=new_(2_0).front.p3d\r\n");
    EXPECT_FALSE(dir.Exists("car/~carinfo.bca"));
    EXPECT_FALSE(RetargetCarInfo(dir / "none/", "x", error));
    EXPECT_NE(error.find("carinfo.bca"), std::string::npos);
}

TEST(IsBuiltInCar, NameLinesOfTheGameCarsBecomeDisplayNames)
{
    std::string name = "$ID trkdata/cars/bandit/carinfo.bca CarInfo.Name";
    EXPECT_TRUE(IsBuiltInCar(name));
    EXPECT_EQ(name, "Bandit");
    name = "$ID trkdata/cars/Bandit/carinfo.bca CarInfo.Name";  // case matters
    EXPECT_FALSE(IsBuiltInCar(name));
    EXPECT_EQ(name, "$ID trkdata/cars/Bandit/carinfo.bca CarInfo.Name");
    name = "Red Wing";
    EXPECT_FALSE(IsBuiltInCar(name));
}
