#include "random.h"

#include <cstdint>

namespace {
uint32_t randomSeed = 1;
}

void BKsrand(unsigned int seed) { randomSeed = seed; }

int BKrand()
{
    randomSeed = randomSeed * 214013u + 2531011u;
    return static_cast<int>((randomSeed >> 16) & 0x7FFF);
}
