#pragma once
// A game folder with the sample's dynamic objects and cars, the game directory,
// the game database and a world of 400 x 400; crash sounds and effects are
// recorded instead of played.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dynobj.h"
#include "scratchdir.h"

struct PlayedSound {
    std::string name;
    BK3DVECTOR position;
};

class DynTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ScratchDir root;
};

// The crash sounds played since SetUp.
extern std::vector<PlayedSound> PlayedSounds;

// Runs the world's update for the given number of steps, filling candidates first.
void RunSteps(int steps, const std::vector<BK3DDYNAMICOBJECT*>& objects, const std::vector<BK3DOBJECT*>& statics);
