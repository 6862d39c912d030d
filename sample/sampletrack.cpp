// The sample track and what it needs (the default field comes with the
// tiles): the road, slope and checkpoint
// tiles with their models, the track file sample.trk (6 x 5 fields with a
// crossing, two checkpoints and two drop objects of the dynamics' barrel.bdo
// over a sloping ground), its
// high-score and vertex-shadow files, terrain height bitmaps of 8 and 24 bits,
// the landscape pieces of the three sceneries (small boxes) and their horizon
// models.

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "bytewriter.h"
#include "filesave.h"
#include "sampleengine.h"
#include "samplefiles.h"
#include "samplegame.h"
#include "samplescene.h"

namespace {



struct SampleTile {
    const char* File;
    const char* Model;
    int SizeX, SizeY;
    const char* Ground;       // GROUND_FLAT, GROUND_SIDE or GROUND_EDGE
    const char* Replacement;  // hill replacement or NONE
    bool Checkpoint;
    const char* Constraints;
};

// The slope tiles stand at places 3 to 6 of a hills track's tile table.
const SampleTile SAMPLE_TILES[] = {
    {"road.bfl", "road.p3d", 1, 1, "GROUND_FLAT", "roadslope.bfl", false, "stop"},
    {"roadslope.bfl", "roadslope.p3d", 1, 1, "GROUND_SIDE", "NONE", false, "v1 stop"},
    {"slopeside.bfl", "slope.p3d", 1, 1, "GROUND_SIDE", "NONE", false, "v1 stop"},
    {"slopeinner.bfl", "slope.p3d", 1, 1, "GROUND_SIDE", "NONE", false, "h1 v1 stop"},
    {"slopeouter.bfl", "slope.p3d", 1, 1, "GROUND_EDGE", "NONE", false, "h1 v1 stop"},
    {"slopediag.bfl", "slope.p3d", 1, 1, "GROUND_EDGE", "NONE", false, "h1 v1 stop"},
    {"cpgate.bfl", "cpgate.p3d", 2, 1, "GROUND_FLAT", "NONE", true, "stop"},
};

std::string TileText(const SampleTile& t)
{
    std::string s = "Brakkon tile object\r\n";
    s += std::string("Sample ") + t.File + "\r\n";
    s += std::string(t.Model) + "\r\n";
    s += std::to_string(t.SizeX) + " " + std::to_string(t.SizeY) + "\r\n";
    s += std::string(t.Ground) + " 0\r\n";
    s += std::string(t.Replacement) + "\r\n";
    s += "0.0\r\n0\r\n";
    s += t.Checkpoint ? "1\r\n-8.0 0.0 8.0 0.0\r\n" : "0\r\n";
    s += "0\r\ndefault\r\n";
    s += std::string(t.Constraints) + "\r\n\r\n";
    s += "------------------- VEGETATION -------------------\r\n\r\nNO_VEGETATION\r\n";
    return s;
}

SampleP3DModel BoxModel(float length, float height, float depth, const std::string& texture)
{
    SampleP3DModel m;
    m.Extent[0] = length, m.Extent[1] = height, m.Extent[2] = depth;
    m.Textures = {texture};
    m.Meshes.push_back(SampleBoxMesh("main", 0x7, 0, 0, 0, length / 2, height / 2, depth / 2, 0));
    return m;
}

// sample.trk: what SaveTrack writes for this record (no trailer).
constexpr int TRACK_X = 6, TRACK_Y = 5;

std::vector<uint8_t> SampleTrackBytes()
{
    ByteWriter w;
    w.Bytes("BKTRK", 5);
    w.I32(1700000000);
    w.CString("Sample author");
    w.CString("A few tiles");
    for (int list = 0; list < 5; ++list)
        for (int e = 0; e < 4; ++e) {
            w.I32(1000 * (list + 1) + e);
            w.CString(e == 0 ? "Ann" : "");
        }
    w.I8(0);
    w.CString("day.amb");
    const char* files[] = {"field.bfl", "street.bfl", "crossing.bfl", "road.bfl"};
    w.I16(4);
    for (const char* f : files)
        w.CString(f);
    w.I16(TRACK_X);
    w.I16(TRACK_Y);
    for (int y = 0; y < TRACK_Y; ++y)
        for (int x = 0; x < TRACK_X; ++x) {
            int16_t id = 0;
            uint8_t rot = 0, mirror = 0, height = 0;
            if ((x == 1 && y == 1) || (x == 4 && y == 1))
                id = 1, rot = x == 4 ? 1 : 0;
            else if (x == 2 && y == 2)
                id = 2;
            else if (x == 3 && y == 2)
                id = -64;
            else if (x == 2 && y == 3)
                id = -65;
            else if (x == 3 && y == 3)
                id = -66;
            else if (x == 1 && y == 3)
                id = 3, rot = 2, mirror = 1;
            if (x == 5 && y == 4)
                height = 5;
            w.I16(id);
            w.U8(rot);
            w.U8(mirror);
            w.U8(height);
        }
    w.I16(1);
    w.CString("barrel.bdo");
    w.I16(2);
    const float drops[2][4] = {{30, 0, -50, 0}, {70, 0, -30, 64}};
    for (const auto& d : drops) {
        w.I16(0);
        for (float v : d)
            w.F32(v);
    }
    w.I16(2);
    w.I16(1 * TRACK_X + 1);
    w.I16(1 * TRACK_X + 4);
    w.U8(255);
    w.F32(0.25f);
    w.U8(0);
    // The ground rises 0.25 per vertex column and 0.5 per row: height
    // 0.05 x + 0.1 (-z) at every point of the map.
    for (int r = 0; r <= 4 * TRACK_Y; ++r)
        for (int c = 0; c <= 4 * TRACK_X; ++c)
            w.F32(0.25f * c + 0.5f * r);
    return w.Data();
}

// A 9 x 9 height bitmap: a peak of full value in the middle, 0 on the border.
std::vector<uint8_t> HeightBitmap(int bits)
{
    constexpr int size = 9;
    const int bytesPerPixel = bits / 8;
    const int stride = (size * bytesPerPixel + 3) & ~3;
    const int start = bits == 8 ? 1078 : 54;
    ByteWriter w;
    w.Bytes("BM", 2);
    w.U32(static_cast<uint32_t>(start + stride * size));
    w.U32(0);
    w.U32(static_cast<uint32_t>(start));
    w.U32(40);
    w.I32(size);
    w.I32(size);
    w.U16(1);
    w.U16(static_cast<uint16_t>(bits));
    w.Zeros(24);
    if (bits == 8)
        for (int i = 0; i < 256; ++i)
            w.U32(static_cast<uint32_t>(i * 0x010101));
    for (int row = 0; row < size; ++row) {
        for (int c = 0; c < size; ++c) {
            const int d = std::max(std::abs(row - 4), std::abs(c - 4));
            const uint8_t v = d == 4 ? 0 : static_cast<uint8_t>(255 - d * 60);
            for (int b = 0; b < bytesPerPixel; ++b)
                w.U8(v);
        }
        w.Zeros(static_cast<size_t>(stride - size * bytesPerPixel));
    }
    return w.Data();
}

}  // namespace

std::vector<uint8_t> SampleTrackFile() { return SampleTrackBytes(); }

void WriteSampleTrack(const std::string& root)
{
    const std::string tiles = root + "/TrkData/Tiles/";
    for (const SampleTile& t : SAMPLE_TILES)
        SaveSampleText(tiles + t.File, TileText(t));
    const std::string editor = root + "/Editor/";
    SaveSampleFile(editor + "road.p3d", BuildSampleP3D(BoxModel(20, 0.6f, 20, "scene/body.tga")));
    SaveSampleFile(editor + "roadslope.p3d", BuildSampleP3D(BoxModel(20, 0.6f, 20, "scene/body.tga")));
    SaveSampleFile(editor + "slope.p3d", BuildSampleP3D(BoxModel(20, 5, 20, "a.tga")));
    SaveSampleFile(editor + "cpgate.p3d", BuildSampleP3D(BoxModel(40, 3, 20, "scene/body.tga")));

    const std::string tracks = root + "/TrkData/Tracks/";
    SaveSampleFile(tracks + "sample.trk", SampleTrackBytes());
    SaveSampleFile(tracks + "sample.hig", std::vector<uint8_t>(16, 0));
    ByteWriter shadows;
    for (uint32_t v : {0u, 0u, 0u})
        shadows.U32(v);
    SaveSampleFile(tracks + "shadowdata/sample_shadow.bin", shadows.Data());

    SaveSampleFile(root + "/TrkData/Terrain/hills8.bmp", HeightBitmap(8));
    SaveSampleFile(root + "/TrkData/Terrain/hills24.bmp", HeightBitmap(24));

    // Landscape pieces: corners 40 x 40, the rest pieces 80, 40 and 20 long,
    // strip pieces 160 units per unit of their width, all 40 deep.
    auto piece = [&](const char* name, float length) {
        SaveSampleFile(editor + name, BuildSampleP3D(BoxModel(length, 4, 40, "a.tga")));
    };
    for (const char* prefix : {"terrain", "race", "alps"}) {
        const std::string p = prefix;
        piece((p + "1.p3d").c_str(), 40);
        piece((p + "2.p3d").c_str(), 20);
        piece((p + "3.p3d").c_str(), 40);
        piece((p + "4.p3d").c_str(), 80);
    }
    for (const char* name :
         {"terraint1.p3d", "terraint2.p3d", "terraint3.p3d", "terraint4.p3d", "terrain5a.p3d", "terrain5b.p3d",
          "terrain5c.p3d", "terrain5e.p3d", "terrain5f.p3d", "racet2.p3d", "racet3.p3d", "alps5a.p3d", "alps5d.p3d"})
        piece(name, 160);
    piece("racet1.p3d", 320);
    for (const char* name : {"race5.p3d", "alps5b.p3d", "alps5c.p3d"})
        piece(name, 480);
    // Horizons: a wide low ring box around the camera.
    for (const char* name :
         {"scene1_day.p3d", "scene1_morn.p3d", "scene1_even.p3d", "scene2_day.p3d", "scene3_day.p3d"})
        SaveSampleFile(editor + name, BuildSampleP3D(BoxModel(100, 10, 100, "scene/body.tga")));
}
