/*
 * Builds 3DS fixture files by turning the tests' plain scene structs into lib3ds objects and
 * saving them with lib3ds. Write3DS copies the materials, then the meshes, then the lights into a
 * new Lib3dsFile, saves it, and frees it whether or not the save worked. BoxMesh makes the
 * axis-aligned boxes most tests pass to Write3DS. Each side of a box has its own four points, so
 * texels and smoothing groups can differ from side to side. CopyName fits every name into the
 * fixed char arrays that lib3ds uses.
 */
#include "fixture3ds.h"

#include <cstring>
#include <lib3ds/file.h>
#include <lib3ds/light.h>
#include <lib3ds/material.h>
#include <lib3ds/matrix.h>
#include <lib3ds/mesh.h>

namespace {

// Copies at most size-1 characters and always puts the terminator in the last slot, because
// strncpy writes none when the source fills the buffer. A longer name is cut: "abcdef" copied into
// a 4-byte array becomes "abc". The size must be at least 1.
void CopyName(char* to, size_t size, const std::string& from)
{
    std::strncpy(to, from.c_str(), size - 1);
    to[size - 1] = '\0';
}

}  // namespace

bool Write3DS(const std::string& path, const FixtureScene& scene)
{
    Lib3dsFile* file = lib3ds_file_new();
    file->master_scale = scene.masterScale;
    // lib3ds keeps its lists sorted by name; equal names stay in the order inserted.
    for (auto it = scene.materials.begin(); it != scene.materials.end(); ++it) {
        Lib3dsMaterial* m = lib3ds_material_new();
        CopyName(m->name, sizeof m->name, it->name);
        CopyName(m->texture1_map.name, sizeof m->texture1_map.name, it->texture);
        CopyName(m->reflection_map.name, sizeof m->reflection_map.name, it->reflection);
        for (int c = 0; c < 3; ++c)
            m->ambient[c] = it->ambient[c];
        m->self_illum = it->selfIllum;
        lib3ds_file_insert_material(file, m);
    }
    for (auto it = scene.meshes.begin(); it != scene.meshes.end(); ++it) {
        Lib3dsMesh* mesh = lib3ds_mesh_new(it->name.c_str());
        // The matrix starts as the identity with the translation written into row 3, so a mesh
        // with translation {0,0,0} keeps a pure identity matrix.
        lib3ds_matrix_identity(mesh->matrix);
        for (int c = 0; c < 3; ++c)
            mesh->matrix[3][c] = it->translation[c];
        lib3ds_mesh_new_point_list(mesh, static_cast<Lib3dsDword>(it->points.size()));
        for (size_t i = 0; i < it->points.size(); ++i)
            for (int c = 0; c < 3; ++c)
                mesh->pointL[i].pos[c] = it->points[i][c];
        // A texel list is written only when the mesh has texels, and its length is the texel
        // count, not the point count. A mesh whose texel vector is shorter than its points gets a
        // shorter list.
        if (!it->texels.empty()) {
            lib3ds_mesh_new_texel_list(mesh, static_cast<Lib3dsDword>(it->texels.size()));
            for (size_t i = 0; i < it->texels.size(); ++i) {
                mesh->texelL[i][0] = it->texels[i][0];
                mesh->texelL[i][1] = it->texels[i][1];
            }
        }
        // Face corners are indices into the point list and are copied as given, with no check
        // against the point count.
        lib3ds_mesh_new_face_list(mesh, static_cast<Lib3dsDword>(it->faces.size()));
        for (size_t i = 0; i < it->faces.size(); ++i) {
            Lib3dsFace& f = mesh->faceL[i];
            f.points[0] = it->faces[i].a;
            f.points[1] = it->faces[i].b;
            f.points[2] = it->faces[i].c;
            CopyName(f.material, sizeof f.material, it->faces[i].material);
            f.smoothing = it->faces[i].smoothing;
        }
        lib3ds_file_insert_mesh(file, mesh);
    }
    for (auto it = scene.lights.begin(); it != scene.lights.end(); ++it) {
        Lib3dsLight* l = lib3ds_light_new(it->name.c_str());
        for (int c = 0; c < 3; ++c) {
            l->position[c] = it->position[c];
            l->color[c] = it->color[c];
        }
        l->inner_range = it->inner;
        l->outer_range = it->outer;
        lib3ds_file_insert_light(file, l);
    }
    // The save result is kept in ok before the file is freed. The free runs on both outcomes.
    bool ok = lib3ds_file_save(file, path.c_str());
    lib3ds_file_free(file);
    return ok;
}

FixtureMesh BoxMesh(const std::string& name, std::array<float, 3> c, std::array<float, 3> s,
                    const std::string& material, bool sideGroups)
{
    FixtureMesh mesh;
    mesh.name = name;
    // Corners are centre ± half size on each axis. For example, size {2,1,4} at centre {0,0,0}
    // spans x -1..1, y -0.5..0.5 and z -2..2.
    const float hx = s[0] / 2, hy = s[1] / 2, hz = s[2] / 2;
    // Each side: its four corners in order around the side.
    const float sides[6][4][3] = {
        {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}}, {{-1, -1, 1}, {-1, 1, 1}, {1, 1, 1}, {1, -1, 1}},
        {{-1, -1, -1}, {-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}}, {{1, -1, -1}, {1, -1, 1}, {1, 1, 1}, {1, 1, -1}},
        {{-1, -1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, -1, -1}}, {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}},
    };
    for (int side = 0; side < 6; ++side) {
        // Each side adds four points and two faces, so base is 0, 4, 8 … 20 and the box ends with
        // 24 points and 12 faces.
        unsigned short base = static_cast<unsigned short>(mesh.points.size());
        for (int k = 0; k < 4; ++k) {
            mesh.points.push_back(
                {c[0] + sides[side][k][0] * hx, c[1] + sides[side][k][1] * hy, c[2] + sides[side][k][2] * hz});
            // k = 0, 1, 2, 3 gives texels (0,0), (1,0), (1,1), (0,1), so each side maps the whole
            // unit square.
            mesh.texels.push_back({k == 1 || k == 2 ? 1.0f : 0.0f, k >= 2 ? 1.0f : 0.0f});
        }
        // With sideGroups, side n gets bit n: side 0 gets 1, side 1 gets 2, up to side 5 with 32.
        // Face 3, the second triangle of side 1, therefore has group 2.
        unsigned group = sideGroups ? 1u << side : 1u;
        // The quad is split along its base to base+2 diagonal into (0,1,2) and (0,2,3), so both
        // triangles keep the corner order's winding.
        mesh.faces.push_back(
            {base, static_cast<unsigned short>(base + 1), static_cast<unsigned short>(base + 2), material, group});
        mesh.faces.push_back(
            {base, static_cast<unsigned short>(base + 2), static_cast<unsigned short>(base + 3), material, group});
    }
    return mesh;
}
