#pragma once
// Writes a small game folder as a Windows copy would look: folder names in mixed
// case, CR LF line ends, the program folder two levels below the root.

#include <cstdint>
#include <string>
#include <vector>

struct SampleGameOptions {
    // Everything the generator can write; tests switch parts off to stay small.
    bool withLocalization = true;
    bool withModels = true;
    bool withEngine = true;
    bool withSound = true;
    bool withCars = true;
};

// Writes the sample game into root (created if needed). Returns the program
// folder (two levels below root) where the engine-based tools live.
std::string WriteSampleGame(const std::string& root, const SampleGameOptions& options = {});

// The parts, each in its own file; WriteSampleGame calls them in this order.
std::string WriteSampleTree(const std::string& root);   // sampletree.cpp: folders, brknpath.ini, game.dbs
void WriteSampleLocalization(const std::string& root);  // sampleloc.cpp: LOC texts
// sampleloc.cpp: LOC/language.ini naming the user's language ("eng" after WriteSampleLocalization, or "ger").
void WriteSampleLanguage(const std::string& root, const std::string& code);
void WriteSampleModels(const std::string& root);  // samplemodels.cpp: 3DS and P3D models
void WriteSampleEngine(
    const std::string& root);  // sampleengine.cpp: effects, standard textures, fonts, sky, shading files
void WriteSampleScene(
    const std::string& root);  // samplescene.cpp: engine P3D models, their textures, particle definitions
// sampletiles.cpp: track tiles (.bfl) with stunt sets (.bst), vegetation (.veg) and their P3D models.
void WriteSampleTiles(const std::string& root);
// sampletrack.cpp: the default, road, slope and checkpoint tiles, the track sample.trk with its
// high-score and shadow files, terrain height bitmaps, landscape pieces and horizons.
void WriteSampleTrack(const std::string& root);
// The bytes of the sample's sample.trk.
std::vector<uint8_t> SampleTrackFile();
// sampledynamics.cpp: dynamic-object definitions (.bdo) in TrkData/Dynamics, their models and the crash sounds.
void WriteSampleDynamics(const std::string& root);
// sampleeffects.cpp: debris models, the standard particle definitions, effect textures, the fire and
// explosion sounds and preloaddata.cfg.
void WriteSampleEffects(const std::string& root);
// samplecars.cpp: installed cars in TrkData/Cars, Tools/CarKeeper/carkeep.cfg and a car
// package; returns the package's path.
std::string WriteSampleCars(const std::string& root);
// samplegui.cpp: the GUI toolkit's textures and sounds and the sample page Intrface/sample.bgf.
void WriteSampleGUI(const std::string& root);
// sampleplantforge.cpp: the vegetation editor's page Tools/Plantforge/plantforge.bgf and its textures.
void WriteSamplePlantforge(const std::string& root);
std::string SamplePlantforgePage();
// samplesound.cpp: WAV sounds, Ogg music and voice tracks, sounddx.cfg and contrldx.cfg with
// the programs' start values, times of day with their skies.
void WriteSampleSound(const std::string& root);
// The bytes of the sample's sounddx.cfg and contrldx.cfg.
std::vector<uint8_t> SampleSoundSettings();
std::vector<uint8_t> SampleControlSettings();
// samplestuntforge.cpp: the stunt editor's page Tools/Stuntforge/stuntforge.bgf and textures,
// and the tile minijump.bfl it opens first, with its model and stunt file.
void WriteSampleStuntForge(const std::string& root);
std::string SampleStuntForgePage();
// The bytes of TrkData/Tiles/minijump.bst (as the stunt editor writes them).
std::string SampleMiniJumpStunts();
// sampletileview.cpp: the tile viewer's overlay tile gate.bfl (checkpoint gate, level-of-detail
// children of its main mesh, AI links of every radius and quality) with its model and node file.
void WriteSampleTileView(const std::string& root);
