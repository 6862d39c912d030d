#pragma once
// A generated game folder for the converter and a way to run meshconv in it,
// driving its prompts through standard input.

#include "scratchdir.h"

#include <string>
#include <vector>

struct ConverterRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class ConverterGame {
public:
    ConverterGame();

    const std::string& Root() const { return root_; }
    // The game's EDITOR, TEXTURES and cars folders as they are on disk.
    std::string Editor() const;
    std::string Textures() const;
    std::string Cars() const;
    // meshconv started in the program folder (two levels below the root).
    ConverterRun Run(const std::vector<std::string>& args, const std::string& input = "") const;

private:
    ScratchDir dir_;
    std::string root_;
    std::string program_;
};

std::string ReadWholeFile(const std::string& path);
std::vector<uint8_t> ReadFileBytes(const std::string& path);
