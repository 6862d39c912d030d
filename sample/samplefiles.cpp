#include "samplefiles.h"

#include "filesave.h"

#include <filesystem>
#include <stdexcept>

void SaveSampleFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::string error;
    if (!SaveFileWhole(path, bytes, error))
        throw std::runtime_error(error);
}

void SaveSampleText(const std::string& path, const std::string& text)
{
    SaveSampleFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}
