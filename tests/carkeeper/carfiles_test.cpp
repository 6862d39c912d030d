#include "carfiles.h"

#include "allocationwatch.h"
#include "bytesread.h"
#include "devicenode.h"
#include "hanglimit.h"
#include "linereader.h"
#include "nativepath.h"
#include "scratchdir.h"
#include "unprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string TenLines()
{
    std::string s;
    for (int i = 1; i <= 10; ++i)
        s += "line " + std::to_string(i) + "\r\n";
    return s;
}

// The bytes read while action runs, as the kernel counts them; SIZE_MAX where
// the system counts none.
uint64_t BytesReadBy(const std::function<void()>& action)
{
    uint64_t before = 0, after = 0;
    if (!BytesReadSoFar(before))
        return SIZE_MAX;
    action();
    return BytesReadSoFar(after) ? after - before : SIZE_MAX;
}

// More than 4 MB, the bound that these files once had, and then 4 GB: the
// rest a hole of zeros that takes no room.
constexpr uint64_t PAST_THE_OLD_BOUND = (uint64_t{4} << 20) + 1;
constexpr uint64_t HUGE_SIZE = (uint64_t{4} << 30) + 1;
// What a reader that stops where its file's text ends reads at most.
constexpr uint64_t FEW_BYTES = uint64_t{1} << 20;

// The head of a car information file: 16 lines, the model line and a wheel.
std::string CarInfoHead(const std::string& model)
{
    std::string text;
    for (int i = 1; i <= 16; ++i)
        text += "l" + std::to_string(i) + "\r\n";
    return text + model + ".p3d # body\r\nwheel=" + model + ".front.p3d\r\n";
}

// As a user without root's override: the car's files, which nobody may read,
// are named with the reason by the readers and the rewrite.
bool LockedFilesAreNamed(const std::string& folder)
{
    if (chmod((folder + "carinfo.bca").c_str(), 0) != 0 || chmod((folder + "version.txt").c_str(), 0) != 0 ||
        !LeaveRootOverride())
        return false;
    std::string name, version, comment, error;
    bool ok = !ReadCarName(folder, name, &error) && error == folder + "carinfo.bca: Permission denied";
    ok = ok && !RetargetCarInfo(folder, "new_(1_0)", error) && error == folder + "carinfo.bca: Permission denied";
    ok = ok && !ReadCarVersion(folder, version, comment, &error) &&
         error == folder + "version.txt: Permission denied" && version == "1.0";
    std::fputs(error.c_str(), stderr);
    return ok;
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

// carinfo.bca is read up to its name, of the name line no more than the name
// holds: what follows, however long, is neither refused nor read.
TEST(ReadCarName, ReadsNoFurtherThanTheName)
{
    const std::string comment(PAST_THE_OLD_BOUND, '-');
    const struct {
        const char* what;
        std::string head;
        uint64_t size;  // the file's size: a hole after head
        const char* name;
        uint64_t mostRead;
    } cases[] = {
        {"lines after the name line", TenLines() + "Big Car # x\r\nline 12\r\n", HUGE_SIZE, "Big Car", FEW_BYTES},
        {"the name line runs into the hole", TenLines() + "Big Car\t", HUGE_SIZE, "Big Car", FEW_BYTES},
        {"a long comment after the name", TenLines() + "Big Car # " + comment + "\r\n", 0, "Big Car", FEW_BYTES},
        {"a long comment before the name", "# " + comment + "\r\n" + TenLines().substr(8) + "Big Car\r\n", 0, "Big Car",
         2 * PAST_THE_OLD_BOUND},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        ASSERT_TRUE(WriteSparseFile(dir / "carinfo.bca", {c.head.begin(), c.head.end()},
                                    std::max<uint64_t>(c.size, c.head.size())));
        std::string name = "old", error;
        const uint64_t read = BytesReadBy([&] { EXPECT_TRUE(ReadCarName(dir / "", name, &error)) << c.what; });
        EXPECT_EQ(name, c.name) << c.what;
        EXPECT_EQ(error, "") << c.what;
        if (read != SIZE_MAX) {
            EXPECT_LT(read, c.mostRead) << c.what;
        }
    }
}

// version.txt is read for its word and as much of the comment as the dialog
// holds.
TEST(ReadCarVersion, ReadsNoFurtherThanTheComment)
{
    const std::string comment(PAST_THE_OLD_BOUND, 'c');
    const struct {
        const char* what;
        std::string head;
        uint64_t size;
        const char* version;
        std::string comment;
    } cases[] = {
        {"a hole after the comment", "2.0\r\nFast on the straights.\r\n", HUGE_SIZE, "2.0", "Fast on the straights.\n"},
        {"a long comment", "2.0\r\n" + comment, 0, "2.0", std::string(CAR_COMMENT_LIMIT, 'c')},
        {"a long comment of long lines", "\r\n 2.1\r\n" + std::string(200, 'c') + "\r\n" + comment, 0, "2.1",
         std::string(200, 'c') + "\n" + std::string(CAR_COMMENT_LIMIT - 201, 'c')},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        ASSERT_TRUE(WriteSparseFile(dir / "version.txt", {c.head.begin(), c.head.end()},
                                    std::max<uint64_t>(c.size, c.head.size())));
        std::string version, text, error;
        const uint64_t read =
            BytesReadBy([&] { EXPECT_TRUE(ReadCarVersion(dir / "", version, text, &error)) << c.what; });
        EXPECT_EQ(version, c.version) << c.what;
        EXPECT_EQ(text, c.comment) << c.what;
        EXPECT_EQ(error, "") << c.what;
        if (read != SIZE_MAX) {
            EXPECT_LT(read, FEW_BYTES) << c.what;
        }
    }
}

// What stands in place of carinfo.bca or version.txt and is no file is named
// with what it is, by each reader and by the rewrite; it stays as it is. So
// is a file that the user may not read (in a child that gives up root's
// override of the permission bits).
TEST(CarFiles, WhatCannotBeReadIsNamed)
{
    ScratchDir dir;
    const struct {
        const char* kind;
        std::function<bool(const std::string&)> make;
    } nodes[] = {
        {"a named pipe", [](const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; }},
        {"a character device", MakePrivateDevice},
        {"a folder", [](const std::string& path) { return std::filesystem::create_directories(path); }},
    };
    for (const auto& node : nodes) {
        const std::string folder = dir / (std::string(node.kind).substr(2) + "/");
        std::filesystem::create_directories(folder);
        if (!node.make(folder + "carinfo.bca") || !node.make(folder + "version.txt"))
            continue;  // only root makes a device
        std::string name = "old", version = "x", comment = "y", error;
        EXPECT_FALSE(ReadCarName(folder, name, &error));
        EXPECT_EQ(error, folder + "carinfo.bca is " + node.kind + ", not a file");
        EXPECT_FALSE(RetargetCarInfo(folder, "new_(1_0)", error));
        EXPECT_EQ(error, folder + "carinfo.bca is " + node.kind + ", not a file");
        EXPECT_FALSE(ReadCarVersion(folder, version, comment, &error));
        EXPECT_EQ(error, folder + "version.txt is " + node.kind + ", not a file");
        EXPECT_EQ(version, "1.0");
        EXPECT_EQ(comment, "");
        EXPECT_EQ(name, "old");
        for (const char* file : {"carinfo.bca", "version.txt"}) {
            struct stat st {};
            EXPECT_TRUE(lstat((folder + file).c_str(), &st) == 0 && !S_ISREG(st.st_mode)) << folder + file;
        }
    }

    dir.Write("locked/carinfo.bca", TenLines() + "Locked\r\n");
    dir.Write("locked/version.txt", "1.5\r\n");
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    EXPECT_EXIT(
        {
            LimitChildTime();
            std::_Exit(LockedFilesAreNamed(dir / "locked/") ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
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

// No file is held whole: the readers and the rewrite hold a buffer's worth
// of it at a time, however long it is.
TEST(CarFiles, NoFileIsHeldWhole)
{
    if (!CanWatchTheHeap())
        GTEST_SKIP() << "the allocations are watched through the address sanitizer's allocator";
    constexpr size_t SIZE = 3 << 20;
    constexpr size_t HELD = 8 * LINE_READER_BUFFER;
    ScratchDir dir;
    std::string text = TenLines() + "Big Car\r\n";
    text += std::string(SIZE - text.size(), 'x');
    dir.Write("carinfo.bca", text);
    dir.Write("version.txt", "2.0\r\n" + std::string(SIZE - 5, 'c'));
    std::string name, version, comment, error;
    EXPECT_LT(WatchTheHeap([&] { EXPECT_TRUE(ReadCarName(dir / "", name)); }).totalBytes, HELD);
    EXPECT_LT(WatchTheHeap([&] { EXPECT_TRUE(ReadCarVersion(dir / "", version, comment)); }).totalBytes, HELD);
    EXPECT_LT(WatchTheHeap([&] { EXPECT_TRUE(RetargetCarInfo(dir / "", "new_(1_0)", error)) << error; }).totalBytes,
              HELD);
    EXPECT_EQ(name, "Big Car");
    EXPECT_EQ(version, "2.0");
    EXPECT_EQ(comment, std::string(CAR_COMMENT_LIMIT, 'c'));
    EXPECT_EQ(std::filesystem::file_size(dir / "carinfo.bca"), SIZE);
}

// Each of the car's text files of one long line without a line end (its rest
// a hole of zeros) is read no further than its reader takes, and never held.
TEST(CarFiles, NoLineIsHeldWhole)
{
    if (!CanWatchTheHeap())
        GTEST_SKIP() << "the allocations are watched through the address sanitizer's allocator";
    ScratchDir dir;
    const std::string info = TenLines() + "Big Car";
    const std::string version = "2.0";
    ASSERT_TRUE(WriteSparseFile(dir / "carinfo.bca", {info.begin(), info.end()}, LONG_LINE_BYTES));
    ASSERT_TRUE(WriteSparseFile(dir / "version.txt", {version.begin(), version.end()}, LONG_LINE_BYTES));
    std::string name, word, comment, error;
    EXPECT_LT(WatchTheHeap([&] { EXPECT_TRUE(ReadCarName(dir / "", name, &error)) << error; }).peakLiveBytes,
              FAR_BELOW_THE_LINE);
    EXPECT_LT(
        WatchTheHeap([&] { EXPECT_TRUE(ReadCarVersion(dir / "", word, comment, &error)) << error; }).peakLiveBytes,
        FAR_BELOW_THE_LINE);
    EXPECT_EQ(name, "Big Car");
    EXPECT_EQ(word, "2.0");
    EXPECT_EQ(comment, "");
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

// A carinfo.bca that is a link is not rewritten: the rewrite, which takes its
// place, would carry the text of the file it names (another car's, a private
// file) into the car's folder. The link and that file stay as they were.
TEST(RetargetCarInfo, ALinkIsNotReadThrough)
{
    ScratchDir dir;
    dir.Write("private/notes", "the modder's private notes\r\n");
    chmod((dir / "private/notes").c_str(), 0600);
    dir.Write("car/.keep", "");
    std::filesystem::create_symlink(dir / "private/notes", dir / "car/carinfo.bca");
    std::string error;
    EXPECT_FALSE(RetargetCarInfo(dir / "car/", "new_(1_0)", error));
    EXPECT_EQ(error, dir / "car/carinfo.bca is a symbolic link, which is not rewritten (links are not followed)");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "car/carinfo.bca"));
    EXPECT_EQ(dir.Read("private/notes"), "the modder's private notes\r\n");
    EXPECT_EQ(ListDirectory(dir / "car"), (std::vector<std::string>{".keep", "carinfo.bca"}));
}

// The rewrite streams through the file: a tail of every byte but the line
// ends, on CR LF lines over several of the reader's buffers, comes out byte
// for byte, and a wheel value longer than a buffer (read twice, back across
// the buffers' edge) takes the new name too.
TEST(RetargetCarInfo, KeepsTheRestByteForByte)
{
    std::string tail;
    for (int line = 0; line < 3000; ++line) {
        for (int i = 0; i < 97; ++i) {
            const char c = static_cast<char>((line * 97 + i) % 256);
            tail.push_back(c == '\r' || c == '\n' ? '\t' : c);
        }
        tail += "\r\n";
    }
    const std::string longValue(2 * LINE_READER_BUFFER, 'x');
    ScratchDir dir;
    dir.Write("carinfo.bca", CarInfoHead("old") + tail + "wheel=" + longValue + ".rear.p3d\r\n" + tail +
                                 "wheel=" + longValue + ".p3d\r\n");
    std::string error;
    ASSERT_TRUE(RetargetCarInfo(dir / "", "new_(2_0)", error)) << error;
    EXPECT_TRUE(dir.Read("carinfo.bca") == CarInfoHead("new_(2_0)") + tail + "wheel=new_(2_0).rear.p3d\r\n" + tail +
                                               "wheel=" + longValue + ".p3d\r\n");
}

// A file past the bound that carinfo.bca once had (its rest a hole of zeros) is
// rewritten whole like any other.
TEST(RetargetCarInfo, AFilePastTheOldBoundIsRewritten)
{
    const std::string head = CarInfoHead("old");
    ScratchDir dir;
    ASSERT_TRUE(WriteSparseFile(dir / "carinfo.bca", {head.begin(), head.end()}, 2 * PAST_THE_OLD_BOUND));
    std::string error;
    ASSERT_TRUE(RetargetCarInfo(dir / "", "new_(2_0)", error)) << error;
    const std::string expected = CarInfoHead("new_(2_0)");
    EXPECT_TRUE(dir.Read("carinfo.bca") == expected + std::string(2 * PAST_THE_OLD_BOUND - head.size(), '\0'));
    std::string name;
    EXPECT_TRUE(ReadCarName(dir / "", name, &error)) << error;
    EXPECT_EQ(name, "l11");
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
