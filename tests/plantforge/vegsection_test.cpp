#include "vegsection.h"

#include "bkfileop.h"
#include "bytesread.h"
#include "hanglimit.h"
#include "logfile.h"
#include "path.h"
#include "samplegame.h"
#include "scratchdir.h"
#include "textlines.h"
#include "unprivileged.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A head with a comment that holds three '-' in a row, which must not end it.
const std::string HEAD = Lines({"Brakkon tile object", "Test tile # a comment --- with dashes", "street.p3d", "1 1",
                                "GROUND_FLAT 1", "NONE", "0.0", "0", "0", "1", "default", "h1 h2 stop", ""});

// One line of a set: the value, the fixed run of blanks, the comment.
std::string Field(const std::string& value, int blanks, const std::string& comment)
{
    return value + std::string(static_cast<size_t>(blanks), ' ') + comment;
}

// The section exactly as the editor writes it.
const std::string TWO_SETS = Lines(
    {"------------------- VEGETATION -------------------", "", "2", "", "Next: 1",
     Field("Shrub.veg", 18, "# vegetation file"), Field("0.50", 29, "# probability to set this vegetation at all"),
     Field("10.0 -10.0", 23, "# X/Z center position"), Field("20.0 20.0", 17, "# X/Z placing extensions"),
     Field("auto", 29, "# Y position on tile (or 'auto')"), "", "Next: 2", Field("shrub.veg", 18, "# vegetation file"),
     Field("1.00", 29, "# probability to set this vegetation at all"), Field("3.5 -2.0", 23, "# X/Z center position"),
     Field("4.0 16.0", 17, "# X/Z placing extensions"), Field("2.2", 29, "# Y position on tile (or 'auto')"), ""});

class VegSection : public testing::Test {
protected:
    void SetUp() override
    {
        WriteSampleTree(root.Path());
        BKDir = new BrakkonDirectory(root.Path());
        PForgeInfo = PFORGEINFO{};
        TileHead.clear();
    }
    void TearDown() override
    {
        delete BKDir;
        BKDir = nullptr;
    }
    void WriteTile(const std::string& name, const std::string& text) const
    {
        root.Write("TrkData/Tiles/" + name, text);
    }
    std::string ReadTile(const std::string& name) const { return root.Read("TrkData/Tiles/" + name); }

    ScratchDir root;
};

// A head whose name line holds three '-' in the middle: only a line that
// starts with them is the section marker.
const std::string DASHED_HEAD = Lines({"Brakkon tile object", "Default field---by modder", "field.p3d", "1 1",
                                       "GROUND_FLAT 0", "NONE", "0.0", "0", "0", "0", "default", "stop", ""});

TEST(TileHeadScan, EndsWhereTheReaderFindsTheSection)
{
    struct Case {
        std::string text;
        bool found;
        size_t length;
    } cases[] = {
        {"ab\r\n---x", true, 4},     {"a # c --- d\r\nb\r\n---", true, 16},
        {"a # ---\r\n--", false, 0}, {"no marker at all\r\n", false, 0},
        {"#---\r\n---", true, 6},    {"name---by me\r\nmodel\r\n---", true, 21},
        {"a---\r\n", false, 0},      {"x\r\n \t---- V", true, 5},
        {"x\n---", true, 2},
    };
    for (const Case& c : cases) {
        size_t length = 0;
        const auto* data = reinterpret_cast<const uint8_t*>(c.text.data());
        EXPECT_EQ(FindTileHead(data, c.text.size(), length), c.found) << c.text;
        if (c.found) {
            EXPECT_EQ(length, c.length) << c.text;
        }
    }
}

TEST(TileHeadScan, AMarkerBeyondTheHeadBufferIsRefused)
{
    // Lines of 'x' up to the marker line, whose dashes end the buffer.
    std::string text;
    while (text.size() < TILE_HEAD_SIZE - 3)
        text += std::string(std::min<size_t>(98, TILE_HEAD_SIZE - 3 - text.size() - 2), 'x') + "\r\n";
    ASSERT_EQ(text.size(), TILE_HEAD_SIZE - 3);
    text += "---";
    size_t length = 0;
    EXPECT_TRUE(FindTileHead(reinterpret_cast<const uint8_t*>(text.data()), text.size(), length));
    EXPECT_EQ(length, TILE_HEAD_SIZE - 3);
    text.insert(0, "x");
    EXPECT_FALSE(FindTileHead(reinterpret_cast<const uint8_t*>(text.data()), text.size(), length));
}

// The same boundary in a file: a head whose marker's dashes are the last
// bytes of the head buffer is read from the tile, one byte longer it is not.
TEST_F(VegSection, AHeadToTheHeadBuffersLastByteIsReadFromTheFile)
{
    std::string head;
    while (head.size() < TILE_HEAD_SIZE - 3)
        head += std::string(std::min<size_t>(98, TILE_HEAD_SIZE - 3 - head.size() - 2), 'x') + "\r\n";
    ASSERT_EQ(head.size(), TILE_HEAD_SIZE - 3);
    WriteTile("edge.bfl", head + TWO_SETS);
    String error;
    ASSERT_TRUE(ReadTileHead("edge.bfl", error)) << error;
    EXPECT_EQ(std::string(TileHead.begin(), TileHead.end()), head);
    PForgeInfo.CurrBFLFile = "edge.bfl";
    EXPECT_EQ(CheckLoadedTileHead("edge.bfl", error), LoadedHead::Kept) << error;
    WriteTile("past.bfl", "x" + head + TWO_SETS);
    EXPECT_FALSE(ReadTileHead("past.bfl", error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(std::string(TileHead.begin(), TileHead.end()), head);
}

TEST_F(VegSection, LoadingAndSavingKeepsTheHeadAndTheLayoutByteForByte)
{
    for (const std::string& head : {HEAD, DASHED_HEAD}) {
        SCOPED_TRACE(head);
        WriteTile("mine.bfl", head + TWO_SETS);
        ASSERT_TRUE(ReadTileHead("mine.bfl"));
        EXPECT_EQ(std::string(TileHead.begin(), TileHead.end()), head);
        LoadVegetationSets("mine.bfl", false);
        ASSERT_EQ(PForgeInfo.NumSets, 2);
        EXPECT_EQ(PForgeInfo.Set[0].VegFile, "Shrub.veg");
        EXPECT_FLOAT_EQ(PForgeInfo.Set[0].Probability, 0.5f);
        EXPECT_EQ(PForgeInfo.Set[0].YPosAuto, 1);
        EXPECT_FLOAT_EQ(PForgeInfo.Set[1].Center.x, 3.5f);
        EXPECT_FLOAT_EQ(PForgeInfo.Set[1].Center.z, -2.0f);
        EXPECT_FLOAT_EQ(PForgeInfo.Set[1].YPos, 2.2f);
        String error;
        ASSERT_EQ(WriteTileWithVegetation("copy.bfl", error), VegSaveResult::Saved) << error;
        EXPECT_EQ(ReadTile("copy.bfl"), head + TWO_SETS);
    }
}

TEST_F(VegSection, TheThreeFormsAreWrittenAsTheGameReadsThem)
{
    WriteTile("street.bfl", HEAD + TWO_SETS);
    TileHead.assign(HEAD.begin(), HEAD.end());
    String error;
    PForgeInfo.UseReference = 1;
    PForgeInfo.ReferenceFile = "Street.BFL";
    ASSERT_EQ(WriteTileWithVegetation("ref.bfl", error), VegSaveResult::Saved);
    EXPECT_EQ(ReadTile("ref.bfl"), HEAD + Lines({"------------------- VEGETATION -------------------", "",
                                                 "SAME_VEGETATION_AS", "street.bfl", ""}));
    PForgeInfo.UseReference = 0;
    ASSERT_EQ(WriteTileWithVegetation("none.bfl", error), VegSaveResult::Saved);
    EXPECT_EQ(ReadTile("none.bfl"),
              HEAD + Lines({"------------------- VEGETATION -------------------", "", "NO_VEGETATION", ""}));
    // Re-read: the reference form shows the referenced tile's sets.
    LoadVegetationSets("ref.bfl", false);
    EXPECT_EQ(PForgeInfo.UseReference, 1);
    EXPECT_EQ(PForgeInfo.NumSets, 2);  // the street's sets
    EXPECT_EQ(PForgeInfo.ReferenceFile, "street.bfl");
}

TEST_F(VegSection, ASaveOntoAReadOnlyTileIsRefusedAndTheFileKept)
{
    WriteTile("mine.bfl", HEAD + TWO_SETS);
    ASSERT_TRUE(ReadTileHead("mine.bfl"));
    const std::string path = root.Path() + "/TrkData/Tiles/mine.bfl";
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    if (!IsFileWriteProtected("mine.bfl"))
        GTEST_SKIP() << "the file system lets this user write a read-only file";
    String error;
    EXPECT_EQ(WriteTileWithVegetation("mine.bfl", error), VegSaveResult::ReadOnly);
    EXPECT_EQ(ReadTile("mine.bfl"), HEAD + TWO_SETS);
}

TEST_F(VegSection, DamagedSectionsEndTheProgramWithTheirTexts)
{
    struct Case {
        std::string section;
        std::string message;
    } cases[] = {
        {Lines({"------------------- VEGETATION -------------------", "", "64", ""}), "NumSets < 64"},
        {Lines({"------------------- VEGETATION -------------------", "", "0", ""}), "NumSets > 0"},
        {Lines({"------------------- VEGETATION -------------------", "", "1", "", "Nxt: 1"}), "expects 'Next:'"},
        {Lines({"------------------- VEGETATION -------------------", "", "2", "", "Next: 1", "a.veg", "1.0", "1 1",
                "1 1", "auto"}),
         "ends before its vegetation section"},
        // Cut right after the extensions: the height is missing, not 0.
        {Lines({"------------------- VEGETATION -------------------", "", "1", "", "Next: 1", "a.veg", "1.0", "1 1",
                "1 1"}),
         "ends before its vegetation section is complete.\nbfl = bad.bfl"},
        {Lines({"no marker"}), "ends before its vegetation section"},
    };
    for (const Case& c : cases) {
        WriteTile("bad.bfl", HEAD + c.section);
        EXPECT_EXIT(LoadVegetationSets("bad.bfl", false), testing::ExitedWithCode(255), c.message) << c.section;
    }
    EXPECT_EXIT(LoadVegetationSets("missing.bfl", false), testing::ExitedWithCode(255),
                "Tile object bfl-file doesn't exist!");
    WriteTile("loop.bfl", HEAD + Lines({"------------------- VEGETATION -------------------", "", "SAME_VEGETATION_AS",
                                        "loop.bfl"}));
    EXPECT_EXIT(LoadVegetationSets("loop.bfl", false), testing::ExitedWithCode(255), "Referencing conflict!");
}

// A folder is no tile: named as the reference or as the tile, it is refused
// instead of being read for good.
TEST_F(VegSection, AFolderNamedAsATileIsRefused)
{
    root.Write("TrkData/Tiles/sub.bfl/x", "");
    const struct {
        std::string tile, reference, message;
    } cases[] = {
        {"up.bfl", "..", "Reference bfl-file doesn't exist!\nbfl = .."},
        {"top.bfl", "/", "Reference bfl-file doesn't exist!\nbfl = /"},
        {"sub.bfl", "", "Tile object bfl-file doesn't exist!\nbfl = sub.bfl"},
    };
    for (const auto& c : cases) {
        if (!c.reference.empty())
            WriteTile(c.tile, HEAD + Lines({"------------------- VEGETATION -------------------", "",
                                            "SAME_VEGETATION_AS", c.reference, ""}));
        EXPECT_EXIT(
            {
                LimitChildTime();
                LoadVegetationSets(c.tile, false);
            },
            testing::ExitedWithCode(255), c.message)
            << c.tile;
    }
}

// The loaded tile whose head was edited on disk since it was loaded (or
// that lost its section marker) is not saved over unless asked to: the kept
// head would undo the edit. Other tiles and an unchanged head are saved.
TEST_F(VegSection, AHeadChangedOnDiskIsOnlyReplacedWhenAsked)
{
    WriteTile("mine.bfl", HEAD + TWO_SETS);
    WriteTile("other.bfl", DASHED_HEAD + TWO_SETS);
    ASSERT_TRUE(ReadTileHead("mine.bfl"));
    LoadVegetationSets("mine.bfl", false);
    PForgeInfo.CurrBFLFile = "mine.bfl";
    String error;
    EXPECT_EQ(WriteTileWithVegetation("MINE.BFL", error), VegSaveResult::Saved) << error;
    EXPECT_EQ(WriteTileWithVegetation("other.bfl", error), VegSaveResult::Saved) << error;
    EXPECT_EQ(ReadTile("other.bfl"), HEAD + TWO_SETS);

    std::string edited = HEAD;
    edited.replace(edited.find("street.p3d"), 10, "street2.p3d");
    for (const std::string& onDisk :
         {edited + TWO_SETS, HEAD.substr(0, HEAD.size() - 2) + TWO_SETS, Lines({"no marker"})}) {
        WriteTile("mine.bfl", onDisk);
        String why;
        EXPECT_EQ(CheckLoadedTileHead("mine.bfl", why), LoadedHead::Changed) << onDisk;
        EXPECT_EQ(WriteTileWithVegetation("Mine.bfl", error), VegSaveResult::HeadChanged) << onDisk;
        EXPECT_EQ(ReadTile("mine.bfl"), onDisk);
    }
    EXPECT_EQ(WriteTileWithVegetation("mine.bfl", error, ChangedHead::Replace), VegSaveResult::Saved) << error;
    EXPECT_EQ(ReadTile("mine.bfl"), HEAD + TWO_SETS);
}

// The section of a tile that uses the vegetation of another.
std::string ReferenceTo(const std::string& name)
{
    return Lines({"------------------- VEGETATION -------------------", "", "SAME_VEGETATION_AS", name, ""});
}

constexpr uint64_t FOUR_GB_AND_ONE = (uint64_t{4} << 30) + 1;

// A tile saved as a reference must not break the tiles that use its
// vegetation (the game follows one reference only): the save is refused and
// names them. Names are found as the game finds them (any case, links
// followed), also in a tile of gigabytes; a neighbour that cannot be read
// blocks nothing.
TEST_F(VegSection, ATileOthersUseTheVegetationOfIsNotSavedAsAReference)
{
    const std::string tiles = root.Path() + "/TrkData/Tiles/";
    WriteTile("a.bfl", HEAD + TWO_SETS);
    WriteTile("b.bfl", DASHED_HEAD + ReferenceTo("A.BFL"));
    WriteTile("c.bfl", DASHED_HEAD + TWO_SETS);
    WriteTile("d.bfl", HEAD + ReferenceTo("alias.bfl"));
    ASSERT_EQ(symlink("a.bfl", (tiles + "alias.bfl").c_str()), 0);
    WriteTile("huge.bfl", HEAD + ReferenceTo("a.bfl"));
    ASSERT_EQ(truncate((tiles + "huge.bfl").c_str(), FOUR_GB_AND_ONE), 0);
    ASSERT_EQ(mkfifo((tiles + "pipe.bfl").c_str(), 0600), 0);
    WriteTile("e.bfl", HEAD + ReferenceTo("new.bfl"));
    const std::string a = ReadTile("a.bfl"), b = ReadTile("b.bfl"), c = ReadTile("c.bfl");

    ASSERT_TRUE(ReadTileHead("a.bfl"));
    LoadVegetationSets("a.bfl", false);
    PForgeInfo.CurrBFLFile = "a.bfl";
    PForgeInfo.ReferenceFile = "c.bfl";
    const int16_t sets = PForgeInfo.NumSets;
    String error;
    // Neither as a reference nor without sets (NO_VEGETATION).
    for (const uint8_t reference : {1, 0}) {
        SCOPED_TRACE(reference);
        PForgeInfo.UseReference = reference;
        PForgeInfo.NumSets = reference ? sets : 0;
        EXPECT_EQ(WriteTileWithVegetation("a.bfl", error), VegSaveResult::UsedAsReference);
        EXPECT_EQ(error, "b.bfl and 2 other tiles use the vegetation of 'a.bfl': they would no longer load");
        EXPECT_EQ(ReadTile("a.bfl"), a);
        EXPECT_EQ(ReadTile("b.bfl"), b);
        EXPECT_EQ(ReadTile("c.bfl"), c);
        // A new tile that a tile names already is its vegetation too.
        EXPECT_EQ(WriteTileWithVegetation("New.bfl", error), VegSaveResult::UsedAsReference);
        EXPECT_EQ(error, "e.bfl uses the vegetation of 'New.bfl': it would no longer load");
        EXPECT_FALSE(root.Exists("TrkData/Tiles/New.bfl"));
    }

    // Its own sets it may save; and once no tile uses it, the reference too.
    PForgeInfo.NumSets = sets;
    EXPECT_EQ(WriteTileWithVegetation("a.bfl", error), VegSaveResult::Saved) << error;
    PForgeInfo.UseReference = 1;
    std::remove((tiles + "b.bfl").c_str());
    std::remove((tiles + "d.bfl").c_str());
    std::remove((tiles + "huge.bfl").c_str());
    EXPECT_EQ(WriteTileWithVegetation("a.bfl", error), VegSaveResult::Saved) << error;
    EXPECT_EQ(ReadTile("a.bfl"), HEAD + ReferenceTo("c.bfl"));
}

// A tile is not saved as a reference to one whose vegetation the game could
// not give it: a tile that uses another's itself, or one that has none. The
// refusal names that tile and nothing is written.
TEST_F(VegSection, ATileIsNotSavedAsAReferenceToOneWithoutSetsOfItsOwn)
{
    WriteTile("mine.bfl", HEAD + TWO_SETS);
    WriteTile("b.bfl", HEAD + ReferenceTo("mine.bfl"));
    WriteTile("none.bfl",
              HEAD + Lines({"------------------- VEGETATION -------------------", "", "NO_VEGETATION", ""}));
    const std::string mine = ReadTile("mine.bfl"), b = ReadTile("b.bfl"), none = ReadTile("none.bfl");
    TileHead.assign(HEAD.begin(), HEAD.end());
    PForgeInfo.UseReference = 1;
    const struct {
        const char* reference;
        const char* says;
    } cases[] = {
        {"b.bfl", "BFL file 'b.bfl' uses the vegetation of another tile itself!"},
        {"None.BFL", "BFL file 'None.BFL' has no vegetation of its own!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        PForgeInfo.ReferenceFile = c.reference;
        String error;
        for (const char* file : {"new.bfl", "mine.bfl"}) {
            EXPECT_EQ(WriteTileWithVegetation(file, error), VegSaveResult::BadReference) << file;
            EXPECT_EQ(error, c.says);
        }
        EXPECT_FALSE(root.Exists("TrkData/Tiles/new.bfl"));
        EXPECT_EQ(ReadTile("mine.bfl"), mine);
        EXPECT_EQ(ReadTile("b.bfl"), b);
        EXPECT_EQ(ReadTile("none.bfl"), none);
    }
}

// A tile past 4 MiB: with a comment of 5 MB on its section's keyword line, or
// made tail bytes longer by a hole after its section.
struct LargeTile {
    const char* what;
    bool comment;
    uint64_t tail;
};
constexpr size_t FIVE_MB = 5'000'000;
constexpr uint64_t FOUR_MIB = uint64_t{4} << 20;

// The tile with a comment of 5 MB at the end of its keyword line, the third
// line from the marker.
std::string WithKeywordComment(std::string tile)
{
    size_t at = tile.find("\r\n---");
    for (int line = 0; line < 3; ++line)
        at = tile.find("\r\n", at + 2);
    return tile.insert(at, " # " + std::string(FIVE_MB, 'x'));
}

// Tiles past 4 MiB that the game's tile loader takes: a long comment inside
// the section, a tail of gigabytes after it (which neither reader reaches).
// Each loads, gives its vegetation, is found as the neighbour that uses the
// edited tile's vegetation, and saves as a small one: its head kept, the
// section as written, nothing of what followed. The tail is never read.
TEST_F(VegSection, TilesPastFourMiBLoadAndSaveAsSmallOnes)
{
    const std::string tiles = root.Path() + "/TrkData/Tiles/";
    const LargeTile cases[] = {
        {"a comment of 5 MB in the section", true, 0},
        {"a tail of 4 GiB after the section", false, FOUR_GB_AND_ONE},
    };
    for (const LargeTile& c : cases) {
        SCOPED_TRACE(c.what);
        const auto write = [&](const std::string& name, const std::string& tile) {
            WriteTile(name, c.comment ? WithKeywordComment(tile) : tile);
            if (c.tail) {
                ASSERT_EQ(truncate((tiles + name).c_str(), static_cast<off_t>(tile.size() + c.tail)), 0);
            }
            ASSERT_GT(std::filesystem::file_size(tiles + name), FOUR_MIB);
        };
        write("big.bfl", HEAD + TWO_SETS);
        write("user.bfl", DASHED_HEAD + ReferenceTo("big.bfl"));
        const uint64_t bigSize = std::filesystem::file_size(tiles + "big.bfl");
        const uint64_t userSize = std::filesystem::file_size(tiles + "user.bfl");
        PForgeInfo = PFORGEINFO{};
        TileHead.clear();
        uint64_t readBefore = 0, readAfter = 0;
        const bool counted = BytesReadSoFar(readBefore);

        String error;
        const bool loaded = ReadTileHead("big.bfl", error);
        EXPECT_TRUE(loaded) << error;
        if (!loaded)
            continue;
        EXPECT_EQ(std::string(TileHead.begin(), TileHead.end()), HEAD);
        LoadVegetationSets("big.bfl", false);
        EXPECT_EQ(PForgeInfo.NumSets, 2);
        EXPECT_FLOAT_EQ(PForgeInfo.Set[1].YPos, 2.2f);
        PForgeInfo.CurrBFLFile = "big.bfl";
        String why;
        EXPECT_EQ(CheckReferenceTile("big.bfl", why), ReferenceUse::Usable) << why;
        EXPECT_EQ(CheckLoadedTileHead("big.bfl", error), LoadedHead::Kept) << error;

        // Found as the neighbour that would break without the sets.
        EXPECT_EQ(TilesUsingVegetationOf("big.bfl"), std::vector<String>{"user.bfl"});
        PForgeInfo.NumSets = 0;
        EXPECT_EQ(WriteTileWithVegetation("big.bfl", error), VegSaveResult::UsedAsReference);
        EXPECT_EQ(error, "user.bfl uses the vegetation of 'big.bfl': it would no longer load");
        EXPECT_EQ(std::filesystem::file_size(tiles + "big.bfl"), bigSize);
        EXPECT_EQ(std::filesystem::file_size(tiles + "user.bfl"), userSize);

        PForgeInfo.NumSets = 2;
        EXPECT_EQ(WriteTileWithVegetation("big.bfl", error), VegSaveResult::Saved) << error;
        if (counted && BytesReadSoFar(readAfter)) {
            EXPECT_LT(readAfter - readBefore, 8 * FIVE_MB);
        }
        EXPECT_EQ(ReadTile("big.bfl"), HEAD + TWO_SETS);
    }
}

// A head past the head buffer is refused as before, however large the tile:
// only the buffer's bytes are read, and the marker is not among them.
TEST_F(VegSection, AHeadPastTheHeadBufferIsRefusedHoweverLargeTheTile)
{
    WriteTile("mine.bfl", HEAD + TWO_SETS);
    ASSERT_TRUE(ReadTileHead("mine.bfl"));
    PForgeInfo.CurrBFLFile = "mine.bfl";
    std::string longHead = HEAD;
    longHead.insert(longHead.find("\r\n"), " # " + std::string(FIVE_MB, '-'));
    WriteTile("mine.bfl", longHead + TWO_SETS);
    uint64_t readBefore = 0, readAfter = 0;
    const bool counted = BytesReadSoFar(readBefore);
    String error;
    EXPECT_FALSE(ReadTileHead("mine.bfl", error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(std::string(TileHead.begin(), TileHead.end()), HEAD);
    EXPECT_EQ(CheckLoadedTileHead("mine.bfl", error), LoadedHead::Changed) << error;
    if (counted && BytesReadSoFar(readAfter)) {
        EXPECT_LT(readAfter - readBefore, 4 * TILE_HEAD_SIZE);
    }
}

// The tiles that use a tile's vegetation are looked for in the folder the
// program stands in. When the system cannot name that folder (it was removed,
// and the tiles folder could not be entered), none are found and the log says
// why; the program goes on.
TEST_F(VegSection, AFolderTheSystemCannotNameIsLoggedNotFatal)
{
    namespace fs = std::filesystem;
    // The folders down to the tiles may be listed by others.
    const std::string top = fs::temp_directory_path().string();
    for (fs::path p = root / "TrkData"; p.string().size() > top.size(); p = p.parent_path())
        fs::permissions(p, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    EXPECT_EXIT(
        {
            LimitChildTime();
            BKLog = new LogFile(root / "plantforge.log");
            const std::string gone = root / "gone";
            fs::create_directory(gone);
            if (chdir(gone.c_str()) != 0 || rmdir(gone.c_str()) != 0 ||
                chmod((root / "TrkData/Tiles").c_str(), 0) != 0 || !LeaveRootOverride())
                _exit(2);
            _exit(TilesUsingVegetationOf("street.bfl").empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0),
        "The tiles were not looked at for a reference to street.bfl: No such file or directory");
    fs::permissions(root / "TrkData/Tiles", fs::perms::owner_all, fs::perm_options::add);  // for the clean-up
}

TEST_F(VegSection, SixtyThreeSetsLoad)
{
    std::string section = Lines({"------------------- VEGETATION -------------------", "", "63", ""});
    for (int i = 0; i < 63; ++i)
        section += Lines({"Next: " + std::to_string(i + 1), "shrub.veg", "1.0", "1 -1", "2 2", "auto", ""});
    WriteTile("many.bfl", HEAD + section);
    LoadVegetationSets("many.bfl", false);
    EXPECT_EQ(PForgeInfo.NumSets, 63);
}

}  // namespace
