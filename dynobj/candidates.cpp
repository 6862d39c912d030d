// The collision candidate lists: a host's broad phase fills them before each
// physics step; the collision reset empties them.
#include "dynobj.h"
#include "platform/messagebox.h"

namespace {

// The short alert tone (1000 Hz, 10 ms on Windows) of a removal that finds nothing.
void BeepNotInList() { Beep(); }

}  // namespace

// Returns false and adds nothing once MAX_COLLCANDIDATES (7) are listed. Duplicates are not
// checked, so the same object can be listed twice.
bool BK3DDYNAMICOBJECT::AddStaticCandidate(BK3DOBJECT* obj)
{
    if (CollData.NumStaticCandidates == MAX_COLLCANDIDATES)
        return false;
    CollData.StaticCandidates[CollData.NumStaticCandidates++] = obj;
    return true;
}

bool BK3DDYNAMICOBJECT::AddDynamicCandidate(BK3DDYNAMICOBJECT* obj)
{
    if (CollData.NumDynamicCandidates == MAX_COLLCANDIDATES)
        return false;
    // The candidate's velocity, world box corners, bounds and planes are copied now. Later tests
    // therefore see the candidate as it was when added, even if it has moved since.
    DYNCOLLCANDIDATE& c = CollData.DynamicCandidates[CollData.NumDynamicCandidates++];
    c.Object = obj;
    c.Velocity = obj->GetVelocity();
    for (int i = 0; i < BOX_CORNERS; ++i)
        c.Corners[i] = obj->WorldBox.Point[i];
    c.BoundsMin = obj->BoundsMin;
    c.BoundsMax = obj->BoundsMax;
    for (int i = 0; i < BOX_PLANES; ++i)
        c.Planes[i] = obj->WorldBox.Plane[i];
    return true;
}

void BK3DDYNAMICOBJECT::RemoveStaticCandidate(BK3DOBJECT* obj)
{
    if (!HasStaticCandidate(obj)) {
        BeepNotInList();
        return;
    }
    // HasStaticCandidate has already found obj, so this scan stops inside the list.
    int i = 0;
    while (CollData.StaticCandidates[i] != obj)
        ++i;
    const int last = CollData.NumStaticCandidates - 1;
    // The last entry moves into the gap, so order is not kept: removing A from A, B, C leaves C,
    // B. Only the first match is removed.
    if (i != last)
        CollData.StaticCandidates[i] = CollData.StaticCandidates[last];
    --CollData.NumStaticCandidates;
}

void BK3DDYNAMICOBJECT::RemoveDynamicCandidate(BK3DDYNAMICOBJECT* obj)
{
    if (!HasDynamicCandidate(obj)) {
        BeepNotInList();
        return;
    }
    int i = 0;
    while (CollData.DynamicCandidates[i].Object != obj)
        ++i;
    const int last = CollData.NumDynamicCandidates - 1;
    if (i != last)
        CollData.DynamicCandidates[i] = CollData.DynamicCandidates[last];
    --CollData.NumDynamicCandidates;
}

bool BK3DDYNAMICOBJECT::HasStaticCandidate(const BK3DOBJECT* obj) const
{
    for (int i = 0; i < CollData.NumStaticCandidates; ++i)
        if (CollData.StaticCandidates[i] == obj)
            return true;
    return false;
}

bool BK3DDYNAMICOBJECT::HasDynamicCandidate(const BK3DDYNAMICOBJECT* obj) const
{
    for (int i = 0; i < CollData.NumDynamicCandidates; ++i)
        if (CollData.DynamicCandidates[i].Object == obj)
            return true;
    return false;
}
