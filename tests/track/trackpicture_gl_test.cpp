// The track picture through the OpenGL driver under a display: taken behind
// the first checkpoint of the sample track shown in 3D, its lower half shows
// the green floor of the default fields in front of the camera; taken over
// the same track without its 3D data, no floor shows. The picture is written
// to the build folder as a PNG-ready TGA for looking at.

#include "worldfixture.h"

#include "trackfiles.h"
#include "trackobj.h"

#include <filesystem>

namespace {

int Channel(uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }
bool IsFloor(uint32_t c) { return Channel(c, 8) > Channel(c, 16) + 20 && Channel(c, 8) > Channel(c, 0) + 20; }

// Share of floor-coloured pixels in the picture's rows from..to.
double FloorShare(const uint32_t* picture, int from, int to)
{
    int floor = 0, all = 0;
    for (int y = from; y < to; ++y)
        for (int x = 0; x < TRACKPICTURE_SIZE; x += 2, ++all)
            floor += IsFloor(picture[y * TRACKPICTURE_SIZE + x]);
    return static_cast<double>(floor) / all;
}

}  // namespace

TEST_F(TrackWorldTest, PictureShowsTheTrackBehindTheFirstCheckpoint)
{
    new TRACKOBJECT();
    String missing;
    ASSERT_EQ(BKTrack->LoadTrack("sample.trk", 0, missing), 0);

    BKTrack->MakeTrackPicture(1);
    ASSERT_EQ(BKTrack->HasPicture(), 1);
    const double empty = FloorShare(*BKTrack->GetTrackPicture(), 256, 512);

    BKTrack->Associate3DData(0, 0, 0, "day.amb");
    BKTrack->MakeTrackPicture(1);
    const uint32_t* picture = *BKTrack->GetTrackPicture();
    const double shown = FloorShare(picture, 256, 512);
    EXPECT_EQ(empty, 0.0);
    EXPECT_GT(shown, 0.2);
    std::filesystem::copy_file(services.root + "/TrkData/Tracks/sample.tga", PICTURE_OUTPUT_DIR "/trackpicture_gl.tga",
                               std::filesystem::copy_options::overwrite_existing);

    // With the landscape around the track, the ground beyond its edge is no
    // longer the cleared black.
    auto black = [](const uint32_t* p) {
        int n = 0;
        for (int i = 0; i < TRACKPICTURE_PIXELS; i += 3)
            n += (p[i] & 0xFFFFFF) == 0;
        return n;
    };
    const int blackBare = black(picture);
    BKTrack->Delete3DData();
    BKTrack->Associate3DData(0, 1, 1, "day.amb");
    BKTrack->MakeTrackPicture(1);
    EXPECT_LT(black(*BKTrack->GetTrackPicture()), blackBare / 2);
    std::filesystem::copy_file(services.root + "/TrkData/Tracks/sample.tga",
                               PICTURE_OUTPUT_DIR "/trackpicture_terrain_gl.tga",
                               std::filesystem::copy_options::overwrite_existing);
    delete BKTrack;
}
