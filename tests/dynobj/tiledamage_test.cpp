/*
 * Tests DamageMesh on a tile built by hand, whose walls carry different crash materials. SetUp
 * installs hooks that record debris, explosions, fires, particles and callback values into the
 * file-scope effects, which start empty for each test. The tests cover the matching of damaged
 * twins by name, each material's sounds and effects, the fatal errors for bad meshes, and a box
 * crashing through the window during scene steps.
 */
#include <gtest/gtest.h>

#include "dynfixture.h"
#include "dynhooks.h"
#include "dynscene.h"
#include "tiledamage.h"
#include "world.h"

namespace {

// Everything the damage hooks reported, in call order.
struct Effects {
    std::vector<int> debrisTypes;
    std::vector<std::string> debrisTextures;
    std::vector<BK3DVECTOR> explosions, fires;
    std::vector<std::string> particles;
    std::vector<uint8_t> callbackValues;
};
// File-scope so the captureless hook lambdas can write to it.
Effects effects;

// A tile with breakable walls (world coordinates): each mesh is a wall at x = 2
// from y = 0 to 3 facing -x, its solid side towards +x.
class TestTile : public BK3DPOLYGONOBJECT {
public:
    TestTile() : BK3DPOLYGONOBJECT("tile", OBJFLAG_NOWORLDMEMBER)
    {
        // Registers under the field object's class name rather than its own.
        RegisterClassName("BK3DFIELDOBJECT");
        // dest_window1 starts destroyed and without collision, as the twin of gls_window1; plain
        // carries no crash material flag.
        const std::pair<const char*, uint32_t> meshes[] = {
            {"gls_window1", MESHFLAG_DETAIL | MESHFLAG_GLASS | MESHFLAG_VISIBLE},
            {"dest_window1", MESHFLAG_DESTROYED | MESHFLAG_NOCOLLISION},
            {"wood_fence", MESHFLAG_DETAIL | MESHFLAG_WOOD | MESHFLAG_VISIBLE},
            {"plas_sign", MESHFLAG_DETAIL | MESHFLAG_PLASTIC | MESHFLAG_VISIBLE},
            {"metl_sign", MESHFLAG_DETAIL | MESHFLAG_METAL | MESHFLAG_VISIBLE},
            {"expl_tank", MESHFLAG_DETAIL | MESHFLAG_EXPLOSIVE | MESHFLAG_VISIBLE},
            {"plain", MESHFLAG_VISIBLE},
        };
        // Texture 0 is glass.tga and texture 1 is sign.tga; the mesh's texture group decides which
        // one its debris gets.
        NumTextures = 2;
        ModelTexture = AllocModelArray<MODELTEXTURE>(2);
        std::snprintf(ModelTexture[0].Name, MODELTEXTURE_NAME_SIZE, "glass.tga");
        std::snprintf(ModelTexture[1].Name, MODELTEXTURE_NAME_SIZE, "sign.tga");
        NumMeshes = static_cast<int16_t>(std::size(meshes));
        Mesh = AllocModelArray<BK3DMESH>(NumMeshes);
        // Two triangles forming one 4-wide, 3-high wall in the plane x = 2.
        const BK3DVECTOR corners[6] = {{2, 0, -2}, {2, 0, 2}, {2, 3, 2}, {2, 0, -2}, {2, 3, 2}, {2, 3, -2}};
        for (int i = 0; i < NumMeshes; ++i) {
            BK3DMESH& m = Mesh[i];
            m.Name = meshes[i].first;
            m.Flags = meshes[i].second;
            // Each mesh is its own level of detail, so the damage code sees the same mesh through
            // either pointer.
            m.LodMesh[1] = m.CurrentLod = &m;
            // The centre of the wall: x = 2, half the height of 3, z midway across the depth of 4.
            m.LocalPosition = BK3DVECTOR(2, 1.5f, 0);
            m.Length = 0, m.Height = 3, m.Depth = 4;
            m.NumVertices = 6;
            m.Vertex = AllocModelArray<BK3DVERTEX>(6);
            for (int v = 0; v < 6; ++v)
                m.Vertex[v].x = corners[v].x, m.Vertex[v].y = corners[v].y, m.Vertex[v].z = corners[v].z;
            m.NumPolys = 2;
            m.Poly = AllocModelArray<BK3DPOLYGON>(2);
            for (int p = 0; p < 2; ++p) {
                m.Poly[p].P1 = static_cast<int16_t>(3 * p), m.Poly[p].P2 = static_cast<int16_t>(3 * p + 1);
                m.Poly[p].P3 = static_cast<int16_t>(3 * p + 2);
                m.Poly[p].Normal = BK3DVECTOR(1, 0, 0);
            }
            // Two texture groups: the window's two polygons sit in group 0 (glass.tga), every
            // other mesh's in group 1 (sign.tga).
            m.TexGroup = AllocModelArray<BK3DTEXGROUP>(2);
            m.TexGroup[i == 0 ? 0 : 1].Count = 2;
        }
    }
    // Finds a mesh by name by linear search and throws on an unknown name, so a misspelt name
    // fails the test instead of passing a bad reference.
    BK3DMESH& Named(const std::string& name)
    {
        for (int i = 0; i < NumMeshes; ++i)
            if (Mesh[i].Name == name)
                return Mesh[i];
        throw std::runtime_error(name);
    }
};

class TileDamageTest : public DynTest {
protected:
    void SetUp() override
    {
        DynTest::SetUp();
        effects = Effects();
        // Records each debris request and returns nullptr, so DamageMesh must cope with getting no
        // debris object back.
        SpawnDebrisHook = [](int type, uint8_t keep, const String& texture, const BK3DVECTOR&, const BK3DVECTOR&,
                             const BK3DPLANE&, BK3DMESH*) -> BK3DPOLYGONOBJECT* {
            effects.debrisTypes.push_back(type);
            // A non-zero keep is recorded as "(own)" in place of the texture name.
            effects.debrisTextures.push_back(keep ? "(own)" : texture);
            return nullptr;  // the pool is used up
        };
        SpawnExplosionHook = [](const BK3DVECTOR& p, const BK3DVECTOR&, uint8_t, float impulse, float radius) {
            // Tile explosions are expected with impulse 400 and radius 14.
            EXPECT_FLOAT_EQ(impulse, 400);
            EXPECT_FLOAT_EQ(radius, 14);
            effects.explosions.push_back(p);
            return true;
        };
        SpawnFireHook = [](const BK3DVECTOR& p, const BK3DVECTOR&, float burn) {
            EXPECT_FLOAT_EQ(burn, 10);
            effects.fires.push_back(p);
        };
        SpawnParticlesHook = [](const String& definition, const BK3DVECTOR&, const BK3DPLANE&, int mode) {
            EXPECT_EQ(mode, 2);
            effects.particles.push_back(definition);
        };
        TileDamageCallback = [](BK3DMESH*, uint8_t value, BK3DDYNAMICOBJECT*) {
            effects.callbackValues.push_back(value);
        };
        tile = new TestTile();
    }
    void TearDown() override
    {
        // The tile is deleted and the callback cleared before the base fixture's TearDown runs.
        delete tile;
        TileDamageCallback = nullptr;
        DynTest::TearDown();
    }
    TestTile* tile = nullptr;
};

TEST(DamageTwin, NamesMatchFromTheEndToTheFirstUnderscore)
{
    // Names match when the parts after their last '_' are equal.
    EXPECT_TRUE(IsDamageTwinName("gls_window1", "dest_window1"));
    EXPECT_TRUE(IsDamageTwinName("gls_pane", "dest_pane"));
    EXPECT_FALSE(IsDamageTwinName("gls_pane", "dest_xpane"));
    EXPECT_FALSE(IsDamageTwinName("gls_window1", "dest_window2"));
    EXPECT_TRUE(IsDamageTwinName("gls_a_b", "dest_b_b"));  // only the part after the last '_' counts
    // A name without an underscore matches nothing.
    EXPECT_FALSE(IsDamageTwinName("window", "gls_window"));
}

TEST_F(TileDamageTest, EachCrashMaterialBreaksItsOwnWay)
{
    struct Case {
        const char* mesh;
        // Compared as a prefix, so either glass break sound passes.
        const char* sound;  // glass: either of two
        int debris;
        const char* texture;
        size_t explosions, particles;
    };
    const Case cases[] = {
        {"gls_window1", "crashes/glsbreak", 1, "(own)", 0, 1},
        {"wood_fence", "crashes/wood1.wav", 4, "sign.tga", 0, 0},
        {"plas_sign", "crashes/plastic1.wav", 5, "sign.tga", 0, 0},
        {"metl_sign", "crashes/metal1.wav", 5, "sign.tga", 0, 0},
        {"expl_tank", "crashes/metal1.wav", 5, "sign.tga", 1, 0},
    };
    // Every case damages a different mesh of the same tile; effects and sounds are reset so each
    // case sees only its own.
    for (const Case& c : cases) {
        effects = Effects();
        PlayedSounds.clear();
        BK3DMESH& mesh = tile->Named(c.mesh);
        DamageMesh(tile, &mesh, 7, nullptr);
        EXPECT_FALSE(mesh.Flags & MESHFLAG_VISIBLE) << c.mesh;
        ASSERT_EQ(PlayedSounds.size(), 1u) << c.mesh;
        // rfind at position 0 returning 0 is a starts-with test.
        EXPECT_EQ(PlayedSounds[0].name.rfind(c.sound, 0), 0u) << c.mesh;
        EXPECT_EQ(effects.debrisTypes, std::vector<int>{c.debris}) << c.mesh;
        EXPECT_EQ(effects.debrisTextures, std::vector<std::string>{c.texture}) << c.mesh;
        EXPECT_EQ(effects.explosions.size(), c.explosions) << c.mesh;
        // Every explosion comes with exactly one fire.
        EXPECT_EQ(effects.fires.size(), c.explosions) << c.mesh;
        EXPECT_EQ(effects.particles.size(), c.particles) << c.mesh;
        EXPECT_EQ(effects.callbackValues, std::vector<uint8_t>{7}) << c.mesh;
    }
    // The explosion and the fire stand at the tank's bottom centre.
    EXPECT_FLOAT_EQ(effects.explosions[0].y, 0);
    EXPECT_FLOAT_EQ(effects.fires[0].x, 2);
    EXPECT_EQ(effects.particles, std::vector<std::string>{});
    // The window's twin came up once; a second damage shows nothing more.
    BK3DMESH& twin = tile->Named("dest_window1");
    EXPECT_TRUE(twin.Flags & MESHFLAG_VISIBLE);
    EXPECT_FALSE(twin.Flags & MESHFLAG_NOCOLLISION);
    twin.Flags &= ~MESHFLAG_DESTROYED;  // if it were chosen again, the flag test would show it
    // A second damage of the window runs after the twin has already been shown.
    DamageMesh(tile, &tile->Named("gls_window1"), 0, nullptr);
    EXPECT_FALSE(twin.Flags & MESHFLAG_DESTROYED);
}

TEST_F(TileDamageTest, BadMeshesEndTheProgram)
{
    // A default-constructed mesh lies outside the tile's mesh array.
    BK3DMESH stranger;
    // Death test: the process must exit with code 255 and print a message matching the regex.
    EXPECT_EXIT(DamageMesh(tile, &stranger, 0, nullptr), testing::ExitedWithCode(255),
                "Mesh to damage does not belong to tile object!(.|\n)*Field.FieldFile = ");
    EXPECT_EXIT(DamageMesh(tile, &tile->Named("plain"), 0, nullptr), testing::ExitedWithCode(255),
                "Unknown crash material!");
    // A mesh whose texture groups hold no polygon has no texture: the search stops at the table's end.
    tile->Named("wood_fence").TexGroup[1].Count = 0;
    EXPECT_EXIT(DamageMesh(tile, &tile->Named("wood_fence"), 0, nullptr), testing::ExitedWithCode(255),
                "i < NumTextures");
}

TEST_F(TileDamageTest, CrashThroughAWindowBreaksItAndCapsTheMomentum)
{
    // The box's face at x = 1.7 is 0.3 short of the wall at x = 2; at speed 50 it reaches the wall
    // within a step or two.
    BK3DDYNAMICOBJECT* box = MakeBox("box", OBJMAT_METAL, 100, 0.5f, 0.5f, 0.5f, {1.2f, 1.5f, 0});
    box->SetGravityState(0);
    box->SetVelocity({50, 0, 0});
    int steps = 0;
    // Steps the scene until the window loses its visible flag, stopping after 10 steps at most.
    while (tile->Named("gls_window1").Flags & MESHFLAG_VISIBLE && steps++ < 10)
        StepScene({box}, {tile});
    // Reaching 10 would mean the window never broke.
    ASSERT_LT(steps, 10);
    EXPECT_TRUE(tile->Named("dest_window1").Flags & MESHFLAG_VISIBLE);
    EXPECT_EQ(effects.debrisTypes, std::vector<int>{1});
    EXPECT_FLOAT_EQ(box->GetPrevCollData().MaxCollVelocity, 40.0f);  // 4000 / mass
    ASSERT_FALSE(PlayedSounds.empty());
    EXPECT_EQ(PlayedSounds[0].name.rfind("crashes/glsbreak", 0), 0u);
    // The box still moves towards +x after the capped impulse.
    EXPECT_GT(box->GetVelocity().x, 0);  // it broke through
}

}  // namespace
