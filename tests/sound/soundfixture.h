#pragma once
// A sound engine on the sample game with the recording null device; music
// and voice streams go through OpenAL Soft's null output.

#include "control/gameservices.h"
#include "musicplayer.h"
#include "nullsound.h"
#include "soundengine.h"

#include <gtest/gtest.h>

class SoundTest : public testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    SoundEngine& Start()
    {
        auto d = std::make_unique<NullSoundDevice>();
        device = d.get();
        static int window;
        BKSound = new SoundEngine(&window, std::move(d));
        return *BKSound;
    }
    void Stop()
    {
        delete BKSound;
        BKSound = nullptr;
        device = nullptr;
    }
    void TearDown() override { Stop(); }
    // The buffer record of a play handle's slot.
    NullSoundBufferState& Newest() { return *device->Buffers.back(); }

    GameServices game;
    NullSoundDevice* device = nullptr;
};

// A WAV file's bytes: the fmt chunk of length fmt (16 normally), then chunk
// `next` ("data" normally) holding `values` samples, declared as `declared` bytes.
std::vector<uint8_t> WaveBytes(int channels, uint32_t rate, uint16_t blockAlign, size_t values, uint32_t fmt = 16,
                               const char* next = "data", int64_t declared = -1);
