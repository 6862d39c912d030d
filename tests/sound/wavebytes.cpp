/*
 * Builds a 16-bit PCM WAV file in memory: a RIFF header, a fmt chunk of declared length fmt, then
 * a chunk named next whose samples run 0, 100, 200.
 */
#include "soundfixture.h"

#include "bytewriter.h"

std::vector<uint8_t> WaveBytes(int channels, uint32_t rate, uint16_t blockAlign, size_t values, uint32_t fmt,
                               const char* next, int64_t declared)
{
    ByteWriter w;
    w.Bytes("RIFF", 4);
    w.U32(0);
    w.Bytes("WAVEfmt ", 8);
    w.U32(fmt);
    w.U16(1);
    w.U16(static_cast<uint16_t>(channels));
    w.U32(rate);
    w.U32(rate * blockAlign);
    w.U16(blockAlign);
    w.U16(16);
    // Under 16, the 16 field bytes are still written.
    w.Zeros(fmt > 16 ? fmt - 16 : 0);
    w.Bytes(next, 4);
    // A negative declared gives the true length, two bytes a value.
    w.U32(declared < 0 ? static_cast<uint32_t>(values * 2) : static_cast<uint32_t>(declared));
    for (size_t i = 0; i < values; ++i)
        w.I16(static_cast<int16_t>(i * 100));
    return w.Data();
}
