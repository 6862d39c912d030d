#pragma once
// The walk the polygon paths share: the list's triangles that survive culling
// are written into a scratch block and drawn a block at a time.

#include "renderpoly.h"

// A triangle's corners as the paths walk them.
struct CORNERS {
    const BK3DPOLYGON& Polygon;
    int16_t Index[3];
    float U[3], V[3];
    uint32_t Color[3];
};

// fill(corners, slot) writes the triangle into slot of the block (false leaves
// it out); flush(count, last) draws the block whenever it is full and once at
// the end.
template <class Fill, class Flush>
void FillTriangleBlocks(const POLYGONLIST& l, Fill&& fill, Flush&& flush)
{
    int32_t n = 0;
    for (int16_t i = 0; i < l.Count; ++i) {
        const BK3DPOLYGON& p = l.Polygons[i];
        const DUALTEXVERTEX* pv = l.ProjectedVertices;
        if (!IsTriangleKept(pv[p.P1], pv[p.P2], pv[p.P3]))
            continue;
        const CORNERS c{p, {p.P1, p.P2, p.P3}, {p.U1, p.U2, p.U3}, {p.V1, p.V2, p.V3}, {p.Color1, p.Color2, p.Color3}};
        if (!fill(c, n))
            continue;
        if (++n == POLYGON_BLOCK_TRIANGLES) {
            flush(n, false);
            n = 0;
        }
    }
    flush(n, true);
}

// Calls once(index, source vertex) for each corner whose vertex done does not
// mark yet, and marks it.
template <class Once>
void ForNewCorners(const CORNERS& c, const POLYGONLIST& l, uint8_t* done, Once&& once)
{
    for (const int16_t vi : c.Index)
        if (!done[vi]) {
            once(vi, l.SourceVertices[vi]);
            done[vi] = 1;
        }
}
