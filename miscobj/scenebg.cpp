/*
 * Builds and draws a track's background in two passes each frame: a textured ground skirt around
 * the track area, then the horizon model. The constructor picks the model from scenery and
 * ambience, falls back to a default when that file is absent, and keeps the object static off the
 * world. SetGroundSize must be given the real track size before the skirt covers anything. Render
 * saves and restores the renderer's fog and view range around the ground pass, then places each
 * horizon mesh around the interpolated camera.
 */
#include "scenebg.h"

#include "colors.h"
#include "fatalerror.h"
#include "filename.h"
#include "gametimer.h"
#include "logfile.h"
#include "nativepath.h"
#include "path.h"
#include "renderstateblock.h"
#include "world.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float RING_OFFSET[3] = {700, 350, 310};
constexpr float RING_HEIGHT = -1.0f;
constexpr float INNER_HEIGHT = -5.0f;
constexpr float GROUND_PASS_EXTRA = 80.0f;
constexpr float GROUND_VIEW_RANGE = 3000.0f;
constexpr float GROUND_NEAR = 0.3f;
constexpr uint32_t GROUND_SHADER = 0x4000;
constexpr float MIN_HORIZON_AREA = 600.0f;
constexpr float LOW_CAMERA = 30.0f, HIGH_CAMERA = 60.0f;
constexpr float LOW_FACTOR = 0.995f;
constexpr float MIN_WORLD_RADIUS = 600.0f, MAX_WORLD_RADIUS = 900.0f, MAX_HORIZON_SCALE = 1000.0f;

}  // namespace

// Morning and evening use the first scenery's models whatever the scenery; otherwise scenery 2
// with "day.amb" gives "scene3_day.p3d".
String SCENERYBACKGROUND::HorizonModelName(uint8_t scenery, const String& ambience)
{
    if (ambience == "morn.amb")
        return "scene1_morn.p3d";
    if (ambience == "even.amb")
        return "scene1_even.p3d";
    return "scene" + IntToString(scenery + 1) + "_" + RemoveFileExtension(ambience) + ".p3d";
}

SCENERYBACKGROUND::SCENERYBACKGROUND(const char* name, uint8_t scenery, const String& ambience)
    : BK3DPOLYGONOBJECT(name, OBJFLAG_EVERVISIBLE | OBJFLAG_POLYGONDATA)
{
    BKASSERT(scenery >= SCENERY_GERMAN && scenery <= SCENERY_ALPS);
    RegisterClassName(CLASSNAME_SCENERYBACKGROUND);
    AlwaysApplyTransforms = 0;
    Scenery = scenery;
    // Until SetGroundSize every corner is the origin and every triangle uses
    // corner 0 alone: the ground pass draws nothing visible, from set values.
    for (BK3DVERTEX& v : GroundVertex)
        v = BK3DVERTEX{};
    for (BK3DPOLYGON& p : GroundPolygon)
        p = BK3DPOLYGON{};

    String model = HorizonModelName(scenery, ambience);
    // PathExists gets the bare model name, so the current folder is switched to the model folder
    // first, but only when a renderer and directory object exist.
    if (BKRender && BKDir)
        BKDir->ChangeDir(BKRender->ModelFolderKey);
    if (!PathExists(model)) {
        WriteLog("Scenery background model '" + model + "' could not be found! Using default background horizon...\n");
        model = DEFAULT_HORIZON_MODEL;
    }
    LoadP3D(model.c_str(), P3DLOAD_ALL, "");
    // Each model texture's reference is dropped and taken again by name, and RenderHorizon draws
    // with the id stored here.
    if (BKRender)
        for (int t = 0; t < NumTextures; ++t) {
            BKRender->DereferenceTexture(ModelTexture[t].Name);
            ModelTexture[t].TextureId = static_cast<uint16_t>(BKRender->ReferenceTexture(ModelTexture[t].Name, 0));
            BKRender->FillGammaCompensationTexture(ModelTexture[t].Name);
        }
    BKWorld->MakeObjectStaticOffWorld(this);
    // A renderer is required: without one the id is TEX_NOT_IN_LIST and the assertion stops. The
    // destructor drops this reference.
    TrackGroundTexID =
        BKRender ? static_cast<uint16_t>(BKRender->ReferenceTexture(GROUND_TEXTURE, 0)) : TEX_NOT_IN_LIST;
    BKASSERT_TEXT(TrackGroundTexID != TEX_NOT_IN_LIST, "TrackGroundTexID != (BK3DTEXID) TEX_NOT_IN_LIST");
}

SCENERYBACKGROUND::~SCENERYBACKGROUND()
{
    if (BKRender)
        BKRender->DereferenceTexture(GROUND_TEXTURE);
}

void SCENERYBACKGROUND::TimeStep(float dt) { BK3DOBJECT::TimeStep(dt); }

// The box ignores Position and spans 100000 units each way from the origin.
void SCENERYBACKGROUND::UpdateBoundingBox()
{
    BoundsMin = BK3DVECTOR(-BACKGROUND_BOX, -BACKGROUND_BOX, -BACKGROUND_BOX);
    BoundsMax = BK3DVECTOR(BACKGROUND_BOX, BACKGROUND_BOX, BACKGROUND_BOX);
    BoundingRadius = BACKGROUND_BOX;
}

void SCENERYBACKGROUND::SetGroundSize(float W, float D)
{
    GroundSizeX = W;
    GroundSizeZ = D;
    // The track area runs from x 0 to W and z 0 to -D; RenderHorizon measures the camera's offset
    // from this centre.
    GroundCentre = BK3DVECTOR(W * 0.5f, 0, -D * 0.5f);
    // Corner k of ring r is vertex r*4+k. Rings 0 to 2 reach 700, 350 and 310 beyond the area at
    // height -1, and ring 3 reuses 310 at height -5. E.g. W 1000, D 600: ring 0 spans x -700 to
    // 1700, z 700 to -1300.
    for (int ring = 0; ring < 4; ++ring) {
        const float o = RING_OFFSET[ring < 3 ? ring : 2];
        const float y = ring < 3 ? RING_HEIGHT : INNER_HEIGHT;
        const float corners[4][2] = {{-o, o}, {W + o, o}, {W + o, -D - o}, {-o, -D - o}};
        for (int k = 0; k < 4; ++k) {
            BK3DVERTEX& v = GroundVertex[ring * 4 + k];
            v = BK3DVERTEX{};
            v.x = corners[k][0];
            v.y = y;
            v.z = corners[k][1];
        }
    }
    // Triangles 0-7 join ring 0 to ring 1 and 8-15 join ring 1 to ring 2, one quad per side split
    // in two, with side 3-0 first; 16 and 17 cover ring 3's quad.
    int t = 0;
    auto tri = [&](int a, int b, int c) {
        GroundPolygon[t] = BK3DPOLYGON{};
        GroundPolygon[t].P1 = static_cast<int16_t>(a);
        GroundPolygon[t].P2 = static_cast<int16_t>(b);
        GroundPolygon[t].P3 = static_cast<int16_t>(c);
        ++t;
    };
    tri(0, 4, 7);
    tri(0, 7, 3);
    for (int i = 0; i < 3; ++i) {
        tri(i + 1, i + 5, i + 4);
        tri(i + 1, i + 4, i);
    }
    tri(4, 8, 11);
    tri(4, 11, 7);
    for (int i = 0; i < 3; ++i) {
        tri(i + 5, i + 9, i + 8);
        tri(i + 5, i + 8, i + 4);
    }
    tri(12, 13, 14);
    tri(12, 14, 15);
    const uint32_t colour = MakeColor(66, 70, 60) | 0xFF000000u;
    for (int i = 0; i < GROUND_TRIANGLES; ++i) {
        BK3DPOLYGON& p = GroundPolygon[i];
        p.Color1 = p.Color2 = p.Color3 = colour;
        // Each pair maps one quad: the even triangle takes the (0,0),(1,0),(1,1) half of the
        // texture and the odd one the (0,0),(1,1),(0,1) half.
        if (i >= GROUND_TRIANGLES_DRAWN)
            continue;
        if (i % 2 == 0) {
            p.U1 = 0, p.V1 = 0, p.U2 = 1, p.V2 = 0, p.U3 = 1, p.V3 = 1;
        } else {
            p.U1 = 0, p.V1 = 0, p.U2 = 1, p.V2 = 1, p.U3 = 0, p.V3 = 1;
        }
    }
}

void SCENERYBACKGROUND::Render()
{
    if (!BKRender)
        return;
    RenderGround();
    RenderHorizon();
}

void SCENERYBACKGROUND::RenderGround()
{
    RenderEngine& e = *BKRender;
    const float cameraY = e.Camera.GetCameraPosition()->y;
    // Only ring 0, the outermost, rises to the camera's height (never below 0), so the skirt
    // slopes up from ring 1 outwards.
    for (int k = 0; k < 4; ++k)
        GroundVertex[k].y = cameraY > 0 ? cameraY : 0;
    // Fog distance and view range are saved here and restored after the ground is drawn.
    const float far = e.FogDistance;
    e.FogDistance = far + GROUND_PASS_EXTRA;
    e.SetupFog();
    const float range = e.GetViewRange();
    e.SetViewRange(GROUND_VIEW_RANGE);
    e.SetDepthRange(GROUND_NEAR, GROUND_VIEW_RANGE);
    e.SetupView();
    SharedRenderStateBlock.Reserved988 = 0;
    // With depth writes off, the skirt leaves no depth for the objects drawn after it.
    e.SetZWriteEnable(0);

    e.ProjectVertices(GROUND_CORNERS, GroundVertex, GroundScreenVertex, nullptr);
    e.RenderPolygons(GROUND_TRIANGLES_DRAWN, GroundPolygon, GROUND_CORNERS, GroundVertex,
                     reinterpret_cast<DUALTEXVERTEX*>(GroundScreenVertex), TrackGroundTexID, nullptr, 1.0f,
                     GROUND_SHADER);
    e.FlushAlphaCache();

    e.SetViewRange(range);
    e.SetDepthRange(0, 0);
    e.SetupView();
    SharedRenderStateBlock.Reserved988 = 1;
    e.SetZWriteEnable(1);
    e.FogDistance = far;
    e.SetupFog();
}

void SCENERYBACKGROUND::RenderHorizon()
{
    RenderEngine& e = *BKRender;
    const BK3DVECTOR C = e.Camera.GetInterpolatedCameraPosition(GameTimer ? GameTimer->GetTimerBlend() : 1.0f);
    // u and v are 0.5 at the track centre and change by 1 per S units, S at least 600: S 1000 with
    // the camera 300 right of centre gives u 0.8.
    const float S = std::max({GroundSizeX, GroundSizeZ, MIN_HORIZON_AREA});
    const float u = (C.x - GroundCentre.x) * 0.5f / (S * 0.5f) + 0.5f;
    const float v = (C.z - GroundCentre.z) * 0.5f / (S * 0.5f) + 0.5f;
    // k is 0.995 at or below height 30, 1 from 60, linear between: 0.9975 at 45.
    float k = LOW_FACTOR;
    if (C.y >= HIGH_CAMERA)
        k = 1.0f;
    else if (C.y > LOW_CAMERA)
        k = LOW_FACTOR + (C.y - LOW_CAMERA) * (1.0f - LOW_FACTOR) / (HIGH_CAMERA - LOW_CAMERA);
    // Radius clamped to 600-900 plus the current camera's distance from the world centre, capped
    // at 1000, over Length: 700 + 200 over 450 gives scale 2.
    const float R =
        BKWorld ? std::clamp(BKWorld->GetWorldRadius(), MIN_WORLD_RADIUS, MAX_WORLD_RADIUS) : MIN_WORLD_RADIUS;
    BK3DVECTOR centre = BKWorld ? BKWorld->GetWorldCentre() : BK3DVECTOR(0, 0, 0);
    const BK3DVECTOR& now = *e.Camera.GetCameraPosition();
    const float dx = now.x - centre.x, dy = now.y - centre.y, dz = now.z - centre.z;
    const float L = std::min(R + std::sqrt(dx * dx + dy * dy + dz * dz), MAX_HORIZON_SCALE);
    const float scale = Length > 0 ? L / Length : 1.0f;

    DUALTEXVERTEX* screen = e.GetScreenVertexBuffer();
    for (int m = 0; m < NumMeshes; ++m) {
        BK3DMESH& mesh = Mesh[m];
        BK3DMATRIX matrix;
        MatrixIdentity(matrix);
        // The mesh moves with the camera, shifted back a tenth of its length times u and v, and
        // rises k times the camera's height plus a quarter (scenery 1) or 1/5.5 of its height.
        matrix[0] = matrix[5] = matrix[10] = scale;
        matrix[12] = C.x - mesh.Length * (u * 0.1f);
        matrix[13] = k * C.y + (Scenery == 1 ? mesh.Height * 0.25f : mesh.Height / 5.5f);
        matrix[14] = C.z - mesh.Length * (v * 0.1f);
        MatrixCopy(mesh.RenderMatrix, matrix);
        e.ProjectVertices(mesh.NumVertices, mesh.Vertex, reinterpret_cast<Vertex3D*>(screen), matrix);
        // Every mesh reuses the one screen buffer, so its groups are drawn before the next mesh is
        // projected over it.
        for (int t = 0; t < NumTextures; ++t) {
            const BK3DTEXGROUP& g = mesh.TexGroup[t];
            if (g.Count > 0)
                e.RenderScreenTriangles(g.Count, mesh.Poly + g.First, mesh.NumVertices, mesh.Vertex, screen,
                                        ModelTexture[t].TextureId);
        }
    }
}
