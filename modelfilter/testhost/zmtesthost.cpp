// A small modeller host for trying the filter plug-in without the modeller:
//   zmtesthost <plugin.so> info
//   zmtesthost <plugin.so> import <file.p3d>
//   zmtesthost <plugin.so> roundtrip <in.p3d> <out.p3d>
// Message boxes go to standard error; the exit status is 0 when the plug-in
// loaded and its entries answered as a host expects.
#include "filterhost.h"

#include <cstdio>
#include <cstring>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: zmtesthost <plugin.so> info\n"
                         "       zmtesthost <plugin.so> import <file.p3d>\n"
                         "       zmtesthost <plugin.so> roundtrip <in.p3d> <out.p3d>\n");
    return 2;
}

void PrintScene(tObjectSet& objects, CDirect3D& direct3d)
{
    for (int m = 0; m < direct3d.MaterialCount(); ++m) {
        const tMaterial& mat = direct3d.Materials()[m];
        std::printf("material %d \"%s\" texture \"%s\"%s\n", m, mat.Name.c_str(), mat.TexturePath.c_str(),
                    mat.Shining ? " shining" : "");
    }
    for (int i = 0; i < objects.ObjectCount(); ++i) {
        tObject* o = objects.Object(i);
        std::printf("object %d \"%s\" %d vertices %d faces\n", i, o->Name(), o->VertexCount(), o->FaceCount());
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    FilterPlugin plugin(argv[1]);
    if (!plugin.Loaded()) {
        std::fprintf(stderr, "zmtesthost: %s\n", plugin.Error().c_str());
        return 1;
    }
    const char* command = argv[2];
    RecordingWindow window(true);
    tObjectSet objects;
    CDirect3D direct3d;
    if (std::strcmp(command, "info") == 0 && argc == 3) {
        std::printf("Capabilities 0x%08X\nSupports %u\nDynamicLoading %u\nExtension %s\nMask %s\n",
                    plugin.Capabilities(0), plugin.Supports(0), plugin.DynamicLoading(0), plugin.GetFilterExtension(0),
                    plugin.GetFilterMask(0));
        return 0;
    }
    if (std::strcmp(command, "import") == 0 && argc == 4) {
        int32_t result = plugin.Import(argv[3], &window, &objects, 0, &direct3d, 0, 0, 0);
        PrintScene(objects, direct3d);
        return result == 1 && objects.ObjectCount() > 0 ? 0 : 1;
    }
    if (std::strcmp(command, "roundtrip") == 0 && argc == 5) {
        plugin.Import(argv[3], &window, &objects, 0, &direct3d, 0, 0, 0);
        PrintScene(objects, direct3d);
        int32_t result = plugin.Export(argv[4], &window, &objects, 0, &direct3d, 1, 0, 0);
        std::printf("Export %d\n", result);
        return result == 256 ? 0 : 1;
    }
    return Usage();
}
