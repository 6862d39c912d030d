// carkeep.cfg of any content: Car Keeper starts with the game folder that the
// file's first line names when that is a folder; otherwise the folder browser
// comes up (cancelled here) and the file is written again with the text shown.
// The folder handed on is one the system names the same way as the program.
#include "carkeeperdialog.h"
#include "fakeview.h"
#include "fuzzcheck.h"
#include "nativepath.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

const std::filesystem::path& FuzzFolder()
{
    static const std::filesystem::path* folder = [] {
        // In memory where there is such a folder: the file is synced at every save.
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        auto* f = new std::filesystem::path(base / ("brakkon_fuzz_carkeep_" + std::to_string(getpid())));
        std::filesystem::create_directories(*f);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(FuzzFolder(), ignored);
        });
        return f;
    }();
    return *folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string config = (FuzzFolder() / "carkeep.cfg").string();
    FILE* f = std::fopen(config.c_str(), "wb");
    if (!f)
        __builtin_trap();
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    FakeView view;  // the folder browser is cancelled
    const std::string folder = LoadSettings(config, view);
    Check(folder.find('\0') == std::string::npos);
    Check(folder.find('\n') == std::string::npos);
    if (view.pickerTitles.empty()) {
        Check(IsDirectory(folder));
    } else {
        Check(view.pickerTitles.size() == 1);
        std::ifstream in(config, std::ios::binary);
        const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Check(written == folder);
    }

    CarKeeperDialog dialog(view, folder, (FuzzFolder() / "temp").string());
    Check(!dialog.GameFolder().empty() && dialog.GameFolder().back() == '/');
    const std::string cars = dialog.CarsFolder();
    Check(cars.size() > 1 && cars.back() == '/');
    return 0;
}
