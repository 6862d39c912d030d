/*
 * Converts node slot, radius and link-quality words to codes and back, and places, turns and
 * mirrors slots on tiles of 1 or 2 fields a side. A slot code is base + variant * NUM_BASE_SLOTS:
 * the base (0..11) indexes BASE_WORDS, PLACES and HAS_SLOT, and slot / NUM_BASE_SLOTS picks the
 * variant suffix and height. The size-dependent functions map width and depth to one of four rows
 * through SizeRow, so any other size has no slots and a zero offset. Turning and mirroring keep
 * the variant group and change only the base.
 */
#include "nodeslot.h"

#include "fatalerror.h"
#include "nodelist.h"
#include "stringop.h"

#include <array>

namespace {

// Indexed by base slot code, in the order of the SLOT_ enum.
const char* const BASE_WORDS[NUM_BASE_SLOTS] = {"u1", "r1", "b1", "l1", "u2", "r2", "b2", "l2", "m1", "m2", "m3", "m4"};
const char* const VARIANT_SUFFIX[4] = {"", "_lift", "_sub", "_jump"};
const char* const RADIUS_WORDS[NUM_NODE_RADII] = {"default", "veryclose", "close", "loose", "free"};
// Indexed by radius code; default (5) lies between close and loose, so DistanceToNodeRadius walks
// the codes in distance order rather than code order.
constexpr float RADIUS_DISTANCE[NUM_NODE_RADII] = {5.0f, 1.5f, 2.5f, 8.0f, 11.0f};
// Heights indexed by variant, slot / NUM_BASE_SLOTS.
constexpr float VARIANT_Y[4] = {0.0f, SLOT_LIFT_Y, SLOT_SUB_Y, SLOT_JUMP_Y};

// Offsets (x, z) by base slot for the sizes 1x1, 2x2, 1 wide 2 deep, 2 wide 1 deep.
constexpr float PLACES[4][NUM_BASE_SLOTS][2] = {
    {{0, 10}, {10, 0}, {0, -10}, {-10, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
    {{-10, 20},
     {20, 10},
     {10, -20},
     {-20, -10},
     {10, 20},
     {20, -10},
     {-10, -20},
     {-20, 10},
     {-10, 10},
     {10, 10},
     {10, -10},
     {-10, -10}},
    {{0, 20}, {10, 10}, {0, -20}, {-10, -10}, {0, 0}, {10, -10}, {0, 0}, {-10, 10}, {0, 10}, {0, -10}, {0, 0}, {0, 0}},
    {{-10, 10}, {20, 0}, {10, -10}, {-20, 0}, {10, 10}, {0, 0}, {-10, -10}, {0, 0}, {-10, 0}, {10, 0}, {0, 0}, {0, 0}},
};

// Which base slots each size has (same size order).
constexpr bool HAS_SLOT[4][NUM_BASE_SLOTS] = {
    {true, true, true, true, false, false, false, false, true, false, false, false},
    {true, true, true, true, true, true, true, true, true, true, true, true},
    {true, true, true, true, false, true, false, true, true, true, false, false},
    {true, true, true, true, true, false, true, false, true, true, false, false},
};

// The size row for a width and depth of 1 or 2; -1 for any other size.
int SizeRow(int width, int depth)
{
    if (width == 1 && depth == 1)
        return 0;
    if (width == 2 && depth == 2)
        return 1;
    if (width == 1 && depth == 2)
        return 2;
    if (width == 2 && depth == 1)
        return 3;
    return -1;
}

// First character as an unsigned code for error reports, 0 for an empty word.
int CharCode(const String& word) { return word.empty() ? 0 : static_cast<unsigned char>(word[0]); }

}  // namespace

int8_t StringToNodeSlot(const String& word)
{
    // Tries all 48 word forms; for example "R1_Lift" becomes "r1_lift", which matches b = 1, v = 1
    // and gives 13. An unknown word returns NODESLOT_NONE without any report.
    const String w = StringToLower(word);
    for (int v = 0; v < 4; ++v)
        for (int b = 0; b < NUM_BASE_SLOTS; ++b)
            if (w == String(BASE_WORDS[b]) + VARIANT_SUFFIX[v])
                return static_cast<int8_t>(b + v * NUM_BASE_SLOTS);
    return NODESLOT_NONE;
}

String NodeSlotToString(int slot)
{
    // Codes outside 0..47, NODESLOT_NONE among them, are reported and give an empty string.
    if (slot < 0 || slot >= NUM_NODE_SLOTS) {
        BKERRORINT("Node value to convert to string is of an unknown type!", "Node", slot);
        return String();
    }
    // For example, slot 13 gives "r1" + "_lift".
    return String(BASE_WORDS[slot % NUM_BASE_SLOTS]) + VARIANT_SUFFIX[slot / NUM_BASE_SLOTS];
}

int8_t StringToNodeRadius(const String& word)
{
    const String w = StringToLower(word);
    for (int i = 0; i < NUM_NODE_RADII; ++i)
        if (w == RADIUS_WORDS[i])
            return static_cast<int8_t>(i);
    // An unknown word is reported and falls back to the default radius.
    BKERRORINT("String to convert to node radius is an unkown type!", "s", CharCode(word));
    return NODERADIUS_DEFAULT;
}

int16_t StringToLinkQuality(const String& word)
{
    const String w = StringToLower(word);
    if (w == "pref")
        return LINKQUALITY_PREF;
    if (w == "ok")
        return LINKQUALITY_OK;
    if (w == "bad")
        return LINKQUALITY_BAD;
    if (w == "impossible")
        return LINKQUALITY_IMPOSSIBLE;
    BKERRORINT("String to convert to link quality is an unkown type!", "s", CharCode(word));
    // An unknown word is reported and falls back to impossible (0).
    return LINKQUALITY_IMPOSSIBLE;
}

float NodeRadiusToDistance(int radius)
{
    // An out-of-range code is reported and gets the default radius's distance, 5.
    if (radius < 0 || radius >= NUM_NODE_RADII) {
        BKERROR("Shouldnt happen!");
        return RADIUS_DISTANCE[0];
    }
    return RADIUS_DISTANCE[radius];
}

int8_t DistanceToNodeRadius(float distance)
{
    // Bands rise in distance, 1.5, 2.5, 5, 8, 11, and the first one not exceeded wins: 3.0 gives
    // default and 1.5 gives veryclose. Anything above 11 is reported and gives free.
    const int8_t bands[NUM_NODE_RADII] = {NODERADIUS_VERYCLOSE, NODERADIUS_CLOSE, NODERADIUS_DEFAULT, NODERADIUS_LOOSE,
                                          NODERADIUS_FREE};
    for (int8_t r : bands)
        if (distance <= RADIUS_DISTANCE[r])
            return r;
    BKERROR("Shouldnt happen!");
    return NODERADIUS_FREE;
}

bool TileHasNodeSlot(int slot, int sizeX, int sizeY)
{
    const int row = SizeRow(sizeX, sizeY);
    // Only the base is checked, so every variant of a base shares its presence: u2_lift (16) has
    // base 4, which a 1x1 tile lacks.
    return row >= 0 && slot >= 0 && slot < NUM_NODE_SLOTS && HAS_SLOT[row][slot % NUM_BASE_SLOTS];
}

int8_t RotateNodeSlot(int rotation, int slot, int sizeX, int sizeY)
{
    // Rotation 0 and codes outside 0..47 come back unchanged.
    if (rotation == 0 || slot < 0 || slot >= NUM_NODE_SLOTS)
        return static_cast<int8_t>(slot);
    // Start of the slot's variant group: 0, 12, 24 or 36.
    const int variant = slot / NUM_BASE_SLOTS * NUM_BASE_SLOTS;
    int base = slot % NUM_BASE_SLOTS;
    if (base < SLOT_M1) {
        // Sides u r b l in codes 0..3 (first) and 4..7 (second).
        const int number = base / 4 * 4;
        // Side slots step one side per rotation within their group of four: r1 (1) turned once
        // becomes b1 (2); l2 (7) turned twice becomes 4 + (3 + 2) % 4 = 5, r2.
        base = number + (base % 4 + rotation) % 4;
    } else if (sizeX == 2 && sizeY == 2) {
        // On 2x2 the four middle slots cycle the same way: m4 turned once becomes m1.
        base = SLOT_M1 + (base - SLOT_M1 + rotation) % 4;
    } else if (sizeX == 1 && sizeY == 2) {
        if ((rotation == 1 || rotation == 2) && (base == SLOT_M1 || base == SLOT_M2))
            base = base == SLOT_M1 ? SLOT_M2 : SLOT_M1;
    } else if (sizeX == 2 && sizeY == 1) {
        if ((rotation == 2 || rotation == 3) && (base == SLOT_M1 || base == SLOT_M2))
            base = base == SLOT_M1 ? SLOT_M2 : SLOT_M1;
    }
    return static_cast<int8_t>(variant + base);
}

int8_t MirrorNodeSlot(int slot, int width, int depth)
{
    if (slot < 0 || slot >= NUM_NODE_SLOTS)
        return static_cast<int8_t>(slot);
    const int variant = slot / NUM_BASE_SLOTS * NUM_BASE_SLOTS;
    int base = slot % NUM_BASE_SLOTS;
    // On width 2 the pairs u1/u2, b1/b2, m1/m2 and m3/m4 swap places; on width 1 they stay.
    switch (base) {
    case SLOT_U1:
    case SLOT_U2:
        if (width == 2)
            base = base == SLOT_U1 ? SLOT_U2 : SLOT_U1;
        break;
    case SLOT_B1:
    case SLOT_B2:
        if (width == 2)
            base = base == SLOT_B1 ? SLOT_B2 : SLOT_B1;
        break;
    case SLOT_M1:
    case SLOT_M2:
        if (width == 2)
            base = base == SLOT_M1 ? SLOT_M2 : SLOT_M1;
        break;
    case SLOT_M3:
    case SLOT_M4:
        if (width == 2)
            base = base == SLOT_M3 ? SLOT_M4 : SLOT_M3;
        break;
    // r1 and l1 cross to the other side, to that side's second slot on depth 2 (r1 becomes l2) and
    // to its first otherwise; r2 and l2 always become l1 and r1.
    case SLOT_R1: base = depth == 2 ? SLOT_L2 : SLOT_L1; break;
    case SLOT_L1: base = depth == 2 ? SLOT_R2 : SLOT_R1; break;
    case SLOT_R2: base = SLOT_L1; break;
    case SLOT_L2: base = SLOT_R1; break;
    default: break;
    }
    return static_cast<int8_t>(variant + base);
}

BK3DVECTOR GetNodeSlotOffset(const NODE& node, int width, int depth)
{
    const int slot = node.Slot;
    const int np1 = slot % NUM_BASE_SLOTS;
    BKASSERT_TEXT(np1 >= 0, "np1 >= 0");
    const int row = SizeRow(width, depth);
    // A negative slot, a code past 47 or an unsupported size gives a zero offset, after the assert
    // has reported the negative case.
    if (np1 < 0 || slot >= NUM_NODE_SLOTS || row < 0)
        return BK3DVECTOR(0, 0, 0);
    // For example r1_lift (13) on 2x2 takes PLACES[1][1] = (20, 10) and the lift height 10, giving
    // (20, 10, 10).
    return BK3DVECTOR(PLACES[row][np1][0], VARIANT_Y[slot / NUM_BASE_SLOTS], PLACES[row][np1][1]);
}
