// carkeep.cfg of any content: Car Keeper starts with the game folder that the
// file's first line names when that is a folder; otherwise the folder browser
// comes up (cancelled here) and the file is written again with the text shown
// (a first line longer than a path shows none and is kept as it is).
// The folder handed on is one the system names the same way as the program.
#include "carkeeperdialog.h"
#include "fakeview.h"
#include "fuzzcheck.h"
#include "fuzzscratch.h"
#include "nativepath.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The file is synced at every save: the scratch folder is in memory where it can be.
    static const std::filesystem::path folder = FuzzScratchFolder("carkeep");
    const std::string config = (folder / "carkeep.cfg").string();
    FILE* f = std::fopen(config.c_str(), "wb");
    if (!f)
        __builtin_trap();
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    FakeView view;  // the folder browser is cancelled
    const std::string game = LoadSettings(config, view);
    Check(game.find('\0') == std::string::npos);
    Check(game.find('\n') == std::string::npos);
    if (view.pickerTitles.empty()) {
        Check(IsDirectory(game));
    } else {
        Check(view.pickerTitles.size() == 1);
        std::ifstream in(config, std::ios::binary);
        const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Check(written == game || (game.empty() && written == std::string(reinterpret_cast<const char*>(data), size)));
    }

    CarKeeperDialog dialog(view, game, (folder / "temp").string());
    // No folder picked: Car Keeper runs without one and refuses Import and Remove.
    if (game.empty()) {
        Check(dialog.GameFolder().empty() && !dialog.HasGameFolder());
        return 0;
    }
    Check(dialog.GameFolder().back() == '/');
    const std::string cars = dialog.CarsFolder();
    Check(cars.size() > 1 && cars.back() == '/');
    return 0;
}
