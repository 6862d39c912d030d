/*
 * Builds the scenery around the track area. It places four corner pieces, then strips of randomly
 * chosen models along each edge, then shorter remainder pieces. Every piece is a BK3DTERRAINOBJECT
 * appended to TerrainObjPtr, with NumTerrainObjects counting them. The destructor deletes them by
 * name, along with the horizon and sun flare. The random generator is seeded from the area size,
 * so the same size yields the same layout. After building, lighting is refreshed and the polygons
 * of the tree material are tinted with the shadow colour.
 */
#include "offworld.h"

#include "colors.h"
#include "bbmmanag.h"
#include "engine.h"
#include "fatalerror.h"
#include "logfile.h"
#include "random.h"
#include "scenebg.h"
#include "sunflare.h"
#include "world.h"

namespace {

// The texture material whose polygons TintShadingType2Meshes tints.
constexpr uint32_t TREE_MATERIAL = 2;
// Turn values in units where 64 is a quarter turn and 128 a half turn.
constexpr float QUARTER = 64.0f;
constexpr float HALF_TURN = 128.0f;

struct StripPiece {
    const char* Model;
    int Width;  // in units of 160
};

struct SceneryModels {
    const char* Corner;
    const char* Rest[3];  // 80, 40, 20
    // Scenery 0 leaves this table empty and uses PLAIN_PIECES and the feature models instead.
    // Repeated entries make a model more likely: race5 comes up 3 times in 6.
    StripPiece Strip[6];  // by rand() mod 6, sceneries 1 and 2
};

const SceneryModels SCENERY_MODELS[3] = {
    {"terrain1.p3d", {"terrain4.p3d", "terrain3.p3d", "terrain2.p3d"}, {}},
    {"race1.p3d",
     {"race4.p3d", "race3.p3d", "race2.p3d"},
     {{"racet1.p3d", 2}, {"racet2.p3d", 1}, {"racet3.p3d", 1}, {"race5.p3d", 3}, {"race5.p3d", 3}, {"race5.p3d", 3}}},
    {"alps1.p3d",
     {"alps4.p3d", "alps3.p3d", "alps2.p3d"},
     {{"alps5a.p3d", 1},
      {"alps5b.p3d", 3},
      {"alps5b.p3d", 3},
      {"alps5c.p3d", 3},
      {"alps5c.p3d", 3},
      {"alps5d.p3d", 1}}},
};

const char* const PLAIN_PIECES[5] = {"terrain5a.p3d", "terrain5b.p3d", "terrain5c.p3d", "terrain5e.p3d",
                                     "terrain5f.p3d"};

// The four strips: along x at the top and bottom, along z on the left and right.
enum Strip { TOP, BOTTOM, LEFT, RIGHT };
// For scenery 0, a strip piece that opens a feature uses START_MODEL and the piece that closes it
// uses END_MODEL. The two are swapped between strips whose turns differ.
const char* const START_MODEL[4] = {"terraint3.p3d", "terraint1.p3d", "terraint1.p3d", "terraint3.p3d"};
const char* const END_MODEL[4] = {"terraint1.p3d", "terraint3.p3d", "terraint3.p3d", "terraint1.p3d"};
const float STRIP_TURN[4] = {0, HALF_TURN, -QUARTER, QUARTER};

// Model extents without loading a piece: taken from the piece once made.
struct Frame {
    float X, Z;  // far corner of the track area: X = NumFieldsX * 20, Z = -NumFieldsY * 20
};

}  // namespace

// Loads the whole model and hands the object to the world as static off-world scenery.
BK3DTERRAINOBJECT::BK3DTERRAINOBJECT(const char* name, const char* model)
    : BK3DPOLYGONOBJECT(name, OBJFLAG_EVERVISIBLE | OBJFLAG_POLYGONDATA)
{
    RegisterClassName(CLASSNAME_BK3DTERRAINOBJECT);
    AlwaysApplyTransforms = 1;
    LoadP3D(model, P3DLOAD_ALL, "");
    BKWorld->MakeObjectStaticOffWorld(this);
}

OffworldTerrain::OffworldTerrain(int16_t sizex, int16_t sizey, uint8_t scenery, const String& ambience)
{
    WriteLog("Create offworld terrain...\n");
    NumTerrainObjects = 0;
    // Pointers are cleared first because BuildOffworldTerrain can return before placing any piece.
    for (BK3DTERRAINOBJECT*& p : TerrainObjPtr)
        p = nullptr;
    BuildOffworldTerrain(sizex, sizey, scenery, ambience);
}

OffworldTerrain::~OffworldTerrain()
{
    WriteLog("Delete offworld terrain...\n");
    for (int i = 0; i < NumTerrainObjects; ++i) {
        BKWorld->DeleteObject(TerrainObjPtr[i]->GetObjectName(), true);
        TerrainObjPtr[i] = nullptr;
    }
    NumTerrainObjects = 0;
    for (const char* name : {HORIZON_OBJECT_NAME, SUNFLARE_OBJECT_NAME})
        if (BKWorld->ObjectExists(name))
            BKWorld->DeleteObject(name, true);
}

BK3DTERRAINOBJECT* OffworldTerrain::GetTerrainObject(int16_t id) const
{
    // id must lie in 0 to NumTerrainObjects - 1.
    BKASSERT(id >= 0 && id < NumTerrainObjects);
    return TerrainObjPtr[id];
}

BK3DTERRAINOBJECT* OffworldTerrain::AddPiece(const char* model, float turn, float x, float z)
{
    auto* piece = new BK3DTERRAINOBJECT(BK3DOBJECT::GetUniqueName(), model);
    // Turns the piece about its own position before reading its height, then lifts it by half that
    // height.
    if (turn != 0)
        piece->RotateY(*piece->GetObjectPosition(), turn);
    const float h = piece->Height;
    piece->SetPositionXYZ(x, h * 0.5f, z);
    TerrainObjPtr[NumTerrainObjects++] = piece;
    return piece;
}

void OffworldTerrain::BuildOffworldTerrain(int16_t sizex, int16_t sizey, uint8_t scenery, const String& ambience)
{
    BKASSERT(sizex > 2);
    BKASSERT(sizey > 2);
    // The background is made before the scenery check, so even an unsupported scenery gets a
    // horizon. The Alps get no sun flare.
    new SCENERYBACKGROUND(HORIZON_OBJECT_NAME, scenery, ambience);
    if (scenery > SCENERY_ALPS) {
        BKERRORINT("Unsupported scenery! Should not come here!", "scenery", scenery);
        return;
    }
    if (scenery != SCENERY_ALPS)
        new SUNFLARE(SUNFLARE_OBJECT_NAME);
    BuildLandscape(sizex, sizey, scenery);
    BKWorld->UpdateOffWorldObjects();
    for (int i = 0; i < NumTerrainObjects; ++i)
        if (TerrainObjPtr[i]) {
            TerrainObjPtr[i]->UpdateLighting(true);
            TintShadingType2Meshes(TerrainObjPtr[i]);
        }
}

void OffworldTerrain::BuildLandscape(int16_t sizex, int16_t sizey, uint8_t scenery)
{
    const SceneryModels& models = SCENERY_MODELS[scenery];
    const float X = sizex * 20.0f, Z = -sizey * 20.0f;

    // Corners: d is the corner model's depth.
    NumTerrainObjects = 0;
    const float cornerTurn[4] = {0, QUARTER, -QUARTER, HALF_TURN};
    for (int c = 0; c < 4; ++c) {
        auto* piece = new BK3DTERRAINOBJECT(BK3DOBJECT::GetUniqueName(), models.Corner);
        if (cornerTurn[c] != 0)
            piece->RotateY(*piece->GetObjectPosition(), cornerTurn[c]);
        // Depth is read after the turn. Each corner lies just outside the area: c 0 at (-d/2,
        // d/2), c 1 past X, c 2 past Z, and c 3 past both.
        const float d = piece->Depth, h = piece->Height;
        const float px = (c == 0 || c == 2) ? -d / 2 : X + d / 2;
        const float pz = c < 2 ? d / 2 : Z - d / 2;
        piece->SetPositionXYZ(px, h / 2, pz);
        TerrainObjPtr[NumTerrainObjects++] = piece;
    }

    // Places one strip piece: along x at z (top/bottom) or along z at x (left/right).
    // The piece's own depth decides how far outside the area it lies.
    auto place = [&](Strip s, const char* model, float along) {
        auto* piece = new BK3DTERRAINOBJECT(BK3DOBJECT::GetUniqueName(), model);
        if (STRIP_TURN[s] != 0)
            piece->RotateY(*piece->GetObjectPosition(), STRIP_TURN[s]);
        const float d = piece->Depth, h = piece->Height;
        switch (s) {
        case TOP: piece->SetPositionXYZ(along, h / 2, d / 2); break;
        case BOTTOM: piece->SetPositionXYZ(along, h / 2, Z - d / 2); break;
        case LEFT: piece->SetPositionXYZ(-d / 2, h / 2, along); break;
        case RIGHT: piece->SetPositionXYZ(X + d / 2, h / 2, along); break;
        }
        TerrainObjPtr[NumTerrainObjects++] = piece;
        return piece;
    };

    // One strip of n full units; returns the cursor it reached.
    auto strip = [&](Strip s, int n) {
        // Top and bottom strips advance along +x; left and right advance along -z, since the area
        // lies at negative z.
        const float sign = (s == TOP || s == BOTTOM) ? 1.0f : -1.0f;
        float cursor = 0;
        if (scenery == 0) {
            bool before = false;
            for (int i = 0; i < n; ++i) {
                const int u = BKrand() % 100;
                // A piece opens a feature with a chance of about two thirds, or about three
                // quarters right after another opened. The last piece never opens one, so every
                // feature is closed.
                const float p = before ? 0.75f : 0.66f;
                const bool after = static_cast<float>(u) / 100.0f > 1.0f - p && i < n - 1;
                const char* model;
                // A piece both closing and opening a feature is a middle piece, terraint2 one time
                // in three.
                if (before && after)
                    model = BKrand() % 3 == 0 ? "terraint2.p3d" : "terraint4.p3d";
                else if (after)
                    model = START_MODEL[s];
                else if (before)
                    model = END_MODEL[s];
                else
                    model = PLAIN_PIECES[BKrand() % 5];
                place(s, model, cursor + sign * TERRAIN_UNIT / 2);
                cursor += sign * TERRAIN_UNIT;
                before = after;
            }
        } else {
            int k = 0;
            while (k < n) {
                const StripPiece* piece;
                // Draws again until the piece fits the units left. Both tables hold width-1
                // pieces, so the loop ends.
                do
                    piece = &models.Strip[BKrand() % 6];
                while (k + piece->Width > n);
                // The position needs the piece's own length: made at the cursor, then moved.
                BK3DTERRAINOBJECT* made = place(s, piece->Model, 0);
                // The piece is centred by its own length from the cursor, but the cursor advances
                // by its Width in units. This makes k reach exactly n.
                const float l = made->Length;
                BK3DVECTOR p = *made->GetObjectPosition();
                if (s == TOP || s == BOTTOM)
                    p.x = cursor + l / 2;
                else
                    p.z = cursor - l / 2;
                made->SetPositionXYZ(p.x, p.y, p.z);
                cursor += sign * piece->Width * TERRAIN_UNIT;
                k += piece->Width;
            }
        }
        return cursor;
    };

    // Rest of an edge after the full units: 80, 40 and 20 pieces.
    auto division = [](int s, bool rest[3]) {
        // Splits what remains of an edge of s fields after the full units into pieces of 80, 40
        // and 20. For example, a remainder of 140 yields all three.
        int r = (s * 20) % static_cast<int>(TERRAIN_UNIT);
        rest[0] = rest[1] = rest[2] = false;
        if (r >= 80)
            rest[0] = true, r -= 80;
        if (r >= 40)
            rest[1] = true, r -= 40;
        BKASSERT_TEXT(r <= 20, "Remaining <= 20");
        if (r == 20)
            rest[2] = true;
    };
    const float restLength[3] = {80, 40, 20};

    // Sizes 10 x 6 and 6 x 10 give the same seed.
    BKsrand(static_cast<unsigned>(sizex * sizey));
    const int nx = (sizex * 20) / static_cast<int>(TERRAIN_UNIT);
    strip(TOP, nx);
    // Both strips advance the same n units, so the bottom strip's end cursor also serves the top
    // remainder pieces.
    float cursor = strip(BOTTOM, nx);
    bool rest[3];
    division(sizex, rest);
    for (int r = 0; r < 3; ++r)
        if (rest[r]) {
            place(TOP, models.Rest[r], cursor + restLength[r] / 2);
            place(BOTTOM, models.Rest[r], cursor + restLength[r] / 2);
            cursor += restLength[r];
        }

    const int nz = (sizey * 20) / static_cast<int>(TERRAIN_UNIT);
    strip(LEFT, nz);
    cursor = strip(RIGHT, nz);
    division(sizey, rest);
    for (int r = 0; r < 3; ++r)
        if (rest[r]) {
            // On the z edges the cursor runs negative, so each remainder piece is centred half its
            // length beyond it.
            place(LEFT, models.Rest[r], cursor - restLength[r] / 2);
            place(RIGHT, models.Rest[r], cursor - restLength[r] / 2);
            cursor -= restLength[r];
        }
}

void OffworldTerrain::TintShadingType2Meshes(BK3DTERRAINOBJECT* piece)
{
    if (!BKRender)
        return;
    const uint32_t shadow = BKRender->GetColorCWord();  // the shadow colour of the time of day
    for (int t = 0; t < piece->NumTextures; ++t) {
        if (BKRender->GetTextureMaterial(piece->ModelTexture[t].TextureId) != TREE_MATERIAL)
            continue;
        // Only the polygons of this texture's group in each mesh are blended, each vertex colour
        // with the shadow colour at factor 1.
        for (int m = 0; m < piece->NumMeshes; ++m) {
            BK3DMESH& mesh = piece->Mesh[m];
            const BK3DTEXGROUP& g = mesh.TexGroup[t];
            for (int i = g.First; i < g.First + g.Count; ++i) {
                BK3DPOLYGON& p = mesh.Poly[i];
                p.Color1 = BlendColors(shadow, p.Color1, 1.0f);
                p.Color2 = BlendColors(shadow, p.Color2, 1.0f);
                p.Color3 = BlendColors(shadow, p.Color3, 1.0f);
            }
        }
    }
}
