/*
 * Two in-place reference routines on a P3DMESH. ReferenceWeld points the corners of every repeated
 * position at its lowest-index vertex, then erases vertices no polygon uses. ReferenceSplit maps
 * each polygon's mask to a group index and gives each corner already used by another group a new
 * vertex copy. Both rescan all pairs or all polygons for every step. ReferenceSplit resets the
 * globals NumSmoothingGroups and SmoothingGroupValue before it calls SmoothingGroupIndex.
 */
#pragma once
// The pairwise welding and smoothing-group split, step by step as the
// converter has always done them: the reference that the linear versions must
// match exactly (tests) and the speed they are measured against (benchmarks).

#include "mcweld.h"
#include "p3dmanag2.h"

#include <sstream>
#include <vector>

inline int ReferenceWeld(P3DMESH& mesh)
{
    for (int i = 0; i < mesh.NumVertices; ++i)
        for (int j = i + 1; j < mesh.NumVertices; ++j) {
            const P3DVERTEX& a = mesh.Vertex[static_cast<size_t>(i)];
            const P3DVERTEX& b = mesh.Vertex[static_cast<size_t>(j)];
            // Equality by subtraction: -0 and +0 match, but NaN and infinities never do.
            if (a.x - b.x == 0 && a.y - b.y == 0 && a.z - b.z == 0)
                for (int k = 0; k < mesh.NumPolys; ++k) {
                    P3DTEXPOLYGON& p = mesh.Poly[static_cast<size_t>(k)];
                    if (p.P1 == j)
                        p.P1 = static_cast<int16_t>(i);
                    if (p.P2 == j)
                        p.P2 = static_cast<int16_t>(i);
                    if (p.P3 == j)
                        p.P3 = static_cast<int16_t>(i);
                }
        }
    int erased = 0;
    int i = 0;
    // After an erase, i is not advanced, because the next vertex has shifted into slot i.
    while (i < mesh.NumVertices) {
        bool used = false;
        for (int k = 0; k < mesh.NumPolys && !used; ++k) {
            const P3DTEXPOLYGON& p = mesh.Poly[static_cast<size_t>(k)];
            used = p.P1 == i || p.P2 == i || p.P3 == i;
        }
        if (used) {
            ++i;
            continue;
        }
        for (int v = i; v + 1 < mesh.NumVertices; ++v)
            mesh.Vertex[static_cast<size_t>(v)] = mesh.Vertex[static_cast<size_t>(v + 1)];
        for (int k = 0; k < mesh.NumPolys; ++k) {
            P3DTEXPOLYGON& p = mesh.Poly[static_cast<size_t>(k)];
            // Corners above i move down by one; none can equal i, since i was unused.
            if (p.P1 > i)
                --p.P1;
            if (p.P2 > i)
                --p.P2;
            if (p.P3 > i)
                --p.P3;
        }
        --mesh.NumVertices;
        ++erased;
    }
    return erased;
}

// Returns the added count, or -1 when the room runs out.
inline int ReferenceSplit(P3DMESH& mesh, std::vector<uint32_t>& smoothing, std::ostream& out)
{
    out << "Duplicating vertices on smoothing group edges...\n";
    out << "Used smoothing groups: ";
    // For each group, the vertex indices its processed triangles have used so far, in order and
    // possibly repeated.
    std::vector<std::vector<int16_t>> lists(MAX_SMOOTHING_GROUPS);
    NumSmoothingGroups = 0;
    for (int16_t& v : SmoothingGroupValue)
        v = -1;
    // Each mask's low 16 bits are replaced by a group index. The smoothing vector must hold at
    // least NumPolys entries.
    for (int k = 0; k < mesh.NumPolys; ++k)
        smoothing[static_cast<size_t>(k)] = static_cast<uint32_t>(
            SmoothingGroupIndex(static_cast<int16_t>(smoothing[static_cast<size_t>(k)] & 0xFFFF), out));
    int added = 0;
    // Room is the vertex table's size, capped at P3D_MAXCOUNT.
    const int room = std::min<int>(static_cast<int>(mesh.Vertex.size()), P3D_MAXCOUNT);
    for (int k = 0; k < mesh.NumPolys; ++k) {
        const int16_t g = static_cast<int16_t>(smoothing[static_cast<size_t>(k)]);
        P3DTEXPOLYGON& p = mesh.Poly[static_cast<size_t>(k)];
        int16_t* corner[3] = {&p.P1, &p.P2, &p.P3};
        const int16_t local[3] = {p.P1, p.P2, p.P3};
        bool used[3];
        // A corner counts as used if any other group's list holds it. All three are checked before
        // any corner of this triangle changes.
        for (int c = 0; c < 3; ++c) {
            used[c] = false;
            for (int h = 0; h < NumSmoothingGroups && !used[c]; ++h)
                if (h != g)
                    for (int16_t x : lists[static_cast<size_t>(h)])
                        if (x == local[c])
                            used[c] = true;
        }
        for (int c = 0; c < 3; ++c) {
            int16_t x = local[c];
            if (!used[c]) {
                // A group is printed only when a corner stays unchanged while its list is still
                // empty. A group whose first corners were all copied is never printed.
                if (lists[static_cast<size_t>(g)].empty())
                    out << g << ",";
            } else {
                // Returning here leaves the mesh and masks half changed.
                if (mesh.NumVertices >= room)
                    return -1;
                int16_t copy = mesh.NumVertices++;
                mesh.Vertex[static_cast<size_t>(copy)] = mesh.Vertex[static_cast<size_t>(x)];
                *corner[c] = copy;
                // From this triangle on, every remaining triangle of the same group takes the copy
                // in place of x, so they share one copy. Triangles already processed are left
                // alone.
                for (int k2 = k; k2 < mesh.NumPolys; ++k2) {
                    if (static_cast<int16_t>(smoothing[static_cast<size_t>(k2)]) != g)
                        continue;
                    P3DTEXPOLYGON& q = mesh.Poly[static_cast<size_t>(k2)];
                    if (q.P1 == x)
                        q.P1 = copy;
                    if (q.P2 == x)
                        q.P2 = copy;
                    if (q.P3 == x)
                        q.P3 = copy;
                }
                x = copy;
                ++added;
            }
            lists[static_cast<size_t>(g)].push_back(x);
        }
    }
    return added;
}
