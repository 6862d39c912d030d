#pragma once
// EXPLOSION: an effect object that lives for one time step. In it the
// explosion sounds, spawns its blast (and, with every particle shown, sparks,
// debris particles and an added blast), shakes the camera by distance, pushes
// the movable objects within its radius and rumbles the player's controller;
// then it asks the world to delete it.

#include <cstdint>

#include "dynhooks.h"
#include "object.h"

constexpr const char* CLASSNAME_EXPLOSION = "EXPLOSION";
constexpr const char* CLASSNAME_BK3DCAROBJECT = "BK3DCAROBJECT";
constexpr const char* CLASSNAME_USERCAROBJECT = "USERCAROBJECT";
constexpr uint8_t EXPLO_SMALL = 0;
constexpr uint8_t EXPLO_BIG = 2;
constexpr uint16_t EXPLOSION_FLAGS = OBJFLAG_EVERVISIBLE | OBJFLAG_EFFECT;
constexpr float EXPLOSION_SOUND_GAP = 0.2f;    // seconds between two starts of one sound
constexpr float EXPLOSION_NEAR_SOUND = 20.0f;  // closer than this the sound is plain, not placed
constexpr int8_t EXPLOSION_SOUND_CLASS = 2;
constexpr float EXPLOSION_SHAKE_RANGE = 80.0f;
constexpr float EXPLOSION_SHAKE_TIME = 0.5f;
constexpr float EXPLOSION_MIN_DISTANCE = 6.0f;
constexpr float EXPLOSION_IMPULSE_SCALE = 200.0f;
constexpr float EXPLOSION_FEEDBACK_RANGE = 50.0f;
constexpr float EXPLOSION_FEEDBACK_MAX = 10000.0f;
constexpr int8_t EXPLOSION_FEEDBACK_EFFECT = 1;
constexpr uint32_t EXPLOSION_FEEDBACK_DURATION = 700000;
constexpr uint32_t EXPLOSION_FEEDBACK_PERIOD = 200000;

class EXPLOSION : public BK3DOBJECT {
public:
    EXPLOSION(const char* name, const BK3DVECTOR& position, const BK3DVECTOR& velocity, uint8_t type, float impulse,
              float radius);

    void TimeStep(float dt) override;
    void SetPosition(const BK3DVECTOR&) override {}
    void SetPositionXYZ(float, float, float) override {}
    void Move(float, float, float) override {}
    void RotateX(const BK3DVECTOR&, float) override {}
    void RotateY(const BK3DVECTOR&, float) override {}
    void RotateZ(const BK3DVECTOR&, float) override {}

    // The sound file of this explosion (a big one draws one of three).
    const char* ChooseSound() const;

    uint8_t ExploType = EXPLO_NORMAL;
    BK3DVECTOR Velocity{0, 0, 0};
    float Impulse = 0;
    float Radius = 0;

private:
    void PlayExplosionSound();
    void SpawnParticles();
    void PushObjects();
};
