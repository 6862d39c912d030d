/*
 * Draws the current vegetation set's placing area as an eight-vertex, twelve-triangle box over the
 * tile, with a swaying preview of its plant at the centre, and turns mouse input into camera
 * orbits and area drags. CreateAreaMarkers must run once first to set up the triangles and
 * texture. UpdateAreaMarkers then rebuilds the box vertices from the current set plus any pending
 * drag offset and scale. While the button is held, HandleAreaDrag changes only AreaDrag and the
 * markers. On release it writes the result into PForgeInfo's current set, snaps and clamps it to
 * the tile, and resets AreaDrag.
 */
#include "vegdisplay.h"

#include "vegeditor.h"
#include "vegsection.h"

#include "bbmmanag.h"
#include "controlinterface.h"
#include "fatalerror.h"
#include "matrix.h"
#include "platform/messagebox.h"
#include "polyobj.h"
#include "sceneservices.h"
#include "vegobject.h"

#include <algorithm>
#include <cmath>
#include <cstring>

VEGVIEW VegView;
VEGAREADRAG AreaDrag;
BK3DVERTEX AreaVertices[AREA_VERTICES] = {};
BK3DPOLYGON AreaPolygons[AREA_POLYGONS];
DUALTEXVERTEX AreaScreenVertices[AREA_VERTICES] = {};
float PreviewTime = 0;

namespace {

constexpr int16_t KEY_LEFT_SHIFT = 0x2A;
constexpr int16_t KEY_RIGHT_SHIFT = 0x36;
constexpr int16_t KEY_LEFT_CTRL = 0x1D;
constexpr int16_t KEY_RIGHT_CTRL = 0x9D;
constexpr uint32_t SHADER_ADDITIVE = 512;
// The smallest side a resize may produce, and the base size used for a box with less.
constexpr float MIN_AREA_EXTENSION = 0.05f;
// Shown sides are at least this wide, and release snaps a box only when both sides exceed it.
constexpr float MIN_SHOWN_EXTENSION = 0.5f;

// Corners and colour of the twelve triangles: sides at larger and smaller z,
// smaller and larger x, top and bottom.
struct AREATRIANGLE {
    int16_t a, b, c;
    uint32_t color;
};
// Indices 0 to 3 are the bottom corners (-x+z, +x+z, +x-z, -x-z) and 4 to 7 the same corners at
// the top, as UpdateAreaMarkers fills them.
constexpr AREATRIANGLE AREA_TRIANGLES[AREA_POLYGONS] = {
    {0, 1, 5, 0xBB2244}, {0, 5, 4, 0xBB2244}, {2, 3, 7, 0xBB2244}, {2, 7, 6, 0xBB2244},
    {3, 0, 4, 0xDD4422}, {3, 4, 7, 0xDD4422}, {1, 2, 6, 0xDD4422}, {1, 6, 5, 0xDD4422},
    {6, 7, 5, 0x662222}, {5, 7, 4, 0x662222}, {1, 0, 2, 0x662222}, {2, 0, 3, 0x662222},
};

// Zero until CreateAreaMarkers references the area texture.
uint16_t AreaTexture = 0;

// The extension a resize starts from: a tile file may give an area no width,
// which no factor could size.
float ResizedExtension(float e) { return e < MIN_AREA_EXTENSION ? MIN_AREA_EXTENSION : e; }

// An extension put on whole units, toward zero but never to no area at all.
float SnappedExtension(float e) { return std::max(1.0f, std::trunc(e)); }

// Unchecked index; callers rely on CurrSet being a valid set.
VEGETATIONINSTANCETEMP& CurrentSet() { return PForgeInfo.Set[PForgeInfo.CurrSet]; }

// Matches the set's file name exactly against the listed files; null when it is not listed.
VEGETATIONOBJECT* SetVegetation()
{
    for (int i = 0; i < NumVegFiles; ++i)
        if (VegFiles[i].VegName == CurrentSet().VegFile)
            return VegFiles[i].VegObject;
    return nullptr;
}

// The camera's view direction flat on the ground, normalised when not zero.
BK3DVECTOR FlatViewDirection()
{
    BK3DVECTOR v = BKRender->Camera.GetCameraDirection();
    v.y = 0;
    const float len = std::sqrt(v.x * v.x + v.z * v.z);
    // Looking straight down leaves x and z at zero, and the drag math then yields no offset and a
    // scale of 1.
    if (len > 0) {
        v.x /= len;
        v.z /= len;
    }
    return v;
}

}  // namespace

void ResetAreaDrag() { AreaDrag = VEGAREADRAG{}; }

// Triangle corners get texture coordinates of 0 and a flat colour per face pair, so the box shows
// colour only.
void CreateAreaMarkers()
{
    for (int i = 0; i < AREA_POLYGONS; ++i) {
        const AREATRIANGLE& t = AREA_TRIANGLES[i];
        SetPolygon(AreaPolygons[i], t.a, 0, 0, t.b, 0, 0, t.c, 0, 0);
        SetPolygonColor(AreaPolygons[i], t.color);
    }
    AreaTexture = static_cast<uint16_t>(BKRender->ReferenceTexture(AREA_TEXTURE, 0));
}

void UpdateAreaMarkers()
{
    // With no sets, the box shows a 20 by 20 area centred at (10, -10), the same values AddVegSet
    // gives a new set.
    BK3DVECTOR c(10.0f, 0, -10.0f), s(20.0f, 0.2f, 20.0f);
    if (PForgeInfo.NumSets > 0) {
        const VEGETATIONINSTANCETEMP& set = CurrentSet();
        c = BK3DVECTOR(set.Center.x + AreaDrag.DragOffset.x, set.YPosAuto ? 0.0f : set.YPos,
                       set.Center.z + AreaDrag.DragOffset.z);
        // The pending drag scale multiplies the stored box. Example: Box.x 4 with DragScale.x 1.5
        // shows 6, so hx is 3 and a centre at x 10 spans 7 to 13.
        s = BK3DVECTOR(set.Box.x * AreaDrag.DragScale.x, TileHeight(), set.Box.z * AreaDrag.DragScale.z);
        if (s.x < MIN_SHOWN_EXTENSION)
            s.x = MIN_SHOWN_EXTENSION;
        if (s.z < MIN_SHOWN_EXTENSION)
            s.z = MIN_SHOWN_EXTENSION;
    }
    const float hx = s.x / 2, hz = s.z / 2, y1 = c.y + s.y;
    const float corners[4][2] = {{-hx, hz}, {hx, hz}, {hx, -hz}, {-hx, -hz}};
    for (int i = 0; i < 4; ++i) {
        AreaVertices[i] = BK3DVERTEX{};
        AreaVertices[i].x = c.x + corners[i][0];
        AreaVertices[i].y = c.y;
        AreaVertices[i].z = c.z + corners[i][1];
        // The top corner copies its bottom corner, raised to y1.
        AreaVertices[i + 4] = AreaVertices[i];
        AreaVertices[i + 4].y = y1;
    }
}

void DrawSetVegetation()
{
    // Without sets, neither box nor preview is drawn.
    if (PForgeInfo.NumSets == 0)
        return;
    BKRender->ProjectScreenVertices(AREA_VERTICES, AreaVertices, AreaScreenVertices, nullptr);
    BKRender->RenderPolygons(AREA_POLYGONS, AreaPolygons, AREA_VERTICES, AreaVertices, AreaScreenVertices, AreaTexture,
                             nullptr, 1.0f, SHADER_ADDITIVE);
    VEGETATIONOBJECT* o = SetVegetation();
    if (!o || o->GetNumMeshes() == 0 || o->GetTextureCount() == 0)
        return;
    // Preview time advances only on frames that draw the preview, so the sway pauses while nothing
    // is shown.
    PreviewTime += BKRender->GetFrameTime();
    const VEGETATIONVALUES& v = o->GetValues();
    BK3DMATRIX m, x, y;
    MatrixIdentity(m);
    // The preview uses the midpoint scale; MinScaling 0.8 and MaxScaling 1.2 give 1.0.
    const float scale = (v.MinScaling + v.MaxScaling) * 0.5f;
    m[0] = m[5] = m[10] = scale;
    // The X tilt swings at half the Y tilt's rate, both by WindBend, so the plant sways in two
    // directions out of step.
    MatrixRotationX(x, std::sin(v.WindBendSpeed * 0.5f * PreviewTime) * v.WindBend);
    MatrixRotationY(y, std::sin(v.WindBendSpeed * PreviewTime) * v.WindBend);
    MatrixMultiply(m, x);
    MatrixMultiply(m, y);
    const VEGETATIONINSTANCETEMP& set = CurrentSet();
    m[12] = set.Center.x;
    m[13] = set.YPosAuto ? 0.0f : set.YPos;
    m[14] = set.Center.z;
    BK3DMESH& mesh = o->GetMeshes()[0];
    // Recolours the polygons of the vegetation object's own first mesh, not a copy, unless its
    // colour mode is VEGCOLOR_DARK.
    if (o->GetRenderingColor() != VEGCOLOR_DARK)
        for (int i = 0; i < mesh.NumPolys; ++i)
            SetPolygonColor(mesh.Poly[i], 0xCCCCCC);
    // The renderer draws from projected vertices: the mesh goes into the
    // screen vertex buffer with the sway matrix first, then is drawn with no
    // matrix.
    DUALTEXVERTEX* screen = BKRender->GetScreenVertexBuffer();
    BKRender->ProjectScreenVertices(mesh.NumVertices, mesh.Vertex, screen, m);
    BKRender->RenderPolygons(mesh.NumPolys, mesh.Poly, mesh.NumVertices, mesh.Vertex, screen,
                             o->GetTextures()[0].TextureId, nullptr, 0.0f, 0);
}

void UpdateModelView()
{
    // While an area is being dragged, the mouse moves the area, not the camera.
    if (AreaDrag.DraggingArea)
        return;
    BKASSERT_TEXT(PForgeInfo.Model != nullptr, "PForgeInfo.Model != NULL");
    const int16_t mx = BKControl->GetMouseX(), my = BKControl->GetMouseY();
    // Deltas are taken from the previous call, so LastMouse must be current before the first call,
    // as ResetModelView ensures.
    const float dx = static_cast<float>(mx - VegView.LastMouseX), dy = static_cast<float>(my - VegView.LastMouseY);
    VegView.LastMouseX = mx;
    VegView.LastMouseY = my;
    const bool left = BKControl->LeftMouseClicked(), right = BKControl->RightMouseClicked();
    // Left button: yaw and pitch change by 0.5 per pixel of mouse movement. Right button: moving
    // the mouse up shortens the distance by 0.1 per pixel.
    if (left) {
        VegView.ViewYaw += dx * 0.5f;
        VegView.ViewPitch += dy * 0.5f;
    }
    if (right)
        VegView.ViewDistance -= dy * 0.1f;
    // The orbit offset is recomputed only while a button is held; otherwise the camera keeps its
    // last offset.
    if (left || right) {
        BK3DVECTOR p(0, 0, -VegView.ViewDistance);
        BK3DMATRIX rx, ry;
        MatrixRotationX(rx, -VegView.ViewPitch);
        MatrixRotationY(ry, -VegView.ViewYaw);
        MatrixTransformPoint(rx, p);
        MatrixTransformPoint(ry, p);
        VegView.ViewOffset = p;
    }
    BKRender->Camera.SetCameraAngles(VegView.ViewPitch, VegView.ViewYaw, 0);
    // The camera orbits a point 2 units above the middle of the tile's box. z is subtracted
    // because tile z runs from minus the depth to 0.
    BKRender->Camera.SetCameraPositionXYZ(VegView.ViewOffset.x + TileLength() / 2,
                                          VegView.ViewOffset.y + 2.0f + TileHeight() / 2,
                                          VegView.ViewOffset.z - TileDepth() / 2);
}

void ResetModelView()
{
    // Requires a loaded model. A radius of 20 gives a distance of 30.
    VegView.ViewDistance = 1.5f * PForgeInfo.Model->ModelRadius;
    VegView.ViewYaw = 0;
    VegView.ViewPitch = -32.0f;
    // d is the distance times the square root of one half, so the offset (0, d, -d) has the full
    // distance as its length; for 30, d is about 21.2.
    const float d = VegView.ViewDistance * std::sqrt(0.5f);
    VegView.ViewOffset = BK3DVECTOR(0, d, -d);
    VegView.LastMouseX = BKControl->GetMouseX();
    VegView.LastMouseY = BKControl->GetMouseY();
    UpdateModelView();
    PForgeInfo.Model->MarkMoved();
}

void HandleAreaDrag()
{
    // Ctrl moves and Shift sizes; with both held the drag moves. The drag stays active only while
    // the left button and a modifier are down, so letting go of either ends it.
    const bool ctrl = BKControl->IsInputDown(KEY_LEFT_CTRL) || BKControl->IsInputDown(KEY_RIGHT_CTRL);
    const bool shift = BKControl->IsInputDown(KEY_LEFT_SHIFT) || BKControl->IsInputDown(KEY_RIGHT_SHIFT);
    const bool active = BKControl->LeftMouseClicked() && (shift || ctrl);
    const float mx = BKControl->GetMouseX(), my = BKControl->GetMouseY();
    VEGETATIONINSTANCETEMP& set = CurrentSet();
    // The first frame only records the start point and the mode; the set is not touched until
    // release.
    if (active && !AreaDrag.DraggingArea) {
        AreaDrag.DraggingArea = 1;
        AreaDrag.DragStartX = mx;
        AreaDrag.DragStartY = my;
        AreaDrag.DragMoves = ctrl ? 1 : 0;
        return;
    }
    if (active) {
        const BK3DVECTOR v = FlatViewDirection();
        const float dx = mx - AreaDrag.DragStartX, dy = my - AreaDrag.DragStartY;
        // The screen delta is turned onto the ground with the flat view direction. Viewing along
        // +z, across is dx and along is dy, so a move of 20 pixels right gives an offset of +1 in
        // x.
        const float across = dx * v.z - dy * v.x, along = dy * v.z + dx * v.x;
        if (AreaDrag.DragMoves) {
            AreaDrag.DragOffset.x = across * 0.05f;
            AreaDrag.DragOffset.z = -along * 0.05f;
        } else {
            BK3DVECTOR& k = AreaDrag.DragScale;
            // Offset and scale are measured from the drag start, not added up frame by frame.
            // Viewing along +z, 40 pixels right gives a factor of 2.
            k.x = 1 + across * 0.025f;
            k.z = 1 - along * 0.025f;
            const float ex = ResizedExtension(set.Box.x), ez = ResizedExtension(set.Box.z);
            // Keeps each side between 0.05 and the tile size. Box.x 4 on a tile 10 long with
            // factor 3 would make 12, so the factor becomes 2.5.
            if (ex * k.x < MIN_AREA_EXTENSION)
                k.x = MIN_AREA_EXTENSION / ex;
            if (ez * k.z < MIN_AREA_EXTENSION)
                k.z = MIN_AREA_EXTENSION / ez;
            if (ex * k.x > TileLength())
                k.x = TileLength() / ex;
            if (ez * k.z > TileDepth())
                k.z = TileDepth() / ez;
        }
        UpdateAreaMarkers();
        return;
    }
    // Reaching here with DraggingArea set means the drag just ended, and its result is committed.
    if (!AreaDrag.DraggingArea)
        return;
    Beep();
    set.Center.x += AreaDrag.DragOffset.x;
    set.Center.z += AreaDrag.DragOffset.z;
    if (!AreaDrag.DragMoves) {
        set.Box.x = ResizedExtension(set.Box.x) * AreaDrag.DragScale.x;
        set.Box.z = ResizedExtension(set.Box.z) * AreaDrag.DragScale.z;
    }
    // Snapping leaves very small boxes alone. Otherwise centres are cut to half units toward zero
    // (7.3 becomes 7.0, -4.8 becomes -4.5) and sides to whole units.
    if (set.Box.x > MIN_SHOWN_EXTENSION && set.Box.z > MIN_SHOWN_EXTENSION) {
        set.Center.x = std::trunc(set.Center.x * 2) * 0.5f;
        set.Center.z = std::trunc(set.Center.z * 2) * 0.5f;
        set.Box.x = SnappedExtension(set.Box.x);
        set.Box.z = SnappedExtension(set.Box.z);
    }
    const float length = TileLength(), depth = TileDepth();
    // The box is pushed back inside the tile, with x from 0 to the length and z from minus the
    // depth to 0. A box 4 wide centred at x 1 would start at -1, so its centre moves to 2.
    if (set.Center.x - set.Box.x / 2 < 0)
        set.Center.x = set.Box.x / 2;
    if (set.Center.z + set.Box.z / 2 > 0)
        set.Center.z = -set.Box.z / 2;
    if (set.Center.x + set.Box.x / 2 > length)
        set.Center.x = length - set.Box.x / 2;
    if (set.Center.z - set.Box.z / 2 < -depth)
        set.Center.z = set.Box.z / 2 - depth;
    // The drag must be reset before UpdateAreaMarkers. Otherwise the markers would add the offset
    // and scale already written into the set a second time.
    ResetAreaDrag();
    // A mouse edit changes the set like a typed value: it must not be lost
    // on quitting without a question.
    PForgeInfo.Changed = 1;
    UpdateAreaMarkers();
    UpdateVegetationControls();
}
