/*
 * Welds duplicate vertices of one mesh and splits vertices shared across smoothing groups. Both
 * work in place on the vertex and polygon tables. Welding maps each vertex to the first one with
 * the same coordinates, remaps the corners and then compacts away unused vertices. Splitting first
 * turns each polygon's smoothing mask into a group index through the global group table. It then
 * gives a group its own copy of any vertex another group already uses, and appends the copies
 * after the existing vertices.
 */
#include "mcweld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

int16_t NumSmoothingGroups = 0;
int16_t SmoothingGroupValue[MAX_SMOOTHING_GROUPS];

namespace {

// Coordinates compared as raw bit patterns. The caller turns -0 into +0 and leaves out NaN and
// infinity, so equal keys mean equal floats.
struct VertexKey {
    uint32_t x, y, z;
    bool operator==(const VertexKey& o) const { return x == o.x && y == o.y && z == o.z; }
};

// Only spreads the keys over buckets. Equality is decided by operator==.
struct VertexKeyHash {
    size_t operator()(const VertexKey& k) const
    {
        uint64_t h = k.x * 0x9E3779B97F4A7C15ull;
        h ^= (h >> 29) + k.y * 0xC2B2AE3D27D4EB4Full;
        h ^= (h >> 31) + k.z * 0x165667B19E3779F9ull;
        return static_cast<size_t>(h ^ (h >> 32));
    }
};

// Bits of a coordinate with -0 taken as +0, so that keys are equal exactly when
// the coordinates' difference is zero.
uint32_t Bits(float f)
{
    // -0 compares equal to 0, so it is rewritten as +0 to get the same bits.
    if (f == 0.0f)
        f = 0.0f;
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

}  // namespace

int WeldMeshVertices(P3DMESH& mesh)
{
    // first[i] ends as the index of the earliest vertex with the same key. A unique or non-finite
    // vertex keeps its own index. Corner indices must lie in [0, n).
    const int n = mesh.NumVertices;
    std::vector<int16_t> first(static_cast<size_t>(n));
    std::unordered_map<VertexKey, int16_t, VertexKeyHash> seen;
    seen.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const P3DVERTEX& v = mesh.Vertex[static_cast<size_t>(i)];
        first[static_cast<size_t>(i)] = static_cast<int16_t>(i);
        // An infinite or undefined coordinate differs from everything.
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            continue;
        // emplace keeps the stored index when the key exists, so it->second is the earliest match.
        auto [it, added] = seen.emplace(VertexKey{Bits(v.x), Bits(v.y), Bits(v.z)}, static_cast<int16_t>(i));
        if (!added)
            first[static_cast<size_t>(i)] = it->second;
    }
    // used is set after remapping, so a welded duplicate is left unused and removed. So is any
    // vertex that no polygon touched.
    std::vector<uint8_t> used(static_cast<size_t>(n), 0);
    for (int k = 0; k < mesh.NumPolys; ++k) {
        P3DTEXPOLYGON& p = mesh.Poly[static_cast<size_t>(k)];
        p.P1 = first[static_cast<size_t>(p.P1)];
        p.P2 = first[static_cast<size_t>(p.P2)];
        p.P3 = first[static_cast<size_t>(p.P3)];
        used[static_cast<size_t>(p.P1)] = used[static_cast<size_t>(p.P2)] = used[static_cast<size_t>(p.P3)] = 1;
    }
    // moved[i] counts the used vertices before i, which is i's new index. Copying in place is
    // sound because kept never exceeds i. Example: vertices A,B,A',C with A'==A and polygons
    // (0,1,2),(2,3,1) give first = 0,1,0,3, used = {0,1,3} and moved = 0,1,2,2. The polygons
    // become (0,1,0),(0,2,1), and the function returns 1.
    std::vector<int16_t> moved(static_cast<size_t>(n));
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        moved[static_cast<size_t>(i)] = static_cast<int16_t>(kept);
        if (used[static_cast<size_t>(i)])
            mesh.Vertex[static_cast<size_t>(kept++)] = mesh.Vertex[static_cast<size_t>(i)];
    }
    for (int k = 0; k < mesh.NumPolys; ++k) {
        P3DTEXPOLYGON& p = mesh.Poly[static_cast<size_t>(k)];
        p.P1 = moved[static_cast<size_t>(p.P1)];
        p.P2 = moved[static_cast<size_t>(p.P2)];
        p.P3 = moved[static_cast<size_t>(p.P3)];
    }
    mesh.NumVertices = static_cast<int16_t>(kept);
    return n - kept;
}

// Linear search over the values seen so far, so indices follow first appearance. At the limit
// every new value prints the message again and maps to group 0.
int16_t SmoothingGroupIndex(int16_t value, std::ostream& out)
{
    for (int16_t g = 0; g < NumSmoothingGroups; ++g)
        if (SmoothingGroupValue[g] == value)
            return g;
    if (NumSmoothingGroups == MAX_SMOOTHING_GROUPS) {
        out << "Limit of 256 diff. smoothing groups exceeded! Model might contain erros\n";
        return 0;
    }
    SmoothingGroupValue[NumSmoothingGroups] = value;
    return NumSmoothingGroups++;
}

int SplitSmoothingGroups(P3DMESH& mesh, std::vector<uint32_t>& smoothing, std::ostream& out)
{
    out << "Duplicating vertices on smoothing group edges...\n";
    out << "Used smoothing groups: ";
    int added = 0;
    // The group table is rebuilt for each mesh. Unused slots hold -1.
    NumSmoothingGroups = 0;
    for (int16_t& v : SmoothingGroupValue)
        v = -1;

    const size_t polys = static_cast<size_t>(mesh.NumPolys);
    std::vector<int16_t> group(polys);
    for (size_t k = 0; k < polys; ++k) {
        // Only the low 16 bits of the mask count. The caller's vector now receives the group index
        // in place of the mask.
        int16_t g = SmoothingGroupIndex(static_cast<int16_t>(smoothing[k] & 0xFFFF), out);
        smoothing[k] = static_cast<uint32_t>(g);
        group[k] = g;
    }

    // Copies are appended at NumVertices and must stay below both the vertex table size and
    // P3D_MAXCOUNT.
    const size_t room = std::min<size_t>(mesh.Vertex.size(), P3D_MAXCOUNT);
    // Per vertex: the first group whose corner list holds it, and whether a
    // second group's list holds it too.
    std::vector<int16_t> firstGroup(room, -1);
    std::vector<uint8_t> several(room, 0);
    std::vector<uint8_t> listUsed(MAX_SMOOTHING_GROUPS, 0);
    // The copy a group made of a vertex: later polygons of that group use it.
    std::unordered_map<uint32_t, int16_t> copyOf;

    // True when the vertex is already claimed by a group other than g, or by two or more groups.
    auto usedElsewhere = [&](int16_t x, int16_t g) {
        size_t v = static_cast<size_t>(x);
        return several[v] || (firstGroup[v] != -1 && firstGroup[v] != g);
    };
    // Packs the group into the high 16 bits and the vertex index into the low 16.
    auto key = [](int16_t g, int16_t x) { return (static_cast<uint32_t>(g) << 16) | static_cast<uint16_t>(x); };

    for (size_t k = 0; k < polys; ++k) {
        const int16_t g = group[k];
        P3DTEXPOLYGON& p = mesh.Poly[k];
        int16_t* corner[3] = {&p.P1, &p.P2, &p.P3};
        // Corners first move to copies that this group already made, so each group makes at most
        // one copy per original vertex.
        if (!copyOf.empty())
            for (int16_t* c : corner) {
                auto it = copyOf.find(key(g, *c));
                if (it != copyOf.end())
                    *c = it->second;
            }
        const int16_t local[3] = {p.P1, p.P2, p.P3};
        // All three tests are taken before any corner changes.
        const bool used[3] = {usedElsewhere(local[0], g), usedElsewhere(local[1], g), usedElsewhere(local[2], g)};
        for (int i = 0; i < 3; ++i) {
            int16_t x = local[i];
            // A group's index is printed only when the first corner handled for it needs no copy.
            // listUsed is set either way, so a group whose first corner was copied is never
            // printed.
            if (!used[i]) {
                if (!listUsed[static_cast<size_t>(g)])
                    out << g << ",";
            } else {
                // On -1 the copies and remapped corners made so far stay in the mesh.
                if (static_cast<size_t>(mesh.NumVertices) >= room)
                    return -1;
                int16_t copy = mesh.NumVertices++;
                mesh.Vertex[static_cast<size_t>(copy)] = mesh.Vertex[static_cast<size_t>(x)];
                *corner[i] = copy;
                // A polygon that repeats the vertex gets the same copy on all matching corners.
                for (int16_t* c : corner)
                    if (*c == x)
                        *c = copy;
                copyOf.emplace(key(g, x), copy);
                x = copy;
                ++added;
            }
            listUsed[static_cast<size_t>(g)] = 1;
            // The vertex that stays on this corner, which is the copy when one was made, is
            // recorded as used by g. Example: polygon 0 of group 0 uses vertex 5, then polygon 1
            // of group 1 uses it, so vertex 5 is copied to NumVertices. A later group-1 polygon is
            // redirected to that copy and needs no new one.
            size_t v = static_cast<size_t>(x);
            if (firstGroup[v] == -1)
                firstGroup[v] = g;
            else if (firstGroup[v] != g)
                several[v] = 1;
        }
    }
    return added;
}
