// Welding and the smoothing-group split: the linear versions against the
// pairwise reference, and the cases every modeller knows.
#include "mcweld.h"
#include "p3dmanag2.h"
#include "weldreference.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <tuple>
#include <sstream>

namespace {

// Mesh 0 of the tables with the given vertices and corner triples; room for the split's copies.
P3DMESH& MakeMesh(const std::vector<P3DVERTEX>& vertices, const std::vector<std::array<int16_t, 3>>& corners)
{
    // Resets the table to a single mesh. Vertex room is three times the count, capped at
    // P3D_MAXCOUNT, so the split has space for its copies; the 24 cube vertices, for example, get
    // room for 72.
    P3DAllocMeshes(1);
    P3DNumMeshes = 1;
    P3DAllocVertices(0, std::min<int>(3 * static_cast<int>(vertices.size()), P3D_MAXCOUNT));
    P3DAllocPolys(0, static_cast<int>(corners.size()));
    P3DMESH& m = P3DMesh[0];
    m.Name = "main";
    m.NumVertices = static_cast<int16_t>(vertices.size());
    std::copy(vertices.begin(), vertices.end(), m.Vertex.begin());
    m.NumPolys = static_cast<int16_t>(corners.size());
    for (size_t k = 0; k < corners.size(); ++k) {
        m.Poly[k].P1 = corners[k][0];
        m.Poly[k].P2 = corners[k][1];
        m.Poly[k].P3 = corners[k][2];
    }
    // The reference points into the global table, and the next MakeMesh rebuilds mesh 0 in place.
    return m;
}

// A cube of 24 vertices, four per side, two triangles per side.
void Cube(std::vector<P3DVERTEX>& v, std::vector<std::array<int16_t, 3>>& c)
{
    // Each side lists its four corners in order around the face, and the two triangles fan out
    // from the first corner.
    const float sides[6][4][3] = {
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}},
        {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}}, {{1, 0, 0}, {1, 0, 1}, {1, 1, 1}, {1, 1, 0}},
        {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}}, {{0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}},
    };
    for (int s = 0; s < 6; ++s) {
        int16_t b = static_cast<int16_t>(v.size());
        for (int k = 0; k < 4; ++k)
            v.push_back({sides[s][k][0], sides[s][k][1], sides[s][k][2]});
        c.push_back({b, static_cast<int16_t>(b + 1), static_cast<int16_t>(b + 2)});
        c.push_back({b, static_cast<int16_t>(b + 2), static_cast<int16_t>(b + 3)});
    }
}

TEST(WeldTest, CubeWeldsToEightAndSplitsBackPerSide)
{
    std::vector<P3DVERTEX> v;
    std::vector<std::array<int16_t, 3>> c;
    Cube(v, c);
    P3DMESH& m = MakeMesh(v, c);
    // The 24 vertices sit on only 8 distinct points, each shared by three sides, so 16 of them are
    // erased.
    EXPECT_EQ(WeldMeshVertices(m), 16);
    EXPECT_EQ(m.NumVertices, 8);

    struct Case {
        const char* what;
        std::vector<uint32_t> smoothing;
        int added;
        const char* groups;
    };
    // Masks are mapped by value, not by bits, so 1 and 3 become two groups. In the third case side
    // 1 (z = 1) is processed before any side it touches, so it keeps its corners and prints 1. The
    // 4 copies go to the later group-0 sides that reach its z = 1 corners. With a group per side,
    // side 0 and side 1 share no corners and both print, while every later side finds all its
    // corners already taken.
    const Case cases[] = {
        {"a group per side", {1, 1, 2, 2, 4, 4, 8, 8, 16, 16, 32, 32}, 16, "Used smoothing groups: 0,1,"},
        {"one group", std::vector<uint32_t>(12, 1), 0, "Used smoothing groups: 0,"},
        {"masks 1 and 3 differ", {1, 1, 3, 3, 1, 1, 1, 1, 1, 1, 1, 1}, 4, "Used smoothing groups: 0,1,"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        P3DMESH& welded = MakeMesh(v, c);
        WeldMeshVertices(welded);
        std::vector<uint32_t> smoothing = k.smoothing;
        std::ostringstream out;
        EXPECT_EQ(SplitSmoothingGroups(welded, smoothing, out), k.added);
        EXPECT_EQ(welded.NumVertices, 8 + k.added);
        EXPECT_EQ(out.str(), std::string("Duplicating vertices on smoothing group edges...\n") + k.groups);
    }
}

TEST(WeldTest, UnusedVerticesAreErasedWithoutDuplicates)
{
    // Vertex 1 is unused and is erased. Indices above it shift down, so corner 2 becomes 1 and
    // Vertex[1] now holds (1, 0, 0).
    P3DMESH& m = MakeMesh({{0, 0, 0}, {5, 5, 5}, {1, 0, 0}, {0, 1, 0}}, {{0, 2, 3}});
    EXPECT_EQ(WeldMeshVertices(m), 1);
    EXPECT_EQ(m.Poly[0].P2, 1);
    EXPECT_EQ(m.Vertex[1].x, 1);
}

// 258 distinct values are fed in; the 257th keeps index 256, the 258th falls into group 0, and the
// limit message appears at most once.
TEST(WeldTest, MoreThan257SmoothingValuesFallIntoGroupZero)
{
    std::vector<P3DVERTEX> v;
    std::vector<std::array<int16_t, 3>> c;
    std::vector<uint32_t> smoothing;
    for (int i = 0; i < 258; ++i) {
        int16_t b = static_cast<int16_t>(v.size());
        // Each triangle has its own three vertices at its own x, so no corner is shared between
        // groups and no copy is made.
        v.insert(v.end(), {{float(i), 0, 0}, {float(i), 1, 0}, {float(i), 0, 1}});
        c.push_back({b, static_cast<int16_t>(b + 1), static_cast<int16_t>(b + 2)});
        smoothing.push_back(static_cast<uint32_t>(i + 1));
    }
    P3DMESH& m = MakeMesh(v, c);
    std::ostringstream out;
    SplitSmoothingGroups(m, smoothing, out);
    EXPECT_EQ(smoothing[257], 0u);
    EXPECT_EQ(smoothing[256], 256u);
    std::string s = out.str();
    EXPECT_EQ(s.find("Limit of 256 diff. smoothing groups exceeded! Model might contain erros\n"),
              s.rfind("Limit of 256 diff. smoothing groups exceeded! Model might contain erros\n"));
}

// Random meshes with repeated points, degenerate triangles, negative zero and
// undefined coordinates: the linear versions give exactly the reference result.
TEST(WeldTest, LinearVersionsMatchThePairwiseScans)
{
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        const int nv = 3 + static_cast<int>(rng() % 200);
        const int np = 1 + static_cast<int>(rng() % 300);
        const int groups = 1 + static_cast<int>(rng() % 6);
        std::vector<P3DVERTEX> v;
        for (int i = 0; i < nv; ++i) {
            // Coordinates come from small ranges so that points repeat often. Compared by
            // subtraction, -0 welds with +0, NaN never welds, and inf - inf is NaN, so infinities
            // never weld either.
            float x = float(rng() % 5), y = float(rng() % 3), z = float(rng() % 2);
            if (rng() % 17 == 0)
                x = -0.0f;
            if (rng() % 41 == 0)
                y = std::numeric_limits<float>::quiet_NaN();
            if (rng() % 43 == 0)
                z = std::numeric_limits<float>::infinity();
            v.push_back({x, y, z});
        }
        std::vector<std::array<int16_t, 3>> c;
        std::vector<uint32_t> smoothing;
        for (int k = 0; k < np; ++k) {
            int16_t a = static_cast<int16_t>(rng() % nv), b = static_cast<int16_t>(rng() % nv);
            // About one triangle in nine repeats its first corner, making it degenerate.
            int16_t d = rng() % 9 == 0 ? a : static_cast<int16_t>(rng() % nv);
            c.push_back({a, b, d});
            // Each triangle gets a single-bit mask drawn from up to six groups.
            smoothing.push_back(1u << (rng() % groups));
        }
        // The split is checked both after welding and on the raw mesh.
        for (bool weld : {true, false}) {
            // Copied out of the table, because the next MakeMesh rebuilds mesh 0.
            P3DMESH expected = MakeMesh(v, c);
            if (weld)
                ReferenceWeld(expected);
            std::vector<uint32_t> sExpected = smoothing;
            std::ostringstream outExpected;
            int addedExpected = ReferenceSplit(expected, sExpected, outExpected);

            P3DMESH& actual = MakeMesh(v, c);
            if (weld)
                WeldMeshVertices(actual);
            std::vector<uint32_t> sActual = smoothing;
            std::ostringstream outActual;
            int addedActual = SplitSmoothingGroups(actual, sActual, outActual);

            // The added counts must agree, including a refusal of -1.
            ASSERT_EQ(addedActual, addedExpected);
            // Out of room the mesh is refused; what was half done does not matter.
            if (addedExpected < 0)
                continue;
            ASSERT_EQ(outActual.str(), outExpected.str());
            ASSERT_EQ(actual.NumVertices, expected.NumVertices);
            ASSERT_EQ(sActual, sExpected);
            // Compared with memcmp so that the bit patterns of NaN and -0 must match exactly,
            // which == would not require.
            for (int i = 0; i < actual.NumVertices; ++i)
                ASSERT_EQ(std::memcmp(&actual.Vertex[static_cast<size_t>(i)], &expected.Vertex[static_cast<size_t>(i)],
                                      sizeof(P3DVERTEX)),
                          0);
            for (int k = 0; k < np; ++k) {
                const P3DTEXPOLYGON& a = actual.Poly[static_cast<size_t>(k)];
                const P3DTEXPOLYGON& e = expected.Poly[static_cast<size_t>(k)];
                ASSERT_EQ(std::make_tuple(a.P1, a.P2, a.P3), std::make_tuple(e.P1, e.P2, e.P3)) << k;
            }
        }
    }
}

TEST(WeldTest, SplitBeyondTheVertexRoomIsRefused)
{
    // Two triangles of different groups sharing all corners, with no room for copies.
    P3DAllocMeshes(1);
    P3DNumMeshes = 1;
    // The room equals the vertex count, so the first copy the split needs has nowhere to go.
    P3DAllocVertices(0, 3);
    P3DAllocPolys(0, 2);
    P3DMESH& m = P3DMesh[0];
    m.NumVertices = 3;
    m.NumPolys = 2;
    m.Poly[0] = {"", 0, 0, 1, 2};
    m.Poly[1] = {"", 0, 0, 2, 1};
    std::vector<uint32_t> smoothing = {1, 2};
    std::ostringstream out;
    EXPECT_EQ(SplitSmoothingGroups(m, smoothing, out), -1);
}

}  // namespace
