#pragma once
// Bytes of a fixed pseudo-random sequence (xorshift, the same in every run),
// for readers fed a file of noise.

#include <cstddef>
#include <cstdint>
#include <string>

inline std::string NoiseBytes(size_t n)
{
    std::string bytes;
    for (uint32_t x = 2463534242u; bytes.size() < n;) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes += static_cast<char>(x & 0xFF);
    }
    return bytes;
}
