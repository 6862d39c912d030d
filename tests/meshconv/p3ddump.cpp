/*
 * Loads a P3D file with P3DLoad and reads back what the library's global tables then hold. DumpP3D
 * turns the model size, textures, lights and meshes, with each vertex and polygon, into text
 * lines. RewrittenP3D asks the library to serialise those same tables again. Both return an empty
 * result when the load reports failure.
 */
#include "p3ddump.h"

#include "p3dmanag2.h"

#include <cstdio>

namespace {

// Formats up to three doubles. Callers with fewer placeholders pass zeros for the rest, which
// snprintf ignores. Text longer than 127 characters is cut.
std::string Format(const char* fmt, double a, double b, double c)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, fmt, a, b, c);
    return buf;
}

}  // namespace

std::string DumpP3D(const std::string& path)
{
    // Any nonzero result from P3DLoad counts as failure and gives the empty string.
    if (P3DLoad(path) != 0)
        return "";
    std::string s = Format("model %g %g %g\n", P3DModelSize.Length, P3DModelSize.Height, P3DModelSize.Depth);
    for (int t = 0; t < P3DNumTextures; ++t)
        s += "texture " + P3DRenderInfo[t].TextureName + "\n";
    for (int i = 0; i < P3DNumLights; ++i) {
        const P3DLIGHT& l = P3DLight[i];
        s += "light " + l.Name + Format(" %g %g %g", l.X, l.Y, l.Z) + Format(" range %g", l.Range, 0, 0);
        char buf[96];
        // The colour is printed as six hex digits, followed by the three switch values.
        std::snprintf(buf, sizeof buf, " colour %06X switches %d %d %d\n", l.Color, l.coronas, l.lensflares, l.lightup);
        s += buf;
    }
    for (int m = 0; m < P3DNumMeshes; ++m) {
        const P3DMESH& mesh = P3DMesh[static_cast<size_t>(m)];
        s += "mesh " + mesh.Name + " flags " + std::to_string(mesh.Flags) +
             Format(" pos %g %g %g", mesh.Pos.x, mesh.Pos.y, mesh.Pos.z) +
             Format(" size %g %g %g\n", mesh.Length, mesh.Height, mesh.Depth);
        for (int i = 0; i < mesh.NumVertices; ++i) {
            const P3DVERTEX& v = mesh.Vertex[static_cast<size_t>(i)];
            s += "  v" + std::to_string(i) + Format(" %g %g %g\n", v.x, v.y, v.z);
        }
        for (int i = 0; i < mesh.NumPolys; ++i) {
            const P3DTEXPOLYGON& p = mesh.Poly[static_cast<size_t>(i)];
            // A polygon line gives the texture and kind, then each corner's vertex index followed
            // by its UV pair in parentheses.
            s += "  p " + p.Texture + " kind " + std::to_string(p.Kind) + " " + std::to_string(p.P1) +
                 Format(" (%g %g) ", p.U1, p.V1, 0) + std::to_string(p.P2) + Format(" (%g %g) ", p.U2, p.V2, 0) +
                 std::to_string(p.P3) + Format(" (%g %g)\n", p.U3, p.V3, 0);
        }
    }
    return s;
}

std::vector<uint8_t> RewrittenP3D(const std::string& path)
{
    if (P3DLoad(path) != 0)
        return {};
    // Builds the bytes from the tables that P3DLoad has just filled, so nothing in the file is
    // read directly.
    return P3DBuildFile();
}
