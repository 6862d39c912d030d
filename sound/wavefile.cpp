/*
 * Checks that a buffer is a RIFF/WAVE file whose "data" chunk directly follows the fmt chunk,
 * reads the channel count, rate and block align at fixed offsets, and copies the data chunk's
 * 16-bit samples into out. Each refusal returns its own WaveResult, and fields set before it
 * (FmtLength, Stereo, HighRate) keep their values.
 */
#include "wavefile.h"

#include "bytereader.h"

#include <cstring>

namespace {

constexpr size_t WAVE_HEADER = 20;
constexpr uint32_t WAVE_MIN_FMT = 14;  // the fmt fields the reader looks at

}  // namespace

WaveResult ParseWaveFile(const uint8_t* bytes, size_t size, WaveData& out)
{
    if (size < WAVE_HEADER || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVEfmt ", 8) != 0)
        return WaveResult::NotPcm;
    ByteReader r(bytes, size, "wave");
    r.Seek(16);
    out.FmtLength = r.U32();
    // With a 16-byte fmt chunk dataTag is 36: "data" at 36, its byte count at 40, samples from 44.
    // It is computed in 64 bits so dataTag + 8 cannot wrap.
    const uint64_t dataTag = WAVE_HEADER + static_cast<uint64_t>(out.FmtLength);
    if (out.FmtLength < WAVE_MIN_FMT || dataTag + 8 > size || std::memcmp(bytes + dataTag, "data", 4) != 0)
        return WaveResult::DataNotNext;
    r.Seek(22);
    const uint16_t channels = r.U16();
    const uint32_t rate = r.U32();
    r.Skip(4);
    const uint16_t blockAlign = r.U16();
    out.Stereo = (channels & 0xFF) == 1 ? 0 : 1;
    if (rate == 22050)
        out.HighRate = 0;
    else if (rate == 44100)
        out.HighRate = 1;
    else
        return WaveResult::WrongRate;
    if ((blockAlign & 0xFF) != (out.Stereo ? 4 : 2))
        return WaveResult::WrongSampleSize;
    r.Seek(static_cast<size_t>(dataTag) + 4);
    const uint32_t dataBytes = r.U32();
    const size_t values = dataBytes / 2;
    if (r.Remaining() / 2 < values)
        return WaveResult::Truncated;
    out.Samples.resize(values);
    for (size_t i = 0; i < values; ++i)
        out.Samples[i] = r.I16();
    return WaveResult::Ok;
}
