/*
 * Builds the sample game folder by calling the part writers in a fixed sequence, each gated by its
 * option flag, and returns the program folder reported by WriteSampleTree, which always runs
 * first. Parts that draw on two kinds of content run only when both flags are on: the effects need
 * models and sound, the stunt editor engine and models.
 */
#include "samplegame.h"

std::string WriteSampleGame(const std::string& root, const SampleGameOptions& options)
{
    std::string program = WriteSampleTree(root);
    if (options.withLocalization)
        WriteSampleLocalization(root);
    if (options.withModels)
        WriteSampleModels(root);
    if (options.withEngine)
        WriteSampleEngine(root);
    if (options.withSound)
        WriteSampleSound(root);
    if (options.withModels)
        WriteSampleScene(root);
    if (options.withModels)
        WriteSampleTiles(root);
    if (options.withModels)
        WriteSampleTileView(root);
    if (options.withModels)
        WriteSampleTrack(root);
    if (options.withModels)
        WriteSampleDynamics(root);
    if (options.withModels && options.withSound)
        WriteSampleEffects(root);
    if (options.withEngine)
        WriteSampleGUI(root);
    if (options.withEngine && options.withModels)
        WriteSampleStuntForge(root);
    if (options.withEngine)
        WriteSamplePlantforge(root);
    if (options.withCars)
        WriteSampleCars(root);
    return program;
}
