#pragma once
// AINODE and AILINK: the way points of a track's AI net in world space and
// their connections to other nodes of the same net (by index). Links live in
// block memory under the tag "AILINK"; a node's link array holds
// AINODE_INITIAL_ARRAYSIZE entries, of which at most 43 are used. Beside them
// the path-search records AIPATHNODE and AIOPENNODE (a list sorted by F).

#include "quicknew.h"
#include "vector.h"

#include <cstdint>

constexpr int AINODE_INITIAL_ARRAYSIZE = 44;

class AILINK {
public:
    AILINK() = default;
    AILINK(int16_t q, int16_t nc);
    int16_t GetLinkQuality() const { return LinkQuality; }
    int16_t GetLinkNode() const { return Node; }
    void SetLinkQuality(int16_t lq);
    void SetLinkNode(int16_t n) { Node = n; }
    BLOCKMEM_OPERATORS("AILINK")

private:
    int16_t LinkQuality = 0;
    int16_t Node = -1;
};

class AINODE {
public:
    AINODE();
    ~AINODE();
    AINODE(const AINODE&) = delete;
    AINODE& operator=(const AINODE&) = delete;

    int16_t GetNumOfLinks() const { return NumOfLinks; }
    float GetRadius() const { return Radius; }
    void SetRadius(float r) { Radius = r; }
    BK3DVECTOR* GetPosition() { return &Position; }
    void SetPosition(const BK3DVECTOR& p) { Position = p; }
    void SetNumOfLinks(int lc);
    bool AddLink(int16_t target, int16_t quality);
    AILINK* GetLink(int lc);
    void RemoveLink(int i);
    uint16_t GetArraySize() const { return ArraySize; }

private:
    uint8_t Unused1 = 0, Unused2 = 0;
    uint32_t Unused3 = 0;
    BK3DVECTOR Position{0, 0, 0};
    float Radius;
    int16_t NumOfLinks = 0;
    AILINK* Links = nullptr;
    uint16_t ArraySize = 0;
};

struct AIPATHNODE {
    AIPATHNODE() = default;
    explicit AIPATHNODE(int16_t n) : Node(n) {}
    void Set(int16_t node, uint32_t parent, int32_t g, int32_t h);
    int16_t Node = -1;
    int32_t F = 0, G = 0, H = 0;
    uint32_t Parent = 0;
};

struct AIOPENNODE : AIPATHNODE {
    AIOPENNODE* Next = nullptr;
};

// Puts entry into the list after head, before the first entry with a larger F.
void InsertSorted(AIOPENNODE* head, AIOPENNODE* entry);
bool IsEmpty(const AIOPENNODE* head);
