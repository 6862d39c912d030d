#pragma once
// The engine's one process-wide random generator, so that seeded sequences
// (planting, terrain, particles, sound handles, music choice) are the same on
// every machine. Named BKrand/BKsrand to stay clear of the C library's
// rand/srand; BK_RAND_MAX stands for RAND_MAX.
//
// seed = seed * 1103515245 + 12345 (32-bit, wrapping); result = (seed >> 16) & 0x7FFF.
// The seed is 1 at program start, as in the C runtime.

constexpr int BK_RAND_MAX = 32767;

void BKsrand(unsigned int seed);
int BKrand();
