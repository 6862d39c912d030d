/*
 * Tests the choice and playing of collision sounds and the denting of meshes. ChooseCollisionSound
 * is checked against a table of own material, other material, dynamic flag, flags and speed, with
 * nullptr standing for silence; a seeded run covers its random slide sounds. Whole scene runs then
 * check that a landing plays one sound near the floor and none far from the listener. DeformPoints
 * and Deform check how far points move for each material.
 */
#include <gtest/gtest.h>

#include <set>

#include "collsound.h"
#include "dynfixture.h"
#include "dynscene.h"
#include "platform/random.h"
#include "vecops.h"

namespace {

TEST(CollisionSound, ChosenByMaterialAndStrength)
{
    // One expectation row; other is NO_MATERIAL for contacts that are not dynamic.
    struct Case {
        int8_t own, other;
        bool dynamic;
        uint16_t flags;
        float v;
        const char* sound;  // null: silence
    };
    // The rows sit on either side of the strength thresholds: for car metal, speed 5 is silent, 10
    // gives crash1 and 13 gives crash2. Flag 0x20 selects the landing sounds instead.
    const Case cases[] = {
        {OBJMAT_CARMETAL, NO_MATERIAL, false, 3, 10, "crashes/crash1.wav"},
        {OBJMAT_CARMETAL, NO_MATERIAL, false, 3, 5, nullptr},
        {OBJMAT_CARMETAL, NO_MATERIAL, false, 3, 13, "crashes/crash2.wav"},
        {OBJMAT_CARMETAL, NO_MATERIAL, false, 0x20, 10, "crashes/landing1.wav"},
        {OBJMAT_CARMETAL, NO_MATERIAL, false, 0x20, 18.2f, "crashes/landing2.wav"},
        {OBJMAT_WOOD, NO_MATERIAL, false, 3, 10, "crashes/wood1.wav"},
        {OBJMAT_WOOD, NO_MATERIAL, false, 3, 6.4f, nullptr},
        {OBJMAT_STONE, NO_MATERIAL, false, 3, 6.5f, "crashes/stone1.wav"},
        {OBJMAT_EXPLOSIVE, NO_MATERIAL, false, 3, 7, "crashes/metal1.wav"},
        {OBJMAT_RUBBER, NO_MATERIAL, false, 3, 7, "crashes/rubber1.wav"},
        {OBJMAT_PLASTIC, NO_MATERIAL, false, 3, 7, "crashes/plastic1.wav"},
        // A crate whose own test finds a barrel sounds like wood; a car finding it, like broken metal.
        {OBJMAT_WOOD, OBJMAT_METAL, true, 1, 10, "crashes/wood1.wav"},
        {OBJMAT_CARMETAL, OBJMAT_METAL, true, 1, 10, "crashes/brknmetl.wav"},
        {OBJMAT_CARMETAL, OBJMAT_CARMETAL, true, 1, 20, "crashes/crash2w.wav"},
        {OBJMAT_CARMETAL, OBJMAT_CARMETAL, true, 1, 1.9f, nullptr},
        {OBJMAT_CARMETAL, OBJMAT_STONE, true, 1, 3.8f, nullptr},
        {OBJMAT_CARMETAL, OBJMAT_WOOD, true, 1, 4, "crashes/brknwood.wav"},
        {OBJMAT_CARMETAL, OBJMAT_RUBBER, true, 1, 29.9f, "crashes/landing2.wav"},
        {OBJMAT_WOOD, OBJMAT_CARMETAL, true, 1, 5, "crashes/brknwood.wav"},
    };
    for (const Case& c : cases) {
        const char* s = ChooseCollisionSound(c.own, c.other, c.dynamic, c.flags, c.v);
        // The message prints the materials as ints because int8_t would stream as a character.
        EXPECT_STREQ(s, c.sound) << int(c.own) << " " << int(c.other) << " " << c.v;
    }
    std::set<std::string> slides;
    // A fixed seed makes the 30 draws repeatable; all three slide sounds must turn up among them.
    BKsrand(7);
    for (int i = 0; i < 30; ++i)
        slides.insert(ChooseCollisionSound(OBJMAT_CARMETAL, OBJMAT_CARMETAL, true, 1, 5));
    EXPECT_EQ(slides, (std::set<std::string>{"crashes/slide1.wav", "crashes/slide2.wav", "crashes/slide3.wav"}));
}

TEST_F(DynTest, CrateLandingPlaysWoodOnceInAnInterval)
{
    // Every crash sound name must exist as a file under Sounds/ in the fixture's root.
    for (const char* name : CrashSoundNames)
        EXPECT_TRUE(root.Exists(std::string("Sounds/") + name)) << name;
    BK3DPOLYGONOBJECT* floor = MakeFloor("floor", 10, 0);
    BK3DDYNAMICOBJECT* crate = MakeBox("crate", OBJMAT_WOOD, 40, 0.5f, 0.5f, 0.5f, {0, 4, 0});
    crate->SetVelocity({0, -8, 0});
    // Sixty steps of falling and settling on the floor at height 0 produce only one sound.
    RunSteps(60, {crate}, {floor});
    ASSERT_EQ(PlayedSounds.size(), 1u);
    EXPECT_EQ(PlayedSounds[0].name, "crashes/wood1.wav");
    EXPECT_NEAR(PlayedSounds[0].position.y, 0, 0.2f);
    // Far from the listener nothing plays.
    PlayedSounds.clear();
    BK3DPOLYGONOBJECT* far = MakeFloor("far", 10, 0);
    // Moves the second floor 100 along x so it lies under the distant box.
    for (int i = 0; i < far->Mesh[0].NumVertices; ++i)
        far->Mesh[0].Vertex[i].x += 100;
    BK3DDYNAMICOBJECT* distant = MakeBox("distant", OBJMAT_WOOD, 40, 0.5f, 0.5f, 0.5f, {100, 4, 0});
    distant->SetVelocity({0, -8, 0});
    RunSteps(60, {distant}, {far});
    EXPECT_TRUE(PlayedSounds.empty());
    // No sound played, so the time since the last sound kept growing past 0.5.
    EXPECT_GT(distant->GetCollData().TimeSinceSound, 0.5f);
    // Floors come from MakeFloor and are deleted here by the test.
    delete floor;
    delete far;
}

TEST_F(DynTest, DentsMovePointsByMaterial)
{
    BK3DDYNAMICOBJECT* o = MakeBox("o", OBJMAT_METAL, 100, 0.5f, 0.5f, 0.5f, {0, 30, 0});
    BK3DVERTEX p[2] = {};
    // The near point stays inside the radius of sqrt 5; the far point at 3 lies outside it and
    // must not move.
    p[0].x = 0.03f;  // x * 100 = 3: the variation leaves g alone
    p[1].x = 3;      // farther than sqrt 5 from the centre
    o->DeformPoints(2, p, nullptr, BK3DVECTOR(0.03f, 0, 0), 20000, BK3DVECTOR(46.65f, 46.65f, 0));
    // With the force and direction given, the near point moves by +1 in x and -0.25 in y.
    EXPECT_NEAR(p[0].x, 0.03f + 1.0f, 1e-3);
    EXPECT_NEAR(p[0].y, -0.25f, 1e-3);
    EXPECT_FLOAT_EQ(p[1].x, 3);
    // Stone is never dented; explosive three times as much as metal.
    auto dent = [&](int8_t material, const std::string& name) {
        BK3DDYNAMICOBJECT* b = MakeBox(name, material, 100, 0.5f, 0.5f, 0.5f, {0, 30, 10});
        b->CollData.TimeSinceDeformation = 1;
        // Vertex 7's x before and after Deform gives the size of the dent along the -x force.
        const float before = b->Mesh[0].Vertex[7].x;
        b->Deform(BK3DVECTOR(0.5f, 30.5f, 10.5f), BK3DVECTOR(-20000, 0, 0));
        return b->Mesh[0].Vertex[7].x - before;
    };
    EXPECT_FLOAT_EQ(dent(OBJMAT_STONE, "stone"), 0);
    const float metal = dent(OBJMAT_METAL, "metal"), explosive = dent(OBJMAT_EXPLOSIVE, "explosive");
    EXPECT_LT(metal, 0);
    // The same force dents explosive exactly three times as far as metal.
    EXPECT_NEAR(explosive / metal, 3, 1e-3);
}

}  // namespace
