/*
 * Tests the root object class: the unique-name counter, the class-name chain used by BelongsTo,
 * constructed defaults, the name length limit, and what TimeStep does with and without a world.
 * Outside makes a TestObject with OBJFLAG_NOWORLDMEMBER, so it needs no BKWorld. A plain
 * TestObject requires one, and its time step files it into a sector.
 */
#include <gtest/gtest.h>

#include <string>

#include "object.h"
#include "testobject.h"
#include "world.h"

namespace {

struct Outside : TestObject {
    Outside() : TestObject("outside", OBJFLAG_NOWORLDMEMBER) {}
};

TEST(UniqueName, AdvancesTheLastLetterWithCarry)
{
    struct Case {
        const char* before;
        const char* after;
    };
    // The 16 letters count like digits from a to z: z rolls over to a and carries one place left,
    // and all z wraps to all a.
    const Case cases[] = {
        {"aaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaab"},
        {"aaaaaaaaaaaaaaaz", "aaaaaaaaaaaaaaba"},
        {"aaaaaaaaaaaaaazz", "aaaaaaaaaaaaabaa"},
        {"zzzzzzzzzzzzzzzz", "aaaaaaaaaaaaaaaa"},
    };
    for (const Case& c : cases) {
        SetUniqueNameCounter(c.before);
        EXPECT_STREQ(BK3DOBJECT::GetUniqueName(), c.after) << c.before;
    }
}

TEST(ObjectRoot, ClassChainAndBelongsTo)
{
    Outside o;
    EXPECT_STREQ(o.GetClassName(), "BK3DOBJECT");
    // Together with the root, A to G fill the chain, so H exceeds MAX_CLASS_INHERITS. A name
    // already in the chain is refused.
    const char* names[] = {"A", "B", "C", "D", "E"};
    for (const char* n : names)
        o.RegisterClassName(n);
    EXPECT_STREQ(o.GetClassName(), "E");
    EXPECT_TRUE(o.BelongsTo("BK3DOBJECT"));
    EXPECT_TRUE(o.BelongsTo("C"));
    EXPECT_FALSE(o.BelongsTo("F"));
    o.RegisterClassName("F");
    o.RegisterClassName("G");
    EXPECT_STREQ(o.GetClassName(), "G");
    EXPECT_EXIT(o.RegisterClassName("H"), testing::ExitedWithCode(255), "MAX_CLASS_INHERITS");
    EXPECT_EXIT(o.RegisterClassName("C"), testing::ExitedWithCode(255), "already been registered");
}

TEST(ObjectRoot, ConstructedState)
{
    Outside o;
    EXPECT_EQ(o.ObjectFlags, OBJFLAG_NOWORLDMEMBER);
    EXPECT_EQ(o.ObjectType, 0u);
    EXPECT_EQ(o.Moved, 1);
    EXPECT_EQ(o.SectorIndex, -1);
    EXPECT_FLOAT_EQ(o.CameraDistance, 10.0f);
    // 7 is the length of "outside".
    EXPECT_EQ(o.NameLength, 7);
}

TEST(ObjectRoot, NameLimit)
{
    // 63 characters fit and 64 are refused, so the name must be shorter than 64.
    const std::string ok(63, 'n'), tooLong(64, 'n');
    TestObject a(ok.c_str(), OBJFLAG_NOWORLDMEMBER);
    EXPECT_EQ(a.NameLength, 63);
    EXPECT_EXIT(TestObject(tooLong.c_str(), OBJFLAG_NOWORLDMEMBER), testing::ExitedWithCode(255),
                "strlen\\(name\\) < MAX_OBJNAME_LENGTH");
}

TEST(ObjectRoot, OutsideTheWorldTimeStepOnlyAges)
{
    Outside o;
    o.TimeStep(0.25f);
    EXPECT_FLOAT_EQ(o.Age, 0.25f);
    EXPECT_EQ(o.Moved, 1);
    EXPECT_EQ(o.boxUpdates, 0);
}

TEST(ObjectRoot, WorldMemberNeedsAWorld)
{
    // This relies on no earlier test leaving BKWorld set.
    ASSERT_EQ(BKWorld, nullptr);
    EXPECT_EXIT(TestObject("x", 0), testing::ExitedWithCode(255), "BKWorld != NULL");
}

TEST(ObjectRoot, WorldMemberTimeStepFilesIntoASector)
{
    BKWorld = new BK3DWORLD(240, 240);
    auto* o = new TestObject("mover", 0);
    o->SetPositionXYZ(30, 0, -30);
    // One step of a world member clears Moved and updates its box once.
    o->TimeStep(0.01f);
    EXPECT_EQ(o->Moved, 0);
    EXPECT_EQ(o->boxUpdates, 1);
    EXPECT_EQ(o->SectorIndex, 1);  // the quarter of lower x and upper z
    EXPECT_EQ(o->LeafSectorIndex, 1);
    delete BKWorld;
    BKWorld = nullptr;
}

}  // namespace
