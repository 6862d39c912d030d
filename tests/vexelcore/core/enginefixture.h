#pragma once
// A sample game folder with the services the engine needs (log, game
// directory, localization, timer) and the recording driver, for engine tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine.h"
#include "gameservices.h"
#include "scratchdir.h"

struct RecordedCall;

class EngineFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    RenderEngine* Start(uint8_t mode = STARTUP_NORMAL);
    void Stop();
    std::string LogText() const;
    // The recorded calls whose text starts with prefix, from call `from` on.
    std::vector<const RecordedCall*> Calls(const std::string& prefix, size_t from = 0) const;
    size_t CallCount() const;
    void ClearCalls() const;

    ScratchDir dir;
    std::string root;
    std::string program;
    TestGameServices services;
};
