/*
 * Checks the scene world: the sector tree and sector boxes it builds from its size, a fresh event
 * queue, and name lookup and deletion of objects. It also checks the caps on dynamic objects and
 * on objects per sector, which sector a static object lands in, pooled and off-world objects,
 * clearing, and removal on a delete request. A TestObject joins the global BKWorld when it is
 * constructed, so Make alone raises the dynamic count. Each fatal check runs in a child process
 * through EXPECT_EXIT, expecting exit code 255 and a message matching the given pattern.
 */
#include <gtest/gtest.h>

#include <string>

#include "testobject.h"
#include "world.h"

namespace {

// A world size together with the sector count and the deepest sector level that size should give.
struct SectorCase {
    float sizeX, sizeZ;
    int sectors;
    int depth;
};

TEST(WorldSectors, TreeSizesAndDepths)
{
    // A 120 by 120 world (one leaf's size) and even a negative size give the root alone, while 240
    // by 240 gives the root plus its four quarters.
    const SectorCase cases[] = {
        {120, 120, 1, 1}, {50, -3, 1, 1}, {240, 240, 5, 2}, {480, 240, 13, 3}, {239.9f, 1000, 15, 4},
    };
    for (const SectorCase& c : cases) {
        BK3DWORLD w(c.sizeX, c.sizeZ);
        // Streaming the size into the failure message shows which case failed.
        EXPECT_EQ(w.GetNumSectors(), c.sectors) << c.sizeX << " x " << c.sizeZ;
        EXPECT_EQ(w.GetMaxSectorDepth(), c.depth) << c.sizeX << " x " << c.sizeZ;
    }
}

TEST(WorldSectors, BoxesOfTheRootAndTheQuarters)
{
    BK3DWORLD small(100, 100);
    const SECTOR* root = small.GetSector(0);
    // Even a 100 by 100 world gets a root that is a full 120 square, reaching 0.01 past each edge,
    // with z running from 0 down to negative values.
    EXPECT_FLOAT_EQ(root->BoxMin.x, -0.01f);
    EXPECT_FLOAT_EQ(root->BoxMax.x, 120.01f);
    EXPECT_FLOAT_EQ(root->BoxMin.z, -120.01f);
    EXPECT_FLOAT_EQ(root->BoxMax.z, 0.01f);

    BK3DWORLD w(240, 240);
    // Kinds 4 to 7: lower x upper z, upper x upper z, lower x lower z, upper x lower z.
    const float minX[4] = {0, 120, 0, 120}, minZ[4] = {-120, -120, -240, -240};
    for (int k = 0; k < 4; ++k) {
        // Child holds sector indices, and GetSector turns each index back into a sector.
        const SECTOR* s = w.GetSector(w.GetSector(0)->Child[k]);
        EXPECT_FLOAT_EQ(s->BoxMin.x, minX[k] - 0.01f) << k;
        EXPECT_FLOAT_EQ(s->BoxMin.z, minZ[k] - 0.01f) << k;
        EXPECT_EQ(s->Parent, 0);
        EXPECT_EQ(s->SectorDepth, 2);
    }
    BK3DWORLD tall(239.9f, 1000);
    const SECTOR* z = tall.GetSector(1);
    // A 1000-deep world gives sector 1 half the z depth: 500 plus the 0.01 margin at each end, so
    // 500.02.
    EXPECT_NEAR(z->BoxMax.z - z->BoxMin.z, 500.02f, 1e-3);
}

class WorldTest : public testing::Test {
protected:
    // Objects register themselves in the global BKWorld, so it has to exist before any Make call.
    void SetUp() override { BKWorld = new BK3DWORLD(240, 240); }
    void TearDown() override
    {
        delete BKWorld;
        BKWorld = nullptr;
    }
    // The default flags let the object be made static, since MakeObjectStatic exits when they are
    // missing.
    TestObject* Make(const char* name, float x, float z, uint16_t flags = OBJFLAG_EVERVISIBLE | OBJFLAG_POLYGONDATA)
    {
        auto* o = new TestObject(name, flags);
        o->SetPositionXYZ(x, 0, z);
        return o;
    }
};

TEST_F(WorldTest, ANewWorldHasAnEmptyQueue)
{
    EngineQueue& q = BKWorld->Queue;
    EXPECT_EQ(q.NumEntries, 0);
    q.QueuePush(7);
    q.QueuePush(9);
    EXPECT_EQ(q.QueueFront(), 7u);
    delete BKWorld;
    // Rebuilding the world yields an empty queue with Head equal to Tail, whatever was pushed
    // before.
    BKWorld = new BK3DWORLD(240, 240);
    EXPECT_EQ(BKWorld->Queue.NumEntries, 0);
    EXPECT_EQ(BKWorld->Queue.Head, BKWorld->Queue.Tail);
}

TEST_F(WorldTest, AddFindAndDeleteByName)
{
    TestObject* a = Make("a", 10, -10);
    Make("b", 20, -20);
    EXPECT_EQ(BKWorld->GetNumDynamicObjects(), 2);
    EXPECT_EQ(BKWorld->FindObject("a"), a);
    EXPECT_TRUE(BKWorld->ObjectExists("b"));
    // Name lookup is case sensitive, so "A" does not match "a".
    EXPECT_FALSE(BKWorld->ObjectExists("A"));
    const int destroyed = TestObject::Destroyed;
    // Passing true destroys the object, which TestObject::Destroyed counts.
    BKWorld->DeleteObject("a", true);
    EXPECT_EQ(TestObject::Destroyed, destroyed + 1);
    EXPECT_FALSE(BKWorld->ObjectExists("a"));
    EXPECT_EQ(BKWorld->GetNumDynamicObjects(), 1);
    // Deleting a name that no longer exists is fatal.
    EXPECT_EXIT(BKWorld->DeleteObject("a", true), testing::ExitedWithCode(255), "");
    // Creating a second object named "b" is fatal inside the object table.
    EXPECT_EXIT(Make("b", 0, 0), testing::ExitedWithCode(255), "ObjTable.GetEntry");
}

TEST_F(WorldTest, AtMost511DynamicObjects)
{
    for (int i = 0; i < 511; ++i)
        Make(("o" + std::to_string(i)).c_str(), 1, -1);
    EXPECT_EQ(BKWorld->GetNumDynamicObjects(), 511);
    // The limit is MAX_DYNAMICS-1; the parentheses are escaped because the death-test message is a
    // regular expression.
    EXPECT_EXIT(Make("one_more", 1, -1), testing::ExitedWithCode(255), "NumDynamicObjects < \\(MAX_DYNAMICS-1\\)");
}

TEST_F(WorldTest, StaticPlacementBySector)
{
    TestObject* inQuarter = Make("q", 30, -30);
    TestObject* across = Make("x", 120, -30);  // crosses the border of two quarters
    TestObject* outside = Make("o", -50, 10);  // outside the root box
    for (TestObject* o : {inQuarter, across, outside})
        BKWorld->MakeObjectStatic(o);
    // The point (30, -30) lies entirely inside quarter sector 1, so it goes there.
    EXPECT_EQ(inQuarter->SectorIndex, 1);
    // An object on the x = 120 border between quarters stays in the root and has no leaf sector.
    EXPECT_EQ(across->SectorIndex, 0);
    EXPECT_EQ(across->LeafSectorIndex, -1);
    // An object outside the root box gets SectorIndex -1 but is still counted in the root's list,
    // which is why that list holds 2.
    EXPECT_EQ(outside->SectorIndex, -1);
    EXPECT_EQ(BKWorld->GetNumStaticObjects(0), 2);
    EXPECT_EQ(BKWorld->GetNumStaticObjects(1), 1);
    EXPECT_EQ(BKWorld->GetNumDynamicObjects(), 0);
    // Static objects can still be found by name.
    EXPECT_TRUE(BKWorld->ObjectExists("x"));
    // Deleting the first of the root's objects moves the last into its place.
    BKWorld->DeleteObject("x", true);
    // With "x" gone, "outside" moves from slot 1 down to slot 0.
    EXPECT_EQ(BKWorld->GetStaticObject(0, 0), outside);
    EXPECT_EQ(BKWorld->GetNumStaticObjects(0), 1);
}

TEST_F(WorldTest, FullSectorIsFatal)
{
    // 128 objects fill sector 1, so the 129th fails with a message naming that object.
    for (int i = 0; i < 128; ++i)
        BKWorld->MakeObjectStatic(Make(("s" + std::to_string(i)).c_str(), 30, -30));
    EXPECT_EQ(BKWorld->GetNumStaticObjects(1), 128);
    TestObject* extra = Make("extra", 30, -30);
    EXPECT_EXIT(BKWorld->MakeObjectStatic(extra), testing::ExitedWithCode(255), "extra");
}

TEST_F(WorldTest, StaticNeedsPolygonData)
{
    // With flags 0 the object is neither ever-visible nor carrying polygon data.
    TestObject* o = Make("plain", 10, -10, 0);
    EXPECT_EXIT(BKWorld->MakeObjectStatic(o), testing::ExitedWithCode(255), "OBJFLAG_EVERVISIBLE");
}

TEST_F(WorldTest, OnlyADynamicObjectCanBeMadeStatic)
{
    TestObject* o = Make("twice", 10, -10);
    BKWorld->MakeObjectStatic(o);
    // After the first call the object is static, so neither kind of static move finds it among the
    // dynamics.
    EXPECT_EXIT(BKWorld->MakeObjectStatic(o), testing::ExitedWithCode(255),
                "An object that should be made static isn't contained in the \\(dynamic\\) world!");
    EXPECT_EXIT(BKWorld->MakeObjectStaticOffWorld(o), testing::ExitedWithCode(255),
                "An object that should be made static offworld isn't contained in the \\(dynamic\\) world!");
}

TEST_F(WorldTest, PooledObjectsAreOnlyDetached)
{
    // OBJFLAG_NOWORLDMEMBER keeps the constructor from registering the object, so it has to be
    // attached explicitly.
    auto* pooled = new TestObject("pooled", OBJFLAG_NOWORLDMEMBER | OBJFLAG_POOLED);
    BKWorld->AttachObjectToWorld(pooled);
    EXPECT_TRUE(BKWorld->IsDynamicObject(pooled));
    const int destroyed = TestObject::Destroyed;
    // Deleting a pooled object sets NOWORLDMEMBER again and removes it from the world without
    // destroying it, which is why the test deletes it afterwards.
    BKWorld->DeleteObject("pooled", true);
    EXPECT_EQ(TestObject::Destroyed, destroyed);
    EXPECT_TRUE(pooled->ObjectFlags & OBJFLAG_NOWORLDMEMBER);
    EXPECT_FALSE(BKWorld->IsDynamicObject(pooled));
    delete pooled;
}

TEST_F(WorldTest, OffWorldAndClear)
{
    TestObject* far = Make("far", 1000, 1000);
    BKWorld->MakeObjectStaticOffWorld(far);
    EXPECT_EQ(BKWorld->GetNumOffWorldObjects(), 1);
    EXPECT_EQ(BKWorld->GetOffWorldObject(0), far);
    // The object is marked moved once, and no time step has cleared that mark yet.
    EXPECT_EQ(far->Moved, 1);  // no time step here
    Make("dyn", 5, -5);
    BKWorld->MakeObjectStatic(Make("stat", 5, -5));
    // ClearWorld empties the off-world, dynamic and static lists and raises the global
    // RecomputeVisibility.
    BKWorld->ClearWorld();
    EXPECT_EQ(BKWorld->GetNumOffWorldObjects(), 0);
    EXPECT_EQ(BKWorld->GetNumDynamicObjects(), 0);
    EXPECT_EQ(BKWorld->GetNumStaticObjects(1), 0);
    EXPECT_FALSE(BKWorld->ObjectExists("dyn"));
    EXPECT_EQ(RecomputeVisibility, 1);
}

TEST_F(WorldTest, DeleteRequestEndsTheObjectInItsStep)
{
    struct Quitter : TestObject {
        Quitter() : TestObject("quitter", 0) {}
        void TimeStep(float dt) override
        {
            // The request is set during the object's own step, and UpdateDynamicObjects removes it
            // in that same pass while leaving the other object in place.
            DeleteRequest = 1;
            TestObject::TimeStep(dt);
        }
    };
    new Quitter();
    Make("stays", 1, -1);
    BKWorld->UpdateDynamicObjects();
    EXPECT_FALSE(BKWorld->ObjectExists("quitter"));
    EXPECT_TRUE(BKWorld->ObjectExists("stays"));
}

}  // namespace
