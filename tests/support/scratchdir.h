#pragma once
// A fresh folder under the system's temporary folder, removed with everything in
// it when the object goes out of scope.
//
// A process that ends without unwinding (a death test's child ends through a
// fatal report) leaves its folders to the process that started it: all scratch
// folders of a test program lie in one folder of the program's, which the
// program removes when it ends, and the children of death tests (forked, or
// started again for a "threadsafe" death test) make theirs inside it.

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
