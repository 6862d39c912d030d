// Tile objects in the world on the recording driver: placing, turning and
// mirroring, the node list and stunt sets they read, texture, mesh and light
// variation by the process-wide generator, and the pool tiles' life in the world.

#include "worldfixture.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine.h"
#include "fieldobject.h"
#include "nodeslot.h"
#include "shadinginfo.h"
#include "vegobject.h"
#include "vertexcluster.h"
#include "platform/random.h"
#include "world.h"

namespace {

using TileObject = TileWorldTest;

// Creates a tile named name (testfield by default) on field (x, y). The casts narrow the arguments
// to the constructor's 16-bit, signed 8-bit and unsigned 8-bit parameters, and both trailing
// floats are 0.
BK3DFIELDOBJECT* Tile(const char* file, int x, int y, int rotation, int mirrored, const char* name = "testfield")
{
    return new BK3DFIELDOBJECT(name, file, static_cast<int16_t>(x), static_cast<int16_t>(y),
                               static_cast<int8_t>(rotation), static_cast<uint8_t>(mirrored), 0.0f, 0.0f);
}

// Linear search by mesh name that returns null when nothing matches; callers dereference the
// result directly, so they assume the mesh exists.
BK3DMESH* MeshNamed(BK3DFIELDOBJECT* t, const char* name)
{
    for (int m = 0; m < t->NumMeshes; ++m)
        if (t->Mesh[m].Name == name)
            return &t->Mesh[m];
    return nullptr;
}

// The middle of a mesh's vertices.
BK3DVECTOR MeshMiddle(const BK3DMESH& m)
{
    // The bounds start at plus and minus 1e9 so that the first vertex replaces them. The result is
    // the centre of the bounding box, not the vertex average; an empty mesh gives (0, 0, 0).
    BK3DVECTOR lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
    for (int i = 0; i < m.NumVertices; ++i) {
        lo = BK3DVECTOR(std::fmin(lo.x, m.Vertex[i].x), std::fmin(lo.y, m.Vertex[i].y), std::fmin(lo.z, m.Vertex[i].z));
        hi = BK3DVECTOR(std::fmax(hi.x, m.Vertex[i].x), std::fmax(hi.y, m.Vertex[i].y), std::fmax(hi.z, m.Vertex[i].z));
    }
    return BK3DVECTOR((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2);
}

TEST_F(TileObject, StandsOnItsFieldsTurnedAndMirrored)
{
    // Fields are 20 units wide and z runs negative. The 1x1 field on (2, 1) is centred at
    // (2*20+10, -(1*20+10)) = (50, -30), and the 2x2 crossing on (3, 4) at (80, -100). The marker
    // sits 6 units off the centre: (+6, +6) unturned, (+6, -6) after one turn, and (-6, +6) when
    // mirrored.
    struct Case {
        const char* file;
        int x, y, rotation, mirrored;
        float cx, cz;            // tile centre
        float markerX, markerZ;  // field.bfl's marker middle (unused for other files)
    } cases[] = {
        {"field.bfl", 0, 0, 0, 0, 10, -10, 16, -4},   {"field.bfl", 0, 0, 1, 0, 10, -10, 16, -16},
        {"field.bfl", 0, 0, 2, 0, 10, -10, 4, -16},   {"field.bfl", 0, 0, 3, 0, 10, -10, 4, -4},
        {"field.bfl", 2, 1, 0, 1, 50, -30, 44, -24},  {"field.bfl", 2, 1, 3, 1, 50, -30, 56, -24},
        {"crossing.bfl", 3, 4, 0, 0, 80, -100, 0, 0}, {"crossing.bfl", 3, 4, 1, 1, 80, -100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " rotation " << c.rotation << " mirrored " << c.mirrored);
        BK3DFIELDOBJECT* t = Tile(c.file, c.x, c.y, c.rotation, c.mirrored);
        EXPECT_TRUE(t->BelongsTo(CLASSNAME_BK3DFIELDOBJECT));
        EXPECT_EQ(BKWorld->FindObject("testfield"), t);
        EXPECT_FALSE(BKWorld->IsDynamicObject(t));  // static
        EXPECT_NEAR(t->Position.x, c.cx, 1e-4);
        // Position.y equals half the model height for every file and turn.
        EXPECT_NEAR(t->Position.y, t->GetModelHeight() * 0.5f, 1e-4);
        EXPECT_NEAR(t->Position.z, c.cz, 1e-4);
        if (std::strcmp(c.file, "field.bfl") == 0) {
            const BK3DVECTOR m = MeshMiddle(*MeshNamed(t, "marker"));
            EXPECT_NEAR(m.x, c.markerX, 1e-3);
            EXPECT_NEAR(m.z, c.markerZ, 1e-3);
            // Mirrored polygons keep facing up: the top face's normal points to +y.
            float up = 0;
            const BK3DMESH& mk = *MeshNamed(t, "marker");
            // up starts at 0, so a marker whose polygons all face down stays at 0 and fails the
            // check.
            for (int i = 0; i < mk.NumPolys; ++i)
                up = std::fmax(up, mk.Poly[i].Normal.y);
            EXPECT_NEAR(up, 1.0f, 1e-4);
        }
        // Removing the tile frees the name testfield, so the next case's FindObject finds the new
        // tile.
        BKWorld->DeleteObject("testfield", true);
    }
}

TEST_F(TileObject, AccessorsOfTheStreet)
{
    // The street is 1x1, placed on field (1, 2) with one quarter turn.
    BK3DFIELDOBJECT* t = Tile("street.bfl", 1, 2, 1, 0);
    EXPECT_EQ(t->GetFieldX(), 1);
    EXPECT_EQ(t->GetFieldY(), 2);
    EXPECT_EQ(t->GetFieldFile(), "street.bfl");
    EXPECT_EQ(t->GetFieldName(), "Sample street");
    EXPECT_EQ(t->GetModelFile(), "street.p3d");
    EXPECT_EQ(t->GetHillReplacement(), "NONE");
    EXPECT_TRUE(t->GetFieldFlags() & FIELDFLAG_IS_CHECKPOINT);
    EXPECT_FLOAT_EQ(t->GetModelHeight(), 1.0f);
    // h1 h2 on a 1x1 tile turned once: (v1, h2, h1, v2).
    EXPECT_EQ(t->GetShiftConstraintH1(), 0);
    EXPECT_EQ(t->GetShiftConstraintH2(), 1);
    EXPECT_EQ(t->GetShiftConstraintV1(), 1);
    EXPECT_EQ(t->GetShiftConstraintV2(), 0);
    const BK3DVECTOR* gate = t->GetCheckpointGate();
    EXPECT_FLOAT_EQ(gate[0].x, -8.0f);
    EXPECT_FLOAT_EQ(gate[1].x, 8.0f);
    ASSERT_EQ(t->GetNumStuntDefs(), 2);
    // Stunt boxes moved with the tile: inside the tile's field in X and Z.
    const STUNTDEFINITION& s = t->GetStuntDefs()[0];
    // Field (1, 2) covers x from 20 to 40 and z from -60 to -40, so the first stunt's box must lie
    // within those limits.
    EXPECT_GE(s.Box1Min.x, 20.0f);
    EXPECT_LE(s.Box1Max.x, 40.0f);
    EXPECT_GE(s.Box1Min.z, -60.0f);
    EXPECT_LE(s.Box1Max.z, -40.0f);
    EXPECT_EQ(t->GetRotatedSizeX(), 1);
    // Rendering a tile directly ends the process with code 255 and the message shouldnt call!.
    // EXPECT_EXIT runs it in a death-test child, so the fixture itself survives.
    EXPECT_EXIT(t->Render(), testing::ExitedWithCode(255), "shouldnt call!");
}

TEST_F(TileObject, ATileWithoutCheckpointOrStuntsFailsThoseAccessors)
{
    BK3DFIELDOBJECT* t = Tile("field.bfl", 0, 0, 0, 0);
    EXPECT_EQ(t->GetNodeList(), nullptr);  // field.bfl has no node file
    EXPECT_EQ(t->GetNumVegetation(), 0);
    // Accessors guarded by an assertion exit with code 255, and the pattern matches the failed
    // condition's text.
    EXPECT_EXIT(t->GetCheckpointGate(), testing::ExitedWithCode(255), "FIELDFLAG_IS_CHECKPOINT");
    EXPECT_EXIT(t->GetStuntDefs(), testing::ExitedWithCode(255), "Field.NumStuntDefs > 0");
    // Without a node list, validation gives -1; with a list, it gives the node count, as
    // NodeListsComeTurnedAndMirrored checks.
    EXPECT_EQ(t->ValidateNodeList(), -1);
}

TEST_F(TileObject, NodeListsComeTurnedAndMirrored)
{
    struct Link {
        const char* from;
        const char* to;
        int quality;
    };
    // Slot names turn with the tile. On the street a quarter turn maps u to r, l to u and r to b,
    // so u1->m1 becomes r1->m1 and l1->r1_lift becomes u1->b1_lift. Mirroring then swaps l and r,
    // so r1 becomes l1.
    struct Case {
        const char* file;
        int rotation, mirrored;
        int nodes;
        std::vector<Link> links;
    } cases[] = {
        {"street.bfl",
         0,
         0,
         5,
         {{"u1", "m1", 100}, {"m1", "u1", 100}, {"m1", "b1", 50}, {"b1", "m1", 25}, {"l1", "r1_lift", 0}}},
        {"street.bfl",
         1,
         0,
         5,
         {{"r1", "m1", 100}, {"m1", "r1", 100}, {"m1", "l1", 50}, {"l1", "m1", 25}, {"u1", "b1_lift", 0}}},
        {"street.bfl",
         1,
         1,
         5,
         {{"l1", "m1", 100}, {"m1", "l1", 100}, {"m1", "r1", 50}, {"r1", "m1", 25}, {"u1", "b1_lift", 0}}},
        {"crossing.bfl",
         0,
         0,
         8,
         {{"u1", "m1", 100},
          {"m1", "m2", 50},
          {"m2", "m1", 50},
          {"m2", "r1", 100},
          {"m4", "b2", 25},
          {"m3_jump", "l2", 50}}},
        {"crossing.bfl",
         1,
         1,
         8,
         {{"l2", "m1", 100},
          {"m1", "m4", 50},
          {"m4", "m1", 50},
          {"m4", "b2", 100},
          {"m2", "r1", 25},
          {"m3_jump", "u1", 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " rotation " << c.rotation << " mirrored " << c.mirrored);
        BK3DFIELDOBJECT* t = Tile(c.file, 0, 0, c.rotation, c.mirrored);
        NODELIST* list = t->GetNodeList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetNumOfNodes(), c.nodes);
        ASSERT_EQ(list->GetNumOfLinks(), static_cast<int>(c.links.size()));
        // Streaming i into each failure shows which link in list order differed.
        for (size_t i = 0; i < c.links.size(); ++i) {
            const LINK* l = list->GetNodeListLink(static_cast<int>(i));
            EXPECT_EQ(NodeSlotToString(l->From), c.links[i].from) << i;
            EXPECT_EQ(NodeSlotToString(l->To), c.links[i].to) << i;
            EXPECT_EQ(l->Quality, c.links[i].quality) << i;
        }
        // With every link in place, validation returns the node count: 5 for the street and 8 for
        // the crossing.
        EXPECT_EQ(t->ValidateNodeList(), c.nodes);
        BKWorld->DeleteObject("testfield", true);
    }
    // The street's radii: "type u1 close" and "TYPE M1 Loose"; m1 keeps the
    // smallest radius of the links that start there.
    BK3DFIELDOBJECT* t = Tile("street.bfl", 0, 0, 0, 0);
    NODELIST* list = t->GetNodeList();
    EXPECT_EQ(list->GetNodeListNode(list->GetNodeIndex(SLOT_U1))->Radius, NODERADIUS_CLOSE);
    EXPECT_EQ(list->GetNodeListNode(list->GetNodeIndex(SLOT_M1))->Radius, NODERADIUS_LOOSE);
    // The two links that start at m1 are m1->u1 and m1->b1.
    EXPECT_EQ(list->GetNodeListNode(list->GetNodeIndex(SLOT_M1))->NumOfLinks, 2);
    EXPECT_EQ(list->GetNodeListNode(list->GetNodeIndex(SLOT_B1))->Radius, NODERADIUS_DEFAULT);
}

// The generator of the engine, written out again for the expected draws.
struct Generator {
    uint32_t state;
    // Returns bits 16 to 30 of the new state, so values range from 0 to 32767. Seed 1 gives state
    // 1103527590 and the draw 16838. Seeding this copy and BKsrand alike must give matching
    // sequences.
    int Next()
    {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }
};

// The crossing's model without vegetation, so that the variation's draws
// follow the seed directly.
const char* const VARY_BFL = "Brakkon tile object\r\nVaried crossing\r\ncrossing.p3d\r\n2 2\r\nGROUND_FLAT 0\r\n"
                             "NONE\r\n0.0\r\n0\r\n0\r\n0\r\ndefault\r\nstop\r\n\r\n"
                             "------------------- VEGETATION -------------------\r\n\r\nNO_VEGETATION\r\n";

TEST_F(TileObject, TexturesMeshesAndLightsVaryByTheGeneratorsDraws)
{
    {
        // Writes vary.bfl into the game's tile folder so that Tile can load it by name; the file
        // is closed before any tile reads it.
        std::FILE* f = std::fopen((root + "/TrkData/Tiles/vary.bfl").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(VARY_BFL, f);
        std::fclose(f);
    }
    // Each seed runs on two fields, x 0 and 1, because the paving's V offset differs between them
    // while every draw stays the same.
    for (uint32_t seed : {1u, 7u, 12345u, 4242u}) {
        SCOPED_TRACE(seed);
        for (int x : {0, 1}) {
            // BKsrand and the local copy get the same seed, so each draw the tile makes during
            // construction must match g.Next(), taken in the same order below.
            BKsrand(seed);
            Generator g{seed};
            BK3DFIELDOBJECT* t = Tile("vary.bfl", x, 0, 0, 0);
            // Textures in index order: comm01, comm08, floor5; then the rnd
            // meshes; then the light.
            const int comm = g.Next() % 5;
            EXPECT_STREQ(t->ModelTexture[1].Name,
                         comm == 0 ? "comm01.tga" : ("comm0" + std::to_string(comm + 2) + ".tga").c_str());
            // Bit 0 of shift moves U by 0.5 and bit 1 moves V by 0.5; for example, shift 3 gives
            // (0.5, 0.5).
            const int shift = g.Next() % 4;
            const BK3DPOLYGON& board = MeshNamed(t, "board")->Poly[0];
            EXPECT_FLOAT_EQ(board.U1, (shift == 1 || shift == 3) ? 0.5f : 0.0f);
            EXPECT_FLOAT_EQ(board.V1, (shift == 2 || shift == 3) ? 0.5f : 0.0f);
            const int fu = g.Next() % 2;
            g.Next();  // fv, forced to 0 for floor5.tga
            const BK3DPOLYGON& walk = MeshNamed(t, "walk")->Poly[0];
            EXPECT_FLOAT_EQ(walk.U1, fu ? 1.0f : 0.0f);
            EXPECT_FLOAT_EQ(walk.V1, 0.0f);
            // The decal's offsets are fixed at (0.5, 0.5) and take no draw, since the final BKrand
            // check would catch an extra one.
            const BK3DPOLYGON& decal = MeshNamed(t, "decal")->Poly[0];
            EXPECT_FLOAT_EQ(decal.U1, 0.5f);
            EXPECT_FLOAT_EQ(decal.V1, 0.5f);
            const BK3DPOLYGON& paving = MeshNamed(t, "paving")->Poly[0];
            EXPECT_FLOAT_EQ(paving.V1, x == 0 ? 0.5f : 0.75f);  // comm07 on field row 0
            g.Next();                                           // rnd0_cone: always hidden
            EXPECT_FALSE(MeshNamed(t, "rnd0_cone")->Flags & MESHFLAG_VISIBLE);
            // The post is hidden only when the draw modulo 10 is 0.
            const bool postHidden = g.Next() % 10 < 1;
            EXPECT_EQ((MeshNamed(t, "rnd9_post")->Flags & MESHFLAG_VISIBLE) == 0, postHidden);
            // f lies between 0.3 and 1.29, and the range factor between 0.9 and 1.098.
            const float f = static_cast<float>(g.Next() % 100) / 100.0f + 0.3f;
            const float range = static_cast<float>(g.Next() % 100) / 100.0f * 0.2f + 0.9f;
            // Each channel is clamped before truncation: 0xFF * 1.29 = 328.95, which becomes 255.
            auto channel = [f](uint32_t c) { return static_cast<uint32_t>(std::fmin(255.0f, c * f)); };
            ASSERT_EQ(t->NumLights, 1);
            // Only the low 24 bits are compared, and the expected value is the base colour
            // 0xA0C0FF scaled channel by channel.
            EXPECT_EQ(t->Light[0].Color & 0xFFFFFF, (channel(0xA0) << 16) | (channel(0xC0) << 8) | channel(0xFF));
            EXPECT_NEAR(t->Light[0].Range, 12.0f * range, 1e-4);
            EXPECT_EQ(BKrand(), g.Next());  // nothing else was drawn
            BKWorld->DeleteObject("testfield", true);
        }
    }
}

TEST_F(TileObject, DamagedMeshesAreWholeAgainAfterTheSwitch)
{
    BK3DFIELDOBJECT* t = Tile("field.bfl", 0, 0, 0, 0);
    BK3DMESH& marker = *MeshNamed(t, "marker");
    BK3DMESH& main = *MeshNamed(t, "main");
    // marker becomes the intact mesh of the pair: LOD default, wooden and hidden, as damage leaves
    // it.
    marker.Flags = (marker.Flags | MESHFLAG_ISLODDEFAULT | MESHFLAG_WOOD) & ~MESHFLAG_VISIBLE;
    // The twin as damage left it: shown and taking part in collisions.
    main.Flags = (main.Flags | MESHFLAG_ISLODDEFAULT | MESHFLAG_DESTROYED | MESHFLAG_VISIBLE) & ~MESHFLAG_NOCOLLISION;
    t->SwitchDamageMeshes();
    EXPECT_TRUE(marker.Flags & MESHFLAG_VISIBLE);
    EXPECT_FALSE(main.Flags & MESHFLAG_VISIBLE);
    EXPECT_TRUE(main.Flags & MESHFLAG_NOCOLLISION);  // hidden twins are no obstacle
}

TEST_F(TileObject, DeletedTilesLeaveThePoolsAndNewOnesJoin)
{
    // The pool is checked after a full scene is drawn, not right after construction.
    Tile("field.bfl", 0, 0, 0, 0, "a");
    BKRender->BeginScene();
    BKWorld->RenderWorld();
    BKRender->EndScene();
    ASSERT_EQ(BKWorld->PoolObjects.size(), 1u);
    // Deletion empties the pool at once, with no further frame drawn.
    BKWorld->DeleteObject("a", true);
    EXPECT_TRUE(BKWorld->PoolObjects.empty());
    auto* b = Tile("street.bfl", 1, 0, 0, 0, "b");
    Tile("crossing.bfl", 2, 0, 0, 0, "c");
    BKRender->BeginScene();
    BKWorld->RenderWorld();
    BKRender->EndScene();
    // Only b and c remain; the deleted a does not linger.
    EXPECT_EQ(BKWorld->PoolObjects.size(), 2u);
    EXPECT_EQ(b->PoolVisible, 1);
    ASSERT_GT(b->GetNumVegetation(), 0);
    // The street's first vegetation copy has its cluster marked as shown after the frame.
    EXPECT_EQ(b->GetVegetationCopy(0)->Cluster->Shown, 1);
}

}  // namespace

namespace {

// A 3 x 2 track: the crossing (2x2) on (0, 0) with its part markers, the
// default field on (2, 0).
class FakeGrid : public TILEGRID {
public:
    // The crossing spans fields (0..1, 0..1), and the default field sits on (2, 0); (2, 1) stays
    // empty.
    int GetNumFieldsX() const override { return 3; }
    int GetNumFieldsY() const override { return 2; }
    // Only the three fields that the crossing covers besides its origin report a part; the origins
    // and the empty field give 0.
    int GetFieldPart(int x, int y) const override
    {
        if (x == 1 && y == 0)
            return FIELDPART_RIGHTTOP;
        if (x == 0 && y == 1)
            return FIELDPART_LEFTBOTTOM;
        if (x == 1 && y == 1)
            return FIELDPART_RIGHTBOTTOM;
        return 0;
    }
    // A tile is returned only at its origin field, so the crossing's other three fields and (2, 1)
    // give null.
    BK3DFIELDOBJECT* GetFieldObject(int x, int y) const override
    {
        if (x == 0 && y == 0)
            return crossing;
        if (x == 2 && y == 0)
            return field;
        return nullptr;
    }
    BK3DFIELDOBJECT* crossing = nullptr;
    BK3DFIELDOBJECT* field = nullptr;
};

// Copies the polygons in mesh order, so later relighting cannot change vectors already taken.
std::vector<BK3DPOLYGON> Polygons(const BK3DFIELDOBJECT& t)
{
    std::vector<BK3DPOLYGON> out;
    for (int m = 0; m < t.NumMeshes; ++m)
        out.insert(out.end(), t.Mesh[m].Poly, t.Mesh[m].Poly + t.Mesh[m].NumPolys);
    return out;
}

TEST_F(TileObject, NeighboursLightTheTileOnceEach)
{
    FakeGrid grid;
    grid.crossing = Tile("crossing.bfl", 0, 0, 0, 0, "crossing");
    grid.field = Tile("field.bfl", 2, 0, 0, 0, "field");
    BK3DFIELDOBJECT& f = *grid.field;
    // With no grid set, this gives the lighting of the field on its own.
    f.UpdateLighting(true);
    const std::vector<BK3DPOLYGON> alone = Polygons(f);
    // Expected: the lighting without a track plus the crossing's lights once
    // (its corner lamp stands 2 units from the field).
    for (int m = 0; m < f.NumMeshes; ++m)
        ApplyPointLights(f.Mesh[m].Vertex, f.Mesh[m].NumPolys, f.Mesh[m].Poly, grid.crossing->NumLights,
                         grid.crossing->Light, nullptr);
    const std::vector<BK3DPOLYGON> expected = Polygons(f);
    // The grid is set only around the call and cleared at once, so later lighting sees no track.
    CurrentTileGrid = &grid;
    // The crossing covers four fields but must add its lights only once; lit equals expected only
    // then.
    f.UpdateLighting(true);
    CurrentTileGrid = nullptr;
    const std::vector<BK3DPOLYGON> lit = Polygons(f);
    ASSERT_EQ(lit.size(), expected.size());
    int brighter = 0;
    for (size_t i = 0; i < lit.size(); ++i)
        brighter += (lit[i].Color1 != alone[i].Color1) + (lit[i].Color2 != alone[i].Color2) +
                    (lit[i].Color3 != alone[i].Color3);
    // This guards against the crossing's light never reaching the field, in which case alone,
    // expected and lit would agree trivially.
    EXPECT_GT(brighter, 0);
    for (size_t i = 0; i < lit.size(); ++i) {
        EXPECT_EQ(lit[i].Color1, expected[i].Color1) << i;
        EXPECT_EQ(lit[i].Color3, expected[i].Color3) << i;
    }
}

TEST_F(TileObject, OnATrackPlantingIsSeededByTheFieldPosition)
{
    FakeGrid grid;
    // With a grid current, planting is seeded from field (2, 3), so the prior seeds 1000 and 1001
    // must give identical positions.
    CurrentTileGrid = &grid;
    std::vector<float> first;
    for (int k = 0; k < 2; ++k) {
        BKsrand(1000 + k);  // the track's seed replaces whatever state there was
        BK3DFIELDOBJECT* t = Tile("street.bfl", 2, 3, 0, 0);
        std::vector<float> xs;
        for (int i = 0; i < t->GetNumVegetation(); ++i)
            xs.push_back(t->GetVegetationCopy(i)->Position.x);
        if (k == 0)
            first = xs;
        else
            EXPECT_EQ(xs, first);
        BKWorld->DeleteObject("testfield", true);
    }
    CurrentTileGrid = nullptr;
    // An empty planting would make the equality above trivial.
    EXPECT_FALSE(first.empty());
}

}  // namespace

namespace {

TEST_F(TileObject, ReshadingTintsTreePolygonsWithTheShadowColour)
{
    BK3DFIELDOBJECT* t = Tile("crossing.bfl", 0, 0, 0, 0);
    int tree = -1;
    for (int i = 0; i < t->NumTextures; ++i)
        if (std::strcmp(t->ModelTexture[i].Name, "tree.tga") == 0)
            tree = i;
    ASSERT_GE(tree, 0);
    // Reshading tints polygons by their texture's material, so the tree texture must load as
    // MATERIAL_TREE.
    ASSERT_EQ(BKRender->GetTextureMaterial(t->ModelTexture[tree].TextureId), MATERIAL_TREE);
    t->ReshadeFieldObject();
    const BK3DMESH& m = *MeshNamed(t, "tree");
    // TexGroup is indexed by texture. First and Count give that texture's run of polygons within
    // the mesh.
    const BK3DTEXGROUP& g = m.TexGroup[tree];
    ASSERT_GT(g.Count, 0);
    for (int i = g.First; i < g.First + g.Count; ++i) {
        EXPECT_EQ(m.Poly[i].Color1 & 0xFFFFFF, VegetationShadowColor());
        EXPECT_EQ(m.Poly[i].Color3 & 0xFFFFFF, VegetationShadowColor());
    }
    // Other polygons keep their lighting.
    const BK3DMESH& main = *MeshNamed(t, "main");
    EXPECT_NE(main.Poly[0].Color1 & 0xFFFFFF, VegetationShadowColor());
    // A second reshade exits on MustReshade == 1, so the first call leaves the flag otherwise.
    EXPECT_EXIT(t->ReshadeFieldObject(), testing::ExitedWithCode(255), "MustReshade == 1");
}

TEST_F(TileObject, ConstructionArgumentsAreChecked)
{
    // Rotation must be 0 to 3, so 4 is one quarter turn too many.
    EXPECT_EXIT(Tile("field.bfl", 0, 0, 4, 0), testing::ExitedWithCode(255), "rot >= 0 && rot < 4");
    EXPECT_EXIT(new BK3DFIELDOBJECT("t", "field.bfl", 0, 0, 0, 0, 0.0f, -1.0f), testing::ExitedWithCode(255),
                "objheight >= 0");
    EXPECT_EXIT(Tile("nothere.bfl", 0, 0, 0, 0), testing::ExitedWithCode(255), "A tile object file doesn't exist!");
}

}  // namespace
