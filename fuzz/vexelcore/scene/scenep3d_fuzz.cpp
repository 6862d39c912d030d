// The engine's P3D reader on any bytes: it reads the model or refuses it with
// its report, in every load mode, and the mesh-name scan never reads past the end.
#include <cstddef>
#include <cstdint>

#include "p3dparse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ScanP3DMeshNames(data, size);
    for (int mode = 0; mode < 3; ++mode) {
        try {
            const P3DFILEMODEL m = ParseP3D(
                data, size, [mode](const String& name) { return mode == 0 || name == "main"; }, mode == 1);
            for (const P3DFILEMESH& mesh : m.Meshes) {
                const size_t nv = mesh.Vertex.size() / 3;
                for (const P3DFILETRIANGLE& t : mesh.Poly)
                    if (t.P1 < 0 || static_cast<size_t>(t.P1) >= nv || t.P2 < 0 || static_cast<size_t>(t.P2) >= nv ||
                        t.P3 < 0 || static_cast<size_t>(t.P3) >= nv)
                        __builtin_trap();
                for (const BK3DTEXGROUP& g : mesh.TexGroup)
                    if (g.First < 0 || g.First + g.Count > static_cast<int>(mesh.Poly.size()))
                        __builtin_trap();
            }
        } catch (const P3DReadFailure&) {}
    }
    return 0;
}
