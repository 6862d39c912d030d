#pragma once
// NODELIST: the AI nodes of one tile (one per slot) and the directed links
// between them, as the tile's node file (.bai) describes them, turned and
// mirrored the way the tile lies. The tile object owns it; the AI net edits it.
// Node and link arrays live in block memory under the tags "NODE" and "LINK".
//
// Node file: the first line is skipped; then statements until the word "END":
//   type <slot> <radius>            radius words: default veryclose close loose free
//   <slot> -> | <- | <-> <slot> <quality>   quality words: pref ok bad impossible
// Slots: u1 r1 b1 l1 u2 r2 b2 l2 m1 m2 m3 m4, plain or with _lift, _sub, _jump;
// a tile has only the slots of its size (1x1: u1 r1 b1 l1 m1).

#include "bkstring.h"
#include "quicknew.h"

#include <cstdint>

struct NODE {
    int8_t Slot = 100;  // NODESLOT_NONE marks a free entry
    int8_t Radius = 0;
    int16_t NumOfLinks = 0;
    int16_t NetIndex = 0;
    BLOCKMEM_OPERATORS("NODE")
};

struct LINK {
    int16_t Quality = 0;
    int8_t From = 100;
    int8_t To = 100;
    int8_t FromRadius = 0;
    int8_t ToRadius = 0;
    BLOCKMEM_OPERATORS("LINK")
};

class NODELIST {
public:
    NODELIST() = default;
    ~NODELIST();
    NODELIST(const NODELIST&) = delete;
    NODELIST& operator=(const NODELIST&) = delete;

    void AllocNodes(int16_t n);
    void AllocLinks(int16_t n);
    int16_t GetNumOfNodes() const { return NumOfNodes; }
    int16_t GetNumOfLinks() const { return NumOfLinks; }
    NODE* GetNodeListNode(int i) const;
    LINK* GetNodeListLink(int i) const;
    int GetNodeIndex(int slot) const;
    bool HasNode(int slot) const { return GetNodeIndex(slot) >= 0; }

    bool InsertNode(int8_t slot, int8_t radius);
    bool InsertLink(int8_t from, int8_t to, int8_t fromRadius, int8_t toRadius, int16_t quality);
    bool AddLinkFromFile(int8_t slotA, int8_t slotB, int8_t radiusA, int8_t radiusB, int16_t quality, int rotation,
                         int mirrored, int sizeX, int sizeY);
    void RemoveNode(int slot);
    void RemoveLink(int i);
    void RemoveLinkAt(int i);
    void PruneNode(int slot);

private:
    void TakeOutNode(int index);

    int16_t NumOfNodes = 0;
    int16_t NumOfLinks = 0;
    NODE* Nodes = nullptr;
    LINK* Links = nullptr;
    int16_t NodeRoom = 0;  // entries of the arrays as made
    int16_t LinkRoom = 0;
};

// The node list of a tile file (name relative to TRKDATA/TILES): read from the
// file with the tile's extension replaced by "bai", its slots turned and
// mirrored as the tile lies. Null when the file is missing or has no node or
// no link. sizeX and sizeY are the tile's size as written in its file.
NODELIST* ReadNodeFile(const String& fieldFile, int rotation, int mirrored, int sizeX, int sizeY);
// The node file name of a tile file.
String NodeFileOfTile(const String& fieldFile);
