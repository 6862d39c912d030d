/*
 * Checks the tile file readers against texts written into a scratch game folder: ReadFieldInfo
 * reads only the header, ReadTileFile also reads the shift-constraint words and the vegetation
 * section, and GetTileModelFile reads the model name. Each test builds the text from Header or
 * PlainHeader, constraint words and a vegetation part through TileText, writes it with WriteTile,
 * and reads it back. A refused file must end the process with exit code 255 and print a message,
 * which EXPECT_EXIT matches as a regular expression. The header reader stops before the constraint
 * words, so a fault that lies only there does not stop ReadFieldInfo.
 */
#include "fieldinfo.h"
#include "hanglimit.h"
#include "object.h"
#include "tilefixture.h"

namespace {

// A vegetation part made only of the NO_VEGETATION keyword, so the tile reads with no vegetation
// sets at all.
const std::string NOVEG = Lines({"NO_VEGETATION"});

// Builds the eleven header lines in PlainHeader's order: title, name, model, size, ground, hill
// replacement, the value read as AuxValue (2.5 here), a fixed "1", the checkpoint, another fixed
// "1" and the probe height.
std::string Header(const std::string& size, const std::string& ground, const std::string& hill,
                   const std::string& checkpoint, const std::string& probe)
{
    return Lines({"title", "Crossing", "cross.p3d", size, ground, "NONE" == hill ? "NONE" : hill, "2.5", "1",
                  checkpoint, "1", probe});
}

TEST_F(TileTest, HeaderFieldsAndFlags)
{
    // The checkpoint argument holds the ctftarget keyword and the gate line joined by CRLF, so it
    // adds one header line; the four numbers 1.5 -2 3 4.25 are read as the two gate points (x, y).
    WriteTile("cross.bfl",
              TileText(Header("2 2", "GROUND_EDGE 1", "NONE", "ctftarget\r\n1.5 -2 3 4.25", "12.5"), "stop", NOVEG));
    const FIELDINFO f = ReadFieldInfo("cross.bfl");
    EXPECT_EQ(f.FieldFile, "cross.bfl");
    EXPECT_EQ(f.FieldName, "Crossing");
    EXPECT_EQ(f.ModelFile, "cross.p3d");
    EXPECT_EQ(f.HillReplacement, "NONE");
    EXPECT_EQ(f.SizeX, 2);
    EXPECT_EQ(f.SizeY, 2);
    // The header carries non-zero values and a checkpoint, so three header flags and the
    // checkpoint flag join the GROUND_EDGE flag; the tiles in HeaderVariantsRead have zeros in
    // those places and carry only their ground flag.
    EXPECT_EQ(f.FieldFlags, FIELDFLAG_GROUND_EDGE | FIELDFLAG_HEADER1 | FIELDFLAG_HEADER2 | FIELDFLAG_IS_CHECKPOINT |
                                FIELDFLAG_HEADER3);
    EXPECT_FLOAT_EQ(f.AuxValue, 2.5f);
    EXPECT_FLOAT_EQ(f.ProbeHeight, 12.5f);
    EXPECT_FLOAT_EQ(f.CheckpointGate[0].x, 1.5f);
    EXPECT_FLOAT_EQ(f.CheckpointGate[0].y, -2.0f);
    EXPECT_FLOAT_EQ(f.CheckpointGate[1].x, 3.0f);
    EXPECT_FLOAT_EQ(f.CheckpointGate[1].y, 4.25f);
    // A tile read this way has no stunt definitions and leaves both pointers null.
    EXPECT_EQ(f.NumStuntDefs, 0);
    EXPECT_EQ(f.StuntDef, nullptr);
    EXPECT_EQ(f.Nodelist, nullptr);
    // The model file is the third header line, and the model-name reader returns it without the
    // rest of the tile.
    EXPECT_EQ(GetTileModelFile("cross.bfl"), "cross.p3d");
}

TEST_F(TileTest, HeaderVariantsRead)
{
    // Each case gives the header lines that vary and the values they must read as; the remaining
    // lines are zeros.
    struct Case {
        std::string size, ground, hill, checkpoint, probe;
        int sx, sy;
        uint16_t ground_flag;
        float probeHeight;
    } cases[] = {
        {"1 2", "GROUND_FLAT 0", "NONE", "0", "default", 1, 2, FIELDFLAG_GROUND_FLAT, 100.0f},
        {"2 1", "GROUND_SIDE", "NONE", "0", "default ", 2, 1, FIELDFLAG_GROUND_SIDE, 100.0f},
        {"1\r\n1", "GROUND_FLAT", "hill.bfl", "0", "Default", 1, 1, FIELDFLAG_GROUND_FLAT, 0.0f},
    };
    for (const Case& c : cases) {
        std::string header = Lines({"t", "n", "m.p3d", c.size, c.ground});
        // A ground word with no number after it gets its value on a separate "0" line, so the
        // reader takes the number from the same line or the next one, just as the size "1\r\n1"
        // spans two lines.
        if (c.ground.find(' ') == std::string::npos)
            header += Lines({"0"});
        // In the cases, "default" and "default " give a probe height of 100 and "Default" gives 0;
        // the hill replacement hill.bfl is accepted here on a 1x1 tile.
        header += Lines({c.hill, "0", "0", c.checkpoint, "0", c.probe});
        WriteTile("v.bfl", TileText(header, "stop", NOVEG));
        const FIELDINFO f = ReadFieldInfo("v.bfl");
        EXPECT_EQ(f.SizeX, c.sx) << c.size;
        EXPECT_EQ(f.SizeY, c.sy) << c.size;
        EXPECT_EQ(f.FieldFlags, c.ground_flag) << c.size;
        EXPECT_EQ(f.HillReplacement, c.hill);
        EXPECT_FLOAT_EQ(f.ProbeHeight, c.probeHeight) << c.probe;
    }
}

TEST_F(TileTest, BrokenHeadersStopWithTheirMessages)
{
    // Each case is a header that the reader refuses, paired with the message that must appear;
    // only one value in each case breaks a rule.
    struct Case {
        std::string header, message;
    } cases[] = {
        {Header("3 1", "GROUND_FLAT 0", "NONE", "0", "default"), "bigger than 2x2"},
        {Header("0 1", "GROUND_FLAT 0", "NONE", "0", "default"), "0 field units"},
        {Header("-1 1", "GROUND_FLAT 0", "NONE", "0", "default"), "less than 1 field unit in width or height"},
        {Header("2 -2", "GROUND_FLAT 0", "NONE", "0", "default"), "less than 1 field unit in width or height"},
        // Sizes beyond a 16-bit number are sizes too big, not negative ones.
        {Header("99999 99999", "GROUND_FLAT 0", "NONE", "0", "default"), "bigger than 2x2"},
        {Header("1 -99999", "GROUND_FLAT 0", "NONE", "0", "default"), "less than 1 field unit in width or height"},
        {Header("1 1", "GROUND_HILL 0", "NONE", "0", "default"), "GROUND_FLAT, GROUND_SIDE or GROUND_EDGE"},
        {Header("2 2", "GROUND_FLAT 0", "hill.bfl", "0", "default"), "replacement\nfor a hill gradient"},
        {Header("1 1", "GROUND_FLAT 0", "NONE", "yes", "default"), "ctftarget"},
    };
    for (const Case& c : cases) {
        WriteTile("bad.bfl", TileText(c.header, "stop", NOVEG));
        // The read runs in a death-test child process; the case passes only if that child exits
        // with 255 and its output matches the message.
        EXPECT_EXIT(ReadFieldInfo("bad.bfl"), testing::ExitedWithCode(255), c.message);
    }
    // A file that does not exist gets its own message rather than a parse fault.
    EXPECT_EXIT(ReadFieldInfo("missing.bfl"), testing::ExitedWithCode(255), "A tile object file doesn't exist!");
}

TEST_F(TileTest, ShiftConstraintWords)
{
    // The constraint words are H1, H2, V1 and V2 in any order and in either case, separated by
    // spaces or line ends and closed by "stop"; each word sets one of four bytes in the order h1,
    // h2, v1, v2.
    struct Case {
        std::string words;
        uint8_t h1, h2, v1, v2;
    } cases[] = {
        {"H1 stop", 1, 0, 0, 0},
        {"h1 h2 v1 v2 stop", 1, 1, 1, 1},
        {"v2\r\nstop", 0, 0, 0, 1},
        {"stop", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        WriteTile("c.bfl", TileText(PlainHeader(), c.words, NOVEG));
        const TILEFILE t = ReadTileFile("c.bfl");
        const uint8_t* s = t.Field.ShiftConstraint;
        EXPECT_EQ(std::vector<int>(s, s + 4), std::vector<int>({c.h1, c.h2, c.v1, c.v2})) << c.words;
        EXPECT_TRUE(t.VegetationSets.empty());
    }
    // An unknown word such as x1 ends the tile read with the shifting-constraint message.
    WriteTile("x.bfl", TileText(PlainHeader(), "x1 stop", NOVEG));
    EXPECT_EXIT(ReadTileFile("x.bfl"), testing::ExitedWithCode(255), "shifting constraint");
    // The header reader never reaches the constraint words.
    EXPECT_EQ(ReadFieldInfo("x.bfl").FieldName, "Street");
}

// Two sets: a count line, then each set opens with "Next: n" and gives the vegetation file,
// probability, X/Z centre, X/Z extents and the Y position or 'auto'; text after a tab and '#' is a
// comment, and set 2 shows that the comments may be left out.
const std::string TWO_SETS = Lines(
    {"2", "", "Next: 1", "tree.veg\t\t# vegetation file", "0.75\t\t# probability to set this vegetation at all",
     "10.0 -5.5\t\t# X/Z center position", "8.0 4.0\t\t# X/Z placing extensions",
     "auto\t\t# Y position on tile (or 'auto')", "", "Next: 2", "rock.veg", "1.00", "2.5 -17.5", "3.0 3.0", "1.5", ""});

TEST_F(TileTest, VegetationSectionReads)
{
    // "h2" sets the second constraint byte, which is checked at the end of this test alongside the
    // sets.
    WriteTile("park.bfl", TileText(PlainHeader(), "h2 stop", TWO_SETS));
    const TILEFILE t = ReadTileFile("park.bfl");
    ASSERT_EQ(t.VegetationSets.size(), 2u);
    const VEGETATIONINSTANCETEMP& a = t.VegetationSets[0];
    EXPECT_EQ(a.VegFile, "tree.veg");
    EXPECT_FLOAT_EQ(a.Probability, 0.75f);
    EXPECT_FLOAT_EQ(a.Center.x, 10.0f);
    EXPECT_FLOAT_EQ(a.Center.z, -5.5f);
    EXPECT_FLOAT_EQ(a.Box.x, 8.0f);
    EXPECT_FLOAT_EQ(a.Box.z, 4.0f);
    // 'auto' sets YPosAuto to 1, while a number sets it to 0 and is kept in YPos, as set 2's 1.5
    // shows.
    EXPECT_EQ(a.YPosAuto, 1);
    const VEGETATIONINSTANCETEMP& b = t.VegetationSets[1];
    EXPECT_EQ(b.VegFile, "rock.veg");
    EXPECT_EQ(b.YPosAuto, 0);
    EXPECT_FLOAT_EQ(b.YPos, 1.5f);
    EXPECT_EQ(t.Field.ShiftConstraint[1], 1);

    // A tile that uses the sets of another reads the same sets.
    WriteTile("park2.bfl", TileText(PlainHeader(), "stop", Lines({"SAME_VEGETATION_AS", "park.bfl"})));
    // park2.bfl takes both sets from park.bfl but keeps its own file name in FieldFile.
    const TILEFILE u = ReadTileFile("park2.bfl");
    ASSERT_EQ(u.VegetationSets.size(), 2u);
    EXPECT_EQ(u.VegetationSets[1].VegFile, "rock.veg");
    EXPECT_EQ(u.Field.FieldFile, "park2.bfl");
}

TEST_F(TileTest, BrokenVegetationSectionsStop)
{
    WriteTile("none.bfl", TileText(PlainHeader(), "stop", NOVEG));
    // ref.bfl points to a tile with no sets, which is refused as having zero sets; refref.bfl
    // points to a tile that itself only references, so a reference is followed one level only.
    WriteTile("ref.bfl", TileText(PlainHeader(), "stop", Lines({"SAME_VEGETATION_AS", "none.bfl"})));
    WriteTile("refref.bfl", TileText(PlainHeader(), "stop", Lines({"SAME_VEGETATION_AS", "ref.bfl"})));
    WriteTile("lost.bfl", TileText(PlainHeader(), "stop", Lines({"SAME_VEGETATION_AS", "gone.bfl"})));
    // "Nxt:" in place of "Next:" stops the read, and a count of 65 exceeds MAX_VEGETATION_SETS
    // before any set is read.
    WriteTile("nonext.bfl", TileText(PlainHeader(), "stop", Lines({"1", "", "Nxt: 1", "tree.veg"})));
    WriteTile("many.bfl", TileText(PlainHeader(), "stop", Lines({"65", "", "Next: 1"})));
    // A referenced file without the marker line ends instead of reading on forever.
    WriteTile("plain.txt", "just text\r\n");
    WriteTile("nomark.bfl", TileText(PlainHeader(), "stop", Lines({"SAME_VEGETATION_AS", "plain.txt"})));
    // A folder named as the other tile is no tile (its reading would never end).
    WriteTile("updir.bfl", TileText(PlainHeader(), "stop", Lines({"SAME_VEGETATION_AS", ".."})));
    WriteTile("rootdir.bfl", TileText(PlainHeader(), "stop", Lines({"SAME_VEGETATION_AS", "/"})));
    // Writing a file inside sub.bfl makes sub.bfl a folder, which is then refused both as a
    // referenced tile and when it is read directly.
    root.Write("TrkData/Tiles/sub.bfl/x", "");
    WriteTile("subdir.bfl", TileText(PlainHeader(), "stop", Lines({"SAME_VEGETATION_AS", "sub.bfl"})));
    struct Case {
        const char* file;
        const char* message;
    } cases[] = {
        {"ref.bfl", "VegFilesUsed > 0"},
        {"refref.bfl", "Other tile also just references vegetation!\nfieldfile = refref.bfl"},
        {"lost.bfl", "A BFL tile file referenced to does not exist!\nfieldfile = lost.bfl"},
        {"nonext.bfl", "expects 'Next:'"},
        {"many.bfl", "VegFilesUsed <= MAX_VEGETATION_SETS"},
        {"nomark.bfl", "VegFilesUsed > 0"},
        {"updir.bfl", "A BFL tile file referenced to does not exist!\nfieldfile = updir.bfl"},
        {"rootdir.bfl", "A BFL tile file referenced to does not exist!\nfieldfile = rootdir.bfl"},
        {"subdir.bfl", "A BFL tile file referenced to does not exist!\nfieldfile = subdir.bfl"},
        {"sub.bfl", "A tile object file doesn't exist!\nfieldfile = sub.bfl"},
    };
    // LimitChildTime runs inside each death-test child before the read, so it bounds only that
    // child's process and not the test itself.
    for (const Case& c : cases)
        EXPECT_EXIT(
            {
                LimitChildTime();
                ReadTileFile(c.file);
            },
            testing::ExitedWithCode(255), c.message)
            << c.file;
}

// A tile is read whole or not at all: a file that ends before a value the
// reader needs, a line too long for the text reader (its rest would be read as
// the next value) and a vegetation file name too long to name its object are
// refused with the file named, where they would have read as zeros, as a
// misleading fault further on or as an assertion without a file.
TEST_F(TileTest, DamagedTilesAreRefusedWithWhatIsWrong)
{
    // whole is the complete park tile with two sets; lastSet is the offset of set 2's "Next:"
    // line, and after(text) gives the offset just past the first occurrence of text, where the
    // cuts below are made.
    const std::string whole = TileText(PlainHeader(), "stop", TWO_SETS);
    const size_t lastSet = whole.find("Next: 2");
    const auto after = [&whole](const std::string& text) { return whole.find(text) + text.size(); };
    const std::string sectionEnds = "The file ends before its vegetation section is complete.\nfieldfile = park.bfl\n";
    // A name of MAX_OBJNAME_LENGTH characters is refused, and one with a character fewer is
    // accepted further down; the message and the comment put that limit at 63 characters.
    const std::string longVeg(MAX_OBJNAME_LENGTH, 'v');
    std::string longVegTile = whole;
    // 8 is the length of "rock.veg", so the long name replaces set 2's file name exactly; likewise
    // 10 is the length of "street.p3d", which is replaced by a 5000-character model name.
    longVegTile.replace(longVegTile.find("rock.veg"), 8, longVeg);
    std::string longModelTile = whole;
    longModelTile.replace(longModelTile.find("street.p3d"), 10, std::string(5000, 'm'));
    const struct {
        std::string text, message;
    } cases[] = {
        {whole.substr(0, lastSet), sectionEnds},                // the count promises a set more
        {whole.substr(0, lastSet + 3), sectionEnds},            // inside "Next:"
        {whole.substr(0, after("rock.veg\r\n")), sectionEnds},  // no probability, centre, extents
        {whole.substr(0, after("rock.veg\r\n1.")), sectionEnds},
        {whole.substr(0, after("3.0 3.0\r\n")), sectionEnds},  // no height
        {whole.substr(0, after("0\r\n0\r\n0\r\n")),
         "The file ends before its header is complete.\n\nfieldfile = park.bfl\n"},
        {longModelTile, "A line is too long \\(4095 characters or more\\): 'm{32}\\.\\.\\.'\n\nfieldfile = park.bfl\n"},
        {longVegTile,
         "The vegetation file name of set 2 is longer than 63 characters: 'v{32}\\.\\.\\.'\nfieldfile = park.bfl\n"},
    };
    for (const auto& c : cases) {
        WriteTile("park.bfl", c.text);
        EXPECT_EXIT(ReadTileFile("park.bfl"), testing::ExitedWithCode(255), c.message) << c.text.size();
    }
    // The header reader of the track refuses a cut or over-long header alike.
    WriteTile("park.bfl", cases[5].text);
    // cases[5] is the cut header, which is refused just as ReadTileFile refuses it.
    EXPECT_EXIT(ReadFieldInfo("park.bfl"), testing::ExitedWithCode(255), "ends before its header is complete");
    WriteTile("park.bfl", longModelTile);
    EXPECT_EXIT(ReadFieldInfo("park.bfl"), testing::ExitedWithCode(255), "A line is too long");
    EXPECT_EXIT(GetTileModelFile("park.bfl"), testing::ExitedWithCode(255), "A line is too long");

    // Whole values: the final empty line and the last line end may go; a name
    // of 63 characters names its object.
    longVegTile = whole;
    longVegTile.replace(longVegTile.find("rock.veg"), 8, longVeg.substr(1));
    // Since every line ends in CRLF, whole ends "1.5\r\n\r\n": dropping 2 bytes removes the empty
    // line, dropping 4 also removes the last line end, and YPos still reads 1.5.
    for (const std::string& text :
         {whole.substr(0, whole.size() - 2), whole.substr(0, whole.size() - 4), longVegTile}) {
        WriteTile("park.bfl", text);
        const TILEFILE t = ReadTileFile("park.bfl");
        ASSERT_EQ(t.VegetationSets.size(), 2u) << text.size();
        EXPECT_FLOAT_EQ(t.VegetationSets[1].YPos, 1.5f);
        EXPECT_FLOAT_EQ(t.VegetationSets[1].Box.z, 3.0f);
    }
}

}  // namespace
