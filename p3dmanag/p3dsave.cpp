// The P3D writer: checks the whole model first, orders the polygons, builds the
// file in memory and saves it whole, so a refused model never touches a file.
#include "bytewriter.h"
#include "filesave.h"
#include "nativepath.h"
#include "p3dmanag2.h"
#include "p3dreport.h"
#include "p3dwriterecords.h"
#include "saveerror.h"

#include <unordered_map>

namespace {

// Checks the model before anything is changed: at least one mesh, vertices and polygons in each
// mesh, every mesh, texture and light name within P3D_MAXNAMELENGTH, every polygon corner inside
// its mesh's vertex range, and fewer than 256 lights.
void CheckModel()
{
    P3DASSERT(P3DNumMeshes > 0);
    for (int m = 0; m < P3DNumMeshes; ++m) {
        const P3DMESH& mesh = P3DMesh[static_cast<size_t>(m)];
        if (!(mesh.NumVertices > 0))
            P3DAssertReport("P3DMesh[m].NumVertices > 0", __LINE__);
        if (!(mesh.NumPolys > 0))
            P3DAssertReport("P3DMesh[m].NumPolys > 0", __LINE__);
        // The 16-bit counts cannot exceed 32767 vertices or polygons; the converter
        // refuses larger meshes before they reach the tables.
        if (mesh.Name.size() > P3D_MAXNAMELENGTH)
            P3DLimitReport("\nNames in P3D files cannot have more than 255 characters!", __LINE__);
        for (int i = 0; i < mesh.NumPolys; ++i) {
            const P3DTEXPOLYGON& p = mesh.Poly[static_cast<size_t>(i)];
            if (p.Texture.size() > P3D_MAXNAMELENGTH)
                P3DLimitReport("\nNames in P3D files cannot have more than 255 characters!", __LINE__);
            // For a mesh with 4 vertices, corners 0 to 3 pass, and a corner of 4 or -1 is
            // reported.
            if (!(p.P1 >= 0 && p.P1 < mesh.NumVertices && p.P2 >= 0 && p.P2 < mesh.NumVertices && p.P3 >= 0 &&
                  p.P3 < mesh.NumVertices))
                P3DAssertReport("P3DMesh[m].Poly[i] corners < P3DMesh[m].NumVertices", __LINE__);
        }
    }
    if (!(P3DNumLights < 256))
        P3DLimitReport("\nP3D files cannot have more than 255 lights!", __LINE__);
    for (int i = 0; i < P3DNumLights; ++i)
        if (P3DLight[i].Name.size() > P3D_MAXNAMELENGTH)
            P3DLimitReport("\nNames in P3D files cannot have more than 255 characters!", __LINE__);
}

// Compares corner indices, not positions, so two distinct vertices at the same place still make a
// whole polygon.
bool Degenerate(const P3DTEXPOLYGON& p) { return p.P1 == p.P2 || p.P1 == p.P3 || p.P2 == p.P3; }

// Polygons with two equal corners go; a mesh's last remaining polygon stays.
void DropDegeneratePolys(P3DMESH& mesh)
{
    size_t n = static_cast<size_t>(mesh.NumPolys);
    bool anyWhole = false;
    // The first pass only decides which branch runs; it stops at the first whole polygon.
    for (size_t i = 0; i < n && !anyWhole; ++i)
        anyWhole = !Degenerate(mesh.Poly[i]);
    size_t kept = 0;
    if (anyWhole) {
        // In-place compaction that keeps the order: [D, A, D, B] becomes [A, B] with NumPolys 2.
        for (size_t i = 0; i < n; ++i)
            if (!Degenerate(mesh.Poly[i])) {
                if (kept != i)
                    mesh.Poly[kept] = std::move(mesh.Poly[i]);
                ++kept;
            }
    } else {
        // Every polygon is degenerate: removing from the front leaves the last one.
        if (n > 1)
            mesh.Poly[0] = std::move(mesh.Poly[n - 1]);
        // An empty mesh stays at 0; [D1, D2, D3] becomes [D3] with NumPolys 1. Entries past kept
        // are left as they are, beyond NumPolys.
        kept = n > 0 ? 1 : 0;
    }
    mesh.NumPolys = static_cast<int16_t>(kept);
}

// Textures numbered by first use; kind counts per mesh.
void RebuildTextureTable(std::vector<std::vector<uint8_t>>& textureOf)
{
    // Ids are handed out from zero on every build, and P3DAddTexture zeroes an id's KindCount in
    // every mesh when it creates the id, so each mesh's counts start fresh.
    P3DNumTextures = 0;
    std::unordered_map<String, uint8_t> ids;
    textureOf.assign(static_cast<size_t>(P3DNumMeshes), {});
    for (int m = 0; m < P3DNumMeshes; ++m) {
        P3DMESH& mesh = P3DMesh[static_cast<size_t>(m)];
        textureOf[static_cast<size_t>(m)].resize(static_cast<size_t>(mesh.NumPolys));
        for (int i = 0; i < mesh.NumPolys; ++i) {
            P3DTEXPOLYGON& p = mesh.Poly[static_cast<size_t>(i)];
            // The model's own names are lowered in place, ASCII letters only, so "Bark.TGA" and
            // "bark.tga" share one id.
            for (char& c : p.Texture)
                if (c >= 'A' && c <= 'Z')
                    c = static_cast<char>(c - 'A' + 'a');
            // Example: textures "Bark", "bark", "Leaf" in that order get ids 0, 0, 1, and
            // P3DNumTextures ends at 2.
            auto found = ids.find(p.Texture);
            uint8_t id;
            if (found != ids.end()) {
                id = found->second;
            } else {
                id = P3DAddTexture(p.Texture);
                ids.emplace(p.Texture, id);
            }
            textureOf[static_cast<size_t>(m)][static_cast<size_t>(i)] = id;
            // A polygon whose kind is out of range gets an id but no count, and OrderPolys places
            // it nowhere.
            if (p.Kind < P3D_NUMSHADERKINDS)
                ++mesh.TexInfo[id].KindCount[p.Kind];
        }
    }
}

// Runs by texture in table order and, within a texture, by kind; polygons keep
// their order within a run.
void OrderPolys(int16_t m, const std::vector<uint8_t>& textureOf)
{
    P3DMESH& mesh = P3DMesh[static_cast<size_t>(m)];
    const int runs = P3DNumTextures * P3D_NUMSHADERKINDS;
    std::vector<int> start(static_cast<size_t>(runs) + 1, 0);
    // Each texture's first slot is the previous texture's first slot plus all of its kind counts.
    // If texture 0 has 3 polygons, all of kind 0, and texture 1 has 2, their FirstPoly values are
    // 0 and 3.
    for (int t = 0; t < P3DNumTextures; ++t) {
        P3DTEXINFO& info = mesh.TexInfo[t];
        if (t == 0) {
            info.FirstPoly = 0;
        } else {
            const P3DTEXINFO& prev = mesh.TexInfo[t - 1];
            int16_t first = prev.FirstPoly;
            for (int k = 0; k < P3D_NUMSHADERKINDS; ++k)
                first = static_cast<int16_t>(first + prev.KindCount[k]);
            info.FirstPoly = first;
        }
    }
    // Prefix sums in texture-major order give each (texture, kind) run its first slot. In the
    // example above, run (0, 0) starts at 0 and run (1, 0) starts at 3.
    int total = 0;
    for (int t = 0; t < P3DNumTextures; ++t)
        for (int k = 0; k < P3D_NUMSHADERKINDS; ++k) {
            start[static_cast<size_t>(t * P3D_NUMSHADERKINDS + k)] = total;
            total += mesh.TexInfo[t].KindCount[k];
        }
    // next[run] is the run's next free slot, so polygons fill their run in input order.
    std::vector<int> next(start.begin(), start.end() - 1);
    int TotalPolyIndex = 0;
    for (int i = 0; i < mesh.NumPolys; ++i) {
        const P3DTEXPOLYGON& p = mesh.Poly[static_cast<size_t>(i)];
        if (p.Kind >= P3D_NUMSHADERKINDS)
            continue;  // placed nowhere
        // The run index matches the layout of start: texture id times the kind count, plus the
        // kind.
        int run = textureOf[static_cast<size_t>(i)] * P3D_NUMSHADERKINDS + p.Kind;
        P3DPlacePoly(m, static_cast<int16_t>(i), static_cast<int16_t>(next[static_cast<size_t>(run)]++));
        ++TotalPolyIndex;
    }
    // The totals agree only when every polygon had an in-range kind.
    if (!(TotalPolyIndex == mesh.NumPolys))
        P3DAssertReport("TotalPolyIndex == P3DMesh[m].NumPolys", __LINE__);
}

// The file's size without its names, enough to build it without regrowing.
size_t EstimatedSize()
{
    size_t size = 64 + P3DUserData.Data.size() + 280 * static_cast<size_t>(P3DNumTextures + P3DNumLights);
    for (int m = 0; m < P3DNumMeshes; ++m) {
        const P3DMESH& mesh = P3DMesh[static_cast<size_t>(m)];
        size += 300 + 14 * static_cast<size_t>(P3DNumTextures) + 12 * static_cast<size_t>(mesh.NumVertices) +
                30 * static_cast<size_t>(mesh.NumPolys);
    }
    return size;
}

std::vector<uint8_t> Serialise()
{
    ByteWriter w;
    w.Data().reserve(EstimatedSize());
    // The file start carries the model's size box.
    P3DWriteFileStart(w, {P3DModelSize.Length, P3DModelSize.Height, P3DModelSize.Depth});

    // Each P3DBeginChunk returns a position that must reach its own P3DEndChunk. The pairs nest,
    // with each MESH chunk inside MESHES.
    size_t at = P3DBeginChunk(w, P3D_TAG_TEXTURES);
    // The texture count is a single byte, matching the limit in P3DAddTexture.
    w.U8(P3DNumTextures);
    for (int t = 0; t < P3DNumTextures; ++t)
        P3DWriteName(w, P3DRenderInfo[t].TextureName);
    P3DEndChunk(w, at);

    at = P3DBeginChunk(w, P3D_TAG_LIGHTS);
    w.I16(P3DNumLights);
    for (int i = 0; i < P3DNumLights; ++i) {
        const P3DLIGHT& l = P3DLight[i];
        P3DWriteName(w, l.Name);
        P3DWriteLight(w, {l.X, l.Y, l.Z, l.Range, l.Color, l.coronas, l.lensflares, l.lightup});
    }
    P3DEndChunk(w, at);

    at = P3DBeginChunk(w, P3D_TAG_MESHES);
    w.I16(P3DNumMeshes);
    for (int m = 0; m < P3DNumMeshes; ++m) {
        const P3DMESH& mesh = P3DMesh[static_cast<size_t>(m)];
        size_t sub = P3DBeginChunk(w, P3D_TAG_MESH);
        P3DWriteName(w, mesh.Name);
        P3DWriteMesh(w, {static_cast<uint32_t>(mesh.Flags),
                         mesh.Pos.x,
                         mesh.Pos.y,
                         mesh.Pos.z,
                         {mesh.Length, mesh.Height, mesh.Depth}});
        // One run record is written per texture of the whole table, including textures this mesh
        // doesn't use (all counts zero), so records line up by texture id in every mesh.
        for (int t = 0; t < P3DNumTextures; ++t) {
            P3DTexRunRecord run;
            run.First = mesh.TexInfo[t].FirstPoly;
            for (int k = 0; k < P3D_NUMSHADERKINDS; ++k)
                run.KindCount[k] = mesh.TexInfo[t].KindCount[k];
            P3DWriteTexRun(w, run);
        }
        w.I16(mesh.NumVertices);
        // The vertex array is written as one block, so the struct must have exactly the record's
        // size.
        static_assert(sizeof(P3DVERTEX) == P3D_VERTEX_BYTES);
        P3DWriteVertices(w, static_cast<size_t>(mesh.NumVertices), mesh.Vertex.data());
        w.I16(mesh.NumPolys);
        // Triangles come from SortedPoly, so they lie in the runs the records above describe.
        for (int i = 0; i < mesh.NumPolys; ++i) {
            const P3DPOLYGON& p = mesh.SortedPoly[static_cast<size_t>(i)];
            P3DWriteTriangle(w, {{{p.P1, p.U1, p.V1}, {p.P2, p.U2, p.V2}, {p.P3, p.U3, p.V3}}});
        }
        P3DEndChunk(w, sub);
    }
    P3DEndChunk(w, at);

    at = P3DBeginChunk(w, P3D_TAG_USER);
    // Size is used only with data present; P3DBuildFile has already checked it against the
    // buffer's length.
    uint32_t size = P3DUserData.Data.empty() ? 0 : P3DUserData.Size;
    w.U32(size);
    if (size > 0)
        w.Bytes(P3DUserData.Data.data(), size);
    P3DEndChunk(w, at);
    return std::move(w.Data());
}

}  // namespace

// The order matters. The model is checked before it is modified. Degenerate polygons go before
// textures are counted, so counts cover only surviving polygons. The texture table comes before
// ordering, which needs its ids and counts. The model is modified in place (lowered names, removed
// polygons).
std::vector<uint8_t> P3DBuildFile()
{
    CheckModel();
    for (int m = 0; m < P3DNumMeshes; ++m)
        DropDegeneratePolys(P3DMesh[static_cast<size_t>(m)]);
    std::vector<std::vector<uint8_t>> textureOf;
    RebuildTextureTable(textureOf);
    for (int16_t m = 0; m < P3DNumMeshes; ++m)
        OrderPolys(m, textureOf[static_cast<size_t>(m)]);
    // Serialise writes Size bytes from Data, so Size must not exceed what was allocated.
    if (P3DUserData.Size > P3DUserData.Data.size())
        P3DAssertReport("P3DUserData.Size <= allocated", __LINE__);
    return Serialise();
}

void P3DSave(const String& filename)
{
    // The whole file is built, or refused, before the path is resolved or any file is opened.
    std::vector<uint8_t> bytes = P3DBuildFile();
    String error;
    if (!SaveFileWhole(ResolvePath(filename), bytes, error)) {
        // The saver's reason with the system's number for it; a refusal of
        // the saver's own has no number and stands alone.
        const int code = SaveErrorNumber(error);
        const std::string reason = SaveErrorReason(error);
        // The message ends with "Error code: N (reason)" when the saver reports a number,
        // otherwise with the reason alone.
        P3DFail("Can't create output file '" + filename + "' for writing!\n" +
                (code != 0 ? "Error code: " + std::to_string(code) + " (" + reason + ")" : reason) + "\n");
    }
}
