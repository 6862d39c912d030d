// tileview's overlays in the 3D view: the checkpoint area and the AI links of
// the tile (lines with arrow heads, node names, radius texts and circles).
// Everything is drawn at once over the finished world from fixed arrays.
#include <algorithm>

#include "animtext.h"
#include "engine.h"
#include "fatalerror.h"
#include "fieldobject.h"
#include "matrix.h"
#include "nodeslot.h"
#include "polyobj.h"
#include "renderstateblock.h"
#include "shadinginfo.h"
#include "tileview.h"
#include "vecops.h"

namespace {

constexpr uint32_t CORNER_COLOR = 0xFFFFFF;
constexpr uint32_t CHECKPOINT_DIFFUSE = 0x00FFFFFF;
constexpr uint32_t CHECKPOINT_SPECULAR = 0x7F000000;
constexpr uint32_t OVERLAY_SPECULAR = 0xFF000000;
constexpr uint32_t JUMP_LINK_COLOR = 0x8000FF;
constexpr int32_t LINE_BLEND = 1;
constexpr float JUMP_SLOT_LIMIT = SLOT_LIFT_Y;  // a lift slot (exactly 10) is no jump
constexpr float ARROW_CORNER = 0.25f;
constexpr float NODE_LIFT = 0.5f;
constexpr int CIRCLE_POINTS = 16;
constexpr float CIRCLE_STEP = 16.0f;  // 256ths of a turn between two circle points
constexpr uint8_t ALIGN_LEFT = 0, ALIGN_CENTRE = 1, ALIGN_RIGHT = 2;
constexpr int8_t NODE_FONT = 5;
constexpr float NODE_TEXT_SIZE = 5.0f;
constexpr float TEXT_DURATION = 10000.0f;

constexpr const char* WRONG_FROM_RADIUS_TEXT = "wrong 'from' radius!";
constexpr const char* WRONG_TO_RADIUS_TEXT = "wrong 'to' radius!";
constexpr int WRONG_FROM_RADIUS_LINE = 725;
constexpr int WRONG_TO_RADIUS_LINE = 734;

struct RADIUSSTYLE {
    const char* Text;
    uint32_t Color;
};
// The table is indexed by the radius code 0 to 4; code 0 has no text.
constexpr RADIUSSTYLE RADIUS_STYLES[NUM_NODE_RADII] = {
    {"", 0xFFFFFF}, {"=veryclose", 0xFF0000}, {"=close", 0xFF991F}, {"=loose", 0x2CD6D6}, {"=free", 0x341FFF},
};

// The fixed geometry of the overlays.
BK3DVERTEX CheckpointVertex[4];
// Each projected array runs parallel to the vertex array above it, index by index.
DUALTEXVERTEX CheckpointProjected[4];
BK3DPOLYGON CheckpointPolygon[4];
BK3DVERTEX ArrowVertex[6];
DUALTEXVERTEX ArrowProjected[6];
BK3DPOLYGON ArrowPolygon[8];
BK3DVERTEX LineVertex[2];
DUALTEXVERTEX LineProjected[2];
// There are CIRCLE_POINTS rim points, with the centre in the last slot.
BK3DVERTEX CircleVertex[CIRCLE_POINTS + 1];
DUALTEXVERTEX CirclePoint[CIRCLE_POINTS + 1];
BK3DPOLYGON CirclePolygon[CIRCLE_POINTS];

// Set before the first overlay polygon of a frame: depth writing off, depth
// test on, alpha test off.
bool OverlayStateSet = false;

// The vertex is zeroed first so that only its position carries data.
void SetVertex(BK3DVERTEX& v, const BK3DVECTOR& p)
{
    v = BK3DVERTEX{};
    v.x = p.x, v.y = p.y, v.z = p.z;
}

// The renderer writes the screen vertices into out, and then every vertex has its diffuse and
// specular colours overwritten.
void Project(int16_t n, const BK3DVERTEX* in, DUALTEXVERTEX* out, uint32_t diffuse, uint32_t specular)
{
    BKRender->ProjectVertices(n, in, reinterpret_cast<Vertex3D*>(out), nullptr);
    for (int16_t i = 0; i < n; ++i) {
        out[i].Diffuse = diffuse;
        out[i].Specular = specular;
    }
}

// The shared render state is set once per frame, on the first overlay polygon.
void BeginOverlayPolygons()
{
    if (!OverlayStateSet) {
        SharedRenderStateBlock.ZWriteEnable = 0;
        SharedRenderStateBlock.ZEnable = 1;
        SharedRenderStateBlock.AlphaTestEnable = 0;
        OverlayStateSet = true;
    }
    // The polygon path clears the flag after every list, so it is set before each.
    BKRender->AlphaCacheDrawing = 1;
}

// This packs screen x, y, z and rhw into the float array that RenderTransformedLine takes.
const float* ScreenPoint(const DUALTEXVERTEX& v, float out[4])
{
    out[0] = v.x, out[1] = v.y, out[2] = v.z, out[3] = v.rhw;
    return out;
}

void DrawNodeText(uint8_t alignX, const DUALTEXVERTEX& at, const char* text, uint32_t color)
{
    // Every polygon list turns depth writing on again when it is done: the
    // texts' quads must not write depth, or the radius discs drawn after them
    // are cut where the texts lie.
    BKRender->SetZWriteEnable(0);
    const VIDEOMODE& mode = *BKRender->CurrVMode;
    // The screen position is divided by the video mode's scale to get text coordinates, and the
    // text is centred vertically on the point.
    DrawAnimatedText(0, alignX, ALIGN_CENTRE, NODE_FONT, NODE_TEXT_SIZE, at.x / mode.ScaleX, at.y / mode.ScaleY, text,
                     color, 1.0f, 0.0f, TEXT_DURATION, 1.0f);
}

void DrawArrowHead(const BK3DVECTOR& a, const BK3DVECTOR& b)
{
    // u points from the target b back toward a; for a at (0,0,0) and b at (10,0,0), u is (-1,0,0),
    // the tip is at (9,0,0) and the base centre e is at (8,0,0).
    const BK3DVECTOR u = VNormalize(VSub(a, b));
    BK3DVECTOR c1, c2;
    OrthonormalBasis(u, c1, c2);
    // The four base corners sit 0.25 from e, along plus and minus each of the two axes
    // perpendicular to u.
    c1 = VScale(c1, ARROW_CORNER);
    c2 = VScale(c2, ARROW_CORNER);
    const BK3DVECTOR e = VAdd(b, VScale(u, 2.0f));
    SetVertex(ArrowVertex[0], e);
    SetVertex(ArrowVertex[1], VAdd(b, u));
    SetVertex(ArrowVertex[2], VAdd(e, c1));
    SetVertex(ArrowVertex[3], VAdd(e, c2));
    SetVertex(ArrowVertex[4], VSub(e, c1));
    SetVertex(ArrowVertex[5], VSub(e, c2));
    for (int16_t i = 0; i < 4; ++i) {
        // Polygons i and i+4 share the vertices corner i+2, tip 1 and centre 0, listed in opposite
        // order.
        SetPolygon(ArrowPolygon[i], static_cast<int16_t>(i + 2), 1, 1, 1, 1, 0, 0, 0, 0);
        SetPolygon(ArrowPolygon[i + 4], 0, 1, 1, 1, 1, 0, static_cast<int16_t>(i + 2), 0, 0);
    }
    for (BK3DPOLYGON& p : ArrowPolygon)
        SetPolygonColor(p, CORNER_COLOR);
    Project(6, ArrowVertex, ArrowProjected, CHECKPOINT_DIFFUSE, OVERLAY_SPECULAR);
    BeginOverlayPolygons();
    BKRender->RenderPolygons(8, ArrowPolygon, 6, ArrowVertex, ArrowProjected, TileView.WhiteTexture, nullptr, 1.0f,
                             SHADER_DIFFUSE);
}

void DrawRadiusCircle(const BK3DVECTOR& centre, int radius)
{
    const uint32_t color = RADIUS_STYLES[radius].Color;
    BK3DMATRIX turn;
    // Each turn is 16 of 256 steps, so 16 rim points close a full circle; the first point is
    // already turned once.
    MatrixRotationY(turn, CIRCLE_STEP);
    BK3DVECTOR v(0, 0, NodeRadiusToDistance(radius));
    for (int k = 0; k < CIRCLE_POINTS; ++k) {
        MatrixTransformPoint(turn, v);
        SetVertex(CircleVertex[k], VAdd(centre, v));
    }
    SetVertex(CircleVertex[CIRCLE_POINTS], centre);
    Project(CIRCLE_POINTS + 1, CircleVertex, CirclePoint, CHECKPOINT_DIFFUSE, OVERLAY_SPECULAR);
    float p[4], q[4];
    // The rim outline joins each point to the next, and the last wraps back to the first.
    for (int k = 0; k < CIRCLE_POINTS; ++k)
        BKRender->RenderTransformedLine(ScreenPoint(CirclePoint[k], p),
                                        ScreenPoint(CirclePoint[(k + 1) % CIRCLE_POINTS], q), LINE_BLEND, color);
    for (int k = 0; k < CIRCLE_POINTS; ++k) {
        // A fan of triangles joins the centre (index CIRCLE_POINTS) to each pair of neighbouring
        // rim points.
        SetPolygon(CirclePolygon[k], CIRCLE_POINTS, 0, 1, static_cast<int16_t>(k), 0, 0,
                   static_cast<int16_t>((k + 1) % CIRCLE_POINTS), 1, 1);
        SetPolygonColor(CirclePolygon[k], color);
    }
    BeginOverlayPolygons();
    BKRender->RenderPolygons(CIRCLE_POINTS, CirclePolygon, CIRCLE_POINTS + 1, CircleVertex, CirclePoint,
                             TileView.CircleTexture, nullptr, 1.0f, SHADER_ADDITIVEBLEND);
}

void DrawLink(const LINK& link)
{
    BK3DFIELDOBJECT& tile = *TileView.Tile;
    const BK3DVECTOR& position = *tile.GetObjectPosition();
    NODE from, to;
    from.Slot = link.From, from.Radius = link.FromRadius;
    to.Slot = link.To, to.Radius = link.ToRadius;
    // Slot offsets are taken from the tile's rotated size, and the raw offset heights are what
    // LinkColor tests.
    const BK3DVECTOR fromOffset = GetNodeSlotOffset(from, tile.GetRotatedSizeX(), tile.GetRotatedSizeY());
    const BK3DVECTOR toOffset = GetNodeSlotOffset(to, tile.GetRotatedSizeX(), tile.GetRotatedSizeY());
    // Both ends are raised by NODE_LIFT and lowered by half the tile's height; a tile of height 4
    // gives -1.5.
    const float lift = NODE_LIFT - tile.Height / 2;
    BK3DVECTOR a = VAdd(fromOffset, position), b = VAdd(toOffset, position);
    a.y += lift;
    b.y += lift;

    DrawArrowHead(a, b);

    SetVertex(LineVertex[0], a);
    SetVertex(LineVertex[1], b);
    Project(2, LineVertex, LineProjected, CHECKPOINT_DIFFUSE, OVERLAY_SPECULAR);
    float p[4], q[4];
    BKRender->RenderTransformedLine(ScreenPoint(LineProjected[0], p), ScreenPoint(LineProjected[1], q), LINE_BLEND,
                                    LinkColor(link.Quality, fromOffset.y, toOffset.y));

    // Node names are right-aligned and radius texts left-aligned at the same point, so the two sit
    // on either side of it.
    DrawNodeText(ALIGN_RIGHT, LineProjected[0], NodeSlotToString(link.From).c_str(), CORNER_COLOR);
    DrawNodeText(ALIGN_RIGHT, LineProjected[1], NodeSlotToString(link.To).c_str(), CORNER_COLOR);

    // Both radii are checked before RADIUS_STYLES is indexed for the circle and the radius texts.
    if (link.FromRadius < 0 || link.FromRadius >= NUM_NODE_RADII)
        ErrorMessageInt(WRONG_FROM_RADIUS_TEXT, "from.Radius", link.FromRadius, TILEVIEW_SOURCE,
                        WRONG_FROM_RADIUS_LINE);
    if (link.ToRadius < 0 || link.ToRadius >= NUM_NODE_RADII)
        ErrorMessageInt(WRONG_TO_RADIUS_TEXT, "to.Radius", link.ToRadius, TILEVIEW_SOURCE, WRONG_TO_RADIUS_LINE);

    DrawRadiusCircle(b, link.ToRadius);

    DrawNodeText(ALIGN_LEFT, LineProjected[0], RadiusText(link.FromRadius), RadiusColor(link.FromRadius));
    DrawNodeText(ALIGN_LEFT, LineProjected[1], RadiusText(link.ToRadius), RadiusColor(link.ToRadius));
}

}  // namespace

const char* RadiusText(int radius) { return RADIUS_STYLES[radius].Text; }

uint32_t RadiusColor(int radius) { return RADIUS_STYLES[radius].Color; }

uint32_t LinkColor(int16_t quality, float fromHeight, float toHeight)
{
    // The test is strictly greater than, so a height of exactly 10 still gets the quality colour.
    if (fromHeight > JUMP_SLOT_LIMIT || toHeight > JUMP_SLOT_LIMIT)
        return JUMP_LINK_COLOR;
    const float s = quality;
    // The result has red and green only; quality 25 gives 255 and 127, or 0xFF7F00, and quality 75
    // gives 127 and 255.
    const auto red = static_cast<uint32_t>(std::min(1.0f, (100.0f - s) / 50.0f) * 255.0f);
    const auto green = static_cast<uint32_t>(std::min(1.0f, s / 50.0f) * 255.0f);
    return red * 65536 + green * 256;
}

void DrawCheckpointArea()
{
    BK3DFIELDOBJECT& tile = *TileView.Tile;
    // Only checkpoint tiles get the area drawn.
    if (!(tile.GetFieldFlags() & FIELDFLAG_IS_CHECKPOINT))
        return;
    const BK3DVECTOR& p = *tile.GetObjectPosition();
    const BK3DVECTOR* gate = tile.GetCheckpointGate();
    const BK3DVECTOR& g0 = gate[0];
    const BK3DVECTOR& g1 = gate[1];
    // The gate's two corners set the rectangle's x and y extents, which lie in the plane through
    // the tile's z.
    SetVertex(CheckpointVertex[0], BK3DVECTOR(p.x + g0.x, p.y + g0.y, p.z));
    SetVertex(CheckpointVertex[1], BK3DVECTOR(p.x + g1.x, p.y + g0.y, p.z));
    SetVertex(CheckpointVertex[2], BK3DVECTOR(p.x + g1.x, p.y + g1.y, p.z));
    SetVertex(CheckpointVertex[3], BK3DVECTOR(p.x + g0.x, p.y + g1.y, p.z));
    // The rectangle is split into triangles 0-1-2 and 0-2-3, and each is listed again in reverse
    // order.
    SetPolygon(CheckpointPolygon[0], 0, 0, 0, 1, 0, 0, 2, 0, 0);
    SetPolygon(CheckpointPolygon[1], 0, 0, 0, 2, 0, 0, 3, 0, 0);
    SetPolygon(CheckpointPolygon[2], 0, 0, 0, 2, 0, 0, 1, 0, 0);
    SetPolygon(CheckpointPolygon[3], 0, 0, 0, 3, 0, 0, 2, 0, 0);
    for (BK3DPOLYGON& polygon : CheckpointPolygon)
        SetPolygonColor(polygon, CORNER_COLOR);
    Project(4, CheckpointVertex, CheckpointProjected, CHECKPOINT_DIFFUSE, CHECKPOINT_SPECULAR);
    BeginOverlayPolygons();
    BKRender->RenderPolygons(4, CheckpointPolygon, 4, CheckpointVertex, CheckpointProjected, TileView.RedTexture,
                             nullptr, 1.0f, SHADER_ADDITIVEBLEND);
}

void DrawAILinks()
{
    // Nothing is drawn when the overlay is switched off or the tile has no node list.
    const NODELIST* nodes = TileView.Tile->GetNodeList();
    if (!ShowAIInfo || !nodes)
        return;
    for (int i = 0; i < nodes->GetNumOfLinks(); ++i)
        DrawLink(*nodes->GetNodeListLink(i));
    // The arrow heads wait in the white texture's batch: drawn now, over the world.
    BKRender->FlushTextureBatches();
}

void DrawTileViewOverlays()
{
    // Clearing the flag makes the first overlay polygon of this frame set the shared render state
    // again.
    OverlayStateSet = false;
    DrawCheckpointArea();
    DrawAILinks();
    DrawLodPanel();
    DrawTitleAndHelp();
}
