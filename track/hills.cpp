// Hills on the fields' height levels and the slope tiles that fit them.

#include "fatalerror.h"
#include "random.h"
#include "trackobj.h"

#include <algorithm>

namespace {

// The height written into a field covered by a hill; existing heights above it are kept.
constexpr uint8_t HILL_LEVEL = 5;
// The height written into the inner fields of a level-2 hill, which leaves a ring at HILL_LEVEL
// around them.
constexpr uint8_t HIGH_HILL_LEVEL = 10;

struct SlopeRule {
    // A tile id and a rotation from 0 to 3, written directly into the field.
    int16_t ObjID;
    uint8_t Rot;
};

// Neighbours of a field: l, r, u, b, ul, ur, bl, br; true when lower.
struct Down {
    bool l, r, u, b, ul, ur, bl, br;
    // True when both given neighbours are lower and no other neighbour is, for example only ul and
    // br.
    bool Only(bool a, bool bb) const
    {
        const int count = l + r + u + b + ul + ur + bl + br;
        return a && bb && count == 2;
    }
};

// The first rule that matches, or none.
bool MatchSlopeRule(const Down& d, SlopeRule& out)
{
    // The first matching branch wins, so the diagonal pairs take priority over the corner pieces
    // and the plain edges. Example: l and u lower with r and b not lower gives {4,2} before any
    // single-diagonal rule is tried.
    if (d.Only(d.ul, d.br))
        out = {6, 1};
    else if (d.Only(d.ur, d.bl))
        out = {6, 0};
    else if ((d.l || d.bl) && !d.r && (d.u || d.ur) && !d.b)
        out = {4, 2};
    else if (!d.l && (d.r || d.br) && (d.u || d.ul) && !d.b)
        out = {4, 3};
    else if ((d.l || d.ul) && !d.r && !d.u && (d.b || d.br))
        out = {4, 1};
    else if (!d.l && (d.r || d.ur) && !d.u && (d.b || d.bl))
        out = {4, 0};
    else if (!d.l && !d.u && d.ul)
        out = {5, 1};
    else if (!d.r && !d.u && d.ur)
        out = {5, 2};
    else if (!d.l && !d.b && d.bl)
        out = {5, 0};
    else if (!d.r && !d.b && d.br)
        out = {5, 3};
    else if (d.l && !d.r && !d.u && !d.b)
        out = {3, 1};
    else if (d.r && !d.l && !d.u && !d.b)
        out = {3, 3};
    else if (d.u && !d.l && !d.r && !d.b)
        out = {3, 2};
    else if (d.b && !d.l && !d.r && !d.u)
        out = {3, 0};
    else
        return false;
    return true;
}

}  // namespace

void TRACKOBJECT::RaiseHills(int count, int level, int maxsize)
{
    BKASSERT(level == 1 || level == 2);
    BKASSERT(maxsize >= 2);
    const int X = Track.NumFieldsX, Y = Track.NumFieldsY;
    // The hill count varies by -2 to +1 around count and is at least 1.
    int n = count + (BKrand() % 4) - 2;
    if (n < 1)
        n = 1;
    for (int hill = 0; hill < n; ++hill) {
        int w = BKrand() % maxsize;
        int d = BKrand() % maxsize;
        const int coin = BKrand() % 2;
        // Level-1 hills are at least 2 or 3 fields wide and deep, level-2 hills at least 4 or 5,
        // whatever maxsize is. Sizes are then capped to leave the outer ring of fields free.
        const int least = level == 1 ? (coin == 0 ? 2 : 3) : (coin == 0 ? 4 : 5);
        w = std::max(w, least);
        d = std::max(d, least);
        w = std::min(w, X - 2);
        d = std::min(d, Y - 2);
        int x0 = BKrand() % (X - 2) + 1;
        int z0 = BKrand() % (Y - 2) + 1;
        // Keeps the last covered column at X-2 at most. Example: with X=20, w=6 and x0=17, x0
        // becomes 13 and the hill covers columns 13 to 18.
        if (x0 + w > X - 1)
            x0 = X - w - 1;
        if (z0 + d > Y - 1)
            z0 = Y - d - 1;
        for (int y = z0; y <= z0 + d - 1; ++y)
            for (int x = x0; x <= x0 + w - 1; ++x) {
                uint8_t& h = Track.Field[FIELDNUM(x, y)].Height;
                // Only fields strictly inside the rectangle's rim get the high level. The rim and
                // level-1 hills are only raised, never lowered.
                if (level == 2 && x0 < x && x < x0 + w - 1 && z0 < y && y < z0 + d - 1)
                    h = HIGH_HILL_LEVEL;
                else if (h < HILL_LEVEL)
                    h = HILL_LEVEL;
            }
    }
}

void TRACKOBJECT::AssignSlopeTiles()
{
    const int X = Track.NumFieldsX, Y = Track.NumFieldsY;
    // The border ring is skipped so that every neighbour lookup stays on the grid.
    for (int y = 1; y <= Y - 2; ++y)
        for (int x = 1; x <= X - 2; ++x) {
            const uint8_t level = Track.Field[FIELDNUM(x, y)].Height;
            // dy of -1 is the row above (u) and +1 the row below (b).
            auto lower = [&](int dx, int dy) { return Track.Field[FIELDNUM(x + dx, y + dy)].Height < level; };
            const Down d{lower(-1, 0),  lower(1, 0),  lower(0, -1), lower(0, 1),
                         lower(-1, -1), lower(1, -1), lower(-1, 1), lower(1, 1)};
            if (!(d.l || d.r || d.u || d.b || d.ul || d.ur || d.bl || d.br))
                continue;
            SlopeRule rule;
            // Fields with lower neighbours that match no rule keep their tile.
            if (!MatchSlopeRule(d, rule))
                continue;
            Track.Field[FIELDNUM(x, y)].ObjID = rule.ObjID;
            Track.Field[FIELDNUM(x, y)].Rot = rule.Rot;
        }
}
