// The sample's models: a small car as a 3DS scene in the EDITOR folder, where
// the converter meshconv reads it, and the paint texture its material names
// (in TEXTURES, where the viewers find the converted car's texture).
#include "bytewriter.h"
#include "nativepath.h"
#include "sampleengine.h"
#include "samplefiles.h"
#include "samplegame.h"

#include <array>
#include <vector>

namespace {

// 3DS chunks: a 16-bit id and a 32-bit length that counts the 6 header bytes.
class ChunkWriter {
public:
    // Writes the id and a zero length, remembering where the length sits so End can fill it in;
    // every Begin needs one End, innermost chunk first.
    void Begin(uint16_t id)
    {
        w.U16(id);
        open.push_back(w.Size());
        w.U32(0);
    }
    void End()
    {
        size_t at = open.back();
        open.pop_back();
        // at points at the length field, two bytes after the id, so the chunk spans Size() - at +
        // 2 bytes: a chunk with 3 data bytes started at 0 has at 2 and ends at 9, giving 9.
        w.PatchU32(at, static_cast<uint32_t>(w.Size() - at + 2));
    }
    ByteWriter w;

private:
    std::vector<size_t> open;
};

struct Face {
    uint16_t a, b, c;
};

// Adds the 12 triangles of a box from lo to hi (3DS axes, z up) to the lists.
void AddBox(std::array<float, 3> lo, std::array<float, 3> hi, std::vector<std::array<float, 3>>& points,
            std::vector<Face>& faces)
{
    // Indices are 16-bit, so base plus 7 must stay within 65535. Bit 0 of i picks x, bit 1 y and
    // bit 2 z from hi over lo: corner 5 is (hi x, lo y, hi z).
    uint16_t base = static_cast<uint16_t>(points.size());
    for (int i = 0; i < 8; ++i)
        points.push_back({i & 1 ? hi[0] : lo[0], i & 2 ? hi[1] : lo[1], i & 4 ? hi[2] : lo[2]});
    const uint16_t quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    // Each quad becomes the triangles q0 q1 q2 and q0 q2 q3.
    for (const auto& q : quads) {
        faces.push_back({uint16_t(base + q[0]), uint16_t(base + q[1]), uint16_t(base + q[2])});
        faces.push_back({uint16_t(base + q[0]), uint16_t(base + q[2]), uint16_t(base + q[3])});
    }
}

// A material chunk with its name, ambient and diffuse colours both 160 40 30 as 24-bit colour, and
// texture and reflection maps, each written only when its file name is non-null.
void Material(ChunkWriter& c, const char* name, const char* texture, const char* reflection)
{
    c.Begin(0xAFFF);
    c.Begin(0xA000);
    c.w.CString(name);
    c.End();
    for (uint16_t id : {uint16_t(0xA010), uint16_t(0xA020)}) {
        c.Begin(id);
        c.Begin(0x0011);
        c.w.U8(160);
        c.w.U8(40);
        c.w.U8(30);
        c.End();
        c.End();
    }
    for (auto [id, map] : {std::pair<uint16_t, const char*>{0xA200, texture}, {0xA220, reflection}}) {
        if (!map)
            continue;
        c.Begin(id);
        c.Begin(0xA300);
        c.w.CString(map);
        c.End();
        c.End();
    }
    c.End();
}

void Mesh(ChunkWriter& c, const char* name, const std::vector<std::array<float, 3>>& points,
          const std::vector<Face>& faces, const char* material, uint32_t smoothing)
{
    c.Begin(0x4000);
    c.w.CString(name);
    c.Begin(0x4100);
    c.Begin(0x4110);
    c.w.U16(static_cast<uint16_t>(points.size()));
    for (const auto& p : points)
        for (float v : p)
            c.w.F32(v);
    c.End();
    c.Begin(0x4140);
    c.w.U16(static_cast<uint16_t>(points.size()));
    // Texture coordinates are projected from the side: u = (x + 2) / 4 takes x from -2..2 to 0..1
    // and v = z / 1.5, so the cabin top at z 1.4 gets about 0.93.
    for (const auto& p : points) {
        c.w.F32((p[0] + 2) / 4);
        c.w.F32(p[2] / 1.5f);
    }
    c.End();
    c.Begin(0x4160);
    for (float v : {1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f})
        c.w.F32(v);
    c.End();
    c.Begin(0x4120);
    c.w.U16(static_cast<uint16_t>(faces.size()));
    for (const Face& f : faces) {
        c.w.U16(f.a);
        c.w.U16(f.b);
        c.w.U16(f.c);
        c.w.U16(7);
    }
    c.Begin(0x4130);
    c.w.CString(material);
    c.w.U16(static_cast<uint16_t>(faces.size()));
    // Every face goes to the one material, and in the next chunk every face gets the same
    // smoothing value.
    for (size_t i = 0; i < faces.size(); ++i)
        c.w.U16(static_cast<uint16_t>(i));
    c.End();
    c.Begin(0x4150);
    for (size_t i = 0; i < faces.size(); ++i)
        c.w.U32(smoothing);
    c.End();  // smoothing groups
    c.End();  // faces
    c.End();  // triangle object
    c.End();  // named object
}

// A light object named name at position, with colour 1, 0.95, 0.8 and two further float subchunks
// holding 8 and 4.
void Light(ChunkWriter& c, const char* name, std::array<float, 3> position)
{
    c.Begin(0x4000);
    c.w.CString(name);
    c.Begin(0x4600);
    for (float v : position)
        c.w.F32(v);
    c.Begin(0x0010);
    for (float v : {1.f, 0.95f, 0.8f})
        c.w.F32(v);
    c.End();
    c.Begin(0x465A);
    c.w.F32(8);
    c.End();
    c.Begin(0x4659);
    c.w.F32(4);
    c.End();
    c.End();
    c.End();
}

}  // namespace

void WriteSampleModels(const std::string& root)
{
    // Uses root/EDITOR as ResolvePath gives it if that is a directory, otherwise creates
    // root/Editor.
    std::string editor = ResolvePath(root + "/EDITOR");
    if (!IsDirectory(editor)) {
        editor = root + "/Editor";
        MakeSampleFolder(editor);
    }
    std::vector<std::array<float, 3>> body;
    std::vector<Face> bodyFaces;
    // A 4 by 1.8 body box from z 0.3 to 0.9 and, on top of it, a cabin 1.8 long reaching up to z
    // 1.4.
    AddBox({-2, -0.9f, 0.3f}, {2, 0.9f, 0.9f}, body, bodyFaces);
    AddBox({-1, -0.8f, 0.9f}, {0.8f, 0.8f, 1.4f}, body, bodyFaces);
    // mainshad is a flat 4.2 by 2 quad on the ground, a mesh of its own with smoothing 0.
    std::vector<std::array<float, 3>> shadow = {{-2.1f, -1, 0}, {2.1f, -1, 0}, {2.1f, 1, 0}, {-2.1f, 1, 0}};
    std::vector<Face> shadowFaces = {{0, 1, 2}, {0, 2, 3}};

    ChunkWriter c;
    c.Begin(0x4D4D);
    // File version 3 in the main chunk and mesh version 3 in the editor chunk, then the materials,
    // master scale 1 and the objects.
    c.Begin(0x0002);
    c.w.U32(3);
    c.End();
    c.Begin(0x3D3D);
    c.Begin(0x3D3E);
    c.w.U32(3);
    c.End();
    Material(c, "paint", "carpaint.tga", nullptr);
    Material(c, "shadow", nullptr, nullptr);
    c.Begin(0x0100);
    c.w.F32(1);
    c.End();
    Mesh(c, "main", body, bodyFaces, "paint", 1);
    Mesh(c, "mainshad", shadow, shadowFaces, "shadow", 0);
    Light(c, "headlight", {2.1f, 0, 0.7f});
    c.End();
    c.End();
    SaveSampleFile(editor + "/samplecar.3ds", c.w.Data());

    constexpr int paintSize = 16;
    std::vector<uint32_t> paint(paintSize * paintSize, 0xFF2050C0);
    SaveSampleFile(root + "/Textures/carpaint.tga", MakeSampleTGA(paintSize, paintSize, paint.data()));
}
