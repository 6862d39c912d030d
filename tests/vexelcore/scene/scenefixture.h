#pragma once
// The sample game folder with log, game directory, localization, the engine
// on the recording driver and a world of 120 x 120, for scene tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine.h"
#include "gameservices.h"
#include "scratchdir.h"
#include "world.h"

struct RecordedCall;

class SceneFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The recorded calls whose text starts with prefix, from call `from` on.
    std::vector<const RecordedCall*> Calls(const std::string& prefix, size_t from = 0) const;
    size_t CallCount() const;
    // Writes bytes as a model file in the Editor folder.
    void WriteModel(const std::string& name, const std::vector<uint8_t>& bytes) const;

    ScratchDir dir;
    std::string root;
    std::string program;
    TestGameServices services;
};
