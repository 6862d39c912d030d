#pragma once
// The scratch folders of a fuzz run: brakkon_fuzz_<what>_<process id> below
// $TMPDIR (else /dev/shm, where files saved and synced at every input cost no
// disk writes, else /tmp), made on first use and removed when the run ends. A
// run ended by a finding or a signal leaves them to its caller (scripts/fuzz.sh
// gives every run a temporary folder of its own and removes it).

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

inline std::filesystem::path FuzzTempBase()
{
    const char* tmp = std::getenv("TMPDIR");
    if (tmp && *tmp)
        return tmp;
    if (access("/dev/shm", W_OK) == 0)
        return "/dev/shm";
    return "/tmp";
}

// The folders to remove at exit; kept to the very end, as the clean-up needs them.
inline std::vector<std::filesystem::path>& FuzzScratchFolders()
{
    static auto* folders = [] {
        auto* list = new std::vector<std::filesystem::path>();
        std::atexit([] {
            std::error_code ignored;
            for (const std::filesystem::path& folder : FuzzScratchFolders())
                std::filesystem::remove_all(folder, ignored);
        });
        return list;
    }();
    return *folders;
}

// The same folder for the same what, for the whole run.
inline std::filesystem::path FuzzScratchFolder(const std::string& what)
{
    const std::filesystem::path folder = FuzzTempBase() / ("brakkon_fuzz_" + what + "_" + std::to_string(getpid()));
    std::vector<std::filesystem::path>& folders = FuzzScratchFolders();
    bool known = false;
    for (const std::filesystem::path& f : folders)
        known = known || f == folder;
    if (!known) {
        std::filesystem::create_directories(folder);
        folders.push_back(folder);
    }
    return folder;
}
