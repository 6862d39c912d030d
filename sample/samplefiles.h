#pragma once
// Writing the sample's files: the folders are made as needed and every file is
// saved whole; a file or folder that cannot be written stops the generator.

#include <cstdint>
#include <string>
#include <vector>

// The folder with the folders above it; one that cannot be made stops the
// generator ("<folder>: <reason>").
void MakeSampleFolder(const std::string& folder);
// The folder as an absolute path without a final '/'.
std::string SampleAbsolutePath(const std::string& folder);
void SaveSampleFile(const std::string& path, const std::vector<uint8_t>& bytes);
void SaveSampleText(const std::string& path, const std::string& text);

// The bytes of a 16-bit PCM WAVE file of interleaved samples.
std::vector<uint8_t> SampleWaveBytes(const std::vector<int16_t>& samples, int rate, int channels);
// A tone of hz that falls linearly to silence over its length, every channel alike.
std::vector<int16_t> SampleTone(double hz, double seconds, double amplitude, int rate, int channels);
