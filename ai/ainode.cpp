/*
 * AILINK stores a link quality and a target net index, where -1 means unset. An AINODE allocates
 * one array of AINODE_INITIAL_ARRAYSIZE links the first time a link count is set. NumOfLinks says
 * how many entries are in use, and AddLink fills the first unset one. AIPATHNODE and AIOPENNODE
 * are path-search records kept in a singly linked list sorted by F.
 */
#include "ainode.h"

#include "fatalerror.h"
#include "nodeslot.h"

namespace {

bool IsQuality(int q) { return q == 0 || q == 25 || q == 50 || q == 100; }

}  // namespace

AILINK::AILINK(int16_t q, int16_t nc)
{
    BKASSERT_TEXT(IsQuality(q), "q == 0 || q == 25 || q == 50 || q == 100");
    BKASSERT_TEXT(nc >= 0, "nc >= 0");
    LinkQuality = q;
    Node = nc;
}

void AILINK::SetLinkQuality(int16_t lq)
{
    BKASSERT_TEXT(IsQuality(lq), "lq == 0 || lq == 25 || lq == 50 || lq == 100");
    LinkQuality = lq;
}

AINODE::AINODE() : Radius(NodeRadiusToDistance(NODERADIUS_DEFAULT)) {}

AINODE::~AINODE()
{
    delete[] Links;
    Links = nullptr;
}

void AINODE::SetNumOfLinks(int lc)
{
    BKASSERT_TEXT(lc >= 0, "lc >= 0");
    BKASSERT_TEXT(lc >= NumOfLinks, "lc >= NumOfLinks");
    BKASSERT_TEXT(lc < AINODE_INITIAL_ARRAYSIZE, "lc < AINODE_INITIAL_ARRAYSIZE");
    // Counts that are zero, unchanged, smaller or too large leave the node untouched, so the count
    // only grows.
    if (lc <= 0 || lc == NumOfLinks || lc < NumOfLinks || lc >= AINODE_INITIAL_ARRAYSIZE)
        return;
    // The array is allocated once, at full size; later growth only raises the count.
    if (NumOfLinks == 0 && !Links) {
        Links = new AILINK[AINODE_INITIAL_ARRAYSIZE];
        ArraySize = AINODE_INITIAL_ARRAYSIZE;
    }
    NumOfLinks = static_cast<int16_t>(lc);
}

// Fills the first in-use entry whose target is still -1. Returns false when every reserved entry
// is already set.
bool AINODE::AddLink(int16_t target, int16_t quality)
{
    for (int i = 0; i < NumOfLinks; ++i)
        if (Links[i].GetLinkNode() == -1) {
            Links[i].SetLinkNode(target);
            Links[i].SetLinkQuality(quality);
            return true;
        }
    return false;
}

AILINK* AINODE::GetLink(int lc)
{
    BKASSERT_TEXT(lc >= 0, "lc >= 0");
    BKASSERT_TEXT(lc < NumOfLinks, "lc < NumOfLinks");
    if (lc < 0 || lc >= NumOfLinks)
        return nullptr;
    return &Links[lc];
}

void AINODE::RemoveLink(int i)
{
    if (!Links || i < 0 || i >= NumOfLinks)
        return;
    for (int k = i; k + 1 < NumOfLinks; ++k)
        Links[k] = Links[k + 1];
    --NumOfLinks;
}

void AIPATHNODE::Set(int16_t node, uint32_t parent, int32_t g, int32_t h)
{
    Node = node;
    Parent = parent;
    G = g;
    H = h;
    F = g + h;
}

// head is a sentinel whose Next is the first real entry. The new entry goes after all entries with
// equal F, so equal costs keep their insertion order.
void InsertSorted(AIOPENNODE* head, AIOPENNODE* entry)
{
    AIOPENNODE* at = head;
    while (at->Next && at->Next->F <= entry->F)
        at = at->Next;
    if (at->Next)
        entry->Next = at->Next;
    at->Next = entry;
}

bool IsEmpty(const AIOPENNODE* head) { return head->Next == nullptr; }
