#pragma once
// The choice of a collision sound from the two materials and the strength of
// the strongest contact of a step.

#include <cstdint>

constexpr int NUM_CRASH_SOUNDS = 19;
// The crash sounds the collision handler and the tile damage may play.
extern const char* const CrashSoundNames[NUM_CRASH_SOUNDS];
constexpr int8_t NO_MATERIAL = -1;
constexpr float CRASH_SOUND_INTERVAL = 0.3f;
constexpr float CRASH_HEARING_DISTANCE_SQUARED = 2500.0f;

// The sound for a contact of strength v between own material and other
// (NO_MATERIAL for a static contact); null for no sound. Draws random numbers
// where the choice is random.
const char* ChooseCollisionSound(int8_t own, int8_t other, bool isDynamic, uint16_t contactFlags, float v);
