/*
 * Tests of preloading and unloading the effect data. PreloadGameData reads the preload list,
 * references its textures and sounds, logs a total and fills the spark, debris and particle pools.
 * UnloadGameData gives all of that back, logs its own total, sets Files to null and leaves the
 * pool of particle objects with no free object. The fixture starts without preloaded data, so each
 * test calls the pair itself and sets preloaded where it leaves data loaded. PreloadEntryNames is
 * checked on its own: it turns one list entry into the lowercase, '/'-separated names that the
 * entry stands for.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "debris.h"
#include "effectfixture.h"
#include "engine.h"
#include "partobj.h"
#include "preload.h"
#include "soundengine.h"
#include "sparks.h"
#include "world.h"

namespace {

using Preloader = EffectTestWithoutPreload;

// Creates any missing parent folders, then writes a one-byte file so that a wildcard entry has
// something to match; its content is never read.
void Touch(const std::string& path)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << "x";
}

// Reads the program folder's whole effects.log as raw bytes. A missing log gives an empty string,
// so a find on it fails the check instead of crashing.
std::string Log(const std::string& program)
{
    std::ifstream in(program + "/effects.log", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The sample's list: textures and sounds by wildcard in folders written with
// "\", a plain texture; then the particle systems and debris pools.
TEST_F(Preloader, SampleListReferencesItsFilesAndFillsThePools)
{
    PreloadGameData();
    preloaded = true;
    ASSERT_EQ(NumFilesPreloaded, 3);
    // The list writes these folders with '\', so a reference count above zero under the '/' name
    // shows that the separator was converted.
    for (const char* t : {"effects/blast.tga", "effects/flame.tga", "effects/smoke.tga", "scene/spark.tga"})
        EXPECT_GT(BKRender->GetTextureRefCount(t), 0) << t;
    for (const char* s : {"fireeffects/flames.wav", "fireeffects/flames2.wav", "fireeffects/explo4.wav"})
        EXPECT_TRUE(BKSound->IsSoundLoaded(s)) << s;
    // The logged total counts every cached file, so it differs from the NumFilesPreloaded value
    // checked above.
    EXPECT_NE(Log(services.program).find("--> Preloading done (13 total files cached)!"), std::string::npos);
    // Nothing has spawned yet, so every spark system and every debris object is free right after
    // preloading.
    EXPECT_EQ(SparkPool.NumFree, NUM_SPARK_SYSTEMS);
    for (int t = 0; t < NUM_DEBRIS_TYPES; ++t)
        EXPECT_EQ(DebrisPool[t].NumFree, DebrisTypes[t].PoolSize);
    // The 23 definitions share pools by particle count, 16 blocks each.
    EXPECT_GT(NumParticlePools, 1);
    // More than one pool but fewer pools than definitions shows that definitions with equal
    // particle counts share a pool.
    EXPECT_LT(NumParticlePools, NUM_STANDARD_PARTICLE_SYSTEMS);
    for (int i = 0; i < NumParticlePools; ++i)
        EXPECT_EQ(ParticlePool[i].NumBlocks, 16);
    // Unloading drops the texture and sound references and sets Files to null, as the checks below
    // expect.
    UnloadGameData();
    preloaded = false;
    EXPECT_EQ(BKRender->GetTextureRefCount("effects/blast.tga") > 0, false);
    EXPECT_FALSE(BKSound->IsSoundLoaded("fireeffects/flames.wav"));
    EXPECT_NE(Log(services.program).find("--> Unloading done (13 total files unloaded)!"), std::string::npos);
    EXPECT_EQ(Files, nullptr);
    // The pair runs again.
    PreloadGameData();
    preloaded = true;
    // The second preload must rebuild the pools: debris type 1 is full again, and a spawned glass
    // system gets a particle array and live particles.
    EXPECT_EQ(DebrisPool[1].NumFree, 70);
    PARTICLESYSTEMDEF def;
    LoadParticleDefinition("windowbreak.sys", def);
    BK3DPARTICLEOBJECT* glass = SpawnParticleObject("glass", &def, BK3DVECTOR(0, 1, 0), nullptr);
    ASSERT_NE(glass, nullptr);
    EXPECT_NE(glass->GetParticleArray(), nullptr);
    EXPECT_GT(glass->GetNumActive(), 0);
}

// Unloading while a fire's flames still burn in the world takes them out of it
// first; the world's next step goes on without them. The particle objects'
// free count follows spawning and hiding, and the pool records that hold no
// pool read as having no blocks.
TEST_F(Preloader, UnloadingTakesBurningSystemsOutOfTheWorld)
{
    // Before any preload, the pool of particle objects has no free object.
    EXPECT_EQ(GetNumFreeParticleObjects(), 0);
    PreloadGameData();
    EXPECT_EQ(GetNumFreeParticleObjects(), NUM_POOLED_PARTICLE_OBJECTS);
    ASSERT_LT(NumParticlePools, MAX_PARTICLE_POOLS);
    // Records beyond the used pools carry NumBlocks -1 to show that they hold no pool; both the
    // first unused record and the last record are checked.
    EXPECT_EQ(ParticlePool[NumParticlePools].NumBlocks, -1);
    EXPECT_EQ(ParticlePool[MAX_PARTICLE_POOLS - 1].NumBlocks, -1);
    PARTICLESYSTEMDEF def;
    LoadParticleDefinition("flames.sys", def);
    BK3DPARTICLEOBJECT* flames = SpawnParticleObject("flames", &def, BK3DVECTOR(12, 0, -7), nullptr);
    ASSERT_NE(flames, nullptr);
    BK3DPARTICLEOBJECT* more = SpawnParticleObject("more", &def, BK3DVECTOR(-3, 0, 5), nullptr);
    EXPECT_EQ(GetNumFreeParticleObjects(), NUM_POOLED_PARTICLE_OBJECTS - 2);
    // Hiding gives the object back to the pool at once, which raises the free count by one.
    HideParticleObject(more);
    EXPECT_EQ(GetNumFreeParticleObjects(), NUM_POOLED_PARTICLE_OBJECTS - 1);
    // Two steps make the flames a dynamic object of the world before the unload.
    Steps(2);
    ASSERT_TRUE(BKWorld->IsDynamicObject(flames));
    // The unload takes the burning flames out of the world before deleting them, so the steps that
    // follow find no trace of them.
    UnloadGameData();
    EXPECT_EQ(GetNumFreeParticleObjects(), 0);
    Steps(2);
    EXPECT_FALSE(BKWorld->ObjectExists("flames"));
    // Preloaded again, the records of the first run are found again.
    PreloadGameData();
    preloaded = true;
    // After a second preload, the records of the first run are found again, each with 16 blocks.
    for (int i = 0; i < NumParticlePools; ++i)
        EXPECT_EQ(ParticlePool[i].NumBlocks, 16);
    EXPECT_NE(SpawnParticleObject("again", &def, BK3DVECTOR(0, 0, 0), nullptr), nullptr);
}

// A list with nothing but the category lines preloads and unloads.
TEST_F(Preloader, EmptyListUnloadsFine)
{
    // A list with only the category lines and CRLF endings yields no entries at all.
    std::ofstream(root + "/preloaddata.cfg", std::ios::binary) << "TEXTURES\r\nSOUNDS\r\n";
    PreloadGameData();
    EXPECT_EQ(NumFilesPreloaded, 0);
    UnloadGameData();
    // Files is null after unloading even when nothing was loaded.
    EXPECT_EQ(Files, nullptr);
    const std::string log = Log(services.program);
    EXPECT_NE(log.find("--> Preloading done (0 total files cached)!"), std::string::npos);
    EXPECT_NE(log.find("--> Unloading done (0 total files unloaded)!"), std::string::npos);
}

TEST_F(Preloader, EntryNames)
{
    // The files mix letter case and add a subfolder, a .dds twin and a text file; the expected
    // names show which of them an entry matches.
    const std::string tex = root + "/Textures/";
    for (const char* f :
         {"Cars/wheel.dds", "Cars/wheel.tga", "Cars/Body.tga", "Cars/axle.TGA", "Cars/sub/x.tga", "anim/fire_ani_0.tga",
          "anim/fire_ani_1.tga", "anim/fire_ani_2.tga", "anim/Coal.tga", "anim/ash.tga", "anim/notes.txt"})
        Touch(tex + f);
    Touch(root + "/Sounds/Horns/b.wav");
    Touch(root + "/Sounds/Horns/A.wav");
    // Each case holds a category, the entry as written and the names expected back, in lowercase
    // with '/'. The fire_ani_0 to fire_ani_2 frames fold into one anim/fire.tga. The subfolder
    // file, the .dds, the .txt and axle.TGA with its uppercase extension are not matched.
    const struct {
        uint8_t category;
        const char* entry;
        std::vector<String> names;
    } cases[] = {
        {PRELOAD_TEXTURE, "cars/*.tga", {"cars/body.tga", "cars/wheel.tga"}},
        {PRELOAD_TEXTURE, "cars\\*.tga", {"cars/body.tga", "cars/wheel.tga"}},
        {PRELOAD_TEXTURE, "anim/*.tga", {"anim/ash.tga", "anim/coal.tga", "anim/fire.tga"}},
        {PRELOAD_SOUND, "horns\\*.wav", {"horns/a.wav", "horns/b.wav"}},
        {PRELOAD_TEXTURE, "scene\\spark.tga", {"scene/spark.tga"}},
        {PRELOAD_SOUND, "fireeffects/flames.wav", {"fireeffects/flames.wav"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        PRELOADEDFILE f;
        f.Category = c.category;
        f.Filename = c.entry;
        EXPECT_EQ(PreloadEntryNames(f), c.names);
    }
}

}  // namespace
