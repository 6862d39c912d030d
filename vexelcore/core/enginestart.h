#pragma once
// The engine object's start-up and shutdown beyond its members: the shader
// effects it loads, and the engine's ring queue of 32-bit values.

#include <cstdint>

#include "rendrv/rendrvinterface.h"

constexpr int QUEUE_CAPACITY = 512;

struct EngineQueue {
    int32_t Head = 0;
    int32_t Tail = 0;
    uint32_t Entries[QUEUE_CAPACITY] = {};
    int32_t NumEntries = 0;

    void ResetQueue() { Head = Tail = NumEntries = 0; }
    void QueuePush(uint32_t value);
    void QueuePop();
    uint32_t QueueFront() const;
};

// The nine effects, created at start-up and released at shutdown.
struct EngineEffects {
    DriverEffect* PostEffect = nullptr;
    DriverEffect* SpecularEffect = nullptr;
    DriverEffect* DiffuseEffect = nullptr;
    DriverEffect* DiffuseStaticEffect = nullptr;
    DriverEffect* SpecularStaticEffect = nullptr;
    DriverEffect* EnvMapEffect = nullptr;
    DriverEffect* EnvMapAlphaEffect = nullptr;
    DriverEffect* ChromeEffect = nullptr;
    DriverEffect* ProjectorEffect = nullptr;
};
