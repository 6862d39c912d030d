#pragma once
// A fresh folder under the system's temporary folder, removed with everything in
// it when the object goes out of scope.

#include <cstdint>
#include <string>
#include <vector>

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& Path() const { return path_; }
    // path_ + "/" + relative
    std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

    // Writes a file below the folder, creating its folders.
    void Write(const std::string& relative, const std::string& content) const;
    void Write(const std::string& relative, const std::vector<uint8_t>& content) const;
    std::string Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;

private:
    std::string path_;
};
