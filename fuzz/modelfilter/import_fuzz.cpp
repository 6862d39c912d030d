// The filter on any bytes: an import into a fresh host scene either refuses the
// file with a message or fills the scene, and exporting that scene again either
// writes a file or says why not; the host always goes on.
#include "filterentries.h"
#include "fuzztempfile.h"

#include <cstdlib>

namespace {

class SilentWindow : public CWnd {
public:
    HWND GetSafeHwnd() const override { return nullptr; }
    int MessageBox(const char*, const char*, unsigned) override { return 1; }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // No host folder: the game folder stays empty and no folder browser opens.
    setenv("XDG_CONFIG_HOME", "/nonexistent-brakkon-config", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = FuzzInputPath(".p3d");
    WriteFuzzInput(path, data, size);
    SilentWindow window;
    tObjectSet objects;
    CDirect3D direct3d;
    if (Import(path.c_str(), &window, &objects, 0, &direct3d, 0, 0, 0) != 1)
        __builtin_trap();
    if (objects.ObjectCount() > 0) {
        int32_t result = Export((path + ".again").c_str(), &window, &objects, 0, &direct3d, 1, 0, 0);
        if (result != 0 && result != 256)
            __builtin_trap();
    }
    return 0;
}
