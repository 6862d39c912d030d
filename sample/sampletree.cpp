#include "samplegame.h"

#include <filesystem>

std::string WriteSampleTree(const std::string& root) {
    std::filesystem::create_directories(root);
    std::string program = root + "/Tools/ModKit";
    std::filesystem::create_directories(program);
    return program;
}
