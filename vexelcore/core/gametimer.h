#pragma once
// The game timer: turns frame time into fixed simulation steps of 0.01 s, scaled
// by a time factor that can glide toward a target. One object behind the global
// GameTimer.

#include <cstdint>

constexpr float TIMER_STEP = 0.01f;

class GAMETIMER {
public:
    GAMETIMER() = default;

    float GetTimerStep() const { return TIMER_STEP; }
    void SetTimeFactor(float factor);
    // Glides the factor to target within time seconds of AdvanceTimer.
    void ChangeTimeFactor(float target, float time);
    float GetTimeFactor() const { return Factor; }
    bool IsTimerPaused() const { return Factor == 0.0f; }

    void AdvanceTimer(float dt);
    bool IsTimerStepDue() const;
    void ConsumeTimerStep();
    void CountTimerStep();
    int32_t GetTimerTicks() const { return Ticks; }
    void SetTimerTicks(int32_t n);
    float ToGameTime(float seconds) const;
    void UpdateTimerBlend() { Blend = Pending / TIMER_STEP; }
    float GetTimerBlend() const { return 1.0f; }

    float GetPending() const { return Pending; }

private:
    int32_t Ticks = 0;
    float Pending = 0;
    float Factor = 1.0f;
    float LastDelta = 0.05f;
    float TargetFactor = 1.0f;
    float FactorRate = 0;
    float Blend = 0;
};

extern GAMETIMER* GameTimer;
