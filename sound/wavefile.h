#pragma once
// The WAV files sounds are loaded from: "RIFF", "WAVEfmt ", the fmt chunk of
// length L, then directly the "data" chunk. Rates 22050 and 44100, 16-bit
// samples (block align 2 mono, 4 stereo). Read through the bounded reader.

#include <cstddef>
#include <cstdint>
#include <vector>

// The largest WAV file: its RIFF chunk's 32-bit size and the eight bytes before it.
constexpr uint64_t MAX_WAVE_FILE_BYTES = uint64_t{0xFFFFFFFF} + 8;

enum class WaveResult {
    Ok,
    NotPcm,           // no "RIFF" / "WAVEfmt " header
    DataNotNext,      // the chunk after the fmt chunk is not "data" (or the fmt chunk is cut)
    WrongRate,        // not 22050 or 44100 samples per second
    WrongSampleSize,  // block align not 2 (mono) or 4 (stereo)
    Truncated,        // fewer sample bytes than the data chunk states
};

struct WaveData {
    uint8_t HighRate = 0;
    uint8_t Stereo = 0;
    uint32_t FmtLength = 0;
    std::vector<int16_t> Samples;
};

WaveResult ParseWaveFile(const uint8_t* bytes, size_t size, WaveData& out);
