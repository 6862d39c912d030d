#pragma once
// Writing the sample's files: the folders are made as needed and every file is
// saved whole; a file that cannot be written stops the generator.

#include <cstdint>
#include <string>
#include <vector>

void SaveSampleFile(const std::string& path, const std::vector<uint8_t>& bytes);
void SaveSampleText(const std::string& path, const std::string& text);
