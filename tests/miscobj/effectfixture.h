#pragma once
// The sample game with the engine on the recording driver, a world of
// 400 x 400, the sound engine on the recording null device and, unless a test
// says otherwise, the preloaded effect data and pools. Time moves only in
// fixed world steps of 0.01 s.

#include <gtest/gtest.h>

#include <string>

#include "gameservices.h"
#include "nullsound.h"
#include "scratchdir.h"

class EffectTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    virtual bool PreloadAtStart() const { return true; }

    // Runs the world's update of dynamic objects n times.
    static void Steps(int n);
    // The sound buffers started so far with the samples of this file, and those of them looping.
    int Started(const std::string& sound, bool loopingOnly = false) const;

    ScratchDir dir;
    std::string root;
    TestGameServices services;
    NullSoundDevice* device = nullptr;
    bool preloaded = false;
};

class EffectTestWithoutPreload : public EffectTest {
protected:
    bool PreloadAtStart() const override { return false; }
};
