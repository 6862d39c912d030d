/*
 * Tests explosions on the effect fixture. Each test creates EXPLOSION objects, runs one world step
 * and inspects what the step left behind: particle systems in the world, sparks taken from
 * SparkPool, the camera shake, new sound buffers, pushes sent to ImpulseListener, effects played
 * on a scripted force-feedback wheel, and the ground plane given to blast particles. Tests that
 * need the game database or the controller interface create that global themselves and delete it
 * and reset it to null before ending.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <cstdlib>
#include <memory>

#include "controlinterface.h"
#include "dynhooks.h"
#include "dynscene.h"
#include "gamedbs.h"
#include "miscobj/effectfixture.h"
#include "scriptedinput.h"
#include "tracklocation.h"
#include "effecthooks.h"
#include "engine.h"
#include "explosion.h"
#include "partobj.h"
#include "renderoptions.h"
#include "soundengine.h"
#include "sparks.h"
#include "vecops.h"
#include "world.h"

namespace {

using Explosion = EffectTest;

// Counts occupied dynamic slots below MAX_DYNAMICS - 1 whose object belongs to the particle class;
// empty slots are skipped.
int LiveParticleSystems()
{
    int n = 0;
    for (int i = 0; i < MAX_DYNAMICS - 1; ++i)
        if (BKWorld->GetDynamicObject(i) && BKWorld->GetDynamicObject(i)->BelongsTo(CLASSNAME_BK3DPARTICLEOBJECT))
            ++n;
    return n;
}

// One step: the sound, the blast (with sparks, debris and the added blast
// when every particle is shown), the camera shake by distance; then it is gone.
TEST_F(Explosion, FlashesShakesTheCameraAndSounds)
{
    // Shake falls off with distance. A normal explosion gives 0.5 at distance 0 and 0.5 x 0.125 =
    // 0.0625 at 40, and a big one gives nothing at 100. Particle mode PARTICLES_NEVER leaves no
    // systems but still plays the sound.
    const struct {
        uint8_t mode, type;
        float distance;
        int systems, sparks;
        float shake;
    } cases[] = {
        {PARTICLES_ALWAYS, EXPLO_NORMAL, 0, 4, 1, 0.5f}, {PARTICLES_ALWAYS, EXPLO_BIG, 0, 4, 1, 1.0f},
        {PARTICLES_ALWAYS, EXPLO_SMALL, 0, 1, 0, 0.5f},  {PARTICLES_ALWAYS, EXPLO_NORMAL, 40, 4, 1, 0.5f * 0.125f},
        {PARTICLES_ALWAYS, EXPLO_BIG, 100, 4, 1, 0},     {PARTICLES_PARTIAL, EXPLO_NORMAL, 0, 1, 0, 0},
        {PARTICLES_PARTIAL, EXPLO_SMALL, 0, 1, 0, 0.5f}, {PARTICLES_NEVER, EXPLO_BIG, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mode) << " " << int(c.type) << " " << c.distance);
        // The particle mode and shake are reset before each explosion is created, so each case
        // starts from a clear camera.
        BKRender->SetParticleMode(c.mode);
        BKRender->Camera.ClearShake();
        *BKRender->Camera.GetCameraPosition() = BK3DVECTOR(0, 0, 0);
        // Buffers are counted before the explosion, so exactly one new buffer per case shows the
        // sound was played.
        const int soundsBefore = static_cast<int>(device->Buffers.size());
        auto* e = new EXPLOSION("boom", BK3DVECTOR(c.distance, 0, 0), BK3DVECTOR(1, -5, 0), c.type, 10, 14);
        // The constructor drops the downward part of the velocity: y = -5 becomes 0.
        EXPECT_FLOAT_EQ(e->Velocity.y, 0.0f);
        Steps(1);
        EXPECT_FALSE(BKWorld->ObjectExists("boom"));
        EXPECT_EQ(LiveParticleSystems(), c.systems);
        EXPECT_EQ(NUM_SPARK_SYSTEMS - SparkPool.NumFree, c.sparks);
        EXPECT_NEAR(BKRender->Camera.GetShakeStrength(), c.shake, 1e-4f);
        EXPECT_EQ(static_cast<int>(device->Buffers.size()), soundsBefore + 1);
        // Between cases, the world is cleared and the spark pool is marked all free by hand, so
        // each case counts systems and sparks from zero.
        BKWorld->ClearWorld();
        for (int i = 0; i < NUM_SPARK_SYSTEMS; ++i)
            SparkPool.InUse[i] = 0;
        SparkPool.NumFree = NUM_SPARK_SYSTEMS;
        BKSound->UpdateSound(1.0f);  // the sound may start again
    }
}

// The blast particles fly with the exploding thing's velocity, never downwards.
TEST_F(Explosion, BlastTakesTheVelocityRaisedToLevel)
{
    // The velocity (3, -4, 0) reaches every blast particle with x kept at 3 and y raised to 0.
    new EXPLOSION("boom", BK3DVECTOR(50, 0, 0), BK3DVECTOR(3, -4, 0), EXPLO_SMALL, 10, 14);
    Steps(1);
    for (int i = 0; i < MAX_DYNAMICS - 1; ++i)
        if (auto* o = BKWorld->GetDynamicObject(i); o && o->BelongsTo(CLASSNAME_BK3DPARTICLEOBJECT)) {
            auto* p = static_cast<BK3DPARTICLEOBJECT*>(o);
            EXPECT_FLOAT_EQ(p->PartSys.ParentVelocity.x, 3.0f);
            EXPECT_FLOAT_EQ(p->PartSys.ParentVelocity.y, 0.0f);
        }
}

// Explosions of one kind in one moment make one sound.
TEST_F(Explosion, TwoInOneStepSoundOnce)
{
    new EXPLOSION("one", BK3DVECTOR(30, 0, 0), BK3DVECTOR(0, 0, 0), EXPLO_NORMAL, 10, 14);
    new EXPLOSION("two", BK3DVECTOR(-30, 0, 0), BK3DVECTOR(0, 0, 0), EXPLO_NORMAL, 10, 14);
    Steps(1);
    EXPECT_EQ(Started("fireeffects/explo2.wav"), 1);
}

TEST_F(Explosion, UnknownTypeIsAnAssertion)
{
    // Type 3 fails the constructor's assertion, which ends the process with code 255. The pipes
    // are escaped because the expected message is a regular expression.
    EXPECT_EXIT(new EXPLOSION("bad", BK3DVECTOR(0, 0, 0), BK3DVECTOR(0, 0, 0), 3, 1, 1), testing::ExitedWithCode(255),
                "type == EXPLO_SMALL \\|\\| type == EXPLO_NORMAL");
}

// The hooks start the effects that crashes and tile damage ask for.
TEST_F(Explosion, HooksStartTheEffects)
{
    // InstallEffectHooks fills the hook globals, and each hook is then called directly, as crash
    // and tile code would call it.
    InstallEffectHooks();
    EXPECT_TRUE(SpawnExplosionHook(BK3DVECTOR(5, 0, 0), BK3DVECTOR(0, 0, 0), EXPLO_NORMAL, 10, 14));
    SpawnFireHook(BK3DVECTOR(5, 0, 0), BK3DVECTOR(0, 0, 0), 10);
    BK3DPLANE ground;
    ground.y = 1;
    EXPECT_NE(SpawnDebrisHook(1, 1, "", BK3DVECTOR(5, 1, 0), BK3DVECTOR(0, 2, 0), ground, nullptr), nullptr);
    SpawnParticlesHook("windowbreak.sys", BK3DVECTOR(5, 1, 0), ground, 0);
    int explosions = 0, fires = 0;
    for (int i = 0; i < MAX_DYNAMICS - 1; ++i)
        if (BK3DOBJECT* o = BKWorld->GetDynamicObject(i)) {
            explosions += o->BelongsTo(CLASSNAME_EXPLOSION);
            fires += o->BelongsTo("BIGFIRE");
        }
    EXPECT_EQ(explosions, 1);
    EXPECT_EQ(fires, 1);
    EXPECT_EQ(LiveParticleSystems(), 3);  // the fire's flames and smoke and the window's glass
    // RemoveEffectHooks sets the hooks back to null; SpawnFireHook is checked as one of them.
    RemoveEffectHooks();
    EXPECT_EQ(SpawnFireHook, nullptr);
}

// A box that tells its class as a car (or as the player's car).
class Car : public BK3DDYNAMICOBJECT {
public:
    // With a null class name no class is registered, and that object gets no push (last case
    // below).
    Car(const std::string& name, const char* className) : BK3DDYNAMICOBJECT(name, 0)
    {
        if (className)
            RegisterClassName(className);
    }
};

struct Pushed {
    BK3DOBJECT* object;
    BK3DVECTOR point, impulse;
};
// Filled by ImpulseListener and cleared at the start of each case.
std::vector<Pushed> PushedObjects;

// The explosion's pushes reach the world's impulse hook for cars within its
// radius that take impulses: along the line from the explosion, with
// (1 - distance / radius)² times the strength times 200, nearer than 6 counted as 6.
TEST_F(Explosion, PushesCarsWithinItsReach)
{
    BKValue = new GameDatabase();
    ImpulseListener = [](BK3DOBJECT* o, const BK3DVECTOR& p, const BK3DVECTOR& j) {
        PushedObjects.push_back({o, p, j});
    };
    const BK3DVECTOR centre(30, 2, -40);
    struct Case {
        float distance;
        const char* className;
        bool takesImpulses, fixed;
        float factor;  // 0: not pushed
    };
    // Worked numbers for radius 14: (1 - 6/14)² ≈ 0.3265 and (1 - 10/14)² ≈ 0.0816. At distance 10
    // and strength 10 the push is 0.0816 x 10 x 200 ≈ 163.3 along dir, that is (98.0, 0, -130.6).
    // Distance 3 uses the value for 6.
    const float six = (1 - 6.0f / 14) * (1 - 6.0f / 14), ten = (1 - 10.0f / 14) * (1 - 10.0f / 14);
    // No push comes at distance 15 (beyond the radius), at the centre itself, without the impulse
    // flag, for a car fixed to the ground, or for a box with no car class.
    const Case cases[] = {
        {3, "BK3DCAROBJECT", true, false, six},   {10, "BK3DCAROBJECT", true, false, ten},
        {15, "BK3DCAROBJECT", true, false, 0},    {0, "BK3DCAROBJECT", true, false, 0},
        {10, "BK3DCAROBJECT", false, false, 0},   {10, "BK3DCAROBJECT", true, true, 0},
        {10, nullptr, true, false, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        PushedObjects.clear();
        auto* car = new Car("car" + std::to_string(n++), c.className);
        BuildBoxModel(*car, 1, 0.5f, 2);
        car->Material = OBJMAT_CARMETAL;
        // A fixed car gets ATTACHED_MASS and the ground attachment flag before InitPhysics.
        car->Mass = c.fixed ? ATTACHED_MASS : 1200;
        car->AttachedToGround = c.fixed;
        car->InitPhysics();
        if (c.takesImpulses)
            car->ObjectFlags |= OBJFLAG_EXPLOSIONIMPULSE;
        // dir has unit length (0.6² + 0.8² = 1), so c.distance is the true distance from the
        // centre.
        const BK3DVECTOR dir(0.6f, 0, -0.8f);
        car->SetPosition(VAdd(centre, VScale(dir, c.distance)));
        car->BK3DPOLYGONOBJECT::TimeStep(0);
        new EXPLOSION("boom", centre, BK3DVECTOR(0, 0, 0), EXPLO_NORMAL, 10, 14);
        Steps(1);
        if (c.factor == 0) {
            EXPECT_TRUE(PushedObjects.empty());
        } else {
            ASSERT_EQ(PushedObjects.size(), 1u);
            EXPECT_EQ(PushedObjects[0].object, car);
            const BK3DVECTOR expected = VScale(dir, c.factor * 10 * 200);
            EXPECT_NEAR(PushedObjects[0].impulse.x, expected.x, 1e-2f);
            EXPECT_NEAR(PushedObjects[0].impulse.y, expected.y, 1e-2f);
            EXPECT_NEAR(PushedObjects[0].impulse.z, expected.z, 1e-2f);
            EXPECT_FLOAT_EQ(PushedObjects[0].point.z, centre.z);
        }
        // Each case's car is removed, so only one car is near the next explosion.
        BKWorld->DeleteObject(car->GetObjectName(), true);
    }
    ImpulseListener = nullptr;
    delete BKValue;
    BKValue = nullptr;
}

// The player's car within 50 of an explosion (and within its radius) feels it
// on a force-feedback controller: effect 1, (1 - distance / 50) x 10000
// towards the car, for 700000 and 200000; not while the strength is 0.
TEST_F(Explosion, PlayersCarFeelsItOnTheWheel)
{
    BKValue = new GameDatabase();
    setenv("XDG_CONFIG_HOME", (root + "/no-config").c_str(), 1);
    auto device = std::make_unique<ScriptedInputDevice>();
    ScriptedController wheel;
    wheel.Info.ProductName = "Haptic Wheel";
    wheel.Info.Subtype = CONTROLLER_SUBTYPE_WHEEL;
    wheel.ForceFeedback = true;
    device->Controllers = {wheel};
    ScriptedInputDevice* input = device.get();
    static int window;
    // The controller interface takes ownership of the device; input keeps a raw pointer to read
    // the wheel's played effects.
    BKControl = new ControllerInterface(nullptr, &window, std::move(device));
    BKControl->SetActiveConfig(CONF_STEERINGWHEEL);
    ASSERT_EQ(BKControl->IsForceFeedbackOn(), 1);
    auto* car = new Car("player", "USERCAROBJECT");
    BuildBoxModel(*car, 1, 0.5f, 2);
    car->Material = OBJMAT_CARMETAL;
    car->Mass = 1200;
    car->InitPhysics();
    car->ObjectFlags |= OBJFLAG_EXPLOSIONIMPULSE;
    // Distance 5 gives a magnitude of (1 - 5/50) x 10000 = 9000, pointing along +x (DirectionX 1).
    car->SetPosition({35, 2, -40});  // 5 along +x
    car->BK3DPOLYGONOBJECT::TimeStep(0);
    // At strength 50 one effect plays; at strength 0 the same explosion plays none.
    for (int strength : {50, 0}) {
        input->Controllers[0].PlayedEffects.clear();
        BKControl->SetForceFeedbackStrength(static_cast<int8_t>(strength));
        new EXPLOSION("boom", BK3DVECTOR(30, 2, -40), BK3DVECTOR(0, 0, 0), EXPLO_SMALL, 10, 14);
        Steps(1);
        const auto& played = input->Controllers[0].PlayedEffects;
        if (strength == 0) {
            EXPECT_TRUE(played.empty());
            continue;
        }
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0].Effect, 1);
        EXPECT_EQ(played[0].Magnitude, 9000);
        EXPECT_EQ(played[0].DirectionX, 1);
        EXPECT_EQ(played[0].DirectionY, 0);
        EXPECT_EQ(played[0].Duration, 700000u);
        EXPECT_EQ(played[0].Period, 200000u);
    }
    BKWorld->DeleteObject("player", true);
    delete BKControl;
    BKControl = nullptr;
    delete BKValue;
    BKValue = nullptr;
}

// On a track the blast bounces on the ground under the explosion: the plane
// through the ground point with the ground's normal there.
class SlopedGround : public DynamicsTrackView {
public:
    bool Is3DDataAssociated() const override { return true; }
    int NumFieldsX() const override { return 4; }
    int NumFieldsY() const override { return 4; }
    TrackFieldPart GetFieldPart(int, int) const override { return TrackFieldPart::Main; }
    BK3DPOLYGONOBJECT* GetFieldObject(int, int) const override { return nullptr; }
    int GetFieldSizeX(const BK3DPOLYGONOBJECT*) const override { return 1; }
    int GetFieldSizeY(const BK3DPOLYGONOBJECT*) const override { return 1; }
    float GetFieldHeight(int, int) const override { return 0; }
    // At x = 12 the ground is at 0.5 x 12 - 3 = 3. The normal below is (-1, 2, 0) normalised,
    // which is perpendicular to a slope of 0.5 along x.
    float GetGroundHeight(float x, float) const override { return 0.5f * x - 3; }
    void GetGroundNormal(float, float, float& nx, float& ny, float& nz) const override
    {
        nx = -0.4472136f, ny = 0.8944272f, nz = 0;
    }
};

TEST_F(Explosion, BlastBouncesOnTheGroundUnderIt)
{
    SlopedGround ground;
    // The track view is set only for the step that builds the blast, then cleared again before the
    // checks.
    DynamicsTrack = &ground;
    new EXPLOSION("boom", BK3DVECTOR(12, 9, -7), BK3DVECTOR(0, 0, 0), EXPLO_SMALL, 10, 14);
    Steps(1);
    DynamicsTrack = nullptr;
    int blasts = 0;
    for (int i = 0; i < MAX_DYNAMICS - 1; ++i)
        if (auto* o = BKWorld->GetDynamicObject(i); o && o->BelongsTo(CLASSNAME_BK3DPARTICLEOBJECT)) {
            const BK3DPLANE& g = static_cast<BK3DPARTICLEOBJECT*>(o)->GroundPlane;
            EXPECT_FLOAT_EQ(g.x, -0.4472136f);
            EXPECT_FLOAT_EQ(g.y, 0.8944272f);
            // Through (12, 3, -7).
            EXPECT_NEAR(g.d, -0.4472136f * 12 + 0.8944272f * 3, 1e-5f);
            ++blasts;
        }
    // A small explosion makes exactly one blast particle system.
    EXPECT_EQ(blasts, 1);
}

}  // namespace
