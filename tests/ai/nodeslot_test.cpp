/*
 * Checks the node-slot helpers: slots, radii and link qualities to text and back, how slots turn
 * and mirror with a tile's size, and where each slot lies on a tile. Unknown slot words give code
 * 100, and the other faults end the process with code 255 and the quoted message.
 */
#include <gtest/gtest.h>

#include "nodelist.h"
#include "nodeslot.h"

namespace {

TEST(NodeSlots, WordsAndCodes)
{
    struct Case {
        const char* word;
        int code;
    } cases[] = {{"u1", 0},       {"R1", 1},       {"l2", 7},    {"m4", 11}, {"r2_lift", 17}, {"M1_SUB", 32},
                 {"l2_jump", 43}, {"m4_jump", 47}, {"end", 100}, {"", 100},  {"u3", 100},     {"u1_", 100}};
    for (const Case& c : cases) {
        EXPECT_EQ(StringToNodeSlot(c.word), c.code) << c.word;
        // Only known words are turned back into text, and they are compared in lower case because
        // parsing ignores case.
        if (c.code != 100)
            EXPECT_EQ(NodeSlotToString(c.code), StringToLower(c.word));
    }
    EXPECT_EXIT(NodeSlotToString(48), testing::ExitedWithCode(255),
                "Node value to convert to string is of an unknown type!\nNode = 48");
}

TEST(NodeSlots, RadiiAndQualities)
{
    const char* radii[] = {"default", "VeryClose", "close", "loose", "FREE"};
    const float distances[] = {5.0f, 1.5f, 2.5f, 8.0f, 11.0f};
    // Each radius goes round both ways: its word parses to i, i gives its distance, and that
    // distance gives i again.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(StringToNodeRadius(radii[i]), i);
        EXPECT_FLOAT_EQ(NodeRadiusToDistance(i), distances[i]);
        EXPECT_EQ(DistanceToNodeRadius(distances[i]), i);
    }
    // A distance between the listed ones, such as 3.0, falls back to the default radius, but 11.5,
    // above the largest (11), ends the process.
    EXPECT_EQ(DistanceToNodeRadius(3.0f), NODERADIUS_DEFAULT);
    EXPECT_EQ(StringToLinkQuality("Pref"), 100);
    EXPECT_EQ(StringToLinkQuality("ok"), 50);
    EXPECT_EQ(StringToLinkQuality("bad"), 25);
    EXPECT_EQ(StringToLinkQuality("impossible"), 0);
    EXPECT_EXIT(StringToNodeRadius("near"), testing::ExitedWithCode(255),
                "String to convert to node radius is an unkown type!\ns = 110");
    EXPECT_EXIT(StringToLinkQuality(""), testing::ExitedWithCode(255),
                "String to convert to link quality is an unkown type!\ns = 0");
    // Radius 5 is one past the last known radius, so it has no distance.
    EXPECT_EXIT(NodeRadiusToDistance(5), testing::ExitedWithCode(255), "Shouldnt happen!");
    EXPECT_EXIT(DistanceToNodeRadius(11.5f), testing::ExitedWithCode(255), "Shouldnt happen!");
}

TEST(NodeSlots, TurningAndMirroring)
{
    struct Turn {
        int rotation, sizeX, sizeY;
        const char *from, *to;
    } turns[] = {
        {0, 1, 1, "u1", "u1"},           {1, 1, 1, "u1", "r1"},         {1, 2, 2, "l2", "u2"}, {2, 1, 1, "b1", "u1"},
        {3, 1, 1, "u1_lift", "l1_lift"}, {1, 1, 1, "m1", "m1"},         {1, 2, 2, "m1", "m2"}, {3, 2, 2, "m1", "m4"},
        {1, 1, 2, "m1", "m2"},           {2, 1, 2, "m2", "m1"},         {3, 1, 2, "m1", "m1"}, {1, 2, 1, "m1", "m1"},
        {2, 2, 1, "m1", "m2"},           {3, 2, 1, "m2_sub", "m1_sub"},
    };
    // A quarter turn moves u to r, and two turns move b to u. A 1x1 tile's m1 stays put, while on
    // larger tiles the middle slots move among m1 to m4 by the tile's size, and the suffix is
    // kept.
    for (const Turn& t : turns)
        EXPECT_EQ(NodeSlotToString(RotateNodeSlot(t.rotation, StringToNodeSlot(t.from), t.sizeX, t.sizeY)), t.to)
            << t.rotation << " " << t.from;
    struct Mirror {
        int width, depth;
        const char *from, *to;
    } mirrors[] = {
        {2, 2, "u1", "u2"}, {1, 1, "u1", "u1"}, {2, 1, "b2", "b1"},           {2, 2, "m3", "m4"},
        {1, 2, "m1", "m1"}, {2, 2, "r1", "l2"}, {1, 1, "r1", "l1"},           {1, 1, "l1", "r1"},
        {1, 2, "l1", "r2"}, {1, 2, "r2", "l1"}, {2, 2, "l2_jump", "r1_jump"},
    };
    // Mirroring swaps left and right and renumbers across the width: on a 2x2 tile u1 becomes u2
    // and r1 becomes l2, while on a 1x1 tile only the side changes.
    for (const Mirror& m : mirrors)
        EXPECT_EQ(NodeSlotToString(MirrorNodeSlot(StringToNodeSlot(m.from), m.width, m.depth)), m.to) << m.from;
    EXPECT_EQ(MirrorNodeSlot(NODESLOT_NONE, 2, 2), NODESLOT_NONE);
}

TEST(NodeSlots, PlacesOnTilesOfEachSize)
{
    struct Case {
        const char* slot;
        int width, depth;
        float x, y, z;
    } cases[] = {
        {"u1", 1, 1, 0, 0, 10},         {"m1", 1, 1, 0, 0, 0},          {"u1", 2, 2, -10, 0, 20},
        {"r2_lift", 2, 2, 20, 10, -10}, {"m4_sub", 2, 2, -10, -8, -10}, {"l2_jump", 1, 2, -10, 13, 10},
        {"m2", 1, 2, 0, 0, -10},        {"u2", 2, 1, 10, 0, 10},        {"b2", 2, 1, -10, 0, -10},
    };
    // Offsets count 10 per field from the tile's middle: u1 lies at z 10 on a 1x1 tile and at x
    // -10, z 20 on a 2x2 one. The suffix sets the height: lift 10, sub -8, jump 13.
    for (const Case& c : cases) {
        NODE n;
        n.Slot = StringToNodeSlot(c.slot);
        const BK3DVECTOR p = GetNodeSlotOffset(n, c.width, c.depth);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.slot;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.slot;
        EXPECT_FLOAT_EQ(p.z, c.z) << c.slot;
    }
    NODE bad;
    bad.Slot = -3;
    EXPECT_EXIT(GetNodeSlotOffset(bad, 1, 1), testing::ExitedWithCode(255), "np1 >= 0");
    // TileHasNodeSlot depends on the size: a 1x2 tile has r2 but not u2, a 1x1 tile has no
    // m3_lift, and a negative width has no slots.
    EXPECT_TRUE(TileHasNodeSlot(StringToNodeSlot("r2"), 1, 2));
    EXPECT_FALSE(TileHasNodeSlot(StringToNodeSlot("u2"), 1, 2));
    EXPECT_FALSE(TileHasNodeSlot(StringToNodeSlot("m3_lift"), 1, 1));
    EXPECT_FALSE(TileHasNodeSlot(StringToNodeSlot("u1"), -1, 1));
}

}  // namespace
