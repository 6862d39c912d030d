#pragma once
// A fresh folder below the temporary folder for a bench program's files, made
// on the first call for a name and removed with everything in it when the
// program ends: a bench run leaves nothing behind.

#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

// The folders made so far, by name; removed at exit.
inline std::map<std::string, std::string>& BenchFolders()
{
    static auto* folders = [] {
        auto* made = new std::map<std::string, std::string>;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
            for (const auto& entry : BenchFolders())
                std::filesystem::remove_all(entry.second, ignored);
        });
        return made;
    }();
    return *folders;
}

inline std::string BenchFolder(const std::string& name)
{
    auto& folders = BenchFolders();
    if (auto it = folders.find(name); it != folders.end())
        return it->second;
    std::string pattern = (std::filesystem::temp_directory_path() / ("brakkon-" + name + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create the bench folder " + pattern);
    return folders.emplace(name, pattern).first->second;
}
