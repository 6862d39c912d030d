// p3d.cfg of any content in the host's filters folder: the game folder read
// from it is either empty or a name that exists, no longer than the record
// (a record without its NUL gives all of its bytes) and without a NUL, and no
// input opens the folder browser.
#include "folderbrowser.h"
#include "fuzzscratch.h"
#include "gamefolder.h"
#include "nativepath.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class SilentWindow : public CWnd {
public:
    HWND GetSafeHwnd() const override { return nullptr; }
    int MessageBox(const char*, const char*, unsigned) override { return 1; }
};

const std::string& FuzzRoot()
{
    static const std::string root = FuzzScratchFolder("host").string();
    return root;
}

void WriteFile(const std::string& path, const void* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        __builtin_trap();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The kit's settings name the host's folder; the folder file is always there.
    const std::string host = FuzzRoot() + "/ZModeler";
    std::filesystem::create_directories(host + "/filters");
    std::filesystem::create_directories(FuzzRoot() + "/config/brakkon-modkit");
    const std::string settings = "[paths]\r\nzmodeler = " + host + "\r\n";
    WriteFile(FuzzRoot() + "/config/brakkon-modkit/settings.ini", settings.data(), settings.size());
    setenv("XDG_CONFIG_HOME", (FuzzRoot() + "/config").c_str(), 1);
    SetFolderBrowser([](HWND, const String&) -> String { __builtin_trap(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteFile(FuzzRoot() + "/ZModeler/filters/p3d.cfg", data, size);
    SilentWindow window;
    const String folder = GetGameFolder(&window);
    if (folder.empty())
        return 0;
    if (folder.size() > P3DCFG_SIZE || folder.find('\0') != String::npos || !PathExists(folder))
        __builtin_trap();
    return 0;
}
