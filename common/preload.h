#pragma once
// The preloader: once, before play, everything effects need at short notice:
// the textures and sounds listed in "preloaddata.cfg" in the game root, the
// standard particle definitions with their textures and particle pools, the
// pools of particle objects and spark systems, and the debris pools.
// UnloadGameData gives it all back, so that the pair can run again. The
// engine, the sound engine (when sound is wanted) and the world must exist.

#include <cstdint>
#include <vector>

#include "bkstring.h"

constexpr uint8_t PRELOAD_TEXTURE = 0;
constexpr uint8_t PRELOAD_SOUND = 1;
constexpr int NUM_STANDARD_PARTICLE_SYSTEMS = 23;
constexpr const char* PRELOAD_FILE = "preloaddata.cfg";

struct PRELOADEDFILE {
    uint8_t Category = PRELOAD_TEXTURE;
    String Filename;  // the entry as written
};

extern int32_t NumFilesPreloaded;
extern PRELOADEDFILE* Files;
extern const char* const StandardParticleSystems[NUM_STANDARD_PARTICLE_SYSTEMS];

// The names an entry references: a plain entry itself, a wildcard entry the
// files of its folder with its extension in sorted order, ignoring case
// (textures: .dds as .tga, both only once; animations through frame 0's base
// name). Folder parts written with "\" come out with "/".
std::vector<String> PreloadEntryNames(const PRELOADEDFILE& entry);

// Reads "preloaddata.cfg" of the game root into a new Files array and
// NumFilesPreloaded.
void ReadPreloadList();

void PreloadGameData();
void UnloadGameData();
// The standard definitions, their particle pools and textures, 100 particle objects and 30 spark systems.
void CreateParticleSystems();
// Gives them back; fires still burning in the world, which steer pooled
// systems, end first (EndFires).
void DeleteParticleSystems();
