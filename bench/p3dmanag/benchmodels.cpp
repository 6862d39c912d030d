/*
 * Builds the geometry the P3D and converter benchmarks run on. MakeGridMesh writes straight into
 * the global P3D tables, replacing them with one mesh of quads whose corners are not shared. It
 * also fills the caller's vector with one smoothing value per triangle, in the order the triangles
 * are stored. LargeScene and TexturedModel instead return FixtureScene values for the 3DS writer:
 * vertex grids with two triangles per cell.
 */
#include "benchmodels.h"

#include <cmath>

void MakeGridMesh(int nv, std::vector<uint32_t>& smoothing)
{
    // Four vertices per quad, laid out width quads per row; e.g. nv = 1024 gives 256 quads in 16
    // rows of 16, while nv = 32764 gives 8191 quads with width 90, so the last row holds a single
    // quad.
    const int quads = nv / 4;
    const int width = static_cast<int>(std::sqrt(static_cast<double>(quads)));
    P3DAllocMeshes(1);
    P3DNumMeshes = 1;
    P3DAllocVertices(0, std::min(3 * quads * 4, P3D_MAXCOUNT));
    P3DAllocPolys(0, 2 * quads);
    P3DMESH& m = P3DMesh[0];
    m.Name = "main";
    smoothing.clear();
    for (int q = 0; q < quads; ++q) {
        const int x = q % width, z = q / width;
        const int16_t b = static_cast<int16_t>(4 * q);
        m.Vertex[static_cast<size_t>(b)] = {float(x), 0, float(z)};
        m.Vertex[static_cast<size_t>(b + 1)] = {float(x + 1), 0, float(z)};
        m.Vertex[static_cast<size_t>(b + 2)] = {float(x + 1), 0, float(z + 1)};
        m.Vertex[static_cast<size_t>(b + 3)] = {float(x), 0, float(z + 1)};
        P3DTEXPOLYGON& p = m.Poly[static_cast<size_t>(2 * q)];
        p.Texture = "grid.tga";
        p.P1 = b;
        p.P2 = static_cast<int16_t>(b + 1);
        p.P3 = static_cast<int16_t>(b + 2);
        P3DTEXPOLYGON& r = m.Poly[static_cast<size_t>(2 * q + 1)];
        r.Texture = "grid.tga";
        r.P1 = b;
        r.P2 = static_cast<int16_t>(b + 2);
        r.P3 = static_cast<int16_t>(b + 3);
        // Spreads the rows over bits 0 to 7. For nv = 1024, quads / width + 1 is 17, so row 15
        // gives 8 * 15 / 17 = 7. Both triangles of a quad share the value.
        const uint32_t band = 1u << (8 * z / (quads / width + 1));
        smoothing.push_back(band);
        smoothing.push_back(band);
    }
    // 4 * quads fits int16 only while nv is at most 32767; the benchmarks' largest argument,
    // 32764, gives exactly 32,764.
    m.NumVertices = static_cast<int16_t>(4 * quads);
    m.NumPolys = static_cast<int16_t>(2 * quads);
}

FixtureScene LargeScene()
{
    FixtureScene s;
    FixtureMesh body;
    body.name = "main";
    const int w = 104, h = 104;
    for (int z = 0; z <= h; ++z)
        for (int x = 0; x <= w; ++x) {
            body.points.push_back({x * 0.1f, z * 0.1f, 0.3f * std::sin(x * 0.2f) * std::cos(z * 0.15f)});
            body.texels.push_back({x / float(w), z / float(h)});
        }
    for (int z = 0; z < h; ++z)
        for (int x = 0; x < w; ++x) {
            // Corners of cell (x, z) in a row-major grid of w + 1 points per row; the largest
            // index, d = 11,024, fits unsigned short.
            const unsigned short a = static_cast<unsigned short>(z * (w + 1) + x),
                                 b = static_cast<unsigned short>(a + 1), c = static_cast<unsigned short>(a + w + 1),
                                 d = static_cast<unsigned short>(c + 1);
            // Rows 0 to 12 get bit 0 and row 103 gets 8 * 103 / 104 = 7, so there are eight bands.
            // The left 52 columns are paint and the rest chrome.
            const unsigned band = 1u << (8 * z / h);
            const char* material = x < w / 2 ? "paint" : "chrome";
            body.faces.push_back({a, b, d, material, band});
            body.faces.push_back({a, d, c, material, band});
        }
    s.meshes.push_back(body);
    s.meshes.push_back(BoxMesh("mainshad", {5, 5, 0}, {10, 10, 0.01f}, "paint", false));
    s.materials = {{"paint", "paint.bmp", "", {0.2f, 0.2f, 0.2f}, false},
                   {"chrome", "chrome.tga", "env.tga", {0.2f, 0.2f, 0.2f}, false}};
    s.lights.push_back({"lamp", {1, 2, 3}, {1, 1, 1}});
    return s;
}

FixtureScene TexturedModel()
{
    // A wavy dome of 25 x 40 quads: 2,000 triangles under one texture.
    FixtureScene s;
    FixtureMesh body;
    body.name = "main";
    const int w = 40, h = 25;
    for (int z = 0; z <= h; ++z)
        for (int x = 0; x <= w; ++x) {
            const float u = x / float(w), v = z / float(h);
            body.points.push_back(
                {(u - 0.5f) * 4, (v - 0.5f) * 2.5f, 0.8f * std::sin(u * 3.1416f) * std::sin(v * 3.1416f)});
            body.texels.push_back({u, v});
        }
    for (int z = 0; z < h; ++z)
        for (int x = 0; x < w; ++x) {
            const unsigned short a = static_cast<unsigned short>(z * (w + 1) + x),
                                 b = static_cast<unsigned short>(a + 1), c = static_cast<unsigned short>(a + w + 1),
                                 d = static_cast<unsigned short>(c + 1);
            // Every triangle shares smoothing value 1 and the single paint material.
            body.faces.push_back({a, b, d, "paint", 1});
            body.faces.push_back({a, d, c, "paint", 1});
        }
    s.meshes.push_back(body);
    s.materials = {{"paint", "carpaint.tga", "", {0.2f, 0.2f, 0.2f}, false}};
    return s;
}
