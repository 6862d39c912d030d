#pragma once
// The engine's own random numbers: the classic 15-bit generator of the C
// runtime the game was built with, so that seeded sequences (planting, terrain,
// particles) are the same on every machine. Named BKrand/BKsrand to stay clear
// of the C library's rand/srand; BK_RAND_MAX stands for RAND_MAX.
//
// seed = seed * 214013 + 2531011 (32-bit, wrapping); result = (seed >> 16) & 0x7FFF.
// The seed is 1 at program start, as in the C runtime.

constexpr int BK_RAND_MAX = 32767;

void BKsrand(unsigned int seed);
int BKrand();
