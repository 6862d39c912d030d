/*
 * NODELIST holds one tile's nodes, each with a slot, a radius and a count of outgoing links, and
 * its links, given as From and To slots with a quality and end radii. Both arrays are sized once.
 * Filling treats entries whose slot is NODESLOT_NONE as free. Removal compacts the arrays and
 * keeps each node's outgoing link count in step, dropping nodes left without any link.
 */
#include "nodelist.h"

#include "fatalerror.h"
#include "nodeslot.h"

#include <algorithm>

NODELIST::~NODELIST()
{
    if (Nodes)
        delete[] Nodes;
    if (Links)
        delete[] Links;
    Nodes = nullptr;
    Links = nullptr;
}

void NODELIST::AllocNodes(int16_t n)
{
    // Only the first call allocates. The count is set to the full size at once, and entries are
    // claimed later by InsertNode.
    if (NumOfNodes != 0 || n <= 0 || Nodes)
        return;
    NumOfNodes = n;
    NodeRoom = n;
    Nodes = new NODE[static_cast<size_t>(n)];
}

void NODELIST::AllocLinks(int16_t n)
{
    if (NumOfLinks != 0 || n <= 0 || Links)
        return;
    NumOfLinks = n;
    LinkRoom = n;
    Links = new LINK[static_cast<size_t>(n)];
}

NODE* NODELIST::GetNodeListNode(int i) const { return i < 0 || i >= NumOfNodes ? nullptr : &Nodes[i]; }

LINK* NODELIST::GetNodeListLink(int i) const { return i < 0 || i >= NumOfLinks ? nullptr : &Links[i]; }

int NODELIST::GetNodeIndex(int slot) const
{
    for (int i = 0; i < NumOfNodes; ++i)
        if (Nodes[i].Slot == slot)
            return i;
    return -1;
}

// A slot already present keeps the smaller of the two radii and gives false. Otherwise the slot
// claims the first free entry.
bool NODELIST::InsertNode(int8_t slot, int8_t radius)
{
    const int existing = GetNodeIndex(slot);
    if (existing >= 0) {
        if (radius < Nodes[existing].Radius)
            Nodes[existing].Radius = radius;
        return false;
    }
    for (int i = 0; i < NumOfNodes; ++i)
        if (Nodes[i].Slot == NODESLOT_NONE) {
            Nodes[i].Slot = slot;
            Nodes[i].Radius = radius;
            return true;
        }
    BKERRORINT("Error in bai File. Too many nodes!\n", "i", NumOfNodes);
    return false;
}

bool NODELIST::InsertLink(int8_t from, int8_t to, int8_t fromRadius, int8_t toRadius, int16_t quality)
{
    int i = 0;
    // Before the first free entry, earlier links from the same start or to the same end lower this
    // link's radii to theirs. For example, an earlier link from A with radius 2 makes a new link
    // from A with radius 5 store 2.
    for (; i < NumOfLinks && Links[i].From != NODESLOT_NONE; ++i) {
        if (Links[i].From == from && Links[i].FromRadius < fromRadius)
            fromRadius = Links[i].FromRadius;
        if (Links[i].To == to && Links[i].ToRadius < toRadius)
            toRadius = Links[i].ToRadius;
    }
    // A full list gives false, which ends ReadNodeFile's filling loop.
    if (i >= NumOfLinks)
        return false;
    LINK& l = Links[i];
    l.Quality = quality;
    l.From = from;
    l.To = to;
    l.FromRadius = fromRadius;
    l.ToRadius = toRadius;
    const int n = GetNodeIndex(from);
    // Counts outgoing links only: the start node gains one, the end node none.
    if (n >= 0)
        ++Nodes[n].NumOfLinks;
    return true;
}

bool NODELIST::AddLinkFromFile(int8_t slotA, int8_t slotB, int8_t radiusA, int8_t radiusB, int16_t quality,
                               int rotation, int mirrored, int sizeX, int sizeY)
{
    int8_t a = RotateNodeSlot(rotation, slotA, sizeX, sizeY);
    int8_t b = RotateNodeSlot(rotation, slotB, sizeX, sizeY);
    // After a quarter turn the tile's sides swap, so mirroring uses swapped sizes. For example,
    // sizeX 2 and sizeY 1 under rotation 1 give width 1 and depth 2.
    const bool turned = rotation == 1 || rotation == 3;
    const int width = turned ? sizeY : sizeX, depth = turned ? sizeX : sizeY;
    if (mirrored) {
        a = MirrorNodeSlot(a, width, depth);
        b = MirrorNodeSlot(b, width, depth);
    }
    InsertNode(a, radiusA);
    InsertNode(b, radiusB);
    return InsertLink(a, b, radiusA, radiusB, quality);
}

void NODELIST::TakeOutNode(int index)
{
    for (int i = index; i + 1 < NumOfNodes; ++i)
        Nodes[i] = Nodes[i + 1];
    --NumOfNodes;
}

// Takes out the slot's node, then every link touching it. A start node losing a link into the slot
// drops one count and has its radius lowered to the default if it was wider. A list left with no
// links loses all its nodes.
void NODELIST::RemoveNode(int slot)
{
    BKASSERT_TEXT(NumOfNodes > 0, "NumOfNodes>0");
    if (NumOfNodes <= 0)
        return;
    const int index = GetNodeIndex(slot);
    if (NumOfNodes > 1) {
        if (index >= 0)
            TakeOutNode(index);
    } else {
        NumOfNodes = 0;
    }
    for (int i = 0; i < NumOfLinks;) {
        LINK& l = Links[i];
        if (l.To != slot && l.From != slot) {
            ++i;
            continue;
        }
        if (l.To == slot) {
            const int start = GetNodeIndex(l.From);
            if (start >= 0) {
                --Nodes[start].NumOfLinks;
                if (NodeRadiusToDistance(Nodes[start].Radius) > NodeRadiusToDistance(NODERADIUS_DEFAULT))
                    Nodes[start].Radius = NODERADIUS_DEFAULT;
            }
        }
        RemoveLinkAt(i);
    }
    if (NumOfLinks == 0)
        NumOfNodes = 0;
}

void NODELIST::RemoveLinkAt(int i)
{
    BKASSERT_TEXT(NumOfLinks > 0, "NumOfLinks>0");
    if (NumOfLinks <= 0 || i < 0 || i >= NumOfLinks)
        return;
    for (int k = i; k + 1 < NumOfLinks; ++k)
        Links[k] = Links[k + 1];
    --NumOfLinks;
}

// Removes one link, lowers its start node's count, then prunes both ends if they are left
// unlinked.
void NODELIST::RemoveLink(int i)
{
    if (i < 0 || i >= NumOfLinks) {
        BKASSERT_TEXT(i >= 0 && i < NumOfLinks, "NumOfLinks>0");
        return;
    }
    const int8_t from = Links[i].From, to = Links[i].To;
    RemoveLinkAt(i);
    const int start = GetNodeIndex(from);
    if (start >= 0)
        --Nodes[start].NumOfLinks;
    PruneNode(from);
    PruneNode(to);
}

// A node stays while it has outgoing links or is the end of any remaining link.
void NODELIST::PruneNode(int slot)
{
    const int index = GetNodeIndex(slot);
    if (index < 0 || Nodes[index].NumOfLinks != 0)
        return;
    for (int i = 0; i < NumOfLinks; ++i)
        if (Links[i].To == slot)
            return;
    TakeOutNode(index);
}
