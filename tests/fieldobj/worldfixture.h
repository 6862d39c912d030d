#pragma once
// The sample game folder with the engine (on the driver the test program's
// environment names), the game database and a world of 120 x 120, for tests of
// tiles standing in the world.

#include <gtest/gtest.h>

#include <string>

#include "gameservices.h"
#include "scratchdir.h"

class TileWorldTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ScratchDir dir;
    std::string root;
    TestGameServices services;
};
