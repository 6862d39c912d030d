#pragma once
// SPARKPARTICLES: particle systems drawn as thin streaks along their motion on
// the screen, longer the faster they move, darkening when an older spark
// comes close to the camera. A pool of 30 systems lives for the whole run;
// SpawnSparks starts a free one, and when its last particle has died the
// particle machinery hands it back through HideSparks.

#include "partobj.h"

constexpr int NUM_SPARK_SYSTEMS = 30;
constexpr uint32_t OBJTYPE_SPARKPARTICLES = OBJTYPE_PARTICLES | OBJTYPE_SPARKS;
constexpr uint16_t SPARK_FLAGS = OBJFLAG_EVERVISIBLE | OBJFLAG_POOLED;
constexpr float SPARK_WIDTH = 7.0f;
constexpr float SPARK_LENGTH_FACTOR = 10.0f;
constexpr float SPARK_MIN_LENGTH = 10.0f;
constexpr float SPARK_MAX_LENGTH = 25.0f;
constexpr float SPARK_FADE_AGE = 0.2f;
constexpr float SPARK_NEAR = 1.0f;
constexpr float SPARK_FAR = 5.0f;

class SPARKPARTICLES : public BK3DPARTICLEOBJECT {
public:
    SPARKPARTICLES();
    // Starts a system at once, outside the pool, with the particle object's
    // type bits (nothing in the engine makes one). The world owns it: it is
    // deleted when it burns out.
    SPARKPARTICLES(const char* name, const PARTICLESYSTEMDEF* def, const BK3DVECTOR& position, const BK3DPLANE* plane);
    void Render() override;
    // Sets each used particle's quad from its screen motion and its colour
    // from its age and depth (the particles are projected already).
    void ShapeSparks(const float* viewMatrix);
};

struct SPARKPOOL {
    SPARKPARTICLES* Object = nullptr;  // NUM_SPARK_SYSTEMS, or null before the preloader
    uint8_t InUse[NUM_SPARK_SYSTEMS] = {};
    int NumFree = 0;
};
extern SPARKPOOL SparkPool;

void CreateSparkPool();
void DeleteSparkPool();
// A free spark system started with the definition; null when all are in the world.
SPARKPARTICLES* SpawnSparks(const char* name, const PARTICLESYSTEMDEF* def, const BK3DVECTOR& position,
                            const BK3DPLANE* plane);
void HideSparks(BK3DPARTICLEOBJECT* sparks);
