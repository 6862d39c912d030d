#pragma once
// The ambience system: every time of day ("*.amb" in TEXTURES/AMBIENCE) read
// when it is created, named from "gametext/settings.txt" where the
// localization has the file's name, and handed to the engine on request
// (ApplyLightingSetup), or the engine's built-in default ("DEFAULT"), or one
// at random ("RANDOM").

#include "bkstring.h"
#include "engine.h"
#include "lighting.h"
#include "textreader.h"

#include <cstdint>
#include <vector>

constexpr int NUM_SETUP_VALUES = 5;
constexpr uint32_t GAMMAMODE_RAMP = 0;
constexpr uint32_t GAMMAMODE_COLORMAP = 1;
constexpr int NUM_RAMP_VALUES = 9;   // the ramp's five values and four more
constexpr int RAMP_SWITCH_WORD = 9;  // COLORMAP::Kept index of the ramp switch

// One time of day as its file gives it.
struct AMBIENCE_ENTRY {
    String DisplayName;
    String FileName;
    String SkyName;
    uint8_t GammaTexture = 0;
    LIGHTINGSETUP Lighting;
    float SetupValues[NUM_SETUP_VALUES] = {};
    // Gamma set-up: Reserved holds the gamma mode, Exponent the three scaled
    // exponents, Kept the nine ramp values (float bits) and the ramp switch;
    // in colour-map mode the points.
    COLORMAP Gamma;
    FOGBLOCK Fog;
    SUNDATA Specular;            // direction, colour 2 and the two floats
    float LastPair[2] = {0, 0};  // the value of line G, the colour of line F (bits)
    String ExtraName;
};

// Reads one .amb file from the reader's start into the entry (file name and
// display name as given), as far as its values go: what follows them is not
// read. Every malformed value ends the program with the system's report.
void ReadAmbienceText(TextReader& in, AMBIENCE_ENTRY& entry);
// The same for the text of one .amb file held in memory.
void ReadAmbienceText(const char* text, int length, AMBIENCE_ENTRY& entry);

class AmbienceSystem {
public:
    AmbienceSystem();
    ~AmbienceSystem();
    AmbienceSystem(const AmbienceSystem&) = delete;
    AmbienceSystem& operator=(const AmbienceSystem&) = delete;

    void ChooseAmbience(const String& name);
    int16_t GetCurrentAmbienceIndex() const;
    int16_t GetNumAmbiences() const { return NumAmbiences; }
    bool IsAmbienceAvailable(const String& name) const;
    const AMBIENCE_ENTRY& GetAmbience(int16_t amb) const;
    String GetCurrentAmbience() const { return Current; }

private:
    void ReadAmbienceFile(const String& fileName, AMBIENCE_ENTRY& entry);

    int16_t NumAmbiences = 0;
    std::vector<AMBIENCE_ENTRY> Entries;
    String Current = "DEFAULT";
};
