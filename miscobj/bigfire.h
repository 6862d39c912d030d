#pragma once
// BIGFIRE: a fire burning at a point for a given time. It owns a flame and a
// smoke particle system whose emitters it keeps at its position, plays a
// looping flame sound in the first half of its burn and a closing sound two
// seconds before its end, lets its particles die out four seconds before the
// end and asks the world to delete it when the time is up. It draws nothing.

#include "object.h"
#include "partobj.h"

constexpr const char* CLASSNAME_BIGFIRE = "BIGFIRE";
constexpr const char* FIRE_FLAMES_DEFINITION = "flames.sys";
constexpr const char* FIRE_SMOKE_DEFINITION = "firesmoke.sys";
constexpr const char* FIRE_LOOP_SOUND = "fireeffects/flames.wav";
constexpr const char* FIRE_CLOSING_SOUND = "fireeffects/flames2.wav";
constexpr uint16_t FIRE_FLAGS = OBJFLAG_EVERVISIBLE | OBJFLAG_EFFECT;
constexpr float FIRE_PARTICLES_END = 4.0f;  // seconds before the end
constexpr float FIRE_SOUND_END = 2.0f;      // seconds before the end
constexpr float FIRE_SMOKE_HEIGHT = 0.5f;
constexpr int8_t FIRE_SOUND_CLASS = 0;

class BIGFIRE : public BK3DOBJECT {
public:
    BIGFIRE(const char* name, const BK3DVECTOR& position, const BK3DVECTOR& velocity, float duration);
    ~BIGFIRE() override;

    void TimeStep(float dt) override;
    void Render() override { ClearVisibleFlag(); }
    void SetPosition(const BK3DVECTOR& p) override;
    void SetPositionXYZ(float x, float y, float z) override;
    void Move(float, float, float) override {}
    void RotateX(const BK3DVECTOR&, float) override {}
    void RotateY(const BK3DVECTOR&, float) override {}
    void RotateZ(const BK3DVECTOR&, float) override {}

    void SetFireVelocity(const BK3DVECTOR& v) { Velocity = v; }
    // Stops the looping flame sound (a fire ended before its time).
    void StopSound();

    float Duration = 0;
    float Age = 0;
    BK3DVECTOR Velocity{0, 0, 0};
    BK3DPARTICLEOBJECT* Flames = nullptr;
    BK3DPARTICLEOBJECT* Smoke = nullptr;
    int FireSoundHandle = -1;
    // Set once the closing sound has played: the loop is not started again.
    bool SoundClosed = false;

private:
    void UpdateSound();
};

// Ends every fire that burns in the world: its flame loop stops and the world
// deletes it. The unloading of the effect data does this first: the fires'
// particle systems, sounds and closing sound are part of what it gives back.
void EndFires();
