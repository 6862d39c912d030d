// The track in 3D: tile and drop objects, fitted ground, shadow file,
// editing while associated, and the AI net over tiles with node files.

#include "worldfixture.h"

#include "ainet.h"
#include "dynobj.h"
#include "engine.h"
#include "fieldobject.h"
#include "nodelist.h"
#include "nodeslot.h"
#include "offworld.h"
#include "trackfiles.h"
#include "samplegame.h"
#include "trackobj.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <fstream>
#include <iostream>
#include <iterator>

namespace {

// Holds every percentage the association progress callback reports, in call order. Tests that
// check it clear it before installing RecordProgress.
std::vector<int> ProgressSeen;
void RecordProgress(uint8_t p) { ProgressSeen.push_back(p); }
// SetUp installs this as TrackCalendarTime, so the track reads one fixed calendar time on every
// run.
int32_t FixedTime() { return 1700000000; }

// Copies the y of all MapSizeX * MapSizeZ terrain vertices in storage order, so a test can compare
// the ground before and after association fits it.
std::vector<float> Heights()
{
    std::vector<float> h;
    const TRACKTERRAIN& t = BKTrack->Track.Terrain;
    for (int i = 0; i < t.MapSizeX * t.MapSizeZ; ++i)
        h.push_back(t.TerrainMapData[i].Position.y);
    return h;
}

}  // namespace

class AssociationTest : public TrackWorldTest {
protected:
    void SetUp() override
    {
        TrackWorldTest::SetUp();
        // The new track is not held here: the tests and TearDown reach it only through BKTrack.
        new TRACKOBJECT();
        TrackCalendarTime = FixedTime;
    }
    void TearDown() override
    {
        delete BKTrack;
        // Cleared so that a later test which never installs a callback does not append to
        // ProgressSeen.
        AssociateProgressCallback = nullptr;
        TrackWorldTest::TearDown();
    }
    // Builds paths under the fixture's data root, where the track files and their shadowdata
    // folder live.
    std::string TrackPath(const std::string& name) const { return services.root + "/TrkData/Tracks/" + name; }
};

TEST_F(AssociationTest, SampleTrackStandsInTheWorldAndComesApartAgain)
{
    String missing;
    ASSERT_EQ(BKTrack->LoadTrack("sample.trk", 0, missing), 0);
    const std::vector<float> before = Heights();
    ProgressSeen.clear();
    AssociateProgressCallback = RecordProgress;
    // Association runs with progress reporting on. The reported values must end at exactly 100 and
    // never go down.
    BKTrack->Associate3DData(1, 1, 1, "day.amb");
    ASSERT_EQ(BKTrack->Is3DDataAssociated(), 1);
    ASSERT_FALSE(ProgressSeen.empty());
    EXPECT_EQ(ProgressSeen.back(), 100);
    EXPECT_TRUE(std::is_sorted(ProgressSeen.begin(), ProgressSeen.end()));

    ASSERT_NE(BKTrack->GetFieldObject(2, 2), nullptr);
    EXPECT_EQ(BKTrack->GetFieldObject(2, 2)->GetFieldFile(), "crossing.bfl");
    // The crossing's three part fields report no object, and neither do positions off the grid.
    for (auto [x, y] : {std::pair{3, 2}, {2, 3}, {3, 3}, {-1, 0}, {6, 0}})
        EXPECT_EQ(BKTrack->GetFieldObject(static_cast<int16_t>(x), static_cast<int16_t>(y)), nullptr);
    EXPECT_TRUE(BKWorld->ObjectExists("trackfield14"));
    EXPECT_TRUE(BKWorld->ObjectExists("trackboundary"));
    EXPECT_TRUE(BKWorld->ObjectExists("offworld_scenehorizon"));
    ASSERT_NE(BKTrack->GetDropObject(0), nullptr);
    EXPECT_TRUE(BKWorld->ObjectExists("dropobject1"));
    // The barrel stands on the tile, not at the probe's bottom.
    const float ground = BKTrack->GetTerrainHeight(BK3DVECTOR(30, 0, -50));
    // After association, the drop object's height must lie between 2 below and 6 above the ground
    // height probed at its place.
    EXPECT_GT(BKTrack->Track.DropObject[0].Pos.y, ground - 2);
    EXPECT_LT(BKTrack->Track.DropObject[0].Pos.y, ground + 6);
    // The heights from before the fitting are kept beside the fitted ones, and the geometry
    // checksum is non-zero.
    EXPECT_NE(BKTrack->Track.Terrain.TerrainMapDataNoBumps, nullptr);
    EXPECT_NE(BKTrack->CalcGeometryChecksum(), 0);

    // The shadows were tested and written for these tiles.
    EXPECT_TRUE(std::filesystem::exists(TrackPath("shadowdata/sample_shadow.bin")));

    // A save while shown writes the heights from before the fitting (the
    // file's last 525 floats) and drops the shadows of the old content.
    ASSERT_EQ(BKTrack->SaveTrack(0), 1);
    std::ifstream in(TrackPath("sample.trk"), std::ios::binary);
    // The saved file must match the sample's size, but only its tail of 525 * 4 = 2100 bytes is
    // compared.
    const std::vector<uint8_t> saved((std::istreambuf_iterator<char>(in)), {}), sample = SampleTrackFile();
    ASSERT_EQ(saved.size(), sample.size());
    EXPECT_TRUE(std::equal(saved.end() - 525 * 4, saved.end(), sample.end() - 525 * 4));
    // Saving removed the shadow file that association had written.
    EXPECT_FALSE(std::filesystem::exists(TrackPath("shadowdata/sample_shadow.bin")));

    BKTrack->Delete3DData();
    EXPECT_EQ(BKTrack->Is3DDataAssociated(), 0);
    EXPECT_FALSE(BKWorld->ObjectExists("trackfield14"));
    EXPECT_FALSE(BKWorld->ObjectExists("dropobject0"));
    EXPECT_FALSE(BKWorld->ObjectExists("offworld_scenehorizon"));
    // Deleting the 3D data restores the heights read from the track file.
    EXPECT_EQ(Heights(), before);
    BKTrack->Associate3DData(0, 0, 0, "day.amb");
    const std::vector<float> fitted = Heights();
    BKTrack->Delete3DData();
    BKTrack->Associate3DData(0, 0, 0, "day.amb");
    // A second association after a delete fits the ground to exactly the same heights as the
    // first.
    EXPECT_EQ(Heights(), fitted);
}

TEST_F(AssociationTest, ProgressCountsTilesThenDropObjectsThenTheReshading)
{
    BKTrack->NewTrack(3, 3, "DEFAULT", 0, 0, 0, 0);
    BKTrack->SetTrackName("progress");
    int16_t index;
    ASSERT_EQ(BKTrack->AddDropObject("barrel.bdo", 15, -15, 0, &index), PLACE_OK);
    ASSERT_EQ(BKTrack->AddDropObject("crate.bdo", 45, -45, 0, &index), PLACE_OK);
    ProgressSeen.clear();
    AssociateProgressCallback = RecordProgress;
    // The first eleven values are 60 * k / 11 rounded down for k = 1 to 11, one for each of the 9
    // tiles and 2 drop objects. The values after them run from 65 to 100.
    BKTrack->Associate3DData(1, 1, 0, "day.amb");
    const std::vector<int> expected = {5,  10, 16, 21, 27, 32, 38, 43, 49, 54, 60,
                                       65, 68, 71, 75, 78, 81, 85, 88, 91, 95, 100};
    EXPECT_EQ(ProgressSeen, expected);
}

TEST_F(AssociationTest, ShadowFileThatLooksStaleIsRecomputedNeverLost)
{
    String missing;
    ASSERT_EQ(BKTrack->LoadTrack("sample.trk", 0, missing), 0);
    // One association writes the shadow file. After Delete3DData it is read back as the reference
    // bytes.
    BKTrack->Associate3DData(0, 0, 0, "day.amb");
    BKTrack->Delete3DData();
    const std::string shadow = TrackPath("shadowdata/sample_shadow.bin");
    std::ifstream first(shadow, std::ios::binary);
    const std::vector<uint8_t> written((std::istreambuf_iterator<char>(first)), {});
    ASSERT_GT(written.size(), 12u);
    // A copied game folder: the track file is newer than its shadows.
    const auto now = std::filesystem::file_time_type::clock::now();
    // Setting the shadow file two days back and the track file to now makes the shadows look older
    // than their track.
    std::filesystem::last_write_time(shadow, now - std::chrono::hours(48));
    std::filesystem::last_write_time(TrackPath("sample.trk"), now);
    BKTrack->Associate3DData(0, 0, 0, "day.amb");
    std::ifstream again(shadow, std::ios::binary);
    // Whatever association does with the older file, the file still exists and holds the same
    // bytes as the first write.
    EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(again), {}), written);
}

// A shadow folder that cannot be made is logged with the reason; the shadow
// file's write then fails as any failed write of it does.
TEST_F(AssociationTest, ShadowFolderThatCannotBeMadeIsLogged)
{
    String missing;
    ASSERT_EQ(BKTrack->LoadTrack("sample.trk", 0, missing), 0);
    // A plain file named shadowdata takes the folder's place, so the folder cannot be created.
    std::filesystem::remove_all(TrackPath("shadowdata"));
    std::ofstream(TrackPath("shadowdata")) << "a file where the folder goes";
    // The process must exit with code 255 after logging the folder error with the system's reason,
    // followed later by the failed shadow write.
    EXPECT_EXIT(
        BKTrack->Associate3DData(0, 0, 0, "day.amb"), testing::ExitedWithCode(255),
        "Couldn't create the folder 'shadowdata': Not a directory\n(.|\n)*Error writing to Vertex Shadow File!");
}

// In the engine's reduced mode (which no program of the kit sets) the tiles
// are shaded but no shadow file is written.
TEST_F(AssociationTest, ReducedModeWritesNoShadowFile)
{
    String missing;
    ASSERT_EQ(BKTrack->LoadTrack("sample.trk", 0, missing), 0);
    const std::string shadow = TrackPath("shadowdata/sample_shadow.bin");
    std::filesystem::remove(shadow);
    // The mode is reset right after the call, so the association below runs in normal mode and
    // writes the file.
    BKRender->ReducedMode = 1;
    BKTrack->Associate3DData(0, 0, 0, "day.amb");
    BKRender->ReducedMode = 0;
    EXPECT_FALSE(std::filesystem::exists(shadow));
    BKTrack->Delete3DData();
    BKTrack->Associate3DData(0, 0, 0, "day.amb");
    EXPECT_TRUE(std::filesystem::exists(shadow));
}

TEST_F(AssociationTest, EditingWhileShownReplacesTheObjects)
{
    String missing;
    ASSERT_EQ(BKTrack->LoadTrack("sample.trk", 0, missing), 0);
    BKTrack->Associate3DData(1, 0, 0, "day.amb");
    // A tile placed while associated gets its world object at once, named after its field number
    // 0.
    ASSERT_EQ(BKTrack->SetFieldObject("road.bfl", 0, 0, 1, 0), PLACE_OK);
    ASSERT_NE(BKTrack->GetFieldObject(0, 0), nullptr);
    EXPECT_EQ(BKTrack->GetFieldObject(0, 0)->GetFieldFile(), "road.bfl");
    EXPECT_EQ(std::string(BKTrack->GetFieldObject(0, 0)->GetObjectName()), "trackfield0");

    // Splitting from (3,3), a part field of the crossing at (2,2), turns all four of its fields
    // back into field.bfl.
    BKTrack->SplitBigFieldObject(3, 3);
    for (auto [x, y] : {std::pair{2, 2}, {3, 2}, {2, 3}, {3, 3}}) {
        ASSERT_NE(BKTrack->GetFieldObject(static_cast<int16_t>(x), static_cast<int16_t>(y)), nullptr);
        EXPECT_EQ(BKTrack->GetFieldObject(static_cast<int16_t>(x), static_cast<int16_t>(y))->GetFieldFile(),
                  "field.bfl");
    }
    // With the crossing placed again, (3,3) is a part field with no object of its own. The world
    // object of field 3 * 6 + 3 = 21 is gone.
    ASSERT_EQ(BKTrack->SetBigFieldObject("crossing.bfl", 2, 2, 0, 0), PLACE_OK);
    EXPECT_EQ(BKTrack->GetFieldObject(3, 3), nullptr);
    EXPECT_FALSE(BKWorld->ObjectExists("trackfield21"));

    int16_t index = -1;
    ASSERT_EQ(BKTrack->AddDropObject("crate.bdo", 90, -70, 0, &index), PLACE_OK);
    ASSERT_NE(BKTrack->GetDropObject(index), nullptr);
    // Moves are not checked: a drop object far away or at no number at all
    // is still looked up on the grid without leaving it.
    for (float x : {3e10f, -3e10f, std::numeric_limits<float>::quiet_NaN(), 90.0f}) {
        BKTrack->MoveDropObject(index, x, -70, 0);
        EXPECT_NE(BKTrack->GetDropObject(index), nullptr) << x;
    }
    // After drop object 0 is removed the table holds 2. Index 1 carries the world name
    // dropobject2, so world names do not follow the indices.
    BKTrack->RemoveDropObject(0);
    EXPECT_EQ(BKTrack->Track.NumDropObjects, 2);
    EXPECT_EQ(BKTrack->GetDropObject(1)->GetObjectName(), std::string("dropobject2"));
}

// Three streets in a column on a 4 x 3 track: their facing u1 and b1 nodes meet.
class NetTest : public AssociationTest {
protected:
    // Only column 1 gets streets; the other fields stay as NewTrack set them.
    void SetUp() override
    {
        AssociationTest::SetUp();
        BKTrack->NewTrack(4, 3, "DEFAULT", 0, 0, 0, 0);
        BKTrack->SetTrackName("nettest");
        for (int16_t y = 0; y < 3; ++y)
            ASSERT_EQ(BKTrack->SetFieldObject("street.bfl", 1, y, 0, 0), PLACE_OK);
    }
    // Searches linearly for the node at exactly height 0 whose x and z lie within 1e-3 of the
    // point, and returns -1 when none does.
    int NodeAt(AINET& net, float x, float z)
    {
        for (int i = 0; i < net.GetNumOfNodes(); ++i) {
            const BK3DVECTOR* p = net.GetNode(i)->GetPosition();
            if (std::fabs(p->x - x) < 1e-3f && std::fabs(p->z - z) < 1e-3f && p->y == 0)
                return i;
        }
        return -1;
    }
    // Gives the world position of a node slot on the column-1 street of row y: the tile centre
    // (30, 0, -20 * y - 10) plus the slot's offset. For example, row 1 has its centre at (30, 0,
    // -30).
    BK3DVECTOR SlotPos(int slot, int y)
    {
        NODE n;
        n.Slot = static_cast<int8_t>(slot);
        const BK3DVECTOR off = GetNodeSlotOffset(n, 1, 1);
        return BK3DVECTOR(30 + off.x, 0, -20 * y - 10 + off.z);
    }
};

TEST_F(NetTest, FacingNodesBecomeOneAndBordersGo)
{
    BKTrack->Associate3DData(0, 0, 0, "day.amb");
    AINET net;
    ASSERT_TRUE(net.BuildNet());
    EXPECT_EQ(net.GetMaxNodeNum(), 4 * (4 * 4 + 3 * 5 + 12));
    // Row 0 lost u1 (track border), row 2 lost b1; every l1 faced a tile without nodes.
    for (int y = 0; y < 3; ++y) {
        NODELIST* list = BKTrack->GetFieldObject(1, static_cast<int16_t>(y))->GetNodeList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->HasNode(SLOT_U1), y != 0) << y;
        EXPECT_EQ(list->HasNode(SLOT_B1), y != 2) << y;
        EXPECT_FALSE(list->HasNode(SLOT_L1));
    }
    // b1 of row 0 and u1 of row 1 are one node with both tiles' links.
    const BK3DVECTOR shared = SlotPos(SLOT_B1, 0);
    const int a = NodeAt(net, shared.x, shared.z);
    ASSERT_GE(a, 0);
    const BK3DVECTOR u1 = SlotPos(SLOT_U1, 1);
    // Both slots lie at the same point, within 1e-3.
    EXPECT_NEAR(u1.x, shared.x, 1e-3);
    EXPECT_NEAR(u1.z, shared.z, 1e-3);
    const int m0 = NodeAt(net, SlotPos(SLOT_M1, 0).x, SlotPos(SLOT_M1, 0).z);
    const int m1 = NodeAt(net, SlotPos(SLOT_M1, 1).x, SlotPos(SLOT_M1, 1).z);
    ASSERT_GE(m0, 0);
    ASSERT_GE(m1, 0);
    // The merged node links to the m1 nodes of both tiles and takes the close radius.
    EXPECT_EQ(net.GetNode(a)->GetNumOfLinks(), 2);
    EXPECT_FLOAT_EQ(net.GetNode(a)->GetRadius(), NodeRadiusToDistance(NODERADIUS_CLOSE));

    // Both targets lie on the street's x, beyond the two ends of the column.
    const BK3DVECTOR south(30, 0, -60), north(30, 0, 0);
    // From the shared node with no previous node, the south target gives m1 of row 1. With the
    // last argument true the answer becomes m0, and coming from m1 also gives m0.
    EXPECT_EQ(net.GetNextNode(a, -1, south, false), m1);
    EXPECT_EQ(net.GetNextNode(a, -1, south, true), m0);
    EXPECT_EQ(net.GetNextNode(a, m1, south, false), m0);
    // A northern target leads to m0 of row 0.
    EXPECT_EQ(net.GetNextNode(a, -1, north, false), m0);
    // The direction has to match a link: straight south finds m1, while a slightly skewed vector
    // finds no node.
    EXPECT_EQ(net.GetNodeInDirection(a, BK3DVECTOR(0, 0, -1)), m1);
    EXPECT_EQ(net.GetNodeInDirection(a, BK3DVECTOR(0.01f, 0, -1)), -1);

    int16_t out[NEAREST_NODES];
    // For a point just beside m1 of row 1, m1 is returned and is also first in out. A valid,
    // different node comes second.
    const int nearest = net.getnearestnodefromfield(BK3DVECTOR(SlotPos(SLOT_M1, 1).x + 0.5f, 0.5f, -30.5f), out);
    EXPECT_EQ(nearest, m1);
    EXPECT_EQ(out[0], m1);
    EXPECT_NE(out[1], -1);
    EXPECT_NE(out[1], out[0]);
    // The older nearest-node lookup aborts with its message. An index one past the last node fails
    // the range assertion.
    EXPECT_DEATH(net.GetNearestNode(BK3DVECTOR(0, 0, 0)), "should not be used anymore");
    EXPECT_DEATH(net.GetNode(net.GetNumOfNodes()), "nc < NumOfNodes");
}

TEST_F(NetTest, DropObjectsCloseOrCutTheLinksTheyStandOn)
{
    // A barrel (60) on the link from m1 to b1 of the middle street closes it;
    // a wreck (1200) on the same link of the first street cuts it.
    int16_t index;
    ASSERT_EQ(BKTrack->AddDropObject("barrel.bdo", SlotPos(SLOT_M1, 1).x, -35, 0, &index), PLACE_OK);
    ASSERT_EQ(BKTrack->AddDropObject("car.bdo", SlotPos(SLOT_M1, 0).x, -15, 0, &index), PLACE_OK);
    BKTrack->Associate3DData(1, 0, 0, "day.amb");
    ASSERT_NE(BKTrack->GetDropObject(0), nullptr);
    AINET net;
    net.BuildNet();
    NODELIST* middle = BKTrack->GetFieldObject(1, 1)->GetNodeList();
    bool closed = false;
    // Scans the middle street's links for the one from m1 to b1 and records whether its quality is
    // impossible.
    for (int i = 0; i < middle->GetNumOfLinks(); ++i) {
        const LINK* l = middle->GetNodeListLink(i);
        if (l->From == SLOT_M1 && l->To == SLOT_B1)
            closed = l->Quality == LINKQUALITY_IMPOSSIBLE;
    }
    EXPECT_TRUE(closed);
    // Closing the link leaves FIELDFLAG_HEADER3 clear on that field.
    EXPECT_EQ(BKTrack->GetFieldObject(1, 1)->GetFieldFlags() & FIELDFLAG_HEADER3, 0);
    // The first street keeps no link from m1 to b1 (its list may be gone altogether).
    NODELIST* first = BKTrack->GetFieldObject(1, 0)->GetNodeList();
    for (int i = 0; first && i < first->GetNumOfLinks(); ++i) {
        const LINK* l = first->GetNodeListLink(i);
        EXPECT_FALSE(l->From == SLOT_M1 && l->To == SLOT_B1);
    }
}

TEST(LinkBlocking, OnlyObjectsBesideTheInsideOfTheLinkBlockIt)
{
    struct Case {
        BK3DVECTOR centre;
        float radius;
        bool blocked;
    };
    const BK3DVECTOR from(0, 0, 0), to(10, 0, 0);
    // The link runs 10 units along x. Centres 1.5 and 1.9 to its side with radius 1 block it, but
    // 2.5 does not. Circles centred past either end do not block, even with radius 5. A height of
    // 7 does not prevent a block.
    const Case cases[] = {
        {{5, 0, 1.5f}, 1.0f, true}, {{5, 0, 2.5f}, 1.0f, false}, {{5, 0, -1.9f}, 1.0f, true},
        {{-1, 0, 0}, 5.0f, false},  {{11, 0, 0}, 5.0f, false},   {{5, 7, 1.5f}, 1.0f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AINET::IsLinkBlocked(from, to, c.centre, c.radius), c.blocked) << c.centre.x << "," << c.centre.z;
}

TEST_F(AssociationTest, ShiftingConstraintsMakeTheGroundUnderATileLinear)
{
    BKTrack->NewTrack(8, 8, "hills8.bmp", 1.0f, 0, 0, 0);
    BKTrack->SetTrackName("shifted");
    ASSERT_EQ(BKTrack->SetFieldObject("roadslope.bfl", 3, 3, 0, 0), PLACE_OK);  // v1
    BKTrack->Associate3DData(0, 0, 0, "day.amb");
    const TRACKTERRAIN& t = BKTrack->Track.Terrain;
    // Vertices are stored by row r and column c. H reads the fitted heights, and before reads the
    // copy kept from before the fitting.
    auto H = [&](int r, int c) { return t.TerrainMapData[r * t.MapSizeX + c].Position.y; };
    auto before = [&](int r, int c) { return t.TerrainMapDataNoBumps[r * t.MapSizeX + c].Position.y; };
    bool changed = false;
    // Field (3,3) spans vertex rows and columns 12 to 16, which is four vertex steps per field.
    for (int r = 12; r <= 16; ++r)
        for (int c = 12; c <= 16; ++c) {
            // Each row must be the straight blend of its two edge heights. Column 14 gives u =
            // 0.5, so H(r, 14) must be the mean of H(r, 12) and H(r, 16).
            const float u = (c - 12) * 0.25f;
            EXPECT_NEAR(H(r, c), (1 - u) * H(r, 12) + u * H(r, 16), 1e-4) << r << "," << c;
            changed = changed || H(r, c) != before(r, c);
        }
    // At least one vertex under the tile moved, so the blend check is not met only because the
    // ground was flat already.
    EXPECT_TRUE(changed);
    // Fields without a constraint keep their ground.
    EXPECT_EQ(H(4, 4), before(4, 4));
}
