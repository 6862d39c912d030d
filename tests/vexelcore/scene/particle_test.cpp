/*
 * Exercises particle system definitions, particle pools and live particle systems on top of the
 * scene fixture. Definitions are read from text files in the game folder's Particles directory
 * into PARTICLESYSTEMDEF and cached by name. The fixture clears that cache before each test. Bad
 * input ends the process with exit code 255 and a report. Pools are made per particle count and
 * hand out fixed blocks that are taken and given back; spawned systems are stepped until they
 * return to the pool. Tests that create pools or particle objects delete them at their end, as the
 * pool counts asserted here start from zero.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "partobj.h"
#include "scenefixture.h"

namespace {

class Particles : public SceneFixture {
protected:
    // Clearing after the fixture's set-up makes each test read definition files afresh; otherwise
    // an entry cached by an earlier test would be returned instead of the file on disk, as
    // ReadOncePerName shows.
    void SetUp() override
    {
        SceneFixture::SetUp();
        ClearParticleDefinitionCache();
    }
    // Creates or overwrites a definition file in the scratch game folder, in binary so the \r\n
    // line ends stay as written; the temporary stream is closed at the end of the statement, so
    // the file is complete before the next load.
    void WriteDefinition(const std::string& name, const std::string& text) const
    {
        std::ofstream(root + "/Particles/" + name, std::ios::binary) << text;
    }
};

// Loads the sample sparks.txt and checks string, enumeration, integer, float, vector-component and
// keyframe fields.
TEST_F(Particles, DefinitionFileAsATable)
{
    PARTICLESYSTEMDEF d;
    LoadParticleDefinition("sparks.txt", d);
    EXPECT_STREQ(d.TextureName, "scene/spark.tga");
    EXPECT_EQ(d.RespawnType, AUTOMATIC_RESPAWN);
    EXPECT_EQ(d.ShaderType, PARTICLE_SHADER_ADDITIVE);
    EXPECT_EQ(d.MaxParticles, 64);
    EXPECT_EQ(d.PartsAtCreation, 8);
    EXPECT_EQ(d.PartsPerSec, 40);
    // Pairs of loaded and expected value, so one loop checks every float with EXPECT_FLOAT_EQ,
    // which allows a few units in the last place instead of exact equality.
    const float floats[][2] = {{d.LifeTime, 1.5f},
                               {d.LifeTimeSpread, 0.25f},
                               {d.ParentVelocityTakeover, 0.5f},
                               {d.ParentVelocitySpread, 0.1f},
                               {d.GravitySpread, 0.2f},
                               {d.SpawnSpreadRadius, 0.1f},
                               {d.SpawnDirectionVariance, 0.3f},
                               {d.SpawnPower, 6},
                               {d.SpawnPowerSpread, 0.4f},
                               {d.MidKeyFramePosition, 0.5f},
                               {d.HeightScale, 1},
                               {d.SpawnAlphaSpread, 0.1f},
                               {d.SpawnSizeSpread, 0.2f},
                               {d.SpawnAngleSpread, 1},
                               {d.RotationSpeedSpread, 0.5f},
                               {d.Gravity.y, -9.81f},
                               {d.SpawnDirection.y, 1},
                               {d.Alpha[1], 0.8f},
                               {d.Size[2], 0.05f},
                               {d.Angle[2], 3}};
    for (const auto& f : floats)
        EXPECT_FLOAT_EQ(f[0], f[1]);
    // Colour keyframes are integers and are compared exactly.
    EXPECT_EQ(d.Color[0], 0xFFE080u);
    EXPECT_EQ(d.Color[2], 0x400000u);
}

// The cache is keyed by the name string as given: the second load of sparks.txt ignores the
// rewritten file, while SPARKS.txt is a new key that the loader opens as the same file, so it sees
// maxparticles 3 and the cache then holds two entries.
TEST_F(Particles, ReadOncePerName)
{
    PARTICLESYSTEMDEF d;
    LoadParticleDefinition("sparks.txt", d);
    // The rewritten text keeps the EOF line a definition needs, so only the cache decides which
    // value is seen.
    WriteDefinition("sparks.txt", "maxparticles 3\r\nEOF\r\n");
    PARTICLESYSTEMDEF again;
    LoadParticleDefinition("sparks.txt", again);
    EXPECT_EQ(again.MaxParticles, 64);
    LoadParticleDefinition("SPARKS.txt", again);  // another entry, the same file
    EXPECT_EQ(again.MaxParticles, 3);
    EXPECT_EQ(GetNumCachedParticleDefinitions(), 2);
}

// One malformed definition and the report expected on stderr, which EXPECT_EXIT matches as a
// regular expression.
struct BadDefinition {
    std::string text;
    const char* report;
};

// Each case is written as its own file, bad0.txt to bad4.txt, so no cached entry from an earlier
// case can be handed back; EXPECT_EXIT runs each load in a child process, so the exit doesn't end
// the test.
TEST_F(Particles, BadDefinitionsEndWithTheirReports)
{
    const BadDefinition cases[] = {
        {"respawntype sometimes\r\nEOF\r\n", "unknown particle system respawn type!"},
        {"shadertype glow\r\nEOF\r\n", "unknown particle system shader type!"},
        {"sparkle 1\r\nEOF\r\n", "Unkown keyboard in particle system definition!"},
        {"maxparticles 4\r\n", "File ends without EOF"},
        {"texture " + std::string(64, 't') + "\r\nEOF\r\n", "Texture name too long"},
    };
    int n = 0;
    for (const BadDefinition& c : cases) {
        const std::string name = "bad" + std::to_string(n++) + ".txt";
        WriteDefinition(name, c.text);
        PARTICLESYSTEMDEF d;
        EXPECT_EXIT(LoadParticleDefinition(name.c_str(), d), testing::ExitedWithCode(255), c.report) << c.text;
    }
    PARTICLESYSTEMDEF d;
    EXPECT_EXIT(LoadParticleDefinition("missing.txt", d), testing::ExitedWithCode(255), "File couldnt be found");
    // A 31-character file name trips the loader's assertion on the name length; the parentheses
    // are escaped because the report is a regular expression.
    EXPECT_EXIT(LoadParticleDefinition(std::string(31, 'n').c_str(), d), testing::ExitedWithCode(255),
                "strlen\\(file\\) < 31");
}

// Systems of one particle count share one pool of units x 16 blocks; the
// block after the last is refused, a freed block is handed out again.
TEST(ParticlePools, SameSizeSharesOnePoolOfSixteenBlocksPerUnit)
{
    // Two cases ask for 64 particles, so only three pools result, and the 64-particle pool keeps
    // the 16 blocks of its first creation (1 unit x 16), not the 3 x 16 of the second request.
    const struct {
        int32_t particles, units, blocks;
    } cases[] = {{64, 1, 16}, {64, 3, 16}, {20, 2, 32}, {100, 1, 16}};
    for (const auto& c : cases)
        CreateParticlePool(c.particles, c.units);
    ASSERT_EQ(NumParticlePools, 3);
    // Asking again for a known size returns the existing pool whatever the unit count, and creates
    // none.
    EXPECT_EQ(CreateParticlePool(64, 5), &ParticlePool[0]);
    EXPECT_EQ(NumParticlePools, 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Pool 0 belongs to case 0; case 1 made no pool, so pool 1 is case 2 (2 units, 32 blocks)
        // and pool 2 is case 3.
        EXPECT_EQ(ParticlePool[i].NumBlocks, cases[i == 0 ? 0 : i + 1].blocks);
        EXPECT_EQ(ParticlePool[i].BlockSize,
                  ParticlePool[i].ParticlesPerBlock * static_cast<int32_t>(sizeof(PARTICLE)));
    }
    // Takes all sixteen blocks of the 64-particle pool; consecutive blocks lie 64 PARTICLE
    // elements apart, so they are handed out in order from one contiguous area.
    std::vector<PARTICLE*> blocks;
    for (int i = 0; i < 16; ++i)
        blocks.push_back(AllocParticleBlock(64));
    for (int i = 1; i < 16; ++i)
        EXPECT_EQ(blocks[static_cast<size_t>(i)] - blocks[static_cast<size_t>(i - 1)], 64);
    // The seventeenth request gets null instead of a new block.
    EXPECT_EQ(AllocParticleBlock(64), nullptr);
    EXPECT_EQ(ParticlePool[0].NumUsed, 16);
    // Frees block 5 the way the pool records it, a cleared used flag and a lower count, and the
    // next request returns that same block.
    ParticlePool[0].IsUsed[5] = 0;
    --ParticlePool[0].NumUsed;
    EXPECT_EQ(AllocParticleBlock(64), blocks[5]);
    DeleteParticlePools();
    EXPECT_EQ(NumParticlePools, 0);
}

TEST(ParticlePoolsDeathTest, BlockOfAnUnknownSizeIsAnAssertion)
{
    // No pool has 10 particles per system, so the pool search fails its assertion inside the child
    // process.
    EXPECT_EXIT(
        {
            CreateParticlePool(64, 1);
            AllocParticleBlock(10);
        },
        testing::ExitedWithCode(255), "i<NumParticlePools");
}

// The file's AUTOMATIC_RESPAWN is replaced so the system can run out of particles; it enters the
// world with its 8 creation particles alive and leaves it once they have died.
TEST_F(Particles, SystemSpawnsMovesAndHidesItself)
{
    CreateParticlePool(64, 2);
    PARTICLESYSTEMDEF d;
    LoadParticleDefinition("sparks.txt", d);
    d.RespawnType = NO_RESPAWN;
    BK3DPARTICLEOBJECT* p = SpawnParticleObject("sparks1", &d, BK3DVECTOR(0, 1, 0), nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(BKWorld->IsDynamicObject(p));
    EXPECT_GT(p->GetNumActive(), 0);
    EXPECT_FLOAT_EQ(p->GroundPlane.d, -200.0f);
    // 400 steps of 0.01 cover 4 seconds, past the file's 1.5 s lifetime plus its 0.25 spread; the
    // loop stops as soon as the system has left the world.
    for (int i = 0; i < 400 && BKWorld->IsDynamicObject(p); ++i)
        p->TimeStep(0.01f);
    EXPECT_FALSE(BKWorld->IsDynamicObject(p));  // back in the pool after its last particle
    // Pool 0 is the 64-particle pool made above; no used blocks means the finished system gave
    // back all it had.
    EXPECT_EQ(ParticlePool[0].NumUsed, 0);
    DeleteParticleObjectPool();
    DeleteParticlePools();
}

// The texture is found by its id whatever the case of its name, and deleting a
// live system gives its reference back.
TEST_F(Particles, TextureNamesWithCapitals)
{
    CreateParticlePool(64, 1);
    PARTICLESYSTEMDEF d;
    LoadParticleDefinition("sparks.txt", d);
    std::snprintf(d.TextureName, sizeof d.TextureName, "%s", "Scene/Spark.TGA");
    // A lifetime of 100 keeps the system alive past the one step below, so it is still live when
    // the world is cleared.
    d.LifeTime = 100;
    // A negative count means the texture isn't loaded; the spawn then makes the count 1, otherwise
    // it adds one reference.
    const int before = BKRender->GetTextureRefCount("scene/spark.tga");
    BK3DPARTICLEOBJECT* p = SpawnParticleObject("capitals", &d, BK3DVECTOR(0, 1, 0), nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(BKRender->GetTextureRefCount("scene/spark.tga"), before < 0 ? 1 : before + 1);
    p->TimeStep(0.01f);
    EXPECT_GT(p->GetNumActive(), 0);
    // After ClearWorld and the pool deletes the count must be back to its value before the spawn,
    // negative included.
    BKWorld->ClearWorld();
    DeleteParticleObjectPool();
    DeleteParticlePools();
    EXPECT_EQ(BKRender->GetTextureRefCount("scene/spark.tga"), before);
}

TEST_F(Particles, SpawnRateAccumulates)
{
    CreateParticlePool(64, 1);
    PARTICLESYSTEMDEF d;
    LoadParticleDefinition("sparks.txt", d);
    // No creation particles and 10 per second: one 0.01 step is worth 0.1 particle, so none
    // appear, but the fraction carries over, and 100 steps of 0.01, one second, give about 10.
    d.PartsAtCreation = 0;
    d.PartsPerSec = 10;
    d.LifeTime = 100;
    // The renderer's frame time matches the 0.01 used for each step.
    BKRender->SetFrameTime(0.01f);
    BK3DPARTICLEOBJECT* p = SpawnParticleObject("rate", &d, BK3DVECTOR(0, 1, 0), nullptr);
    ASSERT_NE(p, nullptr);
    p->TimeStep(0.01f);
    EXPECT_EQ(p->GetNumActive(), 0);
    for (int i = 0; i < 99; ++i)
        p->TimeStep(0.01f);
    EXPECT_NEAR(p->GetNumActive(), 10, 1);
    BKWorld->ClearWorld();
    DeleteParticleObjectPool();
    DeleteParticlePools();
}

}  // namespace
