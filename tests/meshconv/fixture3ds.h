#pragma once
// 3DS fixtures for the converter tests, written with lib3ds's own writer.

#include <array>
#include <string>
#include <vector>

struct FixtureFace {
    unsigned short a, b, c;
    std::string material;
    unsigned smoothing = 0;
};

struct FixtureMesh {
    std::string name;
    std::vector<std::array<float, 3>> points;
    std::vector<std::array<float, 2>> texels;
    std::vector<FixtureFace> faces;
    std::array<float, 3> translation = {0, 0, 0};
};

struct FixtureMaterial {
    std::string name;
    std::string texture;
    std::string reflection;
    std::array<float, 3> ambient = {0.2f, 0.2f, 0.2f};
    bool selfIllum = false;
};

struct FixtureLight {
    std::string name;
    std::array<float, 3> position;
    std::array<float, 3> color;
    float inner = 10, outer = 30;
};

struct FixtureScene {
    float masterScale = 1;
    std::vector<FixtureMesh> meshes;
    std::vector<FixtureMaterial> materials;
    std::vector<FixtureLight> lights;
};

// Writes the scene as a 3DS file; false when lib3ds cannot write it.
bool Write3DS(const std::string& path, const FixtureScene& scene);

// A box of 24 points (4 per side, 2 faces per side) around the centre, each side
// in its own smoothing group when sideGroups, else all in group 1.
FixtureMesh BoxMesh(const std::string& name, std::array<float, 3> centre, std::array<float, 3> size,
                    const std::string& material, bool sideGroups);
