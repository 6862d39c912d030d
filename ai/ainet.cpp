/*
 * Builds the AI net, which is one array of nodes in world space, from the node lists of the
 * current track's tiles. BuildNet first cleans those lists: links crossed by heavy drop objects
 * are closed or cut, unpaired edge slots between neighbouring tiles are dropped, and slots on the
 * track border are dropped. Then BuildNet copies each tile's nodes and links into the net. Nodes
 * from different tiles that land on the same world position merge into one net node, because
 * AddNode and AddLink find nodes by position through FindNode. Nodes, NumOfNodes and MaxNodeNum
 * are shared by all methods, so the query methods only give results after BuildNet has run.
 */
#include "ainet.h"

#include "dynobj.h"
#include "engine.h"
#include "fatalerror.h"
#include "fieldinfo.h"
#include "fieldobject.h"
#include "logfile.h"
#include "nodelist.h"
#include "nodeslot.h"
#include "tracklocation.h"
#include "trackobj.h"

#include <cmath>

namespace {

// Objects heavier than this have their crossing links removed. Lighter objects with positive mass
// only mark those links impossible.
constexpr float HEAVY_OBJECT_MASS = 100.0f;
// Added to an object's bounding radius, so a link that passes just outside the object still counts
// as blocked.
constexpr float BLOCK_MARGIN = 1.0f;
// Length of the helper segment drawn from an object's centre towards a link. The segment only
// needs a direction for the line intersection.
constexpr float PERPENDICULAR_LENGTH = 10.0f;
// Terrain more than this far above or below the query point makes getnearestnodefromfield look for
// nodes under or over ground level.
constexpr float LEVEL_MARGIN = 4.5f;
// Half the height band in which a node counts as lying at ground level.
constexpr float GROUND_BAND = 0.1f;
// Nodes higher than this are never returned as nearest nodes.
constexpr float HIGHEST_NODE = 10.0f;

// Drops the height and scales the rest to unit length in the XZ plane, so (3,5,4) becomes
// (0.6,0,0.8). A vector with no XZ part stays (0,0,0) instead of being divided by zero.
BK3DVECTOR FlatNormalised(BK3DVECTOR v)
{
    v.y = 0;
    const float len = std::sqrt(v.x * v.x + v.z * v.z);
    if (len != 0) {
        v.x /= len;
        v.z /= len;
    }
    return v;
}

float Dot(const BK3DVECTOR& a, const BK3DVECTOR& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The tile whose node list covers a field, stepping from a part field to its main field.
BK3DFIELDOBJECT* TileCovering(int x, int y)
{
    const TRACK& t = BKTrack->Track;
    // Part fields name their main field by offset: a right part lies one field right of it, a
    // bottom part one field below it.
    switch (t.Field[BKTrack->FIELDNUM(x, y)].ObjID) {
    case FIELDPART_RIGHTTOP: return BKTrack->GetFieldObject(static_cast<int16_t>(x - 1), static_cast<int16_t>(y));
    case FIELDPART_LEFTBOTTOM: return BKTrack->GetFieldObject(static_cast<int16_t>(x), static_cast<int16_t>(y - 1));
    case FIELDPART_RIGHTBOTTOM:
        return BKTrack->GetFieldObject(static_cast<int16_t>(x - 1), static_cast<int16_t>(y - 1));
    default: return BKTrack->GetFieldObject(static_cast<int16_t>(x), static_cast<int16_t>(y));
    }
}

// A tile without a node list has no slot at all.
bool ListHas(const BK3DFIELDOBJECT* tile, int slot)
{
    return tile->GetNodeList() && tile->GetNodeList()->HasNode(slot);
}

}  // namespace

// No node array exists until BuildNet sizes one from the track's field counts.
AINET::AINET()
{
    BKASSERT(BKTrack != NULL);
    NumOfNodes = 0;
    Nodes = nullptr;
    MaxNodeNum = 0;
}

AINET::~AINET() { delete[] Nodes; }

bool AINET::BuildNet()
{
    const int X = BKTrack->Track.NumFieldsX, Y = BKTrack->Track.NumFieldsY;
    // Upper bound for the node count on an X by Y field grid. For example, X=Y=2 gives
    // 4*(2*3+2*3+2*2)=64.
    MaxNodeNum = 4 * (X * (Y + 1) + Y * (X + 1) + X * Y);
    // A rebuild throws away the previous net; each old node's destructor frees its link array.
    delete[] Nodes;
    Nodes = new AINODE[MaxNodeNum];
    NumOfNodes = 0;
    // Cleaning comes first so that removed links and nodes never reach the net. Links are cut
    // before edges are matched, because a cut link can prune a node whose partner on the
    // neighbouring tile must then go too.
    BlockLinksByObjects();
    MatchTileEdges();
    for (int y = 0; y < Y; ++y)
        for (int x = 0; x < X; ++x) {
            BK3DFIELDOBJECT* tile = BKTrack->GetFieldObject(static_cast<int16_t>(x), static_cast<int16_t>(y));
            if (!tile || !tile->GetNodeList())
                continue;
            NODELIST* list = tile->GetNodeList();
            // A tile's nodes are added before its links, since AddLink locates both ends by
            // position among nodes already in the net.
            for (int i = 0; i < list->GetNumOfNodes(); ++i)
                AddNode(list->GetNodeListNode(i), x, y);
            for (int i = 0; i < list->GetNumOfLinks(); ++i) {
                const LINK* link = list->GetNodeListLink(i);
                // Only the four qualities 0, 25, 50 and 100 are accepted. Any other value stops
                // the build with the nodes and links added so far, and the result is still true.
                if (link->Quality != 0 && link->Quality != 25 && link->Quality != 50 && link->Quality != 100) {
                    BKERROR("undefined link quality");
                    return true;
                }
                AddLink(link, x, y);
            }
        }
    return true;
}

AINODE* AINET::GetNode(int nc)
{
    // Out-of-range indices show a message on screen while the engine renders, then trip the
    // assertions.
    if (nc < 0 || nc >= NumOfNodes) {
        if (BKRender && EngineRunning)
            BKRender->ShowStateValue("fehler...", 0, 1.0f);
        BKASSERT(nc >= 0);
        BKASSERT(nc < NumOfNodes);
    }
    return &Nodes[nc];
}

// Works in the XZ plane only. An object blocks a link when its centre lies beside the segment, not
// beyond either end, and the centre's distance to the link line is less than radius plus
// BLOCK_MARGIN. Example: a link from (0,0) to (10,0) with a centre at (5,2). The foot of the
// perpendicular is (5,0) at distance 2. That blocks for radius 1.5 (2 < 2.5) but not for radius 1
// (2 < 2 is false).
bool AINET::IsLinkBlocked(const BK3DVECTOR& from, const BK3DVECTOR& to, const BK3DVECTOR& centre, float radius)
{
    const BK3DVECTOR f(from.x, 0, from.z), t(to.x, 0, to.z), c(centre.x, 0, centre.z);
    const BK3DVECTOR ft(t.x - f.x, 0, t.z - f.z), fc(c.x - f.x, 0, c.z - f.z);
    const BK3DVECTOR tf(f.x - t.x, 0, f.z - t.z), tc(c.x - t.x, 0, c.z - t.z);
    // A non-acute angle at either end means the centre's projection falls outside the segment. A
    // centre exactly abreast of an endpoint therefore does not block.
    if (Dot(ft, fc) <= 0 || Dot(tf, tc) <= 0)
        return false;
    // Makes the normal point from the centre towards the link line, so that the helper point P
    // lies on the link's side.
    BK3DVECTOR n = FlatNormalised(BK3DVECTOR(ft.z, 0, -ft.x));
    if (Dot(n, fc) > 0)
        n = BK3DVECTOR(-n.x, 0, -n.z);
    const BK3DVECTOR P(c.x + PERPENDICULAR_LENGTH * n.x, 0, c.z + PERPENDICULAR_LENGTH * n.z);
    BK3DVECTOR I;
    IntersectLinesXZ(f, t, c, P, I);
    const float dx = I.x - c.x, dz = I.z - c.z;
    return std::sqrt(dx * dx + dz * dz) < radius + BLOCK_MARGIN;
}

// Runs only once dynamic objects are associated with the track. Each drop object with positive
// mass is tested against every link of the tiles around its field.
void AINET::BlockLinksByObjects()
{
    const TRACK& track = BKTrack->Track;
    if (!BKTrack->AreDynamicsAssociated())
        return;
    // Declared outside the loop. An object without a current field is therefore checked around the
    // field of the previous object, or around field (0,0) for the first one.
    int fx = 0, fy = 0;
    for (int i = 0; i < track.NumDropObjects; ++i) {
        BK3DDYNAMICOBJECT* obj = BKTrack->GetDropObject(static_cast<int16_t>(i));
        if (!obj || obj->GetMass() <= 0)
            continue;
        const TRACKLOCATION* loc = obj->GetTrackLocation();
        if (loc && loc->CurrentField) {
            const auto* tile = static_cast<const BK3DFIELDOBJECT*>(loc->CurrentField);
            fx = tile->GetFieldX();
            fy = tile->GetFieldY();
        }
        // Checks the fields from two before to one after the object's field in both directions.
        for (int y = fy - 2; y <= fy + 1; ++y)
            for (int x = fx - 2; x <= fx + 1; ++x) {
                BK3DFIELDOBJECT* tile = BKTrack->GetFieldObject(static_cast<int16_t>(x), static_cast<int16_t>(y));
                if (!tile || !tile->GetNodeList())
                    continue;
                NODELIST* list = tile->GetNodeList();
                const BK3DVECTOR at = *tile->GetObjectPosition();
                // The index is advanced by hand, because removing a link shifts the next link into
                // the same index.
                for (int l = 0; l < list->GetNumOfLinks();) {
                    const LINK* link = list->GetNodeListLink(l);
                    NODE a, b;
                    a.Slot = link->From;
                    b.Slot = link->To;
                    // Link ends are slot offsets inside the tile, moved by the tile's world
                    // position, height included.
                    BK3DVECTOR from = GetNodeSlotOffset(a, tile->GetRotatedSizeX(), tile->GetRotatedSizeY());
                    BK3DVECTOR to = GetNodeSlotOffset(b, tile->GetRotatedSizeX(), tile->GetRotatedSizeY());
                    from = BK3DVECTOR(from.x + at.x, from.y + at.y, from.z + at.z);
                    to = BK3DVECTOR(to.x + at.x, to.y + at.y, to.z + at.z);
                    if (IsLinkBlocked(from, to, *obj->GetObjectPosition(), obj->BoundingRadius)) {
                        // The flag is cleared on every tile whose list this pass changes;
                        // MatchTileEdges does the same.
                        tile->ClearFieldFlags(FIELDFLAG_HEADER3);
                        if (obj->GetMass() > HEAVY_OBJECT_MASS) {
                            // RemoveLink can also prune the link's end nodes. The loop then looks
                            // again at the same index, now holding the following link.
                            list->RemoveLink(l);
                            if (!tile->GetNodeList() || l >= list->GetNumOfLinks())
                                break;
                            continue;
                        }
                        // Lighter objects leave the link in place with impossible quality.
                        list->GetNodeListLink(l)->Quality = LINKQUALITY_IMPOSSIBLE;
                    }
                    ++l;
                }
            }
    }
}

// Visits every field and finds the tile that owns it, along with the tile's slots facing the left
// and upper neighbours. Each facing pair must exist on both sides: a slot whose partner is missing
// is removed. After that, slots on the track border are removed and each touched list is
// validated.
void AINET::MatchTileEdges()
{
    const TRACK& track = BKTrack->Track;
    const int X = track.NumFieldsX, Y = track.NumFieldsY;
    auto tileAt = [](int x, int y) {
        return BKTrack->GetFieldObject(static_cast<int16_t>(x), static_cast<int16_t>(y));
    };
    auto part = [&](int x, int y) { return track.Field[BKTrack->FIELDNUM(x, y)].ObjID; };
    // If other is null, nothing changes. If own is null, ownHas is false, so a slot the neighbour
    // has towards a missing owner is removed from the neighbour.
    auto match = [](BK3DFIELDOBJECT* own, int s, BK3DFIELDOBJECT* other, int t) {
        if (!other)
            return;
        const bool ownHas = own && ListHas(own, s), otherHas = ListHas(other, t);
        if (ownHas && !otherHas) {
            own->GetNodeList()->RemoveNode(s);
            own->ClearFieldFlags(FIELDFLAG_HEADER3);
        } else if (!ownHas && otherHas) {
            other->GetNodeList()->RemoveNode(t);
            other->ClearFieldFlags(FIELDFLAG_HEADER3);
        }
    };
    for (int y = 0; y < Y; ++y)
        for (int x = 0; x < X; ++x) {
            BK3DFIELDOBJECT* own = nullptr;
            int left = -1, up = -1;
            // A right-bottom part has no left or upper edge of its own tile, so nothing is checked
            // for it. A right-top part only checks its upper edge (U2), and a left-bottom part
            // only its left edge (L1).
            switch (part(x, y)) {
            case FIELDPART_RIGHTBOTTOM: continue;
            case FIELDPART_RIGHTTOP:
                own = tileAt(x - 1, y);
                up = SLOT_U2;
                break;
            case FIELDPART_LEFTBOTTOM:
                own = tileAt(x, y - 1);
                left = SLOT_L1;
                break;
            default:
                own = tileAt(x, y);
                // A main field checks L2 on the left for tiles whose rotated Y size is not 1,
                // otherwise L1.
                left = own && own->GetRotatedSizeY() != 1 ? SLOT_L2 : SLOT_L1;
                up = SLOT_U1;
                break;
            }
            BK3DFIELDOBJECT* leftTile = nullptr;
            BK3DFIELDOBJECT* upTile = nullptr;
            // The left neighbour field is resolved to its owning tile. The facing slot is R2 when
            // that field is a bottom part, otherwise R1.
            if (left >= 0 && x > 0) {
                int facing = SLOT_R1;
                switch (part(x - 1, y)) {
                case FIELDPART_RIGHTTOP: leftTile = tileAt(x - 2, y); break;
                case FIELDPART_RIGHTBOTTOM:
                    leftTile = tileAt(x - 2, y - 1);
                    facing = SLOT_R2;
                    break;
                case FIELDPART_LEFTBOTTOM:
                    leftTile = tileAt(x - 1, y - 1);
                    facing = SLOT_R2;
                    break;
                default: leftTile = tileAt(x - 1, y); break;
                }
                match(own, left, leftTile, facing);
            }
            // The upper neighbour is resolved the same way. It faces with B2 when its owning
            // tile's rotated X size is not 1 and the field is its main or left-bottom part,
            // otherwise with B1.
            if (up >= 0 && y > 0) {
                int facing = SLOT_B1;
                switch (part(x, y - 1)) {
                case FIELDPART_RIGHTTOP: upTile = tileAt(x - 1, y - 1); break;
                case FIELDPART_LEFTBOTTOM:
                    upTile = tileAt(x, y - 2);
                    facing = upTile && upTile->GetRotatedSizeX() != 1 ? SLOT_B2 : SLOT_B1;
                    break;
                case FIELDPART_RIGHTBOTTOM: upTile = tileAt(x - 1, y - 2); break;
                default:
                    upTile = tileAt(x, y - 1);
                    facing = upTile && upTile->GetRotatedSizeX() != 1 ? SLOT_B2 : SLOT_B1;
                    break;
                }
                match(own, up, upTile, facing);
            }
            if (own && own->GetNodeList()) {
                // Removes both base slots of one side along with their lift and sub variants.
                // HasNode is checked first, since earlier removals may already have taken them or
                // emptied the list.
                auto removeSide = [&](int base1, int base2) {
                    for (int variant : {0, SLOT_VARIANT_LIFT, SLOT_VARIANT_SUB})
                        for (int base : {base1, base2})
                            if (own->GetNodeList() && own->GetNodeList()->HasNode(base + variant))
                                own->GetNodeList()->RemoveNode(base + variant);
                };
                // own is the owning tile, so a part field in the last column or row strips that
                // side from the whole tile.
                if (x == 0)
                    removeSide(SLOT_L1, SLOT_L2);
                if (x == X - 1)
                    removeSide(SLOT_R1, SLOT_R2);
                if (y == 0)
                    removeSide(SLOT_U1, SLOT_U2);
                if (y == Y - 1)
                    removeSide(SLOT_B1, SLOT_B2);
            }
            // Validates the lists this field's matching could have changed.
            for (BK3DFIELDOBJECT* t : {own, leftTile, upTile})
                if (t && t->GetNodeList())
                    t->ValidateNodeList();
        }
}

// Returns the world x and z of a slot on the tile at the field. Height comes from the slot offset
// alone, not from the tile's position. A field without a tile gives (0,0,0).
BK3DVECTOR AINET::GetSlotPosition(int slot, int fieldX, int fieldY) const
{
    const BK3DFIELDOBJECT* tile = BKTrack->GetFieldObject(static_cast<int16_t>(fieldX), static_cast<int16_t>(fieldY));
    if (!tile)
        return BK3DVECTOR(0, 0, 0);
    NODE n;
    n.Slot = static_cast<int8_t>(slot);
    const BK3DVECTOR off = GetNodeSlotOffset(n, tile->GetRotatedSizeX(), tile->GetRotatedSizeY());
    const BK3DVECTOR at = *const_cast<BK3DFIELDOBJECT*>(tile)->GetObjectPosition();
    return BK3DVECTOR(at.x + off.x, off.y, at.z + off.z);
}

// Exact float comparison with a linear scan. Equal slot positions computed on neighbouring tiles
// are what merge their edge nodes into one net node.
int AINET::FindNode(int slot, int fieldX, int fieldY) const
{
    const BK3DVECTOR p = GetSlotPosition(slot, fieldX, fieldY);
    for (int i = 0; i < NumOfNodes; ++i) {
        const BK3DVECTOR* q = Nodes[i].GetPosition();
        if (q->x == p.x && q->y == p.y && q->z == p.z)
            return i;
    }
    return -1;
}

// A new position appends a net node and reserves its link count. A known position adds this tile's
// link count to the node and keeps the smaller radius. Either way, NetIndex records the net index
// for later lookups.
void AINET::AddNode(NODE* node, int fieldX, int fieldY)
{
    const BK3DVECTOR p = GetSlotPosition(node->Slot, fieldX, fieldY);
    const int i = FindNode(node->Slot, fieldX, fieldY);
    const float distance = NodeRadiusToDistance(node->Radius);
    if (i == -1) {
        BKASSERT(NumOfNodes < MaxNodeNum);
        // If the array is full, the node is not added and its NetIndex stays unchanged.
        if (NumOfNodes >= MaxNodeNum)
            return;
        AINODE& n = Nodes[NumOfNodes];
        n.SetPosition(p);
        n.SetNumOfLinks(node->NumOfLinks);
        n.SetRadius(distance);
        node->NetIndex = NumOfNodes;
        ++NumOfNodes;
        return;
    }
    AINODE& n = Nodes[i];
    n.SetNumOfLinks(n.GetNumOfLinks() + node->NumOfLinks);
    node->NetIndex = static_cast<int16_t>(i);
    if (distance < n.GetRadius())
        n.SetRadius(distance);
}

int AINET::AddLink(const LINK* link, int fieldX, int fieldY)
{
    BKASSERT(link != NULL);
    BKASSERT(fieldX >= 0);
    BKASSERT(fieldY >= 0);
    // Both ends are found by position. A link whose end was not added (for example, removed while
    // edges were matched) is logged and gives 0.
    const int from = FindNode(link->From, fieldX, fieldY), to = FindNode(link->To, fieldX, fieldY);
    BKASSERT_TEXT(from < MaxNodeNum, "nodeFrom < MaxNodeNum");
    if (from >= 0 && to >= 0)
        return Nodes[from].AddLink(static_cast<int16_t>(to), link->Quality) ? 1 : 0;
    WriteLog("error: ");
    WriteLogNumber(from);
    WriteLog(" / ");
    WriteLogNumber(to);
    WriteLog(" Feld: ");
    WriteLogNumber(fieldX);
    WriteLog(" / ");
    WriteLogNumber(fieldY);
    WriteLog(" Link: ");
    WriteLogNumber(link->From);
    WriteLog(" / ");
    WriteLogNumber(link->To);
    WriteLog(" \n ");
    return 0;
}

// Among nc's linked nodes other than exclude, picks the one whose flat direction best matches the
// flat direction to target, or away from it when reverse is set. Link quality is not checked.
// Returns -1 when nothing qualifies.
int AINET::GetNextNode(int nc, int exclude, const BK3DVECTOR& target, bool reverse)
{
    AINODE* node = GetNode(nc);
    const BK3DVECTOR at = *node->GetPosition();
    BK3DVECTOR d = FlatNormalised(BK3DVECTOR(target.x - at.x, 0, target.z - at.z));
    if (reverse)
        d = BK3DVECTOR(-d.x, 0, -d.z);
    int best = -1;
    // Any real dot product is at least -1, so the first eligible link always replaces this start
    // value.
    float bestDot = -2.0f;
    for (int l = 0; l < node->GetNumOfLinks(); ++l) {
        const int t = node->GetLink(l)->GetLinkNode();
        if (t < 0 || t >= NumOfNodes)
            continue;
        const BK3DVECTOR q = *Nodes[t].GetPosition();
        const BK3DVECTOR v = FlatNormalised(BK3DVECTOR(q.x - at.x, 0, q.z - at.z));
        const float dot = Dot(v, d);
        if (dot > bestDot && t != exclude) {
            best = t;
            bestDot = dot;
        }
    }
    return best;
}

// Returns the first usable link (quality not 0) whose flat direction exactly equals the normalised
// direction. The direction is normalised with its height, so a direction with a y part never
// matches; (0,0,5) becomes (0,0,1) and matches a node straight along +z.
int AINET::GetNodeInDirection(int nc, const BK3DVECTOR& direction)
{
    AINODE* node = GetNode(nc);
    BK3DVECTOR dir = direction;
    const float len = std::sqrt(Dot(dir, dir));
    if (len != 0)
        dir = BK3DVECTOR(dir.x / len, dir.y / len, dir.z / len);
    const BK3DVECTOR at = *node->GetPosition();
    for (int l = 0; l < node->GetNumOfLinks(); ++l) {
        AILINK* link = node->GetLink(l);
        const int t = link->GetLinkNode();
        if (link->GetLinkQuality() == 0 || t < 0 || t >= NumOfNodes)
            continue;
        const BK3DVECTOR q = *Nodes[t].GetPosition();
        const BK3DVECTOR v = FlatNormalised(BK3DVECTOR(q.x - at.x, 0, q.z - at.z));
        if (Dot(v, dir) == 1.0f)
            return t;
    }
    return -1;
}

// Fills out with up to NEAREST_NODES net indices sorted by squared distance, nearest first, with
// -1 in unused entries. Returns the nearest index or -1. Only linked nodes within two fields of
// the point's field are considered.
int AINET::getnearestnodefromfield(const BK3DVECTOR& point, int16_t out[NEAREST_NODES])
{
    const TRACK& track = BKTrack->Track;
    const float h = BKTrack->GetTerrainHeight(point);
    // If the terrain is more than LEVEL_MARGIN above the point, the point is taken as under ground
    // and only nodes with negative height are searched. If it is more than LEVEL_MARGIN below,
    // only positive ones are. Otherwise only nodes near height 0 are searched.
    bool below = h > point.y + LEVEL_MARGIN, above = h < point.y - LEVEL_MARGIN;
    // Height is measured from the terrain, like node heights, which come from slot offsets only.
    const BK3DVECTOR search(point.x, point.y - h, point.z);
    float dist[NEAREST_NODES];
    for (int k = 0; k < NEAREST_NODES; ++k)
        out[k] = -1, dist[k] = -1.0f;
    const int column = static_cast<int>(std::trunc(std::floor(point.x) / FIELDSIZE));
    // The row comes from the absolute value of z divided by FIELDSIZE.
    const int row = std::abs(static_cast<int>(std::trunc(std::ceil(point.z) / FIELDSIZE)));
    int nearest = -1;
    // A second pass runs only if the first found nothing, and drops the height filter.
    for (int pass = 0; pass < 2 && nearest == -1; ++pass) {
        if (pass == 1)
            below = above = false;
        bool found = false;
        for (int y = std::max(row - 2, 0); y <= std::min(row + 2, track.NumFieldsY - 1); ++y)
            for (int x = std::max(column - 2, 0); x <= std::min(column + 2, track.NumFieldsX - 1); ++x) {
                // Parts of one tile resolve to the same list, so nodes can show up several times;
                // the listed check skips repeats.
                BK3DFIELDOBJECT* tile = TileCovering(x, y);
                if (!tile || !tile->GetNodeList())
                    continue;
                NODELIST* list = tile->GetNodeList();
                for (int i = 0; i < list->GetNumOfNodes(); ++i) {
                    const NODE* node = list->GetNodeListNode(i);
                    if (node->NumOfLinks == 0)
                        continue;
                    const int n = node->NetIndex;
                    if (n < 0 || n >= NumOfNodes)
                        continue;
                    const BK3DVECTOR p = *Nodes[n].GetPosition();
                    // Applies the height rule chosen above: below needs p.y < 0, above needs p.y >
                    // 0, and otherwise p.y must lie strictly within ±GROUND_BAND.
                    if (below ? !(p.y < 0) : above ? !(p.y > 0) : !(p.y > -GROUND_BAND && p.y < GROUND_BAND))
                        continue;
                    if (p.y > HIGHEST_NODE)
                        continue;
                    bool listed = false;
                    for (int k = 0; k < NEAREST_NODES; ++k)
                        listed = listed || out[k] == n;
                    if (listed)
                        continue;
                    const float dx = search.x - p.x, dy = search.y - p.y, dz = search.z - p.z;
                    const float d = dx * dx + dy * dy + dz * dz;
                    int place;
                    // A new closest node takes the first entry. Otherwise the node takes the first
                    // later entry that is empty or farther, and is dropped if there is none.
                    if (!found || d < dist[0]) {
                        place = 0;
                    } else {
                        place = -1;
                        for (int k = 1; k < NEAREST_NODES && place < 0; ++k)
                            if (dist[k] < 0 || dist[k] > d)
                                place = k;
                        if (place < 0)
                            continue;
                    }
                    found = true;
                    // Shifts farther entries down one place, so the last entry falls off.
                    for (int k = NEAREST_NODES - 1; k > place; --k)
                        out[k] = out[k - 1], dist[k] = dist[k - 1];
                    out[place] = static_cast<int16_t>(n);
                    dist[place] = d;
                    // Only insertions at the front change nearest, so it always equals out[0].
                    if (place == 0)
                        nearest = n;
                }
            }
    }
    return nearest;
}

// Kept only to report an error; always returns -1.
int AINET::GetNearestNode(const BK3DVECTOR&)
{
    BKERROR("should not be used anymore - use getnearestnodefromfield() instead");
    return -1;
}
