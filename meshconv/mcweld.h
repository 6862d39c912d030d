#pragma once
// Welding of duplicate vertices and the split of vertices on smoothing-group
// edges, for one mesh of the P3D tables. Both give the same result as the
// pairwise scans that compare every vertex and every corner list, in linear
// time: the first equal vertex is found through a hash on its coordinates, and
// group membership and the copies a group already made are kept per vertex.

#include "p3dmanag2.h"

#include <cstdint>
#include <ostream>
#include <vector>

constexpr int MAX_SMOOTHING_GROUPS = 257;

extern int16_t NumSmoothingGroups;
extern int16_t SmoothingGroupValue[MAX_SMOOTHING_GROUPS];

// Every corner that refers to a vertex equal to an earlier one (coordinates
// with differences of exactly zero) is moved to the first such vertex; then
// every vertex that no polygon uses is erased. Returns the erased count.
int WeldMeshVertices(P3DMESH& mesh);

// The group index of a smoothing value (first appearance order); past 257
// distinct values the limit message goes to out and the value joins group 0.
int16_t SmoothingGroupIndex(int16_t value, std::ostream& out);

// Gives each smoothing group its own copy of a vertex that polygons of other
// groups used first. smoothing holds one 3DS mask per polygon and receives the
// group index. Prints the group list to out. Returns the number of vertices
// added, or -1 when the copies would not fit the mesh's vertex room.
int SplitSmoothingGroups(P3DMESH& mesh, std::vector<uint32_t>& smoothing, std::ostream& out);
