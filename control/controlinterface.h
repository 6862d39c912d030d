#pragma once
// The controller interface (input manager) behind the global pointer BKControl.
// So far only what the fatal reporters need of it: the running flag, the last
// input and its release, and the destructor. While it runs (from the end of its
// constructor until its destructor) it keeps the reporters' hooks
// ReleaseLastInputHook and ShutdownControlHook installed (fatalerror.h).

#include <cstdint>

constexpr uint16_t NO_INPUT = 0;
constexpr uint16_t MAX_INPUT_NUM = 246;

class ControllerInterface {
public:
    ControllerInterface();
    // Shuts the input devices down, writes "ControllerInterface shut down\n" to
    // the log and clears ControlRunning; the caller frees the object and sets
    // BKControl to null.
    virtual ~ControllerInterface();
    ControllerInterface(const ControllerInterface&) = delete;
    ControllerInterface& operator=(const ControllerInterface&) = delete;

    // The input that went down most recently, NO_INPUT when there is none.
    uint16_t GetLastInput() const { return LastInput; }
    // Marks the input as up and as waiting to be let go before it counts again;
    // NO_INPUT does nothing.
    void ReleaseInput(uint16_t input);

protected:
    uint16_t LastInput = NO_INPUT;
    unsigned char InputDown[MAX_INPUT_NUM] = {};
    unsigned char WaitForRelease[MAX_INPUT_NUM] = {};
};

extern ControllerInterface* BKControl;
// 1 from the end of the ControllerInterface constructor until its destructor.
extern unsigned char ControlRunning;
