#pragma once
// The sample game with log, game directory, localization, the engine on the
// render driver the test names and a world of 400 x 400 units.

#include "engine.h"
#include "gameservices.h"
#include "scratchdir.h"
#include "world.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

struct RecordedCall;

class TrackWorldTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::vector<const RecordedCall*> Calls(const std::string& prefix, size_t from = 0) const;
    std::string LogText() const;

    ScratchDir dir;
    TestGameServices services;
};
