// Extraction of any package into a game folder that holds links: nothing is
// ever written outside the car and game folders but below the folder the
// game's linked Sounds folder leads to, never through a link in the car
// folder, and a failed extraction leaves everything as it was.
#include "carpackage.h"
#include "fuzzscratch.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every entry below folder with its kind and size, links not followed.
std::vector<std::string> Snapshot(const fs::path& folder)
{
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::file_status st = it->symlink_status();
        std::string line =
            fs::relative(it->path(), folder).string() + " " + std::to_string(static_cast<int>(st.type()));
        if (st.type() == fs::file_type::regular)
            line += " " + std::to_string(fs::file_size(it->path()));
        out.push_back(line);
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fs::path root = FuzzScratchFolder("extract");
    fs::remove_all(root);
    fs::create_directories(root / "car/textures");
    fs::create_directories(root / "game/TrkData");
    fs::create_directories(root / "outside");
    fs::create_directories(root / "sounds disk");
    fs::create_directory_symlink(root / "sounds disk", root / "game/Sounds");
    fs::create_directory_symlink(root / "outside", root / "car/linked");
    fs::create_symlink(root / "outside/linked.tga", root / "car/textures/linked.tga");
    {
        FILE* f = std::fopen((root / "outside/linked.tga").c_str(), "wb");
        std::fputs("outside", f);
        std::fclose(f);
        f = std::fopen((root / "p.bpk").c_str(), "wb");
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    const std::vector<std::string> before = Snapshot(root);
    std::string error;
    const bool ok = ExtractCarPackage((root / "p.bpk").string(), (root / "car/").string(), (root / "game/").string(),
                                      [](const std::string&) { return true; }, error);
    // The folder the car folder's links point to never changes.
    if (Snapshot(root / "outside") != std::vector<std::string>{"linked.tga 1 7"})
        std::abort();
    if (!ok && Snapshot(root) != before)
        std::abort();
    for (const fs::path& p : fs::directory_iterator(root)) {
        const std::string name = p.filename().string();
        if (name != "car" && name != "game" && name != "outside" && name != "sounds disk" && name != "p.bpk")
            std::abort();
    }
    fs::remove_all(root);
    return 0;
}
