/*
 * Covers reading and writing track files. The sample round-trips byte for byte, saving deletes
 * stale score and shadow files only after writing, and missing tiles become default tiles when
 * placeholders are allowed. Damaged or unbounded files are refused with a message naming the
 * problem and its byte. The helpers find byte offsets in SampleTrackFile either by reading its
 * header in order or by counting back from its end, and Patched overwrites bytes there. The last
 * tests build the fullest record the writer can make and tie MAX_TRACK_FILE_BYTES to its size.
 */
#include "trackfixture.h"

#include "bytewriter.h"
#include "logfile.h"
#include "samplegame.h"
#include "trackcodec.h"

#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The sample track with a change at a byte offset from the start.
std::vector<uint8_t> Patched(std::vector<uint8_t> bytes, size_t offset, std::vector<uint8_t> with)
{
    // Overwrites and never inserts, so the file keeps its length; the caller must keep offset plus
    // patch within it. The bytes are taken by value, so the sample itself is not changed.
    std::copy(with.begin(), with.end(), bytes.begin() + static_cast<long>(offset));
    return bytes;
}

// Offset of the tile table's count in the sample track.
size_t TileCountOffset()
{
    // Reads the header fields in file order; the reader's position after the last text is where
    // the tile count starts.
    const std::vector<uint8_t> s = SampleTrackFile();
    ByteReader in(s);
    ReadTrackMagicAndStamp(in);
    in.CString(TRACK_TEXT_MAX);
    in.CString(TRACK_TEXT_MAX);
    TRACKHIGHSCORES lists[NUM_HIGHSCORE_LISTS];
    ReadTrackHighScoreLists(in, lists);
    in.I8();
    in.CString(TRACK_TEXT_MAX);
    return in.Position();
}

// Offset of the sample track's first field record (after the tile names and
// the two sizes) and of its first checkpoint entry (before SpareByte, Bump,
// Scenery and the 25 x 21 heights).
size_t FieldsOffset()
{
    // Adds 2 bytes of tile count, each of the sample's four names with its zero byte, and then 4
    // bytes for the two sizes.
    size_t fields = TileCountOffset() + 2;
    for (const char* f : {"field.bfl", "street.bfl", "crossing.bfl", "road.bfl"})
        fields += std::strlen(f) + 1;
    return fields + 4;
}

// Counting from the end: 25 x 21 heights of 4 bytes, 6 bytes of SpareByte, Bump and Scenery, then
// two checkpoints of 2 bytes each.
size_t CheckpointsOffset() { return SampleTrackFile().size() - 25 * 21 * 4 - 6 - 2 * 2; }

// Little-endian, so 300 gives {0x2C, 0x01} and -1 gives {0xFF, 0xFF}.
std::vector<uint8_t> Int16(int v) { return {static_cast<uint8_t>(v & 0xff), static_cast<uint8_t>((v >> 8) & 0xff)}; }

std::vector<uint8_t> Float(float v)
{
    std::vector<uint8_t> bytes(4);
    std::memcpy(bytes.data(), &v, 4);  // the file is little-endian, as is the machine
    return bytes;
}

// Offset of the sample's first height (the file has no trailer) and of its
// first drop-object record (int16 ObjID, floats x, y, z, turn).
size_t HeightsOffset() { return SampleTrackFile().size() - 25 * 21 * 4; }
// Two drop records of 18 bytes and 2 more bytes lie before the checkpoints.
size_t DropObjectsOffset() { return CheckpointsOffset() - 2 - 2 * 18; }

// The bytes of a record as the track format writes them, checked or not.
std::vector<uint8_t> RecordBytes(const TRACK& t)
{
    ByteWriter out;
    // FIXED_SAVE_TIME makes the stamp the same on every run, so whole files can be compared.
    WriteTrackFile(out, t, FIXED_SAVE_TIME, t.Terrain.TerrainMapData);
    return out.Data();
}

// The load of a file that must be refused, with the problem and its byte.
void ExpectRefusedAt(const std::string& problem, size_t at)
{
    // The pattern is a regular expression: anything may come between the heading and the problem,
    // and a problem holding regex characters must escape them, as the '+' in the number cases is.
    EXPECT_DEATH(
        {
            String missing;
            BKTrack->LoadTrack("bad.trk", 1, missing);
        },
        "Invalid track file!(.|\n)*" + problem + " at byte " + std::to_string(at) + "\\.")
        << problem;
}

}  // namespace

TEST_F(TrackTest, SampleTrackLoadsAndSavesByteForByte)
{
    LoadSample();
    EXPECT_EQ(T().Name, "sample");
    EXPECT_EQ(T().Author, "Sample author");
    EXPECT_EQ(T().NumFieldsX, 6);
    EXPECT_EQ(T().NumFieldsY, 5);
    EXPECT_EQ(T().NumCheckpoints, 2);
    EXPECT_EQ(T().NumDropObjects, 2);
    EXPECT_EQ(FileOf(2, 2), "crossing.bfl");
    EXPECT_EQ(F(3, 3).ObjID, FIELDPART_RIGHTBOTTOM);
    EXPECT_EQ(T().FieldInfo[F(1, 1).ObjID].FieldFlags & FIELDFLAG_IS_CHECKPOINT, FIELDFLAG_IS_CHECKPOINT);
    EXPECT_EQ(T().HighScores[2].Entry[0].Result, 3000);
    EXPECT_EQ(T().HighScores[0].Entry[0].Name, "Ann");
    EXPECT_FLOAT_EQ(T().Terrain.Bump, 0.25f);

    // Saving the unchanged sample must give back the very bytes it was read from.
    ASSERT_EQ(BKTrack->SaveTrack(0), 1);
    EXPECT_EQ(ReadTrackFile("sample.trk"), SampleTrackFile());
}

TEST_F(TrackTest, NewTrackSavedAndLoadedGivesTheSameRecord)
{
    // 3 x 3 fields give a 13 x 13 map, which is 169 heights of 4 bytes, or 676 bytes.
    BKTrack->NewTrack(3, 3, "DEFAULT", 0, 0, 0.5f, 2);
    BKTrack->SetTrackName("MyTrack");
    BKTrack->SetComment("comment");
    T().HighScores[4].Entry[3] = {77, "Zed"};
    T().Terrain.TerrainMapData[12].Position.y = 4.25f;
    ASSERT_EQ(BKTrack->SaveTrack(0), 1);
    const std::vector<uint8_t> saved = ReadTrackFile("mytrack.trk");
    // The heights are the file's last 676 bytes.
    ASSERT_GT(saved.size(), 676u);
    ByteReader heights(saved.data() + saved.size() - 676, 676);
    // Vertex 12 is the 13th float, 48 bytes in.
    heights.Seek(12 * 4);
    EXPECT_FLOAT_EQ(heights.F32(), 4.25f);

    // A different track is loaded first, so the load must replace every value.
    BKTrack->NewTrack(8, 8, "DEFAULT", 0, 0, 0, 0);
    String missing;
    ASSERT_EQ(BKTrack->LoadTrack("mytrack.trk", 0, missing), 0);
    // The name comes back in the lower case that the file was saved under.
    EXPECT_EQ(T().Name, "mytrack");
    EXPECT_EQ(T().Comment, "comment");
    EXPECT_EQ(T().HighScores[4].Entry[3].Name, "Zed");
    EXPECT_EQ(T().NumFields, 9);
    EXPECT_EQ(T().Terrain.Scenery, 2);
    EXPECT_FLOAT_EQ(T().Terrain.TerrainMapData[12].Position.y, 4.25f);
    ASSERT_EQ(BKTrack->SaveTrack(0), 1);
    // A second save of the loaded record repeats the first file exactly.
    EXPECT_EQ(ReadTrackFile("mytrack.trk"), saved);
}

TEST_F(TrackTest, SaveDeletesHighScoresAndShadowsOfAnyCaseOnlyAfterWriting)
{
    LoadSample();
    // These stale files differ from the track's name only in case; other.hig belongs to another
    // track and must stay.
    root.Write("TrkData/Tracks/Sample.HIG", "old scores");
    root.Write("TrkData/Tracks/shadowdata/SAMPLE_shadow.bin", "old shadows");
    root.Write("TrkData/Tracks/other.hig", "kept");
    ASSERT_EQ(BKTrack->SaveTrack(0), 1);
    EXPECT_FALSE(root.Exists("TrkData/Tracks/Sample.HIG"));
    EXPECT_FALSE(root.Exists("TrkData/Tracks/sample.hig"));
    EXPECT_FALSE(root.Exists("TrkData/Tracks/shadowdata/SAMPLE_shadow.bin"));
    EXPECT_FALSE(root.Exists("TrkData/Tracks/shadowdata/sample_shadow.bin"));
    EXPECT_TRUE(root.Exists("TrkData/Tracks/other.hig"));
}

TEST_F(TrackTest, RefusedWriteChangesAndDeletesNothing)
{
    LoadSample();
    // A folder where the track file should go cannot be replaced by a file.
    BKTrack->SetTrackName("blocked");
    // A directory at the track's path makes the write fail; the score file must then survive,
    // because deletion only follows a successful write.
    root.Write("TrkData/Tracks/blocked.trk/inside", "x");
    root.Write("TrkData/Tracks/blocked.hig", "scores");
    EXPECT_EQ(BKTrack->SaveTrack(0), TRACK_NOT_WRITTEN);
    EXPECT_TRUE(root.Exists("TrkData/Tracks/blocked.hig"));
}

TEST_F(TrackTest, WriteProtectionIsWhatTheProcessMayWrite)
{
    LoadSample();
    const std::string path = root / "TrkData/Tracks/sample.trk";
    chmod(path.c_str(), 0444);
    // Read-only bits stop a user, not the super-user: the answer follows access().
    const uint8_t expected = access(path.c_str(), W_OK) == 0 ? TRACK_WRITTEN : TRACK_NOT_WRITTEN;
    EXPECT_EQ(BKTrack->SaveTrack(0), expected);
    // The score file is removed only when the track was written.
    EXPECT_EQ(root.Exists("TrkData/Tracks/sample.hig"), expected == TRACK_NOT_WRITTEN);
    // Gives write permission back so that later steps can use the file.
    chmod(path.c_str(), 0644);
}

TEST_F(TrackTest, MissingTilesBecomeDefaultTilesOrRefuseTheLoad)
{
    // The crossing (2x2) and the drop objects' file are missing from the game.
    std::vector<uint8_t> bytes = SampleTrackFile();
    WriteTrackFile("holes.trk", bytes);
    std::remove((root / "TrkData/Tiles/crossing.bfl").c_str());
    std::remove((root / "TrkData/Dynamics/barrel.bdo").c_str());

    String missing;
    // A 4 x 4 default track stands in place, so a refused load can be seen to leave it unchanged.
    BKTrack->NewTrack(4, 4, "DEFAULT", 0, 0, 0, 0);
    // Without placeholders the load is refused with 1, yet missing still lists each absent file
    // followed by '|'.
    EXPECT_EQ(BKTrack->LoadTrack("holes.trk", 0, missing), 1);
    EXPECT_EQ(missing, "crossing.bfl|barrel.bdo|");
    EXPECT_EQ(T().NumFieldsX, 4);
    EXPECT_EQ(T().Name, "DEFAULTTRACKNAME");

    // With placeholders the load succeeds: all four fields of the crossing take the default tile,
    // and drop objects stay although their file is missing.
    EXPECT_EQ(BKTrack->LoadTrack("holes.trk", 1, missing), 0);
    EXPECT_EQ(missing, "crossing.bfl|barrel.bdo|");
    for (auto [x, y] : {std::pair{2, 2}, {3, 2}, {2, 3}, {3, 3}})
        EXPECT_EQ(FileOf(x, y), "field.bfl") << x << "," << y;
    EXPECT_EQ(T().NumDropObjects, 2);
    EXPECT_EQ(T().NumCheckpoints, 2);
    for (int i = 0; i < T().NumFieldObjectFiles; ++i)
        EXPECT_NE(T().FieldObjectFile[i], "crossing.bfl");
}

TEST_F(TrackTest, UnusedFilesAreDroppedAndAFailedLoadLeavesAPlaceholderTrackRunning)
{
    // Entries no field or drop object uses are no part of the track.
    LoadSample();
    // Adds table entries that no field or drop object points at.
    T().NumFieldObjectFiles = 5;
    T().FieldObjectFile[4] = "ghost.bfl";
    T().NumDynamicObjectFiles = 2;
    T().DynamicObjectFile[1] = "ghost.bdo";
    BKTrack->SetTrackName("ghost");
    ASSERT_EQ(BKTrack->SaveTrack(0), TRACK_WRITTEN);
    String missing;
    // The saved file holds only the used entries, so nothing is missing and both tables shrink.
    ASSERT_EQ(BKTrack->LoadTrack("ghost.trk", 0, missing), 0);
    EXPECT_EQ(missing, "");
    EXPECT_EQ(T().NumFieldObjectFiles, 4);
    EXPECT_EQ(T().NumDynamicObjectFiles, 1);

    // A road without a name is missing under a name that can be seen.
    T().FieldObjectFile[3] = "";
    // An empty file name is reported as "(no name)", and the road's field (1,3) falls back to
    // field.bfl.
    BKTrack->SetTrackName("unnamed");
    ASSERT_EQ(BKTrack->SaveTrack(0), TRACK_WRITTEN);
    ASSERT_EQ(BKTrack->LoadTrack("unnamed.trk", 1, missing), 0);
    EXPECT_EQ(missing, "(no name)|");
    EXPECT_EQ(FileOf(1, 3), "field.bfl");

    // Drop objects whose file is missing stay in a track loaded with
    // placeholders; a refused load afterwards leaves that track as it was.
    std::remove((root / "TrkData/Dynamics/barrel.bdo").c_str());
    ASSERT_EQ(BKTrack->LoadTrack("sample.trk", 1, missing), 0);
    EXPECT_EQ(missing, "barrel.bdo|");
    // A refused load still reports what is missing, here only barrel.bdo, since ghost.trk uses no
    // absent tile.
    EXPECT_EQ(BKTrack->LoadTrack("ghost.trk", 0, missing), 1);
    EXPECT_EQ(missing, "barrel.bdo|");
    std::remove((root / "TrkData/Tiles/road.bfl").c_str());
    ASSERT_EQ(BKTrack->LoadTrack("sample.trk", 1, missing), 0);
    EXPECT_EQ(missing, "road.bfl|barrel.bdo|");
    // Both the unnamed entry and barrel.bdo are missing. The refusal leaves the placeholder sample
    // from the previous load, with its default tile on (1,3) and its drop objects.
    EXPECT_EQ(BKTrack->LoadTrack("unnamed.trk", 0, missing), 1);
    EXPECT_EQ(missing, "(no name)|barrel.bdo|");
    EXPECT_EQ(T().Name, "sample");
    EXPECT_EQ(T().NumDropObjects, 2);
    EXPECT_EQ(T().DynamicObjectFile[0], "barrel.bdo");
    EXPECT_EQ(FileOf(1, 3), "field.bfl");
}

TEST_F(TrackTest, RestoringACopyWhoseFilesWentKeepsTheProgramRunning)
{
    LoadSample();
    auto copy = std::make_unique<TRACK>();
    // CopyTrack gives the copy its own terrain array, which is freed after the restore.
    TRACKOBJECT::CopyTrack(T(), *copy);
    std::remove((root / "TrkData/Tiles/crossing.bfl").c_str());
    std::remove((root / "TrkData/Dynamics/barrel.bdo").c_str());
    BKTrack->NewTrack(4, 4, "DEFAULT", 0, 0, 0, 0);
    // RestoreTrack meets the same missing files as a load with placeholders. The crossing's fields
    // take field.bfl and its entry leaves the table, which drops to 3 files, while drop objects
    // stay.
    BKTrack->RestoreTrack(*copy);
    delete[] copy->Terrain.TerrainMapData;
    EXPECT_EQ(T().Name, "sample");
    for (auto [x, y] : {std::pair{2, 2}, {3, 2}, {2, 3}, {3, 3}})
        EXPECT_EQ(FileOf(x, y), "field.bfl") << x << "," << y;
    EXPECT_EQ(T().NumFieldObjectFiles, 3);
    EXPECT_EQ(FileOf(1, 3), "road.bfl");
    EXPECT_EQ(T().NumCheckpoints, 2);
    EXPECT_EQ(T().NumDropObjects, 2);
    EXPECT_EQ(T().DynamicObjectFile[0], "barrel.bdo");
    // Index 26 in the 25-wide map is vertex (1, 1), so the height is 0.25 + 0.5 = 0.75.
    EXPECT_FLOAT_EQ(T().Terrain.TerrainMapData[26].Position.y, 0.75f);
}

TEST_F(TrackTest, HighScoresAreRewrittenInPlaceOfTheOldOnes)
{
    TRACKHIGHSCORES lists[NUM_HIGHSCORE_LISTS];
    // Each result is l * 10 + e and each name is P plus the list number, so list 3 entry 2 reads
    // back 32 and list 1 entry 1 reads back 11.
    for (int l = 0; l < NUM_HIGHSCORE_LISTS; ++l)
        for (int e = 0; e < NUM_HIGHSCORE_ENTRIES; ++e)
            lists[l].Entry[e] = {l * 10 + e, "P" + std::to_string(l)};
    ASSERT_EQ(TRACKOBJECT::WriteTrackHighScores("sample.trk", lists), 1);
    TRACKHIGHSCORES back[NUM_HIGHSCORE_LISTS];
    TRACKOBJECT::ReadTrackHighScores("sample.trk", back);
    EXPECT_EQ(back[3].Entry[2].Result, 32);
    EXPECT_EQ(back[3].Entry[2].Name, "P3");
    // Rewriting the scores leaves the time stamp and the ambience untouched.
    EXPECT_EQ(TRACKOBJECT::ReadTrackTimeStamp(0, "sample.trk"), FIXED_SAVE_TIME);
    EXPECT_EQ(TRACKOBJECT::ReadTrackAmbience("sample.trk"), "day.amb");
    auto info = std::make_unique<TRACK>();
    TRACKOBJECT::ReadTrackInfo("sample.trk", *info);
    EXPECT_EQ(info->NumFields, 30);
    EXPECT_EQ(info->Name, "sample");
    // Everything behind the scores is the sample's own.
    const std::vector<uint8_t> now = ReadTrackFile("sample.trk"), sample = SampleTrackFile();
    // The comparison runs from the end because the new names may change the header's length; every
    // byte from the tile count on must match the sample.
    const size_t tail = sample.size() - TileCountOffset();
    EXPECT_TRUE(std::equal(now.end() - static_cast<long>(tail), now.end(), sample.end() - static_cast<long>(tail)));
    LoadSample();
    EXPECT_EQ(T().HighScores[1].Entry[1].Result, 11);
}

TEST_F(TrackTest, FilesBeyondTheRecordsCapacitiesAreRefused)
{
    const std::vector<uint8_t> sample = SampleTrackFile();
    const size_t count = TileCountOffset();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* problem;
    };
    // The count is an int16, so {0x01, 0x01} reads 257 and {0xff, 0xff} reads -1. Cutting 3 bytes
    // breaks the heights at the end, and cutting 80 bytes after the count breaks inside the field
    // records. A PIC trailer of 3 bytes is shorter than a picture.
    const Case cases[] = {
        {"magic", Patched(sample, 0, {'B', 'K', 'T', 'R', 'X'}), "no \"BKTRK\""},
        {"ends early", std::vector<uint8_t>(sample.begin(), sample.end() - 3), "the heights end early"},
        {"cut in the fields", std::vector<uint8_t>(sample.begin(), sample.begin() + static_cast<long>(count) + 80),
         "at byte"},
        {"tile count", Patched(sample, count, {0x01, 0x01}), "tile file count 257"},
        {"negative tile count", Patched(sample, count, {0xff, 0xff}), "tile file count -1"},
        {"picture cut",
         [&] {
             std::vector<uint8_t> b = sample;
             b.insert(b.end(), {'P', 'I', 'C', 1, 2, 3});
             return b;
         }(),
         "the track picture ends early"},
    };
    for (const Case& c : cases) {
        WriteTrackFile("bad.trk", c.bytes);
        EXPECT_DEATH(
            {
                String missing;
                BKTrack->LoadTrack("bad.trk", 1, missing);
            },
            std::string("Invalid track file!(.|\n)*") + c.problem)
            << c.what;
    }
}

TEST_F(TrackTest, IndicesOutsideTheTablesAreRefused)
{
    const std::vector<uint8_t> sample = SampleTrackFile();
    const size_t fields = FieldsOffset();
    struct Case {
        std::vector<uint8_t> bytes;
        const char* problem;
    };
    // Fields are 5-byte records that start with an int16 tile index and a rotation byte. The
    // sample's table has 4 tiles, so indices 4 and -1 fall outside it, as does rotation 4.
    const Case cases[] = {
        {Patched(sample, fields, {4, 0}), "tile index 4"},
        {Patched(sample, fields, {0xff, 0xff}), "tile index -1"},
        {Patched(sample, fields + 2, {4}), "rotation 4"},
    };
    for (const Case& c : cases) {
        WriteTrackFile("bad.trk", c.bytes);
        EXPECT_DEATH(
            {
                String missing;
                BKTrack->LoadTrack("bad.trk", 1, missing);
            },
            std::string("Invalid track file!(.|\n)*") + c.problem);
    }
}

TEST_F(TrackTest, NumbersThatAreNoNumbersOrLeaveTheTrackAreRefusedWhereTheyStand)
{
    const std::vector<uint8_t> sample = SampleTrackFile();
    // Within a drop record, x, y, z and turn are floats at offsets 2, 6, 10 and 14. Bump is the
    // float at heights - 5 and scenery is the byte at heights - 1.
    const size_t heights = HeightsOffset(), drops = DropObjectsOffset(), second = drops + 18;
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        size_t at;
        float value;
        std::string problem;
    };
    // Drop x must lie in 0..120 and z in -100..0, which are the 6 x 5 fields of 20 units. Heights
    // must lie within ±100000 and bump within 0..1.
    const Case cases[] = {
        {heights + 4 * 12, nan, "height of vertex 12 nan is not a finite number"},
        {heights + 4 * 524, inf, "height of vertex 524 inf is not a finite number"},
        {heights, -3e38f, "height of vertex 0 -3e\\+38 outside -100000 to 100000"},
        {drops + 2, 3e9f, "drop object 0 x 3e\\+09 outside 0 to 120"},
        {second + 2, nan, "drop object 1 x nan is not a finite number"},
        {second + 2, -0.5f, "drop object 1 x -0.5 outside 0 to 120"},
        {drops + 6, -inf, "drop object 0 y -inf is not a finite number"},
        {drops + 10, 1, "drop object 0 z 1 outside -100 to 0"},
        {drops + 10, nan, "drop object 0 z nan is not a finite number"},
        {drops + 14, nan, "drop object 0 turn nan is not a finite number"},
        {heights - 5, nan, "bump nan is not a finite number"},
        {heights - 5, 2, "bump 2 outside 0 to 1"},
    };
    for (const Case& c : cases) {
        WriteTrackFile("bad.trk", Patched(sample, c.at, Float(c.value)));
        ExpectRefusedAt(c.problem, c.at);
    }
    WriteTrackFile("bad.trk", Patched(sample, heights - 1, {3}));
    ExpectRefusedAt("scenery 3 outside 0 to 2", heights - 1);

    // The track's sides themselves hold drop objects (a resize keeps them there).
    const float x = 120, z = -100;
    // The limits themselves count as inside the allowed range.
    WriteTrackFile("edge.trk", Patched(Patched(sample, drops + 2, Float(x)), drops + 10, Float(z)));
    String missing;
    ASSERT_EQ(BKTrack->LoadTrack("edge.trk", 0, missing), 0);
    EXPECT_FLOAT_EQ(T().DropObject[0].Pos.x, 120);
}

TEST_F(TrackTest, FileNamesThatLeadOutOfTheirFolderAreRefused)
{
    struct Name {
        const char* name;
        bool leaves;
    };
    // Backslashes count as separators, and absolute and drive paths leave the folder. '..' is
    // allowed while it stays below the folder, so sub/../road.bfl stays and sub/../../x.bfl
    // leaves.
    const Name names[] = {
        {"road.bfl", false},
        {"", false},
        {"sub/../road.bfl", false},
        {"./road.bfl", false},
        {"../Tracks/sample.trk", true},
        {"..\\Tracks\\sample.trk", true},
        {"sub/../../x.bfl", true},
        {"..", true},
        {"/etc/passwd", true},
        {"C:\\tiles\\road.bfl", true},
    };
    for (const Name& n : names)
        EXPECT_EQ(FileNameLeavesFolder(n.name), n.leaves) << n.name;

    // In either table of a file: refused as a damaged track, at the name.
    LoadSample();
    auto record = std::make_unique<TRACK>();
    TRACKOBJECT::CopyTrack(T(), *record);
    // The spaces stand in for the zero bytes after the first three names, so the offset is where
    // the fourth name starts.
    const size_t tileName = TileCountOffset() + 2 + std::strlen("field.bfl street.bfl crossing.bfl ");
    record->FieldObjectFile[3] = "../Tracks/sample.trk";
    WriteTrackFile("bad.trk", RecordBytes(*record));
    ExpectRefusedAt("tile file ../Tracks/sample.trk outside its folder", tileName);
    record->FieldObjectFile[3] = "road.bfl";
    record->DynamicObjectFile[0] = "/work/barrel.bdo";
    WriteTrackFile("bad.trk", RecordBytes(*record));
    // Everything before the drop-object name is as in the sample, so the bad name starts where the
    // sample's barrel.bdo did: that name's length plus its zero byte and 2 bytes before the
    // records.
    ExpectRefusedAt("drop-object file /work/barrel.bdo outside its folder",
                    DropObjectsOffset() - 2 - std::strlen("barrel.bdo") - 1);
    delete[] record->Terrain.TerrainMapData;
}

TEST_F(TrackTest, EmbeddedPictureIsReadOnlyFromAWholeTrailer)
{
    std::vector<uint8_t> with = SampleTrackFile();
    with.insert(with.end(), {'P', 'I', 'C'});
    for (int i = 0; i < TRACKPICTURE_PIXELS; ++i)
        for (int b = 0; b < 4; ++b)
            with.push_back(static_cast<uint8_t>((i >> (8 * b)) & 0xff));
    std::vector<uint8_t> end = SampleTrackFile();
    end.insert(end.end(), {'E', 'N', 'D'});
    std::vector<uint8_t> shortPic = SampleTrackFile();
    shortPic.insert(shortPic.end(), {'P', 'I', 'C', 0, 0, 0, 0});
    // Long enough for a picture, but not a track.
    std::vector<uint8_t> big(TRACKPICTURE_BYTES + 100, 7);  // long enough, but no track
    struct Case {
        const char* name;
        const std::vector<uint8_t>* bytes;
        uint8_t result;
    };
    const Case cases[] = {{"with.trk", &with, 1},
                          {"end.trk", &end, 0},
                          {"short.trk", &shortPic, 0},
                          {"plain.trk", nullptr, 0},
                          {"big.trk", &big, 0}};
    // Every refused read must leave the marker pattern in place; only with.trk, whose pixel i
    // holds i little-endian, overwrites it.
    std::vector<uint32_t> buffer(TRACKPICTURE_PIXELS, 0xdeadbeef);
    uint32_t* data = buffer.data();
    for (const Case& c : cases) {
        WriteTrackFile(c.name, c.bytes ? *c.bytes : SampleTrackFile());
        EXPECT_EQ(TRACKOBJECT::ReadTrackPicture(c.name, &data), c.result) << c.name;
    }
    // Only the whole trailer filled the buffer.
    EXPECT_EQ(buffer[0], 0u);
    // Pixel i of with.trk holds i, so the last pixel holds its own index.
    EXPECT_EQ(buffer[TRACKPICTURE_PIXELS - 1], static_cast<uint32_t>(TRACKPICTURE_PIXELS - 1));

    WriteTrackFile("with.trk", with);
    String missing;
    ASSERT_EQ(BKTrack->LoadTrack("with.trk", 0, missing), 0);
    ASSERT_EQ(BKTrack->HasPicture(), 1);
    EXPECT_EQ((*BKTrack->GetTrackPicture())[1234], 1234u);
    // MakeTrackPicture(0) drops the picture.
    BKTrack->MakeTrackPicture(0);
    EXPECT_EQ(BKTrack->HasPicture(), 0);
}

TEST_F(TrackTest, GridsTheEditsCannotWorkOnAreRefusedWhereTheyBreak)
{
    // The sample: streets (checkpoint tiles) on fields 7 and 10, the crossing
    // on 14 with its markers on 15, 20 and 21, a road on 19; checkpoints 7, 10.
    const std::vector<uint8_t> sample = SampleTrackFile();
    const size_t fields = FieldsOffset(), cp = CheckpointsOffset();
    // Field record n is 5 bytes at fields + 5n, and checkpoint i is 2 bytes at cp + 2i. The grid
    // is 6 wide, so field n is (n % 6, n / 6): 14 is (2,2), 22 is (4,3), 23 is to its right and 28
    // is below it.
    auto field = [&](int n, int id) { return Patched(sample, fields + 5 * static_cast<size_t>(n), Int16(id)); };
    auto checkpoint = [&](int i, int n) { return Patched(sample, cp + 2 * static_cast<size_t>(i), Int16(n)); };
    struct Case {
        std::vector<uint8_t> bytes;
        std::string problem;
        size_t at;
    };
    // The 2 x 1 gate in the road's place (its table entry), on field 22 (4, 3):
    // wide it needs the marker on 23, turned deep the one on 28, and a marker
    // below it must belong to a deep tile.
    LoadSample();
    auto gates = std::make_unique<TRACK>();
    TRACKOBJECT::CopyTrack(T(), *gates);
    gates->FieldObjectFile[3] = "cpgate.bfl";
    // The road's field takes the default tile so that its table entry can be renamed to the gate
    // with no other user.
    gates->Field[19].ObjID = 0;
    // cpgate.bfl is two bytes longer than road.bfl, which moves every field record by that much.
    const size_t gateFields = fields + std::strlen("cpgate.bfl") - std::strlen("road.bfl");
    auto gate = [&](uint8_t rot, std::initializer_list<std::pair<int, int16_t>> beside) {
        TRACK& g = *gates;
        g.Field[22] = {3, rot, 0, 0};
        for (auto [n, id] : beside)
            g.Field[n] = {id, rot, 0, 0};
        std::vector<uint8_t> bytes = RecordBytes(g);
        // Resets the gate and both marker fields so that every call starts from the sample grid.
        g.Field[22] = g.Field[23] = g.Field[28] = {0, 0, 0, 0};
        return bytes;
    };
    // Wide at rotation 0, the gate needs a marker on 23; deep at rotation 1, it needs one on 28,
    // and each marker needs a tile that reaches it. Fields 0 and 6 start a row, so a right-top
    // marker there has nothing to its left. Field 5 is in the top row, and field 8 lies beside the
    // 1 x 1 street on 7. Clearing 21 leaves the crossing short of a marker.
    const Case cases[] = {
        {gate(0, {}), "tile cpgate.bfl on field 22 without the part markers of its size", gateFields + 5 * 22},
        {gate(1, {{23, FIELDPART_RIGHTTOP}, {28, FIELDPART_LEFTBOTTOM}}),
         "part marker -64 on field 23 beside a tile that does not reach it", gateFields + 5 * 23},
        {gate(1, {}), "tile cpgate.bfl on field 22 without the part markers of its size", gateFields + 5 * 22},
        {gate(0, {{23, FIELDPART_RIGHTTOP}, {28, FIELDPART_LEFTBOTTOM}}),
         "part marker -65 on field 28 beside a tile that does not reach it", gateFields + 5 * 28},
        {field(0, FIELDPART_RIGHTTOP), "part marker -64 on field 0 without its tile", fields},
        {field(6, FIELDPART_RIGHTTOP), "part marker -64 on field 6 without its tile", fields + 30},
        {field(5, FIELDPART_LEFTBOTTOM), "part marker -65 on field 5 without its tile", fields + 25},
        {field(16, FIELDPART_RIGHTTOP), "part marker -64 on field 16 without its tile", fields + 80},
        {field(29, FIELDPART_RIGHTBOTTOM), "part marker -66 on field 29 without its tile", fields + 145},
        {field(8, FIELDPART_RIGHTTOP), "part marker -64 on field 8 beside a tile that does not reach it", fields + 40},
        {field(21, 0), "tile crossing.bfl on field 14 without the part markers of its size", fields + 70},
        {checkpoint(0, 21), "checkpoint on part marker field 21", cp},
        {checkpoint(1, 7), "checkpoint field 7 listed twice", cp + 2},
        {checkpoint(0, 19), "checkpoint on field 19 whose tile road.bfl is no checkpoint tile", cp},
        {checkpoint(1, 30), "checkpoint field 30 outside 0 to 29", cp + 2},
        {checkpoint(0, -1), "checkpoint field -1 outside 0 to 29", cp},
    };
    for (const Case& c : cases) {
        WriteTrackFile("bad.trk", c.bytes);
        EXPECT_DEATH(
            {
                String missing;
                BKTrack->LoadTrack("bad.trk", 1, missing);
            },
            "Invalid track file!(.|\n)*" + c.problem + " at byte " + std::to_string(c.at) + "\\.")
            << c.problem;
    }
    // The gates themselves, wide and deep, with their markers.
    for (const std::vector<uint8_t>& good :
         {gate(0, {{23, FIELDPART_RIGHTTOP}}), gate(3, {{28, FIELDPART_LEFTBOTTOM}})}) {
        // Rotation 0 with a marker on 23 and rotation 3 with one on 28 both load.
        WriteTrackFile("gate.trk", good);
        String missing;
        ASSERT_EQ(BKTrack->LoadTrack("gate.trk", 0, missing), 0);
        EXPECT_EQ(FileOf(4, 3), "cpgate.bfl");
    }
    delete[] gates->Terrain.TerrainMapData;
}

TEST_F(TrackTest, RecordsTheLoaderWouldRefuseAreNotSavedAndTheAnswerIsNotWritten)
{
    // A caller tests the answer as written or not (if (!SaveTrack(...))); the
    // reason for a refusal is in the log.
    ScratchDir logDir;
    // The log is opened for this test only; LogCloser deletes it on every exit, ASSERT failures
    // included.
    BKLog = new LogFile(logDir / "track.log");
    struct LogCloser {
        ~LogCloser()
        {
            delete BKLog;
            BKLog = nullptr;
        }
    } closeLog;
    const std::string longest(TRACK_TEXT_MAX, 'a'), tooLong(TRACK_TEXT_MAX + 1, 'a');
    struct Case {
        const char* what;
        std::function<void(TRACKOBJECT&)> change;
        const char* reason;  // in the log; null when the track is written
    };
    // A comment of exactly TRACK_TEXT_MAX is written, while one more character, or a zero byte
    // inside it, is refused with the 'longer than' reason. Each other change makes a value the
    // loader would refuse.
    const Case cases[] = {
        {"longest comment", [&](TRACKOBJECT& o) { o.Track.Comment = longest; }, nullptr},
        {"comment", [&](TRACKOBJECT& o) { o.Track.Comment = tooLong; }, "Comment is longer than"},
        {"author", [&](TRACKOBJECT& o) { o.Track.Author = tooLong; }, "Author is longer than"},
        {"ambience", [&](TRACKOBJECT& o) { o.Track.Ambience = tooLong; }, "Ambience is longer than"},
        {"high score", [&](TRACKOBJECT& o) { o.Track.HighScores[4].Entry[3].Name = tooLong; },
         "HighScores[4].Entry[3].Name is longer than"},
        {"zero byte", [](TRACKOBJECT& o) { o.Track.Comment = std::string("a\0b", 3); }, "Comment is longer than"},
        {"scenery", [](TRACKOBJECT& o) { o.Track.Terrain.Scenery = NUM_SCENERIES; }, "scenery 3 outside 0 to 2"},
        {"height", [](TRACKOBJECT& o) { o.ScaleTerrainHeights(1e30f); }, "height of vertex 1"},
        {"drop object", [](TRACKOBJECT& o) { o.MoveDropObject(1, 3e9f, -30, 0); }, "drop object 1 x"},
        {"tile name", [](TRACKOBJECT& o) { o.Track.FieldObjectFile[3] = "../tracks/road.bfl"; },
         "tile file ../tracks/road.bfl outside its folder"},
        {"grid", [](TRACKOBJECT& o) { o.Track.Field[o.FIELDNUM(3, 2)].ObjID = 0; },
         "part marker -66 on field 21 without its tile"},
    };
    for (const Case& c : cases) {
        WriteTrackFile("sample.trk", SampleTrackFile());
        LoadSample();
        c.change(*BKTrack);
        // Only log text after this size belongs to this save.
        const size_t logBefore = logDir.Read("track.log").size();
        const uint8_t answer = BKTrack->SaveTrack(0);
        if (!c.reason) {
            EXPECT_EQ(answer, 1) << c.what;
            LoadSample();
            EXPECT_EQ(T().Comment, longest);
            continue;
        }
        EXPECT_EQ(answer, 0) << c.what;
        // A refused save leaves the file on disk as it was.
        EXPECT_EQ(ReadTrackFile("sample.trk"), SampleTrackFile()) << c.what;
        const std::string logged = logDir.Read("track.log").substr(logBefore);
        EXPECT_NE(logged.find("Track sample.trk could not be written: "), std::string::npos) << c.what << logged;
        EXPECT_NE(logged.find(c.reason), std::string::npos) << c.what << logged;
    }
    TRACKHIGHSCORES lists[NUM_HIGHSCORE_LISTS];
    lists[2].Entry[1].Name = tooLong;
    // WriteTrackHighScores applies the same length check and leaves the file unchanged.
    EXPECT_EQ(TRACKOBJECT::WriteTrackHighScores("sample.trk", lists), 0);
    EXPECT_EQ(ReadTrackFile("sample.trk"), SampleTrackFile());
    EXPECT_NE(logDir.Read("track.log")
                  .find("Track sample.trk could not be written: HighScores[2].Entry[1].Name is longer than"),
              std::string::npos);
}

TEST_F(TrackTest, MissingTilesOfTwoFieldsBecomeDefaultTilesHoweverTheyAreTurned)
{
    // cpgate.bfl is a 2 x 1 checkpoint tile; turned once or thrice it covers
    // a field and the one below. The road, last in the table, is missing too.
    struct Case {
        int8_t rot;
        bool checkpoint;
        int16_t x, y;
    };
    // Rotations 0 and 2 lie wide and 1 and 3 lie deep; the positions keep each gate inside the 5 x
    // 5 grid and clear of the road on (4,4).
    const Case cases[] = {{0, false, 1, 1}, {1, true, 3, 0}, {2, false, 0, 3}, {3, false, 2, 2}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        BKTrack->NewTrack(5, 5, "DEFAULT", 0, 0, 0, 0);
        BKTrack->SetTrackName("gaps" + std::to_string(i));
        if (c.checkpoint)
            ASSERT_EQ(BKTrack->AddCheckpoint(c.x, c.y, c.rot, "cpgate.bfl", ADD_CP_AT_FIRST_POS), PLACE_OK);
        else
            ASSERT_EQ(BKTrack->SetBigFieldObject("cpgate.bfl", c.x, c.y, c.rot, 0), PLACE_OK);
        ASSERT_EQ(BKTrack->SetFieldObject("road.bfl", 4, 4, 0, 0), PLACE_OK);
        // The road is the last of the three table entries.
        ASSERT_EQ(T().FieldObjectFile[2], "road.bfl");
        ASSERT_EQ(BKTrack->SaveTrack(0), 1);
    }
    std::remove((root / "TrkData/Tiles/cpgate.bfl").c_str());
    std::remove((root / "TrkData/Tiles/road.bfl").c_str());
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        String missing;
        ASSERT_EQ(BKTrack->LoadTrack("gaps" + std::to_string(i) + ".trk", 1, missing), 0);
        // Both gate fields and the road take the default tile, the gate's checkpoint goes with its
        // tile, and the table keeps one file.
        EXPECT_EQ(missing, "cpgate.bfl|road.bfl|");
        ASSERT_EQ(T().NumFieldObjectFiles, 1);
        for (int n = 0; n < T().NumFields; ++n)
            EXPECT_EQ(T().Field[n].ObjID, 0) << n;
        EXPECT_EQ(T().NumCheckpoints, 0);
    }
}

TEST_F(TrackTest, FileNamesFromATrackFileAreKeptInLowerCase)
{
    // Names differing only in case are one file: the tables hold each once.
    LoadSample();
    // Gives three spellings of one drop file and two spellings of one road.
    T().DynamicObjectFile[0] = "Barrel.bdo";
    T().NumDynamicObjectFiles = 2;
    T().DynamicObjectFile[1] = "BARREL.BDO";
    T().DropObject[1].ObjID = 1;
    T().FieldObjectFile[3] = "Road.bfl";
    T().NumFieldObjectFiles = 5;
    T().FieldObjectFile[4] = "ROAD.BFL";
    F(0, 4).ObjID = 4;
    ASSERT_EQ(BKTrack->SaveTrack(0), 1);

    // Names are lowered and merged: drop 1 moves from index 1 to 0, and field (0,4) moves to the
    // road's index.
    LoadSample();
    ASSERT_EQ(T().NumDynamicObjectFiles, 1);
    EXPECT_EQ(T().DynamicObjectFile[0], "barrel.bdo");
    EXPECT_EQ(T().DropObject[1].ObjID, 0);
    ASSERT_EQ(T().NumFieldObjectFiles, 4);
    EXPECT_EQ(FileOf(1, 3), "road.bfl");
    EXPECT_EQ(F(0, 4).ObjID, F(1, 3).ObjID);
    int16_t index = -1;
    // Adding a drop object with the lower-case name reuses the merged entry.
    ASSERT_EQ(BKTrack->AddDropObject("barrel.bdo", 90, -70, 0, &index), PLACE_OK);
    EXPECT_EQ(T().NumDynamicObjectFiles, 1);
    EXPECT_EQ(T().DropObject[index].ObjID, 0);
    // Replacing one road leaves the other.
    ASSERT_EQ(BKTrack->SetFieldObject("field.bfl", 1, 3, 0, 0), PLACE_OK);
    // After (1,3) is replaced, (0,4) still uses the shared road entry.
    EXPECT_EQ(FileOf(0, 4), "road.bfl");
}

// The fullest record the writer makes: every text at its longest, every table
// full, the narrowest grid of the most fields (which has the most heights),
// written with a picture; the largest track file.
// A file name at its longest, told apart by n.
static String FullLengthName(int n)
{
    // Pads with 'a' up to TRACK_TEXT_MAX and ends in n, so each name differs.
    const String number = std::to_string(n);
    return String(TRACK_TEXT_MAX - number.size(), 'a') + number;
}

static std::vector<uint8_t> FullestTrackFile()
{
    auto t = std::make_unique<TRACK>();
    const String text(TRACK_TEXT_MAX, 'a');
    t->Author = t->Comment = t->Ambience = text;
    for (TRACKHIGHSCORES& list : t->HighScores)
        for (HIGHSCOREENTRY& e : list.Entry)
            e.Name = text;
    t->NumFieldObjectFiles = t->NumDynamicObjectFiles = MAX_TRACKFILES;
    for (int i = 0; i < MAX_TRACKFILES; ++i)
        t->FieldObjectFile[i] = t->DynamicObjectFile[i] = FullLengthName(i);
    // With s map steps per field, the map has s²XY + s(X + Y) + 1 vertices; with XY fixed at
    // MAX_FIELDS, the sum X + Y is largest on the narrowest grid.
    t->NumFieldsX = MIN_FIELDS_A_SIDE;
    t->NumFieldsY = MAX_FIELDS / MIN_FIELDS_A_SIDE;
    t->NumFields = MAX_FIELDS;
    t->NumDropObjects = MAX_DROPOBJECTS;
    t->NumCheckpoints = MAX_CHECKPOINTS;
    for (int i = 0; i < MAX_CHECKPOINTS; ++i) {
        t->Checkpoint[i] = static_cast<int16_t>(i);
        t->Field[i].ObjID = 1;  // the checkpoint tile; the other fields hold tile 0
    }
    t->Terrain.MapSizeX = MAP_STEPS_PER_FIELD * t->NumFieldsX + 1;
    t->Terrain.MapSizeZ = MAP_STEPS_PER_FIELD * t->NumFieldsY + 1;
    const std::vector<TERRAINVERTEX> map(static_cast<size_t>(t->Terrain.MapSizeX) * t->Terrain.MapSizeZ);
    // This grid must reach the bound on map vertices.
    EXPECT_EQ(map.size(), MAX_TRACK_MAP_VERTICES);
    ByteWriter out;
    WriteTrackFile(out, *t, FIXED_SAVE_TIME, map.data());
    // Appends the tag and a zeroed picture, the largest trailer.
    out.Bytes("PIC", TRACK_TRAILER_SIZE);
    out.Zeros(TRACKPICTURE_BYTES);
    return out.Data();
}

// The size bound of a track file is what the writer makes of the fullest record.
TEST(TrackFileSize, TheFullestTrackIsExactlyTheLargestFileRead)
{
    // Equality ties the limit to the writer: a change to either the format or the limit breaks it.
    EXPECT_EQ(FullestTrackFile().size(), MAX_TRACK_FILE_BYTES);
}

// The loader takes the fullest track the writer makes (its tiles and drop
// objects, whose names are too long for any file, are missing: the tiles give
// way to the default tile);
// a file one byte longer is refused by its size before it is read, and stays
// as it was.
TEST_F(TrackTest, TheFullestTrackLoadsAndOneByteMoreIsRefusedByItsSize)
{
    const std::vector<uint8_t> fullest = FullestTrackFile();
    struct Case {
        const char* what;
        size_t extra;         // bytes after the fullest track
        const char* refusal;  // "" for a track that loads
    };
    const std::string tooLarge = "Track not found!\n.*/full.trk is " + std::to_string(MAX_TRACK_FILE_BYTES + 1) +
                                 " bytes long, more than the " + std::to_string(MAX_TRACK_FILE_BYTES) + " bytes";
    const Case cases[] = {
        {"the fullest track", 0, ""},
        {"one byte more", 1, tooLarge.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = fullest;
        // Extra bytes are 'x'; the first case leaves the fullest file as it is.
        bytes.resize(fullest.size() + c.extra, 'x');
        WriteTrackFile("full.trk", bytes);
        String missing;
        if (*c.refusal == 0) {
            // The names of tiles 0 and 1 and of drop file 0 are missing, in that order.
            EXPECT_EQ(BKTrack->LoadTrack("full.trk", 1, missing), 0);
            EXPECT_EQ(T().NumFields, MAX_FIELDS);
            EXPECT_EQ(T().NumDropObjects, MAX_DROPOBJECTS);
            EXPECT_EQ(T().Ambience.size(), TRACK_TEXT_MAX);
            EXPECT_TRUE(BKTrack->HasPicture());
            // Files no drop object or field uses are dropped from the tables.
            EXPECT_EQ(missing, FullLengthName(0) + "|" + FullLengthName(1) + "|" + FullLengthName(0) + "|");
        } else {
            // The file is refused by its size alone, and the message gives its length and the
            // limit.
            EXPECT_DEATH(BKTrack->LoadTrack("full.trk", 1, missing), c.refusal);
        }
        // Neither the load nor the refusal writes to the file.
        EXPECT_EQ(ReadTrackFile("full.trk"), bytes);
    }
}
