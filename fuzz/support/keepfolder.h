#pragma once
// Restores the working folder when it goes out of scope: the readers change
// into the game's folders, and the fuzzer names its corpus and findings
// relative to its own.

#include <filesystem>

class KeepWorkingFolder {
public:
    KeepWorkingFolder() : saved_(std::filesystem::current_path()) {}
    ~KeepWorkingFolder() { std::filesystem::current_path(saved_); }
    KeepWorkingFolder(const KeepWorkingFolder&) = delete;
    KeepWorkingFolder& operator=(const KeepWorkingFolder&) = delete;

private:
    std::filesystem::path saved_;
};
