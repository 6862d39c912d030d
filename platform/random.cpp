/*
 * Both functions share one wrapping 32-bit seed; each result is its bits 16 to 30.
 */
#include "random.h"

#include <cstdint>

namespace {
uint32_t randomSeed = 1;
}

void BKsrand(unsigned int seed) { randomSeed = seed; }

int BKrand()
{
    randomSeed = randomSeed * 1103515245u + 12345u;
    return static_cast<int>((randomSeed >> 16) & 0x7FFF);
}
