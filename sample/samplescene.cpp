/*
 * Builds P3D model files and writes the sample scene's textures, models and particle definition.
 * BuildSampleP3D serialises a SampleP3DModel into a ByteWriter as four chunks in turn: textures,
 * lights, meshes and user data, each through the p3dwriterecords helpers. SampleBoxMesh and
 * SampleMainBoxMesh produce the box meshes that the models are assembled from. WriteSampleScene
 * saves single-colour textures, then the one-triangle model, a car-like model, a crate with its
 * skin and a sparks particle file.
 */
#include <algorithm>
#include <filesystem>

#include "bytewriter.h"
#include "filesave.h"
#include "p3dwriterecords.h"
#include "sampleengine.h"
#include "samplefiles.h"
#include "samplegame.h"
#include "samplescene.h"

namespace {

// The image is square and filled with argb. Only its first size pixels, the first row, are
// overwritten with opaque black. size * size is computed in int before the cast.
void Picture(const std::string& path, int size, uint32_t argb)
{
    std::vector<uint32_t> px(static_cast<size_t>(size * size), argb);
    for (int i = 0; i < size; ++i)
        px[static_cast<size_t>(i)] = 0xFF000000;  // a dark top row
    SaveSampleFile(path, MakeSampleTGA(size, size, px.data()));
}

}  // namespace

// Each P3DBeginChunk returns a mark that the matching P3DEndChunk takes back to close that chunk.
// Chunks nest, so each mesh chunk is closed before the meshes chunk around it. The texture count
// is narrowed to 8 bits. The light, mesh, vertex and triangle counts are narrowed to 16 bits.
std::vector<uint8_t> BuildSampleP3D(const SampleP3DModel& model)
{
    ByteWriter w;
    P3DWriteFileStart(w, {model.Extent[0], model.Extent[1], model.Extent[2]});

    size_t at = P3DBeginChunk(w, P3D_TAG_TEXTURES);
    w.U8(static_cast<uint8_t>(model.Textures.size()));
    for (const std::string& t : model.Textures)
        P3DWriteName(w, t);
    P3DEndChunk(w, at);

    at = P3DBeginChunk(w, P3D_TAG_LIGHTS);
    w.U16(static_cast<uint16_t>(model.Lights.size()));
    for (const SampleP3DLight& l : model.Lights) {
        P3DWriteName(w, l.Name);
        P3DWriteLight(
            w, {l.Position[0], l.Position[1], l.Position[2], l.Range, l.Color, l.Coronas, l.LensFlares, l.LightUp});
    }
    P3DEndChunk(w, at);

    at = P3DBeginChunk(w, P3D_TAG_MESHES);
    w.U16(static_cast<uint16_t>(model.Meshes.size()));
    const size_t nt = model.Textures.size();
    for (const SampleP3DMesh& m : model.Meshes) {
        const size_t sub = P3DBeginChunk(w, P3D_TAG_MESH);
        P3DWriteName(w, m.Name);
        P3DWriteMesh(w,
                     {m.Flags, m.Position[0], m.Position[1], m.Position[2], {m.Extent[0], m.Extent[1], m.Extent[2]}});
        // A copy is sorted so the model stays untouched. The stable sort keeps the caller's order
        // among triangles with the same texture and kind.
        std::vector<SampleP3DTriangle> sorted = m.Triangles;
        std::stable_sort(sorted.begin(), sorted.end(), [](const SampleP3DTriangle& a, const SampleP3DTriangle& b) {
            return a.Texture != b.Texture ? a.Texture < b.Texture : a.Kind < b.Kind;
        });
        // One run is written for every texture in the table, used or not. First is the index of
        // the run's first triangle in the sorted list, and KindCount counts that texture's
        // triangles per kind. For example, with two textures, twelve kind-2 triangles on texture 0
        // and twelve on texture 1, run 0 has First 0 and KindCount[2] 12, and run 1 has First 12.
        int16_t first = 0;
        for (size_t t = 0; t < nt; ++t) {
            P3DTexRunRecord run;
            run.First = first;
            for (const SampleP3DTriangle& tr : sorted)
                if (tr.Texture == t)
                    ++run.KindCount[tr.Kind];
            for (int16_t k : run.KindCount)
                first = static_cast<int16_t>(first + k);
            P3DWriteTexRun(w, run);
        }
        // Vertices holds x, y and z in turn, so the vertex count is size / 3.
        w.U16(static_cast<uint16_t>(m.Vertices.size() / 3));
        P3DWriteVertices(w, m.Vertices.size() / 3, m.Vertices.data());
        w.U16(static_cast<uint16_t>(sorted.size()));
        for (const SampleP3DTriangle& tr : sorted) {
            P3DTriangleRecord record;
            // Each corner is written as its vertex index with its u and v.
            for (int k = 0; k < 3; ++k)
                record.Corner[k] = {tr.P[k], tr.UV[k][0], tr.UV[k][1]};
            P3DWriteTriangle(w, record);
        }
        P3DEndChunk(w, sub);
    }
    P3DEndChunk(w, at);

    at = P3DBeginChunk(w, P3D_TAG_USER);
    // The user data is written as a 32-bit length followed by the bytes. With no user data, only
    // the zero length goes out.
    w.U32(static_cast<uint32_t>(model.UserData.size()));
    if (!model.UserData.empty())
        w.Bytes(model.UserData.data(), model.UserData.size());
    P3DEndChunk(w, at);
    return w.Data();
}

// Vertex i takes its sign from its bits: bit 0 for x, bit 1 for y, bit 2 for z. For example, i = 5
// gives (hx, -hy, hz). The vertices are relative to the mesh position, and Extent holds the full
// size, twice each half extent.
SampleP3DMesh SampleBoxMesh(const std::string& name, uint32_t flags, float x, float y, float z, float hx, float hy,
                            float hz, uint8_t texture)
{
    SampleP3DMesh m;
    m.Name = name;
    m.Flags = flags;
    m.Position[0] = x, m.Position[1] = y, m.Position[2] = z;
    m.Extent[0] = 2 * hx, m.Extent[1] = 2 * hy, m.Extent[2] = 2 * hz;
    for (int i = 0; i < 8; ++i) {
        m.Vertices.push_back((i & 1) ? hx : -hx);
        m.Vertices.push_back((i & 2) ? hy : -hy);
        m.Vertices.push_back((i & 4) ? hz : -hz);
    }
    // Outward faces, corners counter-clockwise seen from outside.
    const int16_t quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    // Each face is split along its q0 to q2 diagonal into two triangles of kind 2. Their UVs map
    // the face onto the unit square.
    for (const auto& q : quads) {
        m.Triangles.push_back({{q[0], q[1], q[2]}, {{0, 0}, {1, 0}, {1, 1}}, texture, 2});
        m.Triangles.push_back({{q[0], q[2], q[3]}, {{0, 0}, {1, 1}, {0, 1}}, texture, 2});
    }
    return m;
}

// The box is built at the origin and then moved: for example, hx = 1 and x = 5 give vertex 0 an x
// of -1 + 5 = 4. Position stays (0, 0, 0) and the flags are 0x7.
SampleP3DMesh SampleMainBoxMesh(float x, float y, float z, float hx, float hy, float hz, uint8_t texture)
{
    SampleP3DMesh m = SampleBoxMesh("main", 0x7, 0, 0, 0, hx, hy, hz, texture);
    const float at[3] = {x, y, z};
    // i % 3 picks the coordinate, 0 for x, 1 for y, 2 for z, matching the vertex layout.
    for (size_t i = 0; i < m.Vertices.size(); ++i)
        m.Vertices[i] += at[i % 3];
    return m;
}

// One triangle lies flat at y 0 over x -1 to 1 and z -1 to 1, so the mesh and the model are 2 by 0
// by 2.
SampleP3DModel SampleTriangleModel()
{
    SampleP3DModel m;
    m.Extent[0] = 2, m.Extent[1] = 0, m.Extent[2] = 2;
    m.Textures = {"a.tga"};
    SampleP3DMesh mesh;
    mesh.Name = "main";
    mesh.Flags = 7;
    mesh.Extent[0] = 2, mesh.Extent[2] = 2;
    mesh.Vertices = {-1, 0, -1, 1, 0, -1, 0, 0, 1};
    mesh.Triangles.push_back({{0, 1, 2}, {{0, 0}, {1, 0}, {0.5f, 1}}, 0, 0});
    m.Meshes.push_back(mesh);
    return m;
}

void WriteSampleScene(const std::string& root)
{
    const std::string textures = root + "/Textures/";
    const std::string editor = root + "/Editor/";
    Picture(textures + "a.tga", 8, 0xFFFFFFFF);
    Picture(textures + "scene/body.tga", 16, 0xFFC03020);
    Picture(textures + "scene/wheel.tga", 16, 0xFF202020);
    Picture(textures + "scene/glass.tga", 16, 0x8080C0FF);
    Picture(textures + "scene/spark.tga", 8, 0xFFFFE080);
    SaveSampleFile(editor + "triangle.p3d", BuildSampleP3D(SampleTriangleModel()));

    // A car-like model: a main body with two levels of detail, wheels with a
    // far level, glass, a destroyed part, a head light, a tracing and a
    // collision mesh, two lights and user data.
    SampleP3DModel car;
    // The body boxes have half extents 2, 0.5 and 4, which give 4 x 1 x 8. The model's height of
    // 1.6 also leaves room for the parts placed above the body.
    car.Extent[0] = 4, car.Extent[1] = 1.6f, car.Extent[2] = 8;
    // Mesh texture numbers index this list: 0 for the body, 1 for the wheel and 2 for the glass.
    car.Textures = {"scene/body.tga", "scene/wheel.tga", "scene/glass.tga"};
    car.Lights.push_back({"headlight_l", {-0.6f, 0.5f, 3.9f}, 12, 0xFFFFE0, 1, 1, 1});
    car.Lights.push_back({"taillight", {0, 0.5f, -3.9f}, 4, 0xFF0000, 1, 0, 0});
    car.Meshes.push_back(SampleBoxMesh("main", 0x3, 0, 0, 0, 2, 0.5f, 4, 0));
    car.Meshes.push_back(SampleBoxMesh("main.0", 0, 0, 0, 0, 2, 0.5f, 4, 0));
    car.Meshes.push_back(SampleBoxMesh("main.3", 0, 0, 0, 0, 2, 0.5f, 4, 0));
    car.Meshes.push_back(SampleBoxMesh("wheel", 0x2, 1.8f, -0.4f, 2.5f, 0.2f, 0.4f, 0.4f, 1));
    car.Meshes.push_back(SampleBoxMesh("wheel.4", 0, 1.8f, -0.4f, 2.5f, 0.2f, 0.4f, 0.4f, 1));
    car.Meshes.push_back(SampleBoxMesh("gls_windscreen", 0x2, 0, 0.7f, 1, 1.5f, 0.2f, 0.1f, 2));
    car.Meshes.push_back(SampleBoxMesh("dest_door", 0x2, 2, 0, 0, 0.1f, 0.4f, 1, 0));
    car.Meshes.push_back(SampleBoxMesh("headl_left", 0x2, -0.6f, 0.5f, 3.9f, 0.2f, 0.1f, 0.1f, 2));
    car.Meshes.push_back(SampleBoxMesh("tracing", 0x4, 0, 0, 0, 2, 0.5f, 4, 0));
    car.Meshes.push_back(SampleBoxMesh("collision", 0x8, 0, 0, 0, 2, 0.5f, 4, 0));
    car.Meshes.push_back(SampleBoxMesh("lod", 0x2, 0, 0, 0, 2, 0.5f, 4, 0));
    car.UserData = {'B', 'R', 'K', 'N'};
    SaveSampleFile(editor + "samplecar.p3d", BuildSampleP3D(car));

    // A model in a sub-folder with its own skin beside it.
    SampleP3DModel crate;
    // The lid uses texture 1, body.tga, while the main box uses the crate's own Skin.TGA.
    crate.Extent[0] = crate.Extent[1] = crate.Extent[2] = 2;
    crate.Textures = {"Skin.TGA", "scene/body.tga"};
    crate.Meshes.push_back(SampleBoxMesh("main", 0x7, 0, 0, 0, 1, 1, 1, 0));
    crate.Meshes.push_back(SampleBoxMesh("det_lid", 0x2, 0, 1.1f, 0, 1, 0.1f, 1, 1));
    SaveSampleFile(editor + "crates/crate.p3d", BuildSampleP3D(crate));
    // The loader looks for the skin beside the model; the texture manager
    // loads it from the same sub-folder of the textures.
    Picture(editor + "crates/skin.tga", 8, 0xFF806040);
    Picture(textures + "crates/skin.tga", 8, 0xFF806040);

    // The particle file names the spark texture written above and ends with an "EOF" line.
    SaveSampleText(root + "/Particles/sparks.txt", "# sparks of the sample game\r\n"
                                                   "texture scene/spark.tga\r\n"
                                                   "respawntype auto\r\n"
                                                   "shadertype additive\r\n"
                                                   "maxparticles 64\r\n"
                                                   "partsatcreation 8\r\n"
                                                   "partspersec 40\r\n"
                                                   "lifetime 1.5\r\n"
                                                   "lifetimespread 0.25\r\n"
                                                   "parentvel 0 0 0\r\n"
                                                   "parentveltakeover 0.5\r\n"
                                                   "parentvelspread 0.1\r\n"
                                                   "gravity 0 -9.81 0\r\n"
                                                   "gravityspread 0.2\r\n"
                                                   "spawnspreadradius 0.1\r\n"
                                                   "spawndir 0 1 0\r\n"
                                                   "spawndirspread 0.3\r\n"
                                                   "spawnpower 6\r\n"
                                                   "spawnpowerspread 0.4\r\n"
                                                   "midkeyframe 0.5\r\n"
                                                   "colors FFE080 FF8000 400000\r\n"
                                                   "alpha 1 0.8 0\r\n"
                                                   "size 0.2 0.15 0.05\r\n"
                                                   "heightscale 1\r\n"
                                                   "angle 0 1.5 3\r\n"
                                                   "spawnalphaspread 0.1\r\n"
                                                   "spawnsizespread 0.2\r\n"
                                                   "spawnanglespread 1\r\n"
                                                   "rotationspeedspread 0.5\r\n"
                                                   "EOF\r\n");
}
