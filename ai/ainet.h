#pragma once
// AINET: the AI node lists of all tiles of the current track (BKTrack with its
// 3D data) joined into one net of way points in world space. Building it
// cleans the tiles' lists first: links through heavy drop objects are cut or
// closed, edge nodes without a partner on the neighbouring tile go, and so do
// nodes on the track's outer border. The net then answers which neighbour
// leads best towards a target, which lies exactly in a direction, and which
// nodes are nearest to a point.

#include "ainode.h"
#include "vector.h"

#include <cstdint>

struct NODE;
struct LINK;
class BK3DFIELDOBJECT;

constexpr int NEAREST_NODES = 7;

class AINET {
public:
    AINET();
    ~AINET();
    AINET(const AINET&) = delete;
    AINET& operator=(const AINET&) = delete;

    bool BuildNet();
    AINODE* GetNode(int nc);
    int16_t GetNumOfNodes() const { return NumOfNodes; }
    int32_t GetMaxNodeNum() const { return MaxNodeNum; }
    int GetNextNode(int nc, int exclude, const BK3DVECTOR& target, bool reverse);
    int GetNodeInDirection(int nc, const BK3DVECTOR& direction);
    int getnearestnodefromfield(const BK3DVECTOR& point, int16_t out[NEAREST_NODES]);
    int GetNearestNode(const BK3DVECTOR& point);

    // Build steps.
    void BlockLinksByObjects();
    void MatchTileEdges();
    void AddNode(NODE* node, int fieldX, int fieldY);
    int AddLink(const LINK* link, int fieldX, int fieldY);
    int FindNode(int slot, int fieldX, int fieldY) const;
    BK3DVECTOR GetSlotPosition(int slot, int fieldX, int fieldY) const;
    static bool IsLinkBlocked(const BK3DVECTOR& from, const BK3DVECTOR& to, const BK3DVECTOR& centre, float radius);

private:
    int16_t NumOfNodes = 0;
    AINODE* Nodes = nullptr;
    int32_t MaxNodeNum = 0;
};
