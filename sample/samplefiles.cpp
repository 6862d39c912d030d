/*
 * Writes the sample's files to disk and builds its sounds: folders are created as needed, each
 * file is written whole, and any failure becomes a std::runtime_error. SampleTone makes decaying
 * 16-bit samples, which SampleWaveBytes wraps in a WAVE header.
 */
#include "samplefiles.h"

#include "bytewriter.h"
#include "filesave.h"

#include <cmath>

#include <filesystem>
#include <stdexcept>

void MakeSampleFolder(const std::string& folder)
{
    // The parent path of a bare file name is empty, so such a file is saved with no folder made.
    if (folder.empty())
        return;  // the current folder
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        throw std::runtime_error(folder + ": " + error.message());
}

std::string SampleAbsolutePath(const std::string& folder)
{
    std::error_code error;
    std::string absolute = std::filesystem::absolute(folder, error).lexically_normal().string();
    if (error)
        throw std::runtime_error(folder + ": " + error.message());
    // Removes the final '/' that lexically_normal keeps for "a/b/", but a size of 1 keeps the root
    // "/".
    if (absolute.size() > 1 && absolute.back() == '/')
        absolute.pop_back();
    return absolute;
}

void SaveSampleFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    MakeSampleFolder(std::filesystem::path(path).parent_path().string());
    std::string error;
    if (!SaveFileWhole(path, bytes, error))
        throw std::runtime_error(error);
}

void SaveSampleText(const std::string& path, const std::string& text)
{
    SaveSampleFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> SampleWaveBytes(const std::vector<int16_t>& samples, int rate, int channels)
{
    ByteWriter w;
    w.Bytes("RIFF", 4);
    // The RIFF size counts every byte after its own field: 44 header bytes minus 8, plus the data
    // bytes; for example, 2205 samples give 36 + 4410 = 4446.
    w.U32(static_cast<uint32_t>(36 + samples.size() * 2));
    w.Bytes("WAVEfmt ", 8);
    w.U32(16);
    w.U16(1);
    w.U16(static_cast<uint16_t>(channels));
    w.U32(static_cast<uint32_t>(rate));
    w.U32(static_cast<uint32_t>(rate * channels * 2));
    w.U16(static_cast<uint16_t>(channels * 2));
    w.U16(16);
    w.Bytes("data", 4);
    w.U32(static_cast<uint32_t>(samples.size() * 2));
    for (int16_t v : samples)
        w.I16(v);
    return w.Data();
}

std::vector<int16_t> SampleTone(double hz, double seconds, double amplitude, int rate, int channels)
{
    // The frame count is truncated, and zero seconds gives an empty vector.
    const size_t frames = static_cast<size_t>(seconds * rate);
    std::vector<int16_t> samples;
    samples.reserve(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i) {
        // The envelope runs from 1 down to 1/frames, so the tone never quite reaches zero.
        const double envelope = 1.0 - static_cast<double>(i) / static_cast<double>(frames);
        const auto v =
            static_cast<int16_t>(std::sin(2 * M_PI * hz * static_cast<double>(i) / rate) * amplitude * envelope);
        for (int k = 0; k < channels; ++k)
            samples.push_back(v);
    }
    return samples;
}
