#include <gtest/gtest.h>

#include <cmath>

#include "dynfixture.h"
#include "dynscene.h"
#include "platform/messagebox.h"
#include "vecops.h"
#include "world.h"

namespace {

int beeps = 0;
void CountBeep() { ++beeps; }

bool Finite(const BK3DVECTOR& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST_F(DynTest, CandidateListsAddRemoveAndEmptyAfterAStep)
{
    std::vector<BK3DDYNAMICOBJECT*> others;
    for (int i = 0; i < 8; ++i)
        others.push_back(MakeBox("o" + std::to_string(i), OBJMAT_WOOD, 10, 0.5f, 0.5f, 0.5f, {10.0f * i, 50, 0}));
    BK3DDYNAMICOBJECT* o = MakeBox("self", OBJMAT_WOOD, 10, 0.5f, 0.5f, 0.5f, {0, 80, 0});
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(o->AddDynamicCandidate(others[i]));
    EXPECT_FALSE(o->AddDynamicCandidate(others[7]));
    EXPECT_EQ(o->GetCollData().NumDynamicCandidates, 7);
    EXPECT_EQ(o->GetCollData().DynamicCandidates[6].Object, others[6]);
    // Removing index 1 of a list moves the last entry there; an object added twice goes once.
    o->RemoveDynamicCandidate(others[1]);
    EXPECT_EQ(o->GetCollData().DynamicCandidates[1].Object, others[6]);
    EXPECT_EQ(o->GetCollData().NumDynamicCandidates, 6);
    EXPECT_TRUE(o->AddDynamicCandidate(others[0]));
    o->RemoveDynamicCandidate(others[0]);
    EXPECT_TRUE(o->HasDynamicCandidate(others[0]));
    EXPECT_EQ(o->GetCollData().DynamicCandidates[0].Object, others[0]);  // the last entry filled the gap
    // A missing object only beeps.
    const BeepHandler previous = SetBeepHandler(CountBeep);
    beeps = 0;
    o->RemoveStaticCandidate(others[7]);
    o->RemoveDynamicCandidate(others[7]);
    EXPECT_EQ(beeps, 2);
    SetBeepHandler(previous);
    BK3DPOLYGONOBJECT* floor = MakeFloor("floor", 5, 0);
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(o->AddStaticCandidate(floor));
    EXPECT_FALSE(o->AddStaticCandidate(floor));
    o->TimeStep(0.01f);
    EXPECT_EQ(o->GetCollData().NumStaticCandidates, 0);
    EXPECT_EQ(o->GetCollData().NumDynamicCandidates, 0);
    EXPECT_EQ(o->GetCollData().MaxCollVelocityIndex, -1);
    EXPECT_EQ(o->GetPrevCollData().NumStaticCandidates, 7);
    delete floor;
}

TEST_F(DynTest, CollisionShapeFromTheCollisionMesh)
{
    BK3DDYNAMICOBJECT* plain = MakeBox("plain", OBJMAT_METAL, 100, 1, 0.5f, 2, {0, 20, 0});
    EXPECT_EQ(plain->GetCollData().NumCollShapeLineSegments, 0);
    EXPECT_EQ(plain->GetCollData().CollShapePoints, nullptr);
    BK3DDYNAMICOBJECT* shaped = MakeBox("shaped", OBJMAT_METAL, 100, 1, 0.5f, 2, {0, 10, 0}, true);
    const COLLDATA& c = shaped->GetCollData();
    ASSERT_EQ(c.NumCollShapeLineSegments, 18);  // 12 box edges and 6 face diagonals
    int zones[9] = {};
    for (int i = 0; i < c.NumCollShapeLineSegments; ++i)
        ++zones[c.CollShapeLineSeg[i].Zone];
    // Ends at z = +2 and x = -1 or +1: the +z end takes zones 5 (x < 0.2), 6 (x > -0.2) or 1.
    EXPECT_EQ(zones[5] + zones[6] + zones[1], 5);
    EXPECT_EQ(zones[7] + zones[8] + zones[2], 5);
    EXPECT_EQ(zones[3] + zones[4] + zones[0], 8);
}

TEST_F(DynTest, CollisionMeshWithoutPolygonsFallsBackToTheBox)
{
    // A modder's model whose collision mesh is empty (and sized like nothing).
    auto* o = new BK3DDYNAMICOBJECT("empty", 0);
    BuildBoxModel(*o, 0.6f, 0.4f, 0.5f, true);
    o->Mesh[1].NumPolys = 0;
    o->Mesh[1].Length = o->Mesh[1].Height = o->Mesh[1].Depth = 0;
    o->Material = OBJMAT_WOOD;
    o->Mass = 40;
    o->InitPhysics();
    EXPECT_EQ(o->GetCollData().NumCollShapeLineSegments, 0);
    EXPECT_EQ(o->GetCollData().CollShapePoints, nullptr);
    o->SetPosition({4, 2, -3});
    o->BK3DPOLYGONOBJECT::TimeStep(0);
    o->SetPhysicsState(1);
    o->SetGravityState(1);
    o->SetCollisionState(1);
    o->WakeUp();
    BK3DPOLYGONOBJECT* floor = MakeFloor("floor", 20, 0);
    RunSteps(800, {o}, {floor});
    EXPECT_TRUE(o->IsResting());
    EXPECT_NEAR(o->Position.y, 0.4f, 0.06f);  // held by the main mesh's box
    BKWorld->DeleteObject(o->GetObjectName(), true);
    delete floor;
}

TEST_F(DynTest, MaterialCodesOutsideTheTableAreRefused)
{
    for (int8_t material : {int8_t(7), int8_t(-1)})
        EXPECT_EXIT(
            {
                auto* o = new BK3DDYNAMICOBJECT("bad", 0);
                BuildBoxModel(*o, 1, 1, 1);
                o->Material = material;
                o->Mass = 10;
                o->InitPhysics();
            },
            testing::ExitedWithCode(255), "invalid material type!(.|\n)*Material = " + std::to_string(material));
}

TEST_F(DynTest, NegativeMassOtherThanTheGroundMarkIsRefused)
{
    EXPECT_EXIT(
        {
            auto* o = new BK3DDYNAMICOBJECT("neg", 0);
            BuildBoxModel(*o, 1, 1, 1);
            o->Material = OBJMAT_STONE;
            o->Mass = -2;
            o->InitPhysics();
        },
        testing::ExitedWithCode(255), "mass > 0");
}

TEST_F(DynTest, ContactListHolds32AndRefusesContactsWithoutDirection)
{
    BK3DDYNAMICOBJECT* o = MakeBox("o", OBJMAT_METAL, 100, 0.5f, 0.5f, 0.5f, {0, 20, 0});
    const BK3DVECTOR p(0, 0, 0), v(1, 0, 0), up(0, 1, 0), none(0, 0, 0);
    EXPECT_FALSE(o->AddCollision(0, nullptr, nullptr, 0, 3, &p, &v, &v, 1, &none, 0));
    for (int i = 0; i < MAX_COLL; ++i)
        EXPECT_TRUE(o->AddCollision(0, nullptr, nullptr, static_cast<int16_t>(i), 3, &p, &v, &v, 2, &up, 0.3f));
    EXPECT_FALSE(o->AddCollision(0, nullptr, nullptr, 99, 3, &p, &v, &v, 2, &up, 0.3f));
    const SINGLECOLLDATA& c = o->GetCollData().Coll[31];
    EXPECT_EQ(c.PolygonIndex, 31);
    EXPECT_FLOAT_EQ(c.CollVelocity, 2.1f);
    EXPECT_FLOAT_EQ(VDot(c.Tangent1, c.Normal), 0);
    EXPECT_FLOAT_EQ(c.TangentVelocity1 * c.TangentVelocity1 + c.TangentVelocity2 * c.TangentVelocity2, 1);
}

TEST_F(DynTest, BoxCornersBelowAGroundTriangle)
{
    // Table: depth of the four lower corners -> penetration of the one contact (step 0.01).
    struct Case {
        float depth, penetration;
    };
    int n = 0;
    for (const Case c : {Case{0.05f, 0.04f}, Case{0.12f, 0.216f}}) {
        BK3DPOLYGONOBJECT* floor = MakeFloor("floor" + std::to_string(n), 10, 0);
        BK3DDYNAMICOBJECT* o = MakeBox("o" + std::to_string(n++), OBJMAT_WOOD, 40, 0.99f, 0.99f, 0.99f, {0, 0, 0});
        o->SetPosition({0, 1.0f - c.depth, 0});  // the collision box reaches 1.0 below the centre
        o->BK3DPOLYGONOBJECT::TimeStep(0);
        o->SetGravityState(0);
        o->AddStaticCandidate(floor);
        o->TimeStep(0.01f);
        const COLLDATA& d = o->GetPrevCollData();
        ASSERT_GE(d.NumColl, 1) << c.depth;
        EXPECT_NEAR(d.Coll[0].Penetration, c.penetration, 1e-3) << c.depth;
        EXPECT_NEAR(d.Coll[0].Point.y, -c.depth, 1e-4) << c.depth;
        EXPECT_NEAR(d.Coll[0].Normal.y, 1, 1e-6);
        delete floor;
    }
}

// A box whose four lower corners lie 0.05 below a floor of two pieces that
// meet at x = 0: two objects or two meshes of one. Coplanar corner contacts
// join into one at the centre of pressure of all four corners, whichever
// piece they lie on; but a breakable detail mesh keeps its own contact, so
// that the tile damage finds it.
TEST_F(DynTest, CornerContactsJoinAcrossFloorPiecesButNotBreakableOnes)
{
    const std::vector<BK3DVECTOR> west = FloorRectangle(-10, 0, -10, 10, 0), east = FloorRectangle(0, 10, -10, 10, 0);
    constexpr uint32_t PLAIN = MESHFLAG_MAIN | MESHFLAG_VISIBLE;
    constexpr uint32_t BREAKABLE = MESHFLAG_DETAIL | MESHFLAG_GLASS | MESHFLAG_VISIBLE;
    struct Case {
        const char* name;
        bool twoObjects;
        uint32_t westFlags, eastFlags;
        std::vector<float> contactsX;  // in the order found
    };
    const Case cases[] = {
        {"two objects", true, PLAIN, PLAIN, {0}},
        {"two meshes", false, PLAIN, PLAIN, {0}},
        {"breakable east", false, PLAIN, BREAKABLE, {-0.5f, 0.5f}},
        {"breakable west", false, BREAKABLE, PLAIN, {-0.5f, 0.5f}},
        {"breakable object", true, PLAIN, BREAKABLE, {-0.5f, 0.5f}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BK3DPOLYGONOBJECT*> floor;
        if (c.twoObjects)
            floor = {MakeGround("west", west, c.westFlags), MakeGround("east", east, c.eastFlags)};
        else
            floor = {MakeGroundOfMeshes("halves", {west, east}, c.westFlags)};
        floor.back()->GetMeshes()[floor.back()->GetNumMeshes() - 1].Flags = c.eastFlags;
        // The collision box reaches 0.5 from the centre.
        BK3DDYNAMICOBJECT* o =
            MakeBox("o" + std::to_string(n++), OBJMAT_WOOD, 40, 0.495f, 0.495f, 0.495f, {0, 0.45f, 0});
        for (BK3DPOLYGONOBJECT* f : floor)
            o->AddStaticCandidate(f);
        o->CheckCollisionCandidates();
        const COLLDATA& d = o->GetCollData();
        EXPECT_EQ(d.NumColl, static_cast<int>(c.contactsX.size()));
        for (int k = 0; k < d.NumColl && k < static_cast<int>(c.contactsX.size()); ++k) {
            EXPECT_NEAR(d.Coll[k].Point.x, c.contactsX[k], 1e-4f);
            EXPECT_NEAR(d.Coll[k].Point.y, -0.05f, 1e-4f);
            EXPECT_NEAR(d.Coll[k].Point.z, 0, 1e-4f);
            EXPECT_EQ(d.Coll[k].Mesh->Flags, k == 0 ? c.westFlags : c.eastFlags) << k;
        }
        if (d.NumColl == 1)
            EXPECT_EQ(d.Coll[0].Candidate, floor[0]);
        o->ResetCollisionData();
        BKWorld->DeleteObject(o->GetObjectName(), true);
        for (BK3DPOLYGONOBJECT* f : floor)
            delete f;
    }
}

// A heavy box sunk deep over a thin triangle whose edges pierce its sides, with
// no corner over the triangle: the contact lies at the mean of the points where
// the edges pierce the box. Light boxes and shallow contacts get none.
TEST_F(DynTest, DeepHeavyBoxTouchesWhereTheTriangleEdgesPierceIt)
{
    struct Case {
        float mass, surface;  // the triangle's height; the box reaches down to -1
        bool contact;
    };
    const Case cases[] = {{1000, -0.5f, true}, {500, -0.5f, false}, {1000, -0.85f, false}};
    int n = 0;
    for (const Case& c : cases) {
        BK3DDYNAMICOBJECT* o = MakeBox("heavy" + std::to_string(n++), OBJMAT_METAL, c.mass, 1, 1, 1, {4, 0, -3});
        BK3DPOLYGONOBJECT* thin =
            MakeGround("thin", {{1, c.surface, -3.2f}, {4, c.surface, -2.7f}, {7, c.surface, -3.2f}});
        o->AddStaticCandidate(thin);
        o->CheckCollisionCandidates();
        const COLLDATA& d = o->GetCollData();
        ASSERT_EQ(d.NumColl, c.contact ? 1 : 0) << n;
        if (c.contact) {
            // The edges pierce the sides x = 3 and x = 5 at z = -3.2 and z = -2.8667.
            EXPECT_NEAR(d.Coll[0].Point.x, 4, 1e-4f);
            EXPECT_NEAR(d.Coll[0].Point.y, -0.5f, 1e-4f);
            EXPECT_NEAR(d.Coll[0].Point.z, -3.0333f, 1e-3f);
            EXPECT_FLOAT_EQ(d.Coll[0].Normal.y, 1);
        }
        o->ResetCollisionData();
        delete thin;
    }
}

TEST_F(DynTest, ZeroAreaTrianglesAreSkipped)
{
    // A floor with a degenerate triangle (three corners on one line) and one with all corners equal.
    BK3DPOLYGONOBJECT* floor = MakeGround("floor", {{-5, 0, -5},
                                                    {5, 0, 5},
                                                    {5, 0, -5},
                                                    {-5, 0, -5},
                                                    {0, 0, 0},
                                                    {5, 0, 5},
                                                    {1, 0, 1},
                                                    {1, 0, 1},
                                                    {1, 0, 1},
                                                    {-5, 0, -5},
                                                    {-5, 0, 5},
                                                    {5, 0, 5}});
    floor->Mesh[0].Poly[1].Normal = BK3DVECTOR(0, -1, 0);  // a stored normal, but no area
    BK3DDYNAMICOBJECT* o = MakeBox("o", OBJMAT_WOOD, 40, 0.5f, 0.5f, 0.5f, {0, 0.45f, 0});
    o->AddStaticCandidate(floor);
    o->TimeStep(0.01f);
    const COLLDATA& d = o->GetPrevCollData();
    EXPECT_GE(d.NumColl, 1);
    for (int i = 0; i < d.NumColl; ++i) {
        EXPECT_NE(d.Coll[i].PolygonIndex, 1);
        EXPECT_NE(d.Coll[i].PolygonIndex, 2);
        EXPECT_TRUE(Finite(d.Coll[i].Point));
    }
    EXPECT_TRUE(Finite(o->GetVelocity()));
    delete floor;
}

TEST_F(DynTest, ShapeTestGivesOneContactPerPiercingEdge)
{
    BK3DPOLYGONOBJECT* floor = MakeFloor("floor", 10, 0);
    BK3DDYNAMICOBJECT* o = MakeBox("o", OBJMAT_CARMETAL, 1200, 1, 0.5f, 2, {0, 0.45f, 0}, true);
    o->SetGravityState(0);
    o->AddStaticCandidate(floor);
    o->TimeStep(0.01f);
    const COLLDATA& d = o->GetPrevCollData();
    // The four vertical box edges pierce the floor; the vertical face diagonals too.
    EXPECT_GE(d.NumColl, 4);
    for (int i = 0; i < d.NumColl; ++i) {
        EXPECT_NEAR(d.Coll[i].Point.y, 0, 1e-4);
        EXPECT_GT(d.Coll[i].Penetration, 0);
    }
    EXPECT_GT(o->GetVelocity().y, 0);  // pushed out of the ground
    delete floor;
}

TEST_F(DynTest, CoincidentCentresGiveNoDynamicContact)
{
    BK3DDYNAMICOBJECT* a = MakeBox("a", OBJMAT_METAL, 100, 0.5f, 0.5f, 0.5f, {0, 5, 0});
    BK3DDYNAMICOBJECT* b = MakeBox("b", OBJMAT_METAL, 100, 0.5f, 0.5f, 0.5f, {0, 5, 0});
    for (BK3DDYNAMICOBJECT* o : {a, b})
        o->SetGravityState(0);
    a->AddDynamicCandidate(b);
    a->TimeStep(0.01f);
    EXPECT_EQ(a->GetPrevCollData().NumColl, 0);
    EXPECT_TRUE(a->GetPrevCollData().DynamicCollisionsDone);
    EXPECT_TRUE(Finite(a->GetVelocity()));
    // Moved apart a little, the centre line gives the normal.
    b->SetPosition({0.3f, 5, 0});
    b->BK3DPOLYGONOBJECT::TimeStep(0);
    a->AddDynamicCandidate(b);
    a->TimeStep(0.01f);
    ASSERT_EQ(a->GetPrevCollData().NumColl, 1);
    EXPECT_NEAR(a->GetPrevCollData().Coll[0].Normal.x, -1, 1e-5);
}

TEST_F(DynTest, FixedCandidateIsNeverWokenNorTouched)
{
    BK3DDYNAMICOBJECT* a = MakeBox("a", OBJMAT_METAL, 100, 0.5f, 0.5f, 0.5f, {0, 5, 0});
    auto* fixed = new BK3DDYNAMICOBJECT("fixed", 0);
    BuildBoxModel(*fixed, 0.5f, 0.5f, 0.5f);
    fixed->Material = OBJMAT_STONE;
    fixed->Mass = 100000;
    fixed->AttachedToGround = 1;
    fixed->InitPhysics();
    fixed->SetPosition({0.8f, 5, 0});
    fixed->BK3DPOLYGONOBJECT::TimeStep(0);
    fixed->SetPhysicsState(1);
    a->SetGravityState(0);
    a->SetVelocity({1, 0, 0});
    a->AddDynamicCandidate(fixed);
    a->TimeStep(0.01f);
    ASSERT_EQ(a->GetPrevCollData().NumColl, 1);
    EXPECT_EQ(a->GetPrevCollData().Coll[0].IsDynamic, 0);
    EXPECT_FLOAT_EQ(a->GetPrevCollData().Coll[0].Penetration, 20);
    EXPECT_EQ(fixed->GetCollData().NumColl, 0);
    EXPECT_TRUE(fixed->IsResting());
}

}  // namespace
