/*
 * Writes stunt files as set text, then reads them back through the tile name, whose .bfl base
 * selects the matching .bst. The tests cover round-tripping, box placement, mirroring and
 * transforms, the reader's limits, each of which ends the process through an assertion, and a read
 * whose peak memory stays small.
 */
#include "stuntdef.h"
#include "tilefixture.h"

#include "allocationwatch.h"
#include "bytesread.h"

namespace {

// Box1 spans (8, 0, -12) to (12, 4, -8), and Box2 spans (4.5, -0.5, -3) to (6.5, 2.5, -2); each
// bottom is its box's lowest y.
STUNTSETTEXT Set(const std::string& id, const std::string& prev, float time, int score, const std::string& text)
{
    STUNTSETTEXT s;
    s.Identifier = id;
    s.Prev = prev;
    s.Box1Center = {10, 2, -10};
    s.Box1Size = {4, 4, 4};
    s.Box2Center = {5.5f, 1, -2.5f};
    s.Box2Size = {2, 3, 1};
    s.TimeToPass = time;
    s.Score = score;
    s.ScreenText = text;
    return s;
}

TEST_F(TileTest, StuntSetsReadAsWritten)
{
    const std::vector<STUNTSETTEXT> sets = {Set("jump1", "none", 2.5f, 500, "Big Jump"),
                                            Set("auto", "!jump1", 1.0f, 250, "Loop"),
                                            Set("auto", "jump1", 3.0f, -10, "$IDx literal")};
    root.Write("TrkData/Tiles/loop.bst", StuntFileText(sets));
    const std::vector<STUNTDEFINITION> d = ReadStuntDefinitions("loop.bfl");
    ASSERT_EQ(d.size(), 3u);
    // A prev of none gives mode 0 with an empty identifier, !jump1 gives mode 2, and jump1 gives
    // mode 1. Each auto becomes <base>_!_<index>, for example loop_!_1. The $ in the screen text
    // stays literal.
    struct Row {
        const char* id;
        uint8_t mode;
        const char* prev;
        float time;
        int score;
        const char* text;
    } rows[] = {
        {"jump1", 0, "", 2.5f, 500, "Big Jump"},
        {"loop_!_1", 2, "jump1", 1.0f, 250, "Loop"},
        {"loop_!_2", 1, "jump1", 3.0f, -10, "$IDx literal"},
    };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(d[i].StuntIdentifier, rows[i].id);
        EXPECT_EQ(d[i].PrevStuntMode, rows[i].mode);
        EXPECT_EQ(d[i].PrevStuntIdentifier, rows[i].prev);
        EXPECT_FLOAT_EQ(d[i].TimeToPass, rows[i].time);
        EXPECT_EQ(d[i].Score, rows[i].score);
        EXPECT_EQ(d[i].ScreenText, rows[i].text);
        EXPECT_EQ(d[i].ObsoleteFlag, 1);
        EXPECT_FLOAT_EQ(d[i].Box1Min.x, 8);
        EXPECT_FLOAT_EQ(d[i].Box1Max.z, -8);
        EXPECT_FLOAT_EQ(d[i].Box2Min.y, -0.5f);
        EXPECT_FLOAT_EQ(d[i].Box2Max.x, 6.5f);
        EXPECT_FLOAT_EQ(d[i].Box1Bottom, 0);
        EXPECT_FLOAT_EQ(d[i].Box2Bottom, -0.5f);
    }
    // Written again from what was read, the file is the same byte for byte
    // once the identifiers are explicit.
    std::vector<STUNTSETTEXT> again;
    for (const STUNTDEFINITION& def : d)
        again.push_back(StuntSetTextOf(def));
    std::vector<STUNTSETTEXT> explicitIds = sets;
    // Once the read-back names are given explicitly, the written text matches byte for byte.
    explicitIds[1].Identifier = "loop_!_1";
    explicitIds[2].Identifier = "loop_!_2";
    EXPECT_EQ(StuntFileText(again), StuntFileText(explicitIds));
}

TEST_F(TileTest, StuntBoxesPlacedMirroredAndTransformed)
{
    root.Write("TrkData/Tiles/s.bst", StuntFileText({Set("a", "none", 1, 1, "x")}));
    std::vector<STUNTDEFINITION> d = ReadStuntDefinitions("s.bfl");
    // Box1 is moved by (-10, -4, +10), half of 20, 8 and 20 with z's sign reversed: x 8..12
    // becomes -2..2, y 0..4 becomes -4..0, and z -12..-8 becomes -2..2.
    PlaceStuntBoxes(d, 20, 8, 20);
    EXPECT_FLOAT_EQ(d[0].Box1Min.x, -2);
    EXPECT_FLOAT_EQ(d[0].Box1Min.y, -4);
    EXPECT_FLOAT_EQ(d[0].Box1Min.z, -2);
    EXPECT_FLOAT_EQ(d[0].Box1Max.x, 2);
    EXPECT_FLOAT_EQ(d[0].Box1Max.y, 0);
    EXPECT_FLOAT_EQ(d[0].Box1Max.z, 2);
    EXPECT_FLOAT_EQ(d[0].Box1Bottom, 0);  // bottoms stay as read

    d[0].Box1Min.x = -3.5f;
    d[0].Box1Max.x = 1.25f;
    // x is negated and the corners are swapped: -3.5..1.25 becomes -1.25..3.5.
    MirrorStuntBoxes(d);
    EXPECT_EQ(d[0].Box1Min.x, -1.25f);
    EXPECT_EQ(d[0].Box1Max.x, 3.5f);

    // A half turn about Y swaps the corners; they are sorted again.
    const float halfTurn[16] = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 10, 0, 0, 1};
    // The column-major matrix maps x to -x + 10 and z to -z, so x -1.25..3.5 gives 11.25..6.5,
    // which is sorted to 6.5..11.25.
    TransformStuntBoxes(d, halfTurn);
    EXPECT_FLOAT_EQ(d[0].Box1Min.x, 6.5f);
    EXPECT_FLOAT_EQ(d[0].Box1Max.x, 11.25f);
    EXPECT_FLOAT_EQ(d[0].Box1Min.z, -2);
    EXPECT_FLOAT_EQ(d[0].Box1Max.z, 2);
}

TEST_F(TileTest, StuntFileLimits)
{
    // No nostunts.bst was written, so the tile has no sets.
    EXPECT_TRUE(ReadStuntDefinitions("nostunts.bfl").empty());

    // Sixteen sets are accepted, and a seventeenth makes the read exit.
    std::vector<STUNTSETTEXT> sixteen(16, Set("auto", "none", 1, 1, "x"));
    root.Write("TrkData/Tiles/max.bst", StuntFileText(sixteen));
    EXPECT_EQ(ReadStuntDefinitions("max.bfl").size(), 16u);

    sixteen.push_back(Set("auto", "none", 1, 1, "x"));
    root.Write("TrkData/Tiles/over.bst", StuntFileText(sixteen));
    EXPECT_EXIT(ReadStuntDefinitions("over.bfl"), testing::ExitedWithCode(255), "Field.NumStuntDefs <= MAX_STUNT_DEFS");

    // A count beyond 16 bits is a count too big, not the small one it would wrap to.
    std::string wrapped = StuntFileText({Set("auto", "none", 1, 1, "x")});
    const size_t countLine = wrapped.find('\n') + 1;
    // Replaces the count on the second line. As a 16-bit value, 65537 would wrap to 1.
    wrapped.replace(countLine, wrapped.find_first_of("\r\n", countLine) - countLine, "65537");
    root.Write("TrkData/Tiles/wrapped.bst", wrapped);
    EXPECT_EXIT(ReadStuntDefinitions("wrapped.bfl"), testing::ExitedWithCode(255),
                "Field.NumStuntDefs <= MAX_STUNT_DEFS");

    // 28 characters of base name give 32-character identifiers.
    const std::string longName = "abcdefghijklmnopqrstuvwxyz01";
    root.Write("TrkData/Tiles/" + longName + ".bst", StuntFileText({Set("auto", "none", 1, 1, "x")}));
    EXPECT_EXIT(ReadStuntDefinitions(longName + ".bfl"), testing::ExitedWithCode(255), "31 characters max");

    std::string text = StuntFileText({Set("a", "none", 1, 1, "x"), Set("b", "none", 1, 1, "x"),
                                      Set("c", "none", 1, 1, "x"), Set("d", "none", 1, 1, "x")});
    // Spoils the header of the fourth set only, and the message reports its zero-based index 3.
    text.replace(text.rfind("Next: 4"), 5, "Nxt: ");
    root.Write("TrkData/Tiles/next.bst", text);
    EXPECT_EXIT(ReadStuntDefinitions("next.bfl"), testing::ExitedWithCode(255), "expects 'Next:'.*\ni = 3");

    std::string obsolete = StuntFileText({Set("a", "none", 1, 1, "x")});
    obsolete.replace(obsolete.find("1\t\t# obsolete"), 1, "2");
    root.Write("TrkData/Tiles/obs.bst", obsolete);
    EXPECT_EXIT(ReadStuntDefinitions("obs.bfl"), testing::ExitedWithCode(255), "TempString == \"0\"");
}

// A stunt file of one long line without a line end (its rest a hole of
// zeros) is read a line's bound at a time, never held: its count line, the
// line's second piece, gives no sets.
TEST_F(TileTest, NoStuntLineIsHeldWhole)
{
    // Peak heap use can only be measured through the address sanitizer's allocator.
    if (!CanWatchTheHeap())
        GTEST_SKIP() << "the allocations are watched through the address sanitizer's allocator";
    const std::string head = "Brakkon tile's stunt definitions";
    // Only the header is written, and the rest of the LONG_LINE_BYTES-long file is a hole.
    ASSERT_TRUE(WriteSparseFile(root / "TrkData/Tiles/long.bst", {head.begin(), head.end()}, LONG_LINE_BYTES));
    // Starting with one element shows that the empty result really replaced defs.
    std::vector<STUNTDEFINITION> defs(1);
    EXPECT_LT(WatchTheHeap([&] { defs = ReadStuntDefinitions("long.bfl"); }).peakLiveBytes, FAR_BELOW_THE_LINE);
    EXPECT_TRUE(defs.empty());
}

}  // namespace
