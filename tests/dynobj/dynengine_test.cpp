// Dynamic objects made from the sample's definition files, with their models
// loaded by the engine (recording driver).
#include <gtest/gtest.h>

#include <fstream>

#include "dynfile.h"
#include "dynobj.h"
#include "engine.h"
#include "enginestart.h"
#include "gamedbs.h"
#include "gameservices.h"
#include "platform/random.h"
#include "scratchdir.h"
#include "world.h"

namespace {

class DynEngineTest : public testing::Test {
protected:
    void SetUp() override
    {
        services.Start(dir.Path(), "dynamics.log");
        StartEngineWorld("dynamics test", 120, true);
    }
    void TearDown() override
    {
        StopEngineWorld();
        services.Stop();
    }
    ScratchDir dir;
    TestGameServices services;
};

TEST_F(DynEngineTest, SampleObjectsFromTheirDefinitionFiles)
{
    struct Case {
        const char* file;
        int8_t material;
        float mass;
        int segments;  // of the collision shape
    };
    const Case cases[] = {
        {"Crate.BDO", OBJMAT_WOOD, 40, 0},
        {"barrel.bdo", OBJMAT_EXPLOSIVE, 60, 0},
        {"car.bdo", OBJMAT_CARMETAL, 1200, 18},
    };
    int n = 0;
    for (const Case& c : cases) {
        BKsrand(5);
        auto* o = new BK3DDYNAMICOBJECT(("drop" + std::to_string(n++)).c_str(), c.file, 0, "", 58);
        EXPECT_EQ(o->GetDefinitionFile(), StringToLower(c.file));
        EXPECT_EQ(o->GetMaterial(), c.material) << c.file;
        EXPECT_FLOAT_EQ(o->GetMass(), c.mass) << c.file;
        EXPECT_GE(o->GetNumMeshes(), 1) << c.file;
        EXPECT_EQ(o->GetCollData().NumCollShapeLineSegments, c.segments) << c.file;
        EXPECT_EQ(o->GetPhysicsState(), 0);
        EXPECT_EQ(o->IsResting(), 1);
        EXPECT_EQ(o->TrackLocation, nullptr);
        EXPECT_GT(o->GetCurrState()->BodyInertia[0], 0);
    }
    // Placed, switched on and woken, the car falls; its collision box follows its mesh.
    auto* car = static_cast<BK3DDYNAMICOBJECT*>(BKWorld->FindObject("drop2"));
    car->SetPositionXYZ(0, 10, 0);
    car->SetPhysicsState(1);
    car->SetGravityState(1);
    car->WakeUp();
    for (int i = 0; i < 10; ++i)
        car->TimeStep(0.01f);
    EXPECT_LT(car->GetPositionPtr()->y, 10.0f);
    car->UpdateCollisionBox();
    EXPECT_NEAR(car->GetCollData().BoxCentre.y, car->Position.y, 1e-3);
    EXPECT_NEAR(car->GetCollData().BoxExtent[2], 4.0f / 1.98f, 1e-3);  // the collision mesh, 4 deep
}

TEST_F(DynEngineTest, ModelFileObjectFixedToTheGround)
{
    auto* o = new BK3DDYNAMICOBJECT(String("fixed"), 0, "", "dynamics/crate.p3d", OBJMAT_STONE, -1.0f, nullptr, 0);
    EXPECT_EQ(o->IsAttachedToGround(), 1);
    EXPECT_FLOAT_EQ(o->GetMass(), 100000.0f);
    EXPECT_FLOAT_EQ(o->GetCurrState()->BodyInertia[0], 0);
    EXPECT_EQ(o->GetDefinitionFile(), "none");
}

// A definition whose mass is not above 0 (nor the ground mark -1) is read as
// written; the object's SetMass then ends the program with its assertion.
TEST_F(DynEngineTest, MassNotAboveZeroEndsTheProgramInSetMass)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* file;
        const char* mass;  // the mass line; null: the file ends before it
    } cases[] = {{"zero.bdo", "0"}, {"negative.bdo", "-2"}, {"heavy.bdo", "heavy"}, {"short.bdo", nullptr}};
    for (const auto& c : cases) {
        std::string text = "Title\r\nName\r\ndynamics/crate.p3d\r\nWOOD\r\n";
        if (c.mass)
            text += std::string(c.mass) + "\r\nCentre of mass\r\n0 0 0\r\n";
        std::ofstream(services.root + "/TrkData/Dynamics/" + c.file, std::ios::binary) << text;
        EXPECT_EXIT(new BK3DDYNAMICOBJECT("drop", c.file, 0, "", 58), testing::ExitedWithCode(255),
                    "Assertion failed!\nmass > 0\n")
            << c.file;
    }
}

}  // namespace
