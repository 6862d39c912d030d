#include "samplegame.h"

#include <filesystem>

std::string WriteSampleGame(const std::string& root, const SampleGameOptions&) {
    std::filesystem::create_directories(root);
    std::string program = root + "/Tools/ModKit";
    std::filesystem::create_directories(program);
    return program;
}
