// Objects the track puts into the world: boundary, scenery background,
// offworld landscape, and the track picture read back through the recording
// driver's frame-buffer lock.

#include "worldfixture.h"

#include "offworld.h"
#include "random.h"
#include "recordlog.h"
#include "scenebg.h"
#include "sunflare.h"
#include "trackboundary.h"
#include "trackfiles.h"
#include "trackobj.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

TEST_F(TrackWorldTest, BoundaryStartsOverTheTrackAndFollowsTheCamera)
{
    // The new boundary sits at x = 200 / 2 = 100 and z = -120 / 2 = -60, with y at 20.
    auto* b = new TRACKBOUNDARY("trackboundary", 200, 120);
    EXPECT_FLOAT_EQ(b->TrkWidth, 200);
    EXPECT_FLOAT_EQ(b->GetObjectPosition()->x, 100);
    EXPECT_FLOAT_EQ(b->GetObjectPosition()->y, 20);
    EXPECT_FLOAT_EQ(b->GetObjectPosition()->z, -60);
    BKRender->Camera.SetCameraPositionXYZ(5, 6, 7);
    BKRender->Camera.CameraLookAt(BK3DVECTOR(5, 6, 17), nullptr);
    // Moving the boundary far away is undone by the next TimeStep, which puts it one unit ahead of
    // the camera: (5, 6, 7) plus the unit direction toward (5, 6, 17), checked in x and z.
    b->SetPositionXYZ(1000, 1000, 1000);
    b->Move(1, 1, 1);
    b->TimeStep(0.01f);
    const BK3DVECTOR d = BKRender->Camera.GetCameraDirection();
    EXPECT_NEAR(b->GetObjectPosition()->x, 5 + d.x, 1e-5);
    EXPECT_NEAR(b->GetObjectPosition()->z, 7 + d.z, 1e-5);
    // After the step its box is one unit across in x and its bounding radius is 0.7.
    EXPECT_NEAR(b->BoundsMax.x - b->BoundsMin.x, 1.0f, 1e-5);
    EXPECT_FLOAT_EQ(b->BoundingRadius, 0.7f);
    BKWorld->DeleteObject("trackboundary", true);
    // A zero track width aborts through the assertion quoted in the death message.
    EXPECT_DEATH(new TRACKBOUNDARY("b", 0, 10), "trkwidth > 0");
}

TEST_F(TrackWorldTest, HorizonModelBySceneryAndTimeOfDay)
{
    struct Case {
        uint8_t scenery;
        const char* ambience;
        const char* model;
    };
    // In these cases morn.amb and even.amb give scene1 models even for scenery 1 and 2, while
    // day.amb gives scene N+1 for scenery N.
    const Case cases[] = {{1, "morn.amb", "scene1_morn.p3d"},
                          {2, "day.amb", "scene3_day.p3d"},
                          {2, "even.amb", "scene1_even.p3d"},
                          {0, "day.amb", "scene1_day.p3d"},
                          {1, "day.amb", "scene2_day.p3d"}};
    for (const Case& c : cases)
        EXPECT_EQ(SCENERYBACKGROUND::HorizonModelName(c.scenery, c.ambience), c.model);

    // Scenery 2 with day.amb loads scene3_day.p3d, as in the table above.
    auto* bg = new SCENERYBACKGROUND("offworld_scenehorizon", 2, "day.amb");
    EXPECT_NE(bg->P3DFile.find("scene3_day.p3d"), std::string::npos);
    // Before SetGroundSize the corners are defined: all at the origin.
    for (const BK3DVERTEX& v : bg->GroundVertex)
        EXPECT_TRUE(v.x == 0 && v.y == 0 && v.z == 0);
    // The ground centre x is 250 before any size is set, and UpdateBoundingBox gives a bounding
    // radius of 100000.
    EXPECT_FLOAT_EQ(bg->GroundCentre.x, 250);
    bg->UpdateBoundingBox();
    EXPECT_FLOAT_EQ(bg->BoundingRadius, 100000);
    // SetGroundSize(120, 100) fills the vertices and the triangle list; the spot checks pin vertex
    // 1 at x 820, vertex 2 at z -800, vertex 12 at height -5 and the indices of triangles 2 and
    // 16.
    bg->SetGroundSize(120, 100);
    EXPECT_FLOAT_EQ(bg->GroundVertex[1].x, 820);
    EXPECT_FLOAT_EQ(bg->GroundVertex[2].z, -800);
    EXPECT_FLOAT_EQ(bg->GroundVertex[12].y, -5);
    EXPECT_EQ(bg->GroundPolygon[2].P1, 1);
    EXPECT_EQ(bg->GroundPolygon[2].P2, 5);
    EXPECT_EQ(bg->GroundPolygon[2].P3, 4);
    EXPECT_EQ(bg->GroundPolygon[16].P3, 14);
    BKWorld->DeleteObject("offworld_scenehorizon", true);

    // There is no scene1_noon.p3d, so the constructor logs the missing name and falls back to
    // scene1_day.p3d.
    auto* fallback = new SCENERYBACKGROUND("offworld_scenehorizon", 0, "noon.amb");
    EXPECT_NE(fallback->P3DFile.find("scene1_day.p3d"), std::string::npos);
    EXPECT_NE(LogText().find("Scenery background model 'scene1_noon.p3d' could not be found! Using default background "
                             "horizon...\n"),
              std::string::npos);
    // It draws its ground and horizon in a frame without upsetting the view.
    const float range = BKRender->GetViewRange();
    // A full frame with the background in the world must leave the view range as it found it.
    BKRender->BeginScene();
    BKWorld->RenderWorld();
    BKRender->EndScene();
    EXPECT_FLOAT_EQ(BKRender->GetViewRange(), range);
    BKWorld->DeleteObject("offworld_scenehorizon", true);
    // Scenery 3 is past the accepted values and aborts.
    EXPECT_DEATH(new SCENERYBACKGROUND("x", 3, "day.amb"), "scenery >= SCENERY_GERMAN");
}

namespace {

// Returns each terrain piece's model file without its directory; a name with no '/' is kept whole,
// since npos + 1 wraps to 0.
std::vector<std::string> PieceModels(const OffworldTerrain& t)
{
    std::vector<std::string> names;
    for (int i = 0; i < t.GetNumTerrainObjects(); ++i) {
        const std::string f = t.TerrainObjPtr[i]->P3DFile;
        names.push_back(f.substr(f.find_last_of('/') + 1));
    }
    return names;
}

}  // namespace

TEST_F(TrackWorldTest, LandscapePiecesByTrackSize)
{
    struct Case {
        int16_t x, y;
        uint8_t scenery;
        int pieces;
    };
    // Corners, then per side the full units and rest pieces.
    const Case cases[] = {{8, 8, 0, 4 + 2 + 2},
                          {15, 8, 0, 4 + 2 + 6 + 2},
                          {3, 3, 0, 4 + 4 + 4},
                          {8, 8, 1, 4 + 2 + 2},
                          {8, 8, 2, 4 + 2 + 2}};
    // 8 x 8 gives 4 corners plus 2 + 2; 15 x 8 adds six pieces on the long sides; 3 x 3 gives 4 +
    // 4 + 4; at 8 x 8 the scenery does not change the count.
    for (const Case& c : cases) {
        auto* t = new OffworldTerrain(c.x, c.y, c.scenery, "day.amb");
        EXPECT_EQ(t->GetNumTerrainObjects(), c.pieces) << c.x << "x" << c.y << " " << int(c.scenery);
        EXPECT_TRUE(BKWorld->ObjectExists("offworld_scenehorizon"));
        // The sun lens flare comes with the landscape except for scenery 2.
        EXPECT_EQ(BKWorld->ObjectExists("offworld_sunlensflare"), c.scenery != 2);
        const std::vector<std::string> models = PieceModels(*t);
        // Indices 4 to 7 are the first side pieces after the four corners.
        if (c.scenery == 0 && c.x == 8) {
            // A one-unit strip never holds a chain piece.
            for (int i = 4; i < 8; ++i)
                EXPECT_EQ(models[i].rfind("terrain5", 0), 0u) << models[i];
        }
        if (c.scenery != 0) {
            // With scenery 1 or 2 those side pieces come from a fixed set of four models.
            for (int i = 4; i < 8; ++i)
                EXPECT_TRUE(models[i] == "racet2.p3d" || models[i] == "racet3.p3d" || models[i] == "alps5a.p3d" ||
                            models[i] == "alps5d.p3d")
                    << models[i];
        }
        if (c.x == 15) {
            // 300 units: one unit, then 80, 40 and 20 pieces at 200, 260 and 290.
            const float expect[3] = {200, 260, 290};
            // Pieces come in pairs, one per opposite side, so indices 6 + 2r and 7 + 2r share an
            // x.
            for (int r = 0; r < 3; ++r) {
                EXPECT_FLOAT_EQ(t->TerrainObjPtr[6 + 2 * r]->GetObjectPosition()->x, expect[r]);
                EXPECT_FLOAT_EQ(t->TerrainObjPtr[7 + 2 * r]->GetObjectPosition()->x, expect[r]);
            }
        }
        if (c.x == 3) {
            // On a 3 x 3 track the first side piece sits at x 20.
            EXPECT_FLOAT_EQ(t->TerrainObjPtr[4]->GetObjectPosition()->x, 20);
        }
        // The same size and scenery give the same landscape, whatever the generator held.
        BKsrand(999);
        // Deleting the terrain removes the horizon and every offworld object it added.
        delete t;
        EXPECT_FALSE(BKWorld->ObjectExists("offworld_scenehorizon"));
        EXPECT_EQ(BKWorld->GetNumOffWorldObjects(), 0);
        auto* again = new OffworldTerrain(c.x, c.y, c.scenery, "day.amb");
        EXPECT_EQ(PieceModels(*again), models);
        delete again;
    }
}

TEST_F(TrackWorldTest, TrackPictureIsTheGrabbedFrameStoredAsTgaAndTex)
{
    new TRACKOBJECT();
    String missing;
    // LoadTrack must return 0 before a picture can be made.
    ASSERT_EQ(BKTrack->LoadTrack("sample.trk", 0, missing), 0);
    const float range = BKRender->GetViewRange();
    const float fov = BKRender->Camera.GetCameraFov();
    // Record count before the picture, so only the calls it makes are counted below.
    const size_t from = rendrv_record_count();
    BKTrack->SetTrackName("MyTrack");
    // MakeTrackPicture(1) renders and grabs the frame; afterwards the view range and field of view
    // are checked to be unchanged.
    BKTrack->MakeTrackPicture(1);
    ASSERT_EQ(BKTrack->HasPicture(), 1);
    // Two frames, each cleared to black by the picture and again as the scene opens.
    EXPECT_EQ(Calls("ClearTarget 0 1 0 0 0", from).size(), 4u);
    // A single frame buffer lock reads the picture back.
    EXPECT_EQ(Calls("LockFrameBuffer", from).size(), 1u);
    EXPECT_FLOAT_EQ(BKRender->GetViewRange(), range);
    EXPECT_FLOAT_EQ(BKRender->Camera.GetCameraFov(), fov);

    // The camera stood behind the first checkpoint, field (1, 1) turned 0:
    // P = (10, h + 15, -55) moved 8 back along (0, -1, 1).
    const BK3DVECTOR* eye = BKRender->Camera.GetCameraPosition();
    const float h = BKTrack->GetTerrainHeight(BK3DVECTOR(30, 0, -30));
    EXPECT_NEAR(eye->x, 10, 1e-4);
    // Moving 8 back along the unit vector (0, -1, 1) / sqrt(2) adds 8 / sqrt(2), about 5.657, to y
    // and subtracts it from z; x stays 10.
    EXPECT_NEAR(eye->y, h + 15 + 8 / std::sqrt(2.0f), 1e-3);
    EXPECT_NEAR(eye->z, -55 - 8 / std::sqrt(2.0f), 1e-3);

    // The recording driver's frame is the cleared black: so is every pixel of
    // the picture and of the stored TGA (bottom-up rows with full alpha).
    const uint32_t* picture = *BKTrack->GetTrackPicture();
    // Every 4099th pixel is sampled, comparing only the low 24 colour bits and not the top byte.
    for (int i = 0; i < TRACKPICTURE_PIXELS; i += 4099)
        EXPECT_EQ(picture[i] & 0xFFFFFF, 0u);
    std::ifstream tga(services.root + "/TrkData/Tracks/mytrack.tga", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(tga)), {});
    // An 18-byte TGA header precedes the raw pixels; byte 2 is image type 2, uncompressed true
    // colour, and byte 16 is 32 bits per pixel.
    ASSERT_EQ(bytes.size(), 18u + TRACKPICTURE_BYTES);
    EXPECT_EQ(bytes[2], 2);
    EXPECT_EQ(bytes[16], 32);
    // The first stored pixel's fourth byte is alpha, written as 0xFF although the captured pixel
    // is black.
    EXPECT_EQ(bytes[18 + 3], 0xFF);
    std::ifstream tex(services.root + "/TrkData/Tracks/mytrack.tex", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(tex)), {});
    // The .tex companion holds three lines of texture settings.
    EXPECT_EQ(text, "has_alpha\ndisable_mipmapping\nSTANDARD\n");
    // Written through a 512 x 512 texture "temp_editor_picture" held for the write.
    EXPECT_EQ(Calls("CreateTexture 512 512", from).size(), 1u);
    // The temporary texture is gone once the write ends.
    EXPECT_FALSE(BKRender->IsTextureLoaded("temp_editor_picture"));

    // A picture of known pixels is stored unchanged, bottom row first.
    uint32_t* pixels = *BKTrack->GetTrackPicture();
    // Each pixel gets a varied colour in the low 24 bits with the top byte 0, so a row flip or
    // byte shuffle would show.
    for (int i = 0; i < TRACKPICTURE_PIXELS; ++i)
        pixels[i] = (static_cast<uint32_t>(i) * 2654435761u) & 0xFFFFFF;
    // The file is written under TrkData/Tracks with the name as given.
    BKTrack->StoreTrackPicture("pattern.tga", 0);
    std::ifstream patternFile(services.root + "/TrkData/Tracks/pattern.tga", std::ios::binary);
    const std::vector<uint8_t> pattern((std::istreambuf_iterator<char>(patternFile)), {});
    ASSERT_EQ(pattern.size(), 18u + TRACKPICTURE_BYTES);
    for (int i = 0; i < TRACKPICTURE_PIXELS; i += 4099) {
        const int row = i / TRACKPICTURE_SIZE, column = i % TRACKPICTURE_SIZE;
        uint32_t stored;
        // Picture row r lands at TGA row SIZE - 1 - r; memcpy reads the four bytes without an
        // unaligned cast.
        std::memcpy(&stored, &pattern[18 + 4 * ((TRACKPICTURE_SIZE - 1 - row) * TRACKPICTURE_SIZE + column)], 4);
        // The stored pixel is the picture value with its top byte forced to 0xFF.
        EXPECT_EQ(stored, pixels[i] | 0xFF000000u) << row << ", " << column;
    }

    // MakeTrackPicture(0) drops the picture, so HasPicture reports 0.
    BKTrack->MakeTrackPicture(0);
    EXPECT_EQ(BKTrack->HasPicture(), 0);
    delete BKTrack;
}
