// The 3D view of the editor: the orbit camera around the tile, the mouse drag
// of the edited box and the two boxes of the current set, drawn additively
// with the edited one outlined.
#include <cmath>

#include "controlinterface.h"
#include "engine.h"
#include "matrix.h"
#include "polyobj.h"
#include "stunt.h"
#include "stuntsets.h"

// Shared by the mouse handler, DropBox and UpdateStuntBoxGeometry: while Dragging is set, Offset
// is drawn on the current box but not stored in it.
STUNTDRAGSTATE StuntDrag;
STUNTCAMERASTATE StuntCamera;

namespace {

constexpr float CAMERA_TURN_PER_PIXEL = 0.5f;
constexpr float CAMERA_ZOOM_PER_PIXEL = 0.1f;
// The start distance is 1.5 times the model's bounding radius.
constexpr float CAMERA_RADIUS_FACTOR = 1.5f;
constexpr float CAMERA_START_PITCH = -32.0f;
constexpr float CAMERA_LIFT = 2.0f;
constexpr float CAMERA_DISTANCE_WITHOUT_TILE = 30.0f;
// 20 pixels of mouse motion move a box 1 unit.
constexpr float DRAG_PER_PIXEL = 0.05f;
// A box thinner than 1 unit on an axis is drawn 1 unit thick, so a zero extension still shows.
constexpr float MIN_DRAWN_EXTENSION = 1.0f;
constexpr int16_t KEY_LEFT_SHIFT = 42, KEY_RIGHT_SHIFT = 54, KEY_LEFT_CONTROL = 29, KEY_RIGHT_CONTROL = 157;
constexpr uint32_t OUTLINE_COLOR = 0x000000;

// Signs of the half extensions of the eight corners: bottom 0 to 3, top 4 to 7.
constexpr int CORNER_SIGNS[8][3] = {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1},
                                    {-1, 1, 1},  {1, 1, 1},  {1, 1, -1},  {-1, 1, -1}};

// P indexes CORNER_SIGNS. The UVs lie in the upper half of the texture, and CreateStuntBoxes
// shifts them by 0.5 in V for the second box.
struct BOXTRIANGLE {
    int16_t P[3];
    float UV[3][2];
    uint32_t Color[2];  // box 1, box 2
};
// Two triangles per face: front and back, left and right sides, then top and bottom, each face
// pair with its own colour per box.
constexpr BOXTRIANGLE BOX_TRIANGLES[12] = {
    {{0, 1, 5}, {{1, 0.5f}, {0, 0.5f}, {0, 0}}, {0xBB2244, 0x4422BB}},
    {{0, 5, 4}, {{1, 0.5f}, {0, 0}, {1, 0}}, {0xBB2244, 0x4422BB}},
    {{2, 3, 7}, {{1, 0.5f}, {0, 0.5f}, {0, 0}}, {0xBB2244, 0x4422BB}},
    {{2, 7, 6}, {{1, 0.5f}, {0, 0}, {1, 0}}, {0xBB2244, 0x4422BB}},
    {{3, 0, 4}, {{1, 0.5f}, {0, 0.5f}, {0, 0}}, {0xDD4422, 0x2244DD}},
    {{3, 4, 7}, {{1, 0.5f}, {0, 0}, {1, 0}}, {0xDD4422, 0x2244DD}},
    {{1, 2, 6}, {{1, 0.5f}, {0, 0.5f}, {0, 0}}, {0xDD4422, 0x2244DD}},
    {{1, 6, 5}, {{1, 0.5f}, {0, 0}, {1, 0}}, {0xDD4422, 0x2244DD}},
    {{6, 7, 5}, {{1, 0.5f}, {0, 0.5f}, {1, 0}}, {0x662222, 0x222266}},
    {{5, 7, 4}, {{1, 0}, {0, 0.5f}, {0, 0}}, {0x662222, 0x222266}},
    {{1, 0, 2}, {{0, 0}, {1, 0}, {0, 0.5f}}, {0x662222, 0x222266}},
    {{2, 0, 3}, {{0, 0.5f}, {1, 0}, {1, 0.5f}}, {0x662222, 0x222266}},
};
// The bottom ring, the top ring, then the four verticals, used for the outline of the edited box.
constexpr int BOX_EDGES[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                  {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

// The display data of one box; the renderer keeps pointers to them until the frame's alpha pass.
struct STUNTBOXDISPLAY {
    BK3DVERTEX Corner[8] = {};
    DUALTEXVERTEX Projected[8] = {};
    BK3DPOLYGON Triangle[12];
    BK3DVECTOR Position[8];
    // Stays 0xFFFF until CreateStuntBoxes references the texture.
    uint16_t Texture = 0xFFFF;
};
STUNTBOXDISPLAY Boxes[2];

bool ShiftDown() { return BKControl->IsInputDown(KEY_LEFT_SHIFT) || BKControl->IsInputDown(KEY_RIGHT_SHIFT); }
bool CtrlDown() { return BKControl->IsInputDown(KEY_LEFT_CONTROL) || BKControl->IsInputDown(KEY_RIGHT_CONTROL); }

// Truncates toward zero: 1.7 gives trunc(3.4)*0.5 = 1.5, and -1.7 gives -1.5.
float SnapToHalf(float v) { return std::trunc(v * 2.0f) * 0.5f; }

// Offset must be zeroed before UpdateStuntBoxGeometry, since that function adds it again to the
// current box.
void DropBox()
{
    SINGLESTUNT& set = StuntsInfo.Set[StuntsInfo.CurrSet];
    BK3DVECTOR& centre = set.Center[StuntsInfo.CurrBox];
    const BK3DVECTOR before = centre;
    const BK3DVECTOR moved(centre.x + StuntDrag.Offset.x, centre.y + StuntDrag.Offset.y, centre.z + StuntDrag.Offset.z);
    centre = SnapDroppedBox(moved, set.Extension[StuntsInfo.CurrBox], TileLength(), TileDepth());
    StuntDrag.Dragging = 0;
    StuntDrag.Offset = BK3DVECTOR(0, 0, 0);
    // A moved box is an unsaved change like a typed value.
    if (centre.x != before.x || centre.y != before.y || centre.z != before.z)
        StuntsInfo.Modified = 1;
    UpdateStuntBoxGeometry();
    UpdateStuntControls();
}

}  // namespace

// Clamps run in order: left, floor and near side first, then the far x and z ends, so the far ends
// win. With length 10 and extension x 14, c.x is first set to 7, then to 10 - 7 = 3.
BK3DVECTOR SnapDroppedBox(BK3DVECTOR c, const BK3DVECTOR& e, float length, float depth)
{
    c = BK3DVECTOR(SnapToHalf(c.x), SnapToHalf(c.y), SnapToHalf(c.z));
    if (c.x - e.x * 0.5f < 0)
        c.x = e.x * 0.5f;
    if (c.y - e.y * 0.5f < STUNT_BOX_FLOOR)
        c.y = e.y * 0.5f + STUNT_BOX_FLOOR;
    if (c.z + e.z * 0.5f > 0)
        c.z = -e.z * 0.5f;
    if (c.x + e.x * 0.5f > length)
        c.x = length - e.x * 0.5f;
    if (c.z - e.z * 0.5f < -depth)
        c.z = e.z * 0.5f - depth;
    return c;
}

void ResetStuntCamera()
{
    StuntCamera.Distance =
        StuntsInfo.Model ? CAMERA_RADIUS_FACTOR * StuntsInfo.Model->BoundingRadius : CAMERA_DISTANCE_WITHOUT_TILE;
    StuntCamera.Yaw = 0;
    StuntCamera.Pitch = CAMERA_START_PITCH;
    // Puts the camera at 45 degrees up and back: a distance of 30 gives side = sqrt(450), about
    // 21.2.
    const float side = std::sqrt(StuntCamera.Distance * StuntCamera.Distance * 0.5f);
    StuntCamera.Offset = BK3DVECTOR(0, side, -side);
    // Records the mouse position so that the next UpdateStuntCamera sees a zero delta and does not
    // jump.
    StuntCamera.LastMouseX = BKControl->GetMouseX();
    StuntCamera.LastMouseY = BKControl->GetMouseY();
    UpdateStuntCamera();
    if (StuntsInfo.Model)
        StuntsInfo.Model->MarkMoved();
}

void UpdateStuntCamera()
{
    // The left button drags the box while Dragging is set, so it must not also turn the camera.
    if (StuntDrag.Dragging)
        return;
    const int16_t mx = BKControl->GetMouseX(), my = BKControl->GetMouseY();
    // Deltas are taken every frame, even with no button held, so pressing a button later starts
    // from a zero step. For example, 10 pixels of dx with the left button add 5 to the yaw.
    const float dx = static_cast<float>(mx - StuntCamera.LastMouseX);
    const float dy = static_cast<float>(my - StuntCamera.LastMouseY);
    StuntCamera.LastMouseX = mx;
    StuntCamera.LastMouseY = my;
    const bool left = BKControl->LeftMouseClicked(), right = BKControl->RightMouseClicked();
    if (left || right) {
        if (left) {
            StuntCamera.Yaw += CAMERA_TURN_PER_PIXEL * dx;
            StuntCamera.Pitch += CAMERA_TURN_PER_PIXEL * dy;
        }
        if (right)
            StuntCamera.Distance -= CAMERA_ZOOM_PER_PIXEL * dy;
        // The offset (0, 0, -Distance) is turned by the pitch about x, then by the yaw about y.
        // The position then adds it to the tile centre lifted by CAMERA_LIFT.
        BK3DVECTOR offset(0, 0, -StuntCamera.Distance);
        BK3DMATRIX turn;
        MatrixRotationX(turn, -StuntCamera.Pitch);
        MatrixTransformPoint(turn, offset);
        MatrixRotationY(turn, -StuntCamera.Yaw);
        MatrixTransformPoint(turn, offset);
        StuntCamera.Offset = offset;
    }
    BKRender->Camera.SetCameraAngles(StuntCamera.Pitch, StuntCamera.Yaw, 0);
    BKRender->Camera.SetCameraPositionXYZ(TileLength() * 0.5f + StuntCamera.Offset.x,
                                          TileHeight() * 0.5f + CAMERA_LIFT + StuntCamera.Offset.y,
                                          -TileDepth() * 0.5f + StuntCamera.Offset.z);
}

void HandleStuntBoxMouse()
{
    if (StuntsInfo.NumSets == 0)
        return;
    const bool ctrl = CtrlDown();
    // Shift moves the box up and down; Ctrl moves it on the ground, and Ctrl wins when both are
    // held. Releasing either the button or the keys drops the box.
    if (BKControl->LeftMouseClicked() && (ShiftDown() || ctrl)) {
        const float mx = BKControl->GetMouseX(), my = BKControl->GetMouseY();
        if (!StuntDrag.Dragging) {
            // The first frame only records the start point. Later frames measure from it, so
            // Offset is a total, not an accumulated step.
            StuntDrag.Dragging = 1;
            StuntDrag.StartX = mx;
            StuntDrag.StartY = my;
            StuntDrag.GroundPlane = ctrl ? 1 : 0;
            return;
        }
        const float dx = mx - StuntDrag.StartX, dy = my - StuntDrag.StartY;
        if (!StuntDrag.GroundPlane) {
            // The mouse moving up (negative dy) lifts the box: 20 pixels up gives +1.
            StuntDrag.Offset = BK3DVECTOR(0, -DRAG_PER_PIXEL * dy, 0);
        } else {
            // The view direction is flattened and normalised. Vertical mouse motion moves the box
            // along it and horizontal motion along its perpendicular. A camera looking straight
            // down leaves d zero, so the box does not move.
            BK3DVECTOR d = BKRender->Camera.GetCameraDirection();
            d.y = 0;
            if (d.x != 0 || d.z != 0) {
                const float l = std::sqrt(d.x * d.x + d.z * d.z);
                d.x /= l;
                d.z /= l;
            }
            const BK3DVECTOR side(-d.z, 0, d.x);
            StuntDrag.Offset =
                BK3DVECTOR(-DRAG_PER_PIXEL * (dy * d.x + dx * side.x), 0, -DRAG_PER_PIXEL * (dy * d.z + dx * side.z));
        }
        UpdateStuntBoxGeometry();
    } else if (StuntDrag.Dragging) {
        DropBox();
    }
}

void CreateStuntBoxes()
{
    for (int box = 0; box < 2; ++box) {
        STUNTBOXDISPLAY& b = Boxes[box];
        for (int t = 0; t < 12; ++t) {
            const BOXTRIANGLE& s = BOX_TRIANGLES[t];
            BK3DPOLYGON& p = b.Triangle[t];
            p = BK3DPOLYGON();
            // Box 1 samples the lower half of the texture.
            const float dv = box == 0 ? 0.0f : 0.5f;
            p.P1 = s.P[0], p.U1 = s.UV[0][0], p.V1 = s.UV[0][1] + dv;
            p.P2 = s.P[1], p.U2 = s.UV[1][0], p.V2 = s.UV[1][1] + dv;
            p.P3 = s.P[2], p.U3 = s.UV[2][0], p.V3 = s.UV[2][1] + dv;
            SetPolygonColor(p, s.Color[box]);
        }
        // The texture is referenced once per box, which is why ReleaseStuntBoxes dereferences it
        // twice.
        b.Texture = static_cast<uint16_t>(BKRender->ReferenceTexture(STUNT_BOX_TEXTURE, 0));
    }
}

void ReleaseStuntBoxes()
{
    // Without a renderer there is nothing to release.
    if (!BKRender)
        return;
    BKRender->DereferenceTexture(STUNT_BOX_TEXTURE);
    BKRender->DereferenceTexture(STUNT_BOX_TEXTURE);
}

void UpdateStuntBoxGeometry()
{
    if (StuntsInfo.NumSets == 0)
        return;
    const SINGLESTUNT& set = StuntsInfo.Set[StuntsInfo.CurrSet];
    for (int box = 0; box < 2; ++box) {
        BK3DVECTOR c = set.Center[box];
        // Only the edited box carries the drag offset, so it follows the mouse before it is
        // dropped.
        if (box == StuntsInfo.CurrBox) {
            c.x += StuntDrag.Offset.x;
            c.y += StuntDrag.Offset.y;
            c.z += StuntDrag.Offset.z;
        }
        const BK3DVECTOR& e = set.Extension[box];
        const float hx = std::fmax(e.x, MIN_DRAWN_EXTENSION) * 0.5f;
        const float hy = std::fmax(e.y, MIN_DRAWN_EXTENSION) * 0.5f;
        const float hz = std::fmax(e.z, MIN_DRAWN_EXTENSION) * 0.5f;
        STUNTBOXDISPLAY& b = Boxes[box];
        for (int i = 0; i < 8; ++i) {
            b.Position[i] =
                BK3DVECTOR(c.x + CORNER_SIGNS[i][0] * hx, c.y + CORNER_SIGNS[i][1] * hy, c.z + CORNER_SIGNS[i][2] * hz);
            // Position is kept for StuntBoxCorners, while Corner is what the renderer projects.
            b.Corner[i].x = b.Position[i].x;
            b.Corner[i].y = b.Position[i].y;
            b.Corner[i].z = b.Position[i].z;
        }
    }
}

// box must be 0 or 1. The corners are those of the last geometry update, drag offset included.
const BK3DVECTOR* StuntBoxCorners(int box) { return Boxes[box].Position; }

void RenderStuntBoxes()
{
    if (StuntsInfo.NumSets == 0)
        return;
    for (STUNTBOXDISPLAY& b : Boxes) {
        BKRender->ProjectScreenVertices(8, b.Corner, b.Projected, nullptr);
        BKRender->RenderPolygons(12, b.Triangle, 8, b.Corner, b.Projected, b.Texture, nullptr, 1.0f,
                                 SHADER_ADDITIVEBLEND);
    }
    // The outline uses the projections made in the loop above, so it must follow that loop. Any
    // CurrBox other than 0 outlines box 1.
    const STUNTBOXDISPLAY& edited = Boxes[StuntsInfo.CurrBox == 0 ? 0 : 1];
    for (const auto& edge : BOX_EDGES) {
        const DUALTEXVERTEX& a = edited.Projected[edge[0]];
        const DUALTEXVERTEX& b = edited.Projected[edge[1]];
        const float p[4] = {a.x, a.y, a.z, a.rhw}, q[4] = {b.x, b.y, b.z, b.rhw};
        BKRender->RenderTransformedLine(p, q, SHADER_DIFFUSE, OUTLINE_COLOR);
    }
}
