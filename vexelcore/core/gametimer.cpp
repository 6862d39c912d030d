// The game timer's fixed steps and time factor.

#include "gametimer.h"

#include "enginechecks.h"

// Turns frame time, scaled by a factor, into fixed steps. AdvanceTimer adds dt times the factor to
// Pending, and callers take steps while IsTimerStepDue holds. ConsumeTimerStep removes each step
// and CountTimerStep counts it.
GAMETIMER* GameTimer = nullptr;

void GAMETIMER::SetTimeFactor(float factor)
{
    BKASSERT_TEXT(factor >= 0.0f, "factor >= 0.0");
    Factor = TargetFactor = factor;
}

void GAMETIMER::ChangeTimeFactor(float target, float time)
{
    BKASSERT_TEXT(target >= 0.0f, "factor >= 0.0");
    BKASSERT_TEXT(time > 0.0f, "time > 0");
    TargetFactor = target;
    // This is a rate per second of frame time. Going from 1 to 0 in 0.5 s gives -2, so
    // AdvanceTimer(0.1) sets the factor to 0.8.
    FactorRate = (target - Factor) / time;
}

void GAMETIMER::AdvanceTimer(float dt)
{
    LastDelta = dt;
    if (Factor != TargetFactor) {
        bool rising = TargetFactor > Factor;
        Factor += FactorRate * dt;
        // An overshoot past the target is clamped to it.
        if (rising ? Factor > TargetFactor : Factor < TargetFactor)
            Factor = TargetFactor;
    }
    Pending += dt * Factor;
}

bool GAMETIMER::IsTimerStepDue() const
{
    if (Factor == 0.0f)
        return true;
    return Pending > TIMER_STEP;
}

void GAMETIMER::ConsumeTimerStep()
{
    if (Factor != 0.0f)
        Pending -= TIMER_STEP;
}

void GAMETIMER::CountTimerStep()
{
    if (Factor != 0.0f)
        ++Ticks;
}

void GAMETIMER::SetTimerTicks(int32_t n)
{
    Ticks = n;
    if (n == 0)
        Pending = 0;
}

float GAMETIMER::ToGameTime(float seconds) const { return Factor != 0.0f ? seconds / Factor : seconds; }
