#pragma once
// The bytes of the engine settings file "vexelfx.cfg" (68 bytes little-endian,
// or 64 without the gamma) as the engine takes them: every value kept inside
// the range its setter accepts. Reading needs no engine: LoadEngineSettings
// applies the result.

#include <cstddef>
#include <cstdint>

#include "renderoptions.h"

// Sizes: the full file, and the file without the gamma field (the shortest
// that is read).
constexpr size_t ENGINE_SETTINGS_FILE_SIZE = 68;
constexpr size_t ENGINE_SETTINGS_MIN_SIZE = 64;

// A configured width or height the driver can be asked for.
constexpr float MAX_MODE_SIZE = 16384.0f;
constexpr float MAX_REFRESH_RATE = 1000.0f;

struct EngineSettingsFile {
    // The configured mode's size, only when HasModeSize (1 to MAX_MODE_SIZE each).
    bool HasModeSize = false;
    float Width = 0, Height = 0;
    int32_t Depth = 0;
    RENDEROPTIONS Options;  // ViewRange above 0
    float DisplayRefreshRate = 0, ConfiguredRefreshRate = 0;
    uint8_t ScreenFormat = SCREEN_NORMAL;
    float Gamma = DEFAULT_GAMMA;  // DEFAULT_GAMMA for the 64-byte file
    // A value had to be brought into its range (or the size was dropped).
    bool Corrected = false;
};

// False for a file shorter than ENGINE_SETTINGS_MIN_SIZE; out is then unchanged.
bool ParseEngineSettings(const uint8_t* bytes, size_t size, EngineSettingsFile& out);
