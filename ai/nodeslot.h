#pragma once
// Node slots: the named places of a tile where AI nodes lie (u1 ... m4, each
// plain or with the variants _lift, _sub and _jump), their places on tiles of
// 1 or 2 fields a side, turning and mirroring; node radius and link quality
// words. Words are compared after lower-casing A to Z.

#include "bkstring.h"
#include "vector.h"

#include <cstdint>

constexpr int NUM_BASE_SLOTS = 12;
constexpr int NUM_NODE_SLOTS = 48;
constexpr int8_t NODESLOT_NONE = 100;
constexpr int SLOT_VARIANT_LIFT = 12;
constexpr int SLOT_VARIANT_SUB = 24;
constexpr int SLOT_VARIANT_JUMP = 36;
constexpr float SLOT_LIFT_Y = 10.0f;
constexpr float SLOT_SUB_Y = -8.0f;
constexpr float SLOT_JUMP_Y = 13.0f;

// Base slot codes.
enum : int8_t {
    SLOT_U1 = 0,
    SLOT_R1,
    SLOT_B1,
    SLOT_L1,
    SLOT_U2,
    SLOT_R2,
    SLOT_B2,
    SLOT_L2,
    SLOT_M1,
    SLOT_M2,
    SLOT_M3,
    SLOT_M4
};

// Radius codes.
constexpr int8_t NODERADIUS_DEFAULT = 0;
constexpr int8_t NODERADIUS_VERYCLOSE = 1;
constexpr int8_t NODERADIUS_CLOSE = 2;
constexpr int8_t NODERADIUS_LOOSE = 3;
constexpr int8_t NODERADIUS_FREE = 4;
constexpr int NUM_NODE_RADII = 5;

// Link qualities.
constexpr int16_t LINKQUALITY_PREF = 100;
constexpr int16_t LINKQUALITY_OK = 50;
constexpr int16_t LINKQUALITY_BAD = 25;
constexpr int16_t LINKQUALITY_IMPOSSIBLE = 0;

struct NODE;

int8_t StringToNodeSlot(const String& word);  // NODESLOT_NONE for an unknown word
String NodeSlotToString(int slot);
int8_t StringToNodeRadius(const String& word);
int16_t StringToLinkQuality(const String& word);
float NodeRadiusToDistance(int radius);
int8_t DistanceToNodeRadius(float distance);
// Whether a tile of sizeX x sizeY fields (1 or 2 each, before turning) has the slot.
bool TileHasNodeSlot(int slot, int sizeX, int sizeY);
int8_t RotateNodeSlot(int rotation, int slot, int sizeX, int sizeY);
int8_t MirrorNodeSlot(int slot, int width, int depth);
// The slot's offset from the tile's centre for a tile of width x depth fields as it lies.
BK3DVECTOR GetNodeSlotOffset(const NODE& node, int width, int depth);
