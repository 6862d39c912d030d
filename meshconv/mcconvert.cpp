/*
 * Turns a loaded 3DS scene into the P3D globals (meshes, lights, model size) and passes them
 * either to the writer or to the shader test. ConvertScene reads the lights and picks the meshes
 * with main first. For each mesh it converts vertices and faces, welds and splits them, then
 * centres the mesh on its box with a position relative to main. Scale, mirroring and winding are
 * applied last, to every mesh and light. TextureChecked outlives each call, so a material's
 * missing-texture warning is printed once until ResetTextureChecks runs. ConvertScene also writes
 * back into Options.swapWinding and into the 3DS lights and faces.
 */
#include "mcconvert.h"

#include "mcconsole.h"
#include "mcdir.h"
#include "mcoptions.h"
#include "mcoutput.h"
#include "mcweld.h"
#include "nativepath.h"
#include "p3dmanag2.h"

#include <lib3ds/light.h>
#include <lib3ds/material.h>
#include <lib3ds/mesh.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Indexed by a material's place in the file's material list; set once that material's texture has
// been looked for, so its warning comes only for the first face using it.
bool TextureChecked[MAX_CHECKED_MATERIALS] = {};

// Unlike EndWithError, the message goes in red to standard output, with no "Error!" line before
// it.
[[noreturn]] void Refuse(const String& message)
{
    SetConsoleColour(1);
    Console() << message;
    WaitForKey();
    EndProcess(1);
}

// 3DS names are fixed arrays that may fill their whole size without a terminator; strnlen stops at
// the array's end in that case.
String FixedName(const char* name, size_t size) { return String(name, strnlen(name, size)); }

void ReadLights(Lib3dsFile* file)
{
    std::ostream& out = Console();
    P3DNumLights = 0;
    // Lights are taken in list order; once P3D_MAXLIGHTS are kept, the break below drops the rest.
    for (Lib3dsLight* light = file->lights; light; light = light->next) {
        P3DLIGHT& l = P3DLight[P3DNumLights];
        l.Name = FixedName(light->name, sizeof light->name);
        // Without the max option the second and third axes are swapped, as they are for the
        // vertices.
        if (Options.max) {
            l.X = light->position[0];
            l.Y = light->position[1];
            l.Z = light->position[2];
        } else {
            l.X = light->position[0];
            l.Y = light->position[2];
            l.Z = light->position[1];
        }
        l.X *= file->master_scale;
        l.Y *= file->master_scale;
        l.Z *= file->master_scale;
        PauseReadable();
        // The mean of both ranges: inner 10 and outer 30 give 20.
        l.Range = (light->inner_range + light->outer_range) * 0.5f;
        l.coronas = 0;
        l.lensflares = Options.flares ? 1 : 0;
        l.lightup = 1;
        uint32_t bytes[3];
        for (int c = 0; c < 3; ++c) {
            // The clamp writes back into the 3DS light. A NaN passes both comparisons unchanged,
            // which is why the v == v test follows.
            float& v = light->color[c];
            if (v < 0)
                v = 0;
            if (v > 1.0f)
                v = 1.0f;
            // An undefined colour counts as none.
            bytes[c] = v == v ? static_cast<uint32_t>(v * 255) : 0;
        }
        // Packs red, green, blue into one number: colour (1, 0.5, 0) gives bytes 255, 127, 0 and
        // Color 255*65536 + 127*256 = 16744192.
        l.Color = bytes[0] * 65536 + bytes[1] * 256 + bytes[2];
        if (++P3DNumLights == P3D_MAXLIGHTS)
            break;
    }
    out << P3DNumLights << " lights read...\n";
    PauseReadable();
}

struct Selection {
    std::vector<Lib3dsMesh*> chosen;  // in P3D mesh order: main first
    Lib3dsMesh* main = nullptr;
    Lib3dsMesh* mainshad = nullptr;
    Lib3dsMesh* maincoll = nullptr;
};

// Keeps only the first mesh of each distinct name, so a later mesh that repeats a name is never
// converted. main is the mesh named "main", or else the first kept mesh. mainshad and maincoll
// fall back to main. chosen holds main, then the others in list order.
Selection SelectMeshes(Lib3dsFile* file)
{
    std::vector<String> MeshNames;
    std::vector<Lib3dsMesh*> byName;
    for (Lib3dsMesh* mesh = file->meshes; mesh; mesh = mesh->next) {
        String name = FixedName(mesh->name, sizeof mesh->name);
        if (std::find(MeshNames.begin(), MeshNames.end(), name) != MeshNames.end())
            continue;
        // Only a new name counts toward the limit, so repeated names never trigger this refusal.
        if (MeshNames.size() == MAX_MESH_NAMES)
            Refuse("\nP3D models can be converted from at most 128 differently named meshes!");
        MeshNames.push_back(name);
        byName.push_back(mesh);
    }
    Selection s;
    // An empty scene gives an empty selection with all three pointers null, and ConvertScene then
    // allocates no meshes.
    if (byName.empty())
        return s;
    auto named = [&](const char* n) -> Lib3dsMesh* {
        for (size_t i = 0; i < byName.size(); ++i)
            if (MeshNames[i] == n)
                return byName[i];
        return nullptr;
    };
    s.main = named("main");
    if (!s.main)
        s.main = byName[0];
    s.mainshad = named("mainshad");
    if (!s.mainshad)
        s.mainshad = s.main;
    s.maincoll = named("maincoll");
    if (!s.maincoll)
        s.maincoll = s.main;
    s.chosen.push_back(s.main);
    for (Lib3dsMesh* m : byName)
        if (m != s.main)
            s.chosen.push_back(m);
    return s;
}

// Multiplies each point, after the optional axis swap, as a row vector by the 4x4 mesh matrix: row
// 3 is the translation, and column 3 gives the divisor w. Points 0 to NumVertices-1 are read, so
// NumVertices must already equal the 3DS point count.
void ConvertVertices(P3DMESH& mesh, Lib3dsMesh* s)
{
    auto& M = s->matrix;
    for (int i = 0; i < mesh.NumVertices; ++i) {
        const float* p = s->pointL[i].pos;
        float x = p[0], y = Options.max ? p[1] : p[2], z = Options.max ? p[2] : p[1];
        float w = x * M[0][3] + y * M[1][3] + z * M[2][3] + M[3][3];
        P3DVERTEX& v = mesh.Vertex[static_cast<size_t>(i)];
        if (w == 0) {
            // No projective divisor: the point stays as it is.
            v = {x, y, z};
            continue;
        }
        // For a matrix whose column 3 is (0, 0, 0, 1), w is 1 and this is a plain affine
        // transform.
        float f = 1 / w;
        v.x = (x * M[0][0] + y * M[1][0] + z * M[2][0] + M[3][0]) * f;
        v.y = (x * M[0][1] + y * M[1][1] + z * M[2][1] + M[3][1]) * f;
        v.z = (x * M[0][2] + y * M[1][2] + z * M[2][2] + M[3][2]) * f;
    }
}

void SetTexel(Lib3dsMesh* s, unsigned a, float& u, float& v)
{
    if (a < s->texels) {
        u = s->texelL[a][0];
        // V is flipped: a 3DS v of 0.25 becomes 0.75.
        v = 1 - s->texelL[a][1];
    } else {
        // The point has no texel: the corner's texture coordinates are zero.
        u = 0;
        v = 0;
    }
}

void ConvertPolys(P3DMESH& mesh, Lib3dsFile* file, Lib3dsMesh* s, const String& inputFileName)
{
    std::ostream& out = Console();
    for (int i = 0; i < mesh.NumPolys; ++i) {
        const Lib3dsFace& f = s->faceL[i];
        P3DTEXPOLYGON& p = mesh.Poly[static_cast<size_t>(i)];
        // P2 and P3 take the face's third and second corners, which reverses the 3DS winding; the
        // texels follow the same order.
        p.P1 = static_cast<int16_t>(f.points[0]);
        p.P2 = static_cast<int16_t>(f.points[2]);
        p.P3 = static_cast<int16_t>(f.points[1]);
        SetTexel(s, f.points[0], p.U1, p.V1);
        SetTexel(s, f.points[2], p.U2, p.V2);
        SetTexel(s, f.points[1], p.U3, p.V3);
        // These defaults stay when no material carries the face's material name.
        p.Texture = "colwhite.tga";
        p.Kind = Gouraud;
        const String material = FixedName(f.material, sizeof f.material);
        int j = 0;
        // j counts every material in the list, matched or not, so it is the material's index. The
        // loop goes on after a match, so a later material with the same name sets the texture and
        // kind again.
        for (Lib3dsMaterial* mat = file->materials; mat; mat = mat->next, ++j) {
            if (material != FixedName(mat->name, sizeof mat->name))
                continue;
            if (j >= MAX_CHECKED_MATERIALS)
                Refuse("\nFaces of 3DS models can only use the first 256 materials!");
            String map = FixedName(mat->texture1_map.name, sizeof mat->texture1_map.name);
            // Everything from the first dot is replaced by .tga: "wood.bmp" gives "wood.tga" and
            // "a.b.jpg" gives "a.tga". notex or an empty map name gives colwhite.tga.
            String texture = Options.notex || map.empty() ? "colwhite.tga" : map.substr(0, map.find('.')) + ".tga";
            p.Texture = texture;
            if (!TextureChecked[j]) {
                // A relative path is resolved from the TEXTURES folder that ConvertScene enters
                // before converting faces.
                String path = GetPathFromFileName(inputFileName) + texture;
                if (!PathExists(path)) {
                    out << "! '" << path << "' still needs to be converted to TGA!\n\n";
                    PauseReadable();
                }
                TextureChecked[j] = true;
            }
            // Kinds in order of precedence: self-illumination or an ambient of exactly (1, 1, 1)
            // gives Shining, then a reflection map gives GouraudMetalEnv, then a non-zero
            // smoothing group gives Gouraud, and anything else is Flat.
            if (mat->self_illum || (mat->ambient[0] == 1.0f && mat->ambient[1] == 1.0f && mat->ambient[2] == 1.0f))
                p.Kind = Shining;
            else if (mat->reflection_map.name[0] != '\0')
                p.Kind = GouraudMetalEnv;
            else if (f.smoothing != 0)
                p.Kind = Gouraud;
            else
                p.Kind = Flat;
        }
    }
}

struct Box {
    float min[3], max[3];
};

Box MeasureBox(const P3DMESH& mesh)
{
    Box b = {{0, 0, 0}, {0, 0, 0}};
    // A mesh without vertices measures as a zero box at the origin.
    if (mesh.NumVertices == 0)
        return b;
    const P3DVERTEX& v0 = mesh.Vertex[0];
    b = {{v0.x, v0.y, v0.z}, {v0.x, v0.y, v0.z}};
    for (int i = 1; i < mesh.NumVertices; ++i) {
        const P3DVERTEX& v = mesh.Vertex[static_cast<size_t>(i)];
        const float c[3] = {v.x, v.y, v.z};
        for (int a = 0; a < 3; ++a) {
            if (c[a] < b.min[a])
                b.min[a] = c[a];
            if (c[a] > b.max[a])
                b.max[a] = c[a];
        }
    }
    return b;
}

// A size within 0.05 of 20 or 40 becomes exactly that: 39.97 gives 40, while 40.06 stays.
float Snapped(float size)
{
    if (size >= 19.95 && size <= 20.05)
        return 20.0f;
    if (size >= 39.95 && size <= 40.05)
        return 40.0f;
    return size;
}

}  // namespace

void ResetTextureChecks() { std::fill(std::begin(TextureChecked), std::end(TextureChecked), false); }

void ConvertScene(Lib3dsFile* file, const String& inputFileName)
{
    std::ostream& out = Console();
    SetConsoleColour(2);
    out << "\nMaster scale: " << file->master_scale << "\n\n";
    SetConsoleColour(7);
    PauseReadable();

    ReadLights(file);

    Selection sel = SelectMeshes(file);
    const int16_t N = static_cast<int16_t>(sel.chosen.size());
    P3DAllocMeshes(N);
    P3DNumMeshes = N;

    float mainCentre[3] = {0, 0, 0};
    for (int16_t m = 0; m < N; ++m) {
        Lib3dsMesh* s = sel.chosen[static_cast<size_t>(m)];
        P3DMESH& mesh = P3DMesh[static_cast<size_t>(m)];
        // The counts are checked before anything is allocated and before they are narrowed to
        // int16_t below.
        if (s->points > static_cast<unsigned>(P3D_MAXCOUNT))
            Refuse("\nMeshes in P3D files cannot have more than 32768 vertices!");
        if (s->faces > static_cast<unsigned>(P3D_MAXCOUNT))
            Refuse("\nMeshes in P3D files cannot have more than 32768 polys!");
        // Every corner index is checked against the point list before any face is converted, so
        // each P1, P2 and P3 names an existing vertex.
        for (unsigned i = 0; i < s->faces; ++i)
            for (Lib3dsWord corner : s->faceL[i].points)
                if (corner >= s->points)
                    Refuse("\n3DS mesh '" + FixedName(s->name, sizeof s->name) +
                           "' has a polygon corner outside its point list!");
        mesh.Name = FixedName(s->name, sizeof s->name);
        // Room for the copies of the smoothing-group split, within the format's count.
        P3DAllocVertices(m, std::min<int>(3 * static_cast<int>(s->points), P3D_MAXCOUNT));
        P3DAllocPolys(m, static_cast<int>(s->faces));
        mesh.NumVertices = static_cast<int16_t>(s->points);
        mesh.NumPolys = static_cast<int16_t>(s->faces);
        std::replace(mesh.Name.begin(), mesh.Name.end(), ' ', '_');
        // Bit 2 is set on every mesh. Main adds 1, mainshad adds 4 and maincoll 8, and a separate
        // mainshad or maincoll loses 2. Main alone, standing in for both, gets 15; a separate
        // maincoll mesh gets 8.
        mesh.Flags = 2;
        if (s == sel.main) {
            // Main is renamed "main" even when it was only the first mesh under another name.
            mesh.Name = "main";
            mesh.Flags |= 1;
        }
        if (s == sel.mainshad) {
            mesh.Flags |= 4;
            if (s != sel.main)
                mesh.Flags &= ~2;
        }
        if (s == sel.maincoll) {
            mesh.Flags |= 8;
            if (s != sel.main)
                mesh.Flags &= ~2;
        }
        SetConsoleColour(7);
        out << "\nConverting submodel '";
        SetConsoleColour(4);
        out << mesh.Name;
        SetConsoleColour(7);
        out << "' to P3D...\n"
            << s->points << " vertices, " << s->faces << " polygons...\n"
            << s->texels << " texels...\n";
        PauseReadable();

        ConvertVertices(mesh, s);
        BKDir->ChangeDir("TEXTURES");
        ConvertPolys(mesh, file, s, inputFileName);

        // Welding can lower NumVertices, so the box below is measured on what remains.
        if (!Options.ignoredupl) {
            int erased = WeldMeshVertices(mesh);
            out << "Erased " << erased << " duplicate vertices in '" << mesh.Name
                << "'. New v-count: " << mesh.NumVertices << "\n";
            PauseReadable();
        } else {
            out << "Ignoring duplicated vertices (if any)...\n";
            PauseReadable();
        }
        if (Options.sgs) {
            // The smoothing groups go through a copy that SplitSmoothingGroups may change and are
            // then written back into the 3DS faces; a negative count means the vertex limit was
            // passed.
            std::vector<uint32_t> smoothing(s->faces);
            for (unsigned i = 0; i < s->faces; ++i)
                smoothing[i] = s->faceL[i].smoothing;
            int added = SplitSmoothingGroups(mesh, smoothing, out);
            if (added < 0)
                Refuse("\nMeshes in P3D files cannot have more than 32768 vertices!");
            for (unsigned i = 0; i < s->faces; ++i)
                s->faceL[i].smoothing = smoothing[i];
            out << "\n"
                << "Added " << added << " vertices in '" << mesh.Name << "'. New v-count is " << mesh.NumVertices
                << "\n";
            PauseReadable();
        }

        Box b = MeasureBox(mesh);
        mesh.Length = b.max[0] - b.min[0];
        mesh.Height = b.max[1] - b.min[1];
        mesh.Depth = b.max[2] - b.min[2];
        float centre[3];
        if (s == sel.main) {
            // Only for main, the options trim the vertical bounds, which changes both its height
            // and its centre: y from 0 to 2, trimmed by 0.1 and 0.2, gives height 1.7 and centre
            // 0.95.
            b.min[1] += Options.liftbottombound;
            b.max[1] -= Options.lowertopbound;
            mesh.Height = b.max[1] - b.min[1];
            for (int a = 0; a < 3; ++a)
                mainCentre[a] = (b.max[a] + b.min[a]) * 0.5f;
            P3DModelSize = {mesh.Length, mesh.Height, mesh.Depth};
            SetConsoleColour(2);
            out << "\nMain dimensions:\n"
                << "Width: " << P3DModelSize.Length << ", Height: " << P3DModelSize.Height
                << ", Depth: " << P3DModelSize.Depth << "\n";
            SetConsoleColour(7);
            PauseReadable();
            // The unsnapped sizes were printed above; only length and depth are snapped, never
            // height.
            P3DModelSize.Length = Snapped(P3DModelSize.Length);
            P3DModelSize.Depth = Snapped(P3DModelSize.Depth);
            mesh.Pos = {0, 0, 0};
            auto& M = s->matrix;
            for (int n = 0; n < P3DNumLights; ++n) {
                // Lights move by the offset between main's box centre and the translation row of
                // main's matrix.
                P3DLight[n].X -= mainCentre[0] - M[3][0];
                P3DLight[n].Y -= mainCentre[1] - M[3][1];
                P3DLight[n].Z -= mainCentre[2] - M[3][2];
            }
            for (int a = 0; a < 3; ++a)
                centre[a] = mainCentre[a];
        } else {
            // main is chosen[0], so mainCentre is filled before any other mesh's position is taken
            // from it.
            for (int a = 0; a < 3; ++a)
                centre[a] = (b.max[a] + b.min[a]) * 0.5f;
            mesh.Pos = {centre[0] - mainCentre[0], centre[1] - mainCentre[1], centre[2] - mainCentre[2]};
        }
        // Afterwards each mesh's vertices lie around its own box centre, and Pos places that
        // centre relative to main.
        for (int i = 0; i < mesh.NumVertices; ++i) {
            P3DVERTEX& v = mesh.Vertex[static_cast<size_t>(i)];
            v.x -= centre[0];
            v.y -= centre[1];
            v.z -= centre[2];
        }
    }

    if (Options.scale != 1.0f) {
        const float k = Options.scale;
        for (int m = 0; m < P3DNumMeshes; ++m) {
            P3DMESH& mesh = P3DMesh[static_cast<size_t>(m)];
            mesh.Length *= k;
            mesh.Height *= k;
            mesh.Depth *= k;
            // Once the scale has been applied, P3DModelSize is replaced by main's scaled extents.
            if (mesh.Flags & 1)
                P3DModelSize = {mesh.Length, mesh.Height, mesh.Depth};
            mesh.Pos = {mesh.Pos.x * k, mesh.Pos.y * k, mesh.Pos.z * k};
            for (int i = 0; i < mesh.NumVertices; ++i) {
                P3DVERTEX& v = mesh.Vertex[static_cast<size_t>(i)];
                v = {v.x * k, v.y * k, v.z * k};
            }
        }
        for (int n = 0; n < P3DNumLights; ++n) {
            P3DLight[n].X *= k;
            P3DLight[n].Y *= k;
            P3DLight[n].Z *= k;
        }
    }

    const bool mirror[3] = {Options.mirrorx, Options.mirrory, Options.mirrorz};
    for (int a = 0; a < 3; ++a) {
        if (!mirror[a])
            continue;
        for (int m = 0; m < P3DNumMeshes; ++m) {
            P3DMESH& mesh = P3DMesh[static_cast<size_t>(m)];
            const float p = a == 0 ? mesh.Pos.x : a == 1 ? mesh.Pos.y : mesh.Pos.z;
            for (int i = 0; i < mesh.NumVertices; ++i) {
                P3DVERTEX& v = mesh.Vertex[static_cast<size_t>(i)];
                float& c = a == 0 ? v.x : a == 1 ? v.y : v.z;
                // The world coordinate c+p is negated while Pos stays: with p = 2 and c = 1, world
                // 3 becomes -3, so the new local value is -5.
                c = -(c + p) - p;
            }
        }
        for (int n = 0; n < P3DNumLights; ++n) {
            float& c = a == 0 ? P3DLight[n].X : a == 1 ? P3DLight[n].Y : P3DLight[n].Z;
            // Lights hold no separate position, so their coordinate is simply negated.
            c = -c;
        }
    }

    // An odd number of mirrored axes turns the triangles inside out, so the winding setting is
    // toggled; two mirrors cancel. The toggle stays in Options for later calls.
    if ((Options.mirrorx + Options.mirrory + Options.mirrorz) % 2 == 1)
        Options.swapWinding = !Options.swapWinding;
    if (Options.swapWinding)
        for (int m = 0; m < P3DNumMeshes; ++m) {
            P3DMESH& mesh = P3DMesh[static_cast<size_t>(m)];
            for (int i = 0; i < mesh.NumPolys; ++i) {
                P3DTEXPOLYGON& p = mesh.Poly[static_cast<size_t>(i)];
                // The texture coordinates move with their corners, so each corner keeps its texel.
                std::swap(p.P2, p.P3);
                std::swap(p.U2, p.U3);
                std::swap(p.V2, p.V3);
            }
        }
}

void ConvertModel(Lib3dsFile* file, const String& inputFileName)
{
    ConvertScene(file, inputFileName);
    // With shadertest the model goes to ShaderTestLoop instead of WriteP3DOutput.
    if (Options.shadertest)
        ShaderTestLoop();
    else
        WriteP3DOutput();
}
