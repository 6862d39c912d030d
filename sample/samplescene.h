#pragma once
// The P3D models and particle definitions of the sample game, and the P3D
// writer they are made with (version 2, the byte layout the engine reads and
// the converter writes).

#include <cstdint>
#include <string>
#include <vector>

struct SampleP3DTriangle {
    int16_t P[3];
    float UV[3][2];
    uint8_t Texture;  // index into the model's texture table
    uint8_t Kind;     // 0 flat, 1 flat metal, 2 gouraud, 3 gouraud metal, 4 gouraud metal env, 5 shining
};

struct SampleP3DMesh {
    std::string Name;
    uint32_t Flags = 0;
    float Position[3] = {0, 0, 0};
    float Extent[3] = {0, 0, 0};  // length, height, depth
    std::vector<float> Vertices;  // x, y, z per vertex
    std::vector<SampleP3DTriangle> Triangles;
};

struct SampleP3DLight {
    std::string Name;
    float Position[3] = {0, 0, 0};
    float Range = 10;
    uint32_t Color = 0xFFFFFF;
    uint8_t Coronas = 1, LensFlares = 0, LightUp = 1;
};

struct SampleP3DModel {
    float Extent[3] = {0, 0, 0};
    std::vector<std::string> Textures;
    std::vector<SampleP3DLight> Lights;
    std::vector<SampleP3DMesh> Meshes;
    std::vector<uint8_t> UserData;
};

// The file's bytes; triangles are written sorted by texture and kind.
std::vector<uint8_t> BuildSampleP3D(const SampleP3DModel& model);
// A box mesh (12 triangles, gouraud) of the given half extents around the mesh position.
SampleP3DMesh SampleBoxMesh(const std::string& name, uint32_t flags, float x, float y, float z, float hx, float hy,
                            float hz, uint8_t texture);
// The same box around (x, y, z) of the model for a main mesh, which stands at
// the model's origin: the engine keeps a main mesh's position out of its
// vertices, so the vertices carry the box's place themselves.
SampleP3DMesh SampleMainBoxMesh(float x, float y, float z, float hx, float hy, float hz, uint8_t texture);
// The one-triangle model: texture a.tga, no lights, mesh "main" (flags 7).
SampleP3DModel SampleTriangleModel();
