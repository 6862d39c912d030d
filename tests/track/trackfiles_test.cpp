#include "trackfixture.h"

#include "bytewriter.h"
#include "samplegame.h"
#include "trackcodec.h"

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The sample track with a change at a byte offset from the start.
std::vector<uint8_t> Patched(std::vector<uint8_t> bytes, size_t offset, std::vector<uint8_t> with)
{
    std::copy(with.begin(), with.end(), bytes.begin() + static_cast<long>(offset));
    return bytes;
}

// Offset of the tile table's count in the sample track.
size_t TileCountOffset()
{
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

    ASSERT_EQ(BKTrack->SaveTrack(0), 1);
    EXPECT_EQ(ReadTrackFile("sample.trk"), SampleTrackFile());
}

TEST_F(TrackTest, NewTrackSavedAndLoadedGivesTheSameRecord)
{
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
    heights.Seek(12 * 4);
    EXPECT_FLOAT_EQ(heights.F32(), 4.25f);

    BKTrack->NewTrack(8, 8, "DEFAULT", 0, 0, 0, 0);
    String missing;
    ASSERT_EQ(BKTrack->LoadTrack("mytrack.trk", 0, missing), 0);
    EXPECT_EQ(T().Name, "mytrack");
    EXPECT_EQ(T().Comment, "comment");
    EXPECT_EQ(T().HighScores[4].Entry[3].Name, "Zed");
    EXPECT_EQ(T().NumFields, 9);
    EXPECT_EQ(T().Terrain.Scenery, 2);
    EXPECT_FLOAT_EQ(T().Terrain.TerrainMapData[12].Position.y, 4.25f);
    ASSERT_EQ(BKTrack->SaveTrack(0), 1);
    EXPECT_EQ(ReadTrackFile("mytrack.trk"), saved);
}

TEST_F(TrackTest, SaveDeletesHighScoresAndShadowsOfAnyCaseOnlyAfterWriting)
{
    LoadSample();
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
    root.Write("TrkData/Tracks/blocked.trk/inside", "x");
    root.Write("TrkData/Tracks/blocked.hig", "scores");
    EXPECT_EQ(BKTrack->SaveTrack(0), 0);
    EXPECT_TRUE(root.Exists("TrkData/Tracks/blocked.hig"));
}

TEST_F(TrackTest, WriteProtectionIsWhatTheProcessMayWrite)
{
    LoadSample();
    const std::string path = root / "TrkData/Tracks/sample.trk";
    chmod(path.c_str(), 0444);
    // Read-only bits stop a user, not the super-user: the answer follows access().
    const uint8_t expected = access(path.c_str(), W_OK) == 0 ? 1 : 0;
    EXPECT_EQ(BKTrack->SaveTrack(0), expected);
    EXPECT_EQ(root.Exists("TrkData/Tracks/sample.hig"), expected == 0);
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
    BKTrack->NewTrack(4, 4, "DEFAULT", 0, 0, 0, 0);
    EXPECT_EQ(BKTrack->LoadTrack("holes.trk", 0, missing), 1);
    EXPECT_EQ(missing, "crossing.bfl|barrel.bdo|");
    EXPECT_EQ(T().NumFieldsX, 4);
    EXPECT_EQ(T().Name, "DEFAULTTRACKNAME");

    EXPECT_EQ(BKTrack->LoadTrack("holes.trk", 1, missing), 0);
    EXPECT_EQ(missing, "crossing.bfl|barrel.bdo|");
    for (auto [x, y] : {std::pair{2, 2}, {3, 2}, {2, 3}, {3, 3}})
        EXPECT_EQ(FileOf(x, y), "field.bfl") << x << "," << y;
    EXPECT_EQ(T().NumDropObjects, 2);
    EXPECT_EQ(T().NumCheckpoints, 2);
    for (int i = 0; i < T().NumFieldObjectFiles; ++i)
        EXPECT_NE(T().FieldObjectFile[i], "crossing.bfl");
}

TEST_F(TrackTest, HighScoresAreRewrittenInPlaceOfTheOldOnes)
{
    TRACKHIGHSCORES lists[NUM_HIGHSCORE_LISTS];
    for (int l = 0; l < NUM_HIGHSCORE_LISTS; ++l)
        for (int e = 0; e < NUM_HIGHSCORE_ENTRIES; ++e)
            lists[l].Entry[e] = {l * 10 + e, "P" + std::to_string(l)};
    ASSERT_EQ(TRACKOBJECT::WriteTrackHighScores("sample.trk", lists), 1);
    TRACKHIGHSCORES back[NUM_HIGHSCORE_LISTS];
    TRACKOBJECT::ReadTrackHighScores("sample.trk", back);
    EXPECT_EQ(back[3].Entry[2].Result, 32);
    EXPECT_EQ(back[3].Entry[2].Name, "P3");
    EXPECT_EQ(TRACKOBJECT::ReadTrackTimeStamp(0, "sample.trk"), FIXED_SAVE_TIME);
    EXPECT_EQ(TRACKOBJECT::ReadTrackAmbience("sample.trk"), "day.amb");
    auto info = std::make_unique<TRACK>();
    TRACKOBJECT::ReadTrackInfo("sample.trk", *info);
    EXPECT_EQ(info->NumFields, 30);
    EXPECT_EQ(info->Name, "sample");
    // Everything behind the scores is the sample's own.
    const std::vector<uint8_t> now = ReadTrackFile("sample.trk"), sample = SampleTrackFile();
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
    // Field records start after the names and the two sizes.
    const std::vector<uint8_t> sample = SampleTrackFile();
    size_t fields = TileCountOffset() + 2;
    for (const char* f : {"field.bfl", "street.bfl", "crossing.bfl", "road.bfl"})
        fields += std::strlen(f) + 1;
    fields += 4;
    struct Case {
        std::vector<uint8_t> bytes;
        const char* problem;
    };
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
    std::vector<uint32_t> buffer(TRACKPICTURE_PIXELS, 0xdeadbeef);
    uint32_t* data = buffer.data();
    for (const Case& c : cases) {
        WriteTrackFile(c.name, c.bytes ? *c.bytes : SampleTrackFile());
        EXPECT_EQ(TRACKOBJECT::ReadTrackPicture(c.name, &data), c.result) << c.name;
    }
    // Only the whole trailer filled the buffer.
    EXPECT_EQ(buffer[0], 0u);
    EXPECT_EQ(buffer[TRACKPICTURE_PIXELS - 1], static_cast<uint32_t>(TRACKPICTURE_PIXELS - 1));

    WriteTrackFile("with.trk", with);
    String missing;
    ASSERT_EQ(BKTrack->LoadTrack("with.trk", 0, missing), 0);
    ASSERT_EQ(BKTrack->HasPicture(), 1);
    EXPECT_EQ((*BKTrack->GetTrackPicture())[1234], 1234u);
    BKTrack->MakeTrackPicture(0);
    EXPECT_EQ(BKTrack->HasPicture(), 0);
}
