// View set-up and projection: the frame's matrices from the camera, the CPU
// projection of points, the sphere-in-view test, the depth range and the fog.

#include <cmath>

#include "colors.h"
#include "engine.h"
#include "gametimer.h"
#include "rendrv/init.h"

BK3DMATRIX DriverViewMatrix;
BK3DMATRIX DriverProjectionMatrix;
uint32_t FogColor = 0;
float FogStart = NO_FOG_START;
float FogEnd = NO_FOG_END;
VIEWCONE ViewCone;

// The cone's angle in radians per field-of-view unit: the full field of view is
// used as the cone's half-angle.
constexpr float FOV_TO_CONE_ANGLE = 1.0f / 40.74f;

void RenderEngine::SetupView()
{
    // Camera state is blended by the timer's factor, or by 1 when there is no timer.
    float t = GameTimer ? GameTimer->GetTimerBlend() : 1.0f;
    BK3DVECTOR p = Camera.GetInterpolatedCameraPosition(t);
    float ax = Camera.GetInterpolatedAngleX(t);
    float ay = Camera.GetInterpolatedAngleY(t);
    float az = Camera.GetInterpolatedAngleZ(t);
    float fov = Camera.GetInterpolatedFov(t);

    BK3DMATRIX rot;
    // The view matrix starts as a translation by the negated camera position and is then
    // multiplied by the Y, X and Z rotations in that order.
    MatrixIdentity(ViewMatrix);
    ViewMatrix[12] = -p.x;
    ViewMatrix[13] = -p.y;
    ViewMatrix[14] = -p.z;
    MatrixRotationY(rot, ay);
    MatrixMultiply(ViewMatrix, rot);
    MatrixRotationX(rot, ax);
    MatrixMultiply(ViewMatrix, rot);
    MatrixRotationZ(rot, az);
    MatrixMultiply(ViewMatrix, rot);

    BK3DMATRIX scale;
    scale[0] = VIEW_X_SCALE / AspectFactor;
    MatrixMultiply(ViewMatrix, scale);

    // The far plane sits FAR_BEYOND_VIEW_RANGE past the view range, but never beyond
    // DepthRange[1].
    float farZ = Options.ViewRange + FAR_BEYOND_VIEW_RANGE;
    if (farZ > DepthRange[1])
        farZ = DepthRange[1];
    MatrixPerspective(ProjectionMatrix, fov, PROJECTION_NEAR, farZ);

    float width = CurrVMode->Width, height = CurrVMode->Height;
    // ViewCentre, given in 2D space units, is converted to pixels. The screen matrix maps clip x
    // and y to pixels with y flipped.
    float centreX = ViewCentre[0] * width / SPACE2D_WIDTH;
    float centreY = ViewCentre[1] * height / SPACE2D_HEIGHT;
    MatrixIdentity(ScreenMatrix);
    ScreenMatrix[0] = width / 2;
    ScreenMatrix[5] = -height / 2;
    ScreenMatrix[12] = centreX;
    ScreenMatrix[13] = centreY;

    MatrixCopy(ViewProjScreen, ViewMatrix);
    // The driver view matrix is taken before the projection and screen matrices are multiplied in.
    // ViewProjScreen carries the full chain used by the CPU projection functions.
    ToDriverMatrix(DriverViewMatrix, ViewMatrix);
    MatrixMultiply(ViewProjScreen, ProjectionMatrix);
    MatrixMultiply(ViewProjScreen, ScreenMatrix);

    // The screen matrix becomes the clip-space offset of the projection centre.
    ScreenMatrix[0] = 1;
    ScreenMatrix[5] = 1;
    // Centre offsets are in clip units: on a 640-wide mode a centre at 320 gives 0 and one at 480
    // gives 0.5. Y is mirrored.
    ScreenMatrix[12] = centreX / (width / 2) - 1;
    ScreenMatrix[13] = 1 - centreY / (height / 2);
    BK3DMATRIX proj;
    MatrixMultiply(proj, ProjectionMatrix);
    MatrixMultiply(proj, ScreenMatrix);
    ToDriverMatrix(DriverProjectionMatrix, proj);
}

void RenderEngine::SetDepthRange(float nearValue, float farLimit)
{
    // Passing 0 for both values restores DEFAULT_DEPTH_NEAR and DEFAULT_DEPTH_FAR.
    if (nearValue == 0.0f && farLimit == 0.0f) {
        DepthRange[0] = DEFAULT_DEPTH_NEAR;
        DepthRange[1] = DEFAULT_DEPTH_FAR;
    } else {
        DepthRange[0] = nearValue;
        DepthRange[1] = farLimit;
    }
}

void RenderEngine::SetFarDistance(const BK3DVECTOR& point, float range)
{
    if (range < MIN_FAR_RANGE)
        range = MIN_FAR_RANGE;
    if (range > MAX_FAR_RANGE)
        range = MAX_FAR_RANGE;
    const BK3DVECTOR& c = *Camera.GetCameraPosition();
    float dx = point.x - c.x, dy = point.y - c.y, dz = point.z - c.z;
    // The fog distance is the camera's distance to point plus the clamped range: a point 100 away
    // with a range of 50 gives 150.
    FogDistance = range + std::sqrt(dx * dx + dy * dy + dz * dz);
}

void RenderEngine::SetupFog()
{
    float r1, g1, b1, r2, g2, b2;
    SplitColor(GammaCorrectColor(FogBlock.Color1), r1, g1, b1);
    SplitColor(GammaCorrectColor(FogBlock.Color2), r2, g2, b2);
    BK3DVECTOR dir = Camera.GetCameraDirection();
    // The sun direction is the way sunlight travels: 1 looking into the sun, 0 looking away.
    BK3DVECTOR sun = GetSunDirection();
    float s = -(dir.x * sun.x + dir.y * sun.y + dir.z * sun.z) * 0.5f + 0.5f;
    // Color1 and Amount1 apply when looking along the sun's travel (s 0), and Color2 and Amount2
    // apply when facing into it (s 1).
    FogColor = MakeColor((1 - s) * r1 + s * r2, (1 - s) * g1 + s * g2, (1 - s) * b1 + s * b2);
    float amount = (1 - s) * FogBlock.Amount1 + s * FogBlock.Amount2;
    if (amount > 0) {
        FogStart = 1.0f;
        // Fog ends at FogDistance divided by the blended amount, so 150 with amount 0.5 ends at
        // 300. A zero or negative amount turns fog off.
        FogEnd = FogDistance / amount;
    } else {
        FogStart = NO_FOG_START;
        FogEnd = NO_FOG_END;
    }
}

uint8_t RenderEngine::IsSphereVisible(const BK3DVECTOR& c, float r, const float* distSq, uint8_t /*flag*/) const
{
    float reach = Options.ViewRange + r;
    // The sphere is out of range when the squared distance in distSq is at or beyond (ViewRange +
    // r)².
    if (reach * reach <= *distSq)
        return 0;
    // The apex is moved back along the view direction by r/sin(a), so a sphere of radius r that
    // touches the cone's side has its centre inside the moved cone.
    BK3DVECTOR apex(ViewCone.ApexBase.x - ViewCone.ApexOffset.x * r, ViewCone.ApexBase.y - ViewCone.ApexOffset.y * r,
                    ViewCone.ApexBase.z - ViewCone.ApexOffset.z * r);
    BK3DVECTOR v(c.x - apex.x, c.y - apex.y, c.z - apex.z);
    const BK3DVECTOR& d = ViewCone.Direction;
    float dot = v.x * d.x + v.y * d.y + v.z * d.z;
    if (dot <= 0)
        return 0;
    // This angle test needs no square root: the centre is outside when |v|² cos² a exceeds dot².
    // Spheres that pass return 2.
    if ((v.x * v.x + v.y * v.y + v.z * v.z) * ViewCone.CosSquared > dot * dot)
        return 0;
    return 2;
}

void SetViewConeFromCamera(const BK3DCAMERA& camera)
{
    BK3DVECTOR d = camera.GetCameraDirection();
    // Example: a fov of 40.74 gives a cone half-angle of 1 radian.
    float a = camera.GetCameraFov() * FOV_TO_CONE_ANGLE;
    float cosA = std::cos(a), sinA = std::sin(a);
    ViewCone.Direction = d;
    ViewCone.ApexBase = *camera.GetCameraPosition();
    ViewCone.CosSquared = cosA * cosA;
    ViewCone.ApexOffset = BK3DVECTOR(d.x / sinA, d.y / sinA, d.z / sinA);
}

// One point through m into screen x, y, depth and 1/w.
static void ProjectPoint(const float* m, float x, float y, float z, Vertex3D& out)
{
    // The reciprocal of w scales x, y and z and is kept as rhw.
    float r = 1.0f / (x * m[3] + y * m[7] + z * m[11] + m[15]);
    out.x = (x * m[0] + y * m[4] + z * m[8] + m[12]) * r;
    out.y = (x * m[1] + y * m[5] + z * m[9] + m[13]) * r;
    out.z = (x * m[2] + y * m[6] + z * m[10] + m[14]) * r;
    out.rhw = r;
}

void RenderEngine::ProjectVertices(int16_t n, const BK3DVERTEX* in, Vertex3D* out, const float* object)
{
    const float* m = ViewProjScreen;
    // With an object matrix, object × ViewProjScreen is written into the shared
    // ObjectViewProjScreen, overwriting it on each call. A null matrix means the points are
    // already in world space.
    if (object) {
        MatrixCopy(ObjectViewProjScreen, object);
        MatrixMultiply(ObjectViewProjScreen, ViewProjScreen);
        m = ObjectViewProjScreen;
    }
    for (int16_t i = 0; i < n; ++i)
        ProjectPoint(m, in[i].x, in[i].y, in[i].z, out[i]);
}

void RenderEngine::ProjectScreenVertices(int16_t n, const BK3DVERTEX* in, DUALTEXVERTEX* out, const float* object)
{
    const float* m = ViewProjScreen;
    if (object) {
        MatrixCopy(ObjectViewProjScreen, object);
        MatrixMultiply(ObjectViewProjScreen, ViewProjScreen);
        m = ObjectViewProjScreen;
    }
    for (int16_t i = 0; i < n; ++i) {
        Vertex3D p;
        ProjectPoint(m, in[i].x, in[i].y, in[i].z, p);
        // Only position and rhw come from the projection; the rest of the vertex takes the
        // constants 0xFFFFFFFF, 0xFF000000 and zeros.
        out[i] = DUALTEXVERTEX{p.x, p.y, p.z, p.rhw, 0xFFFFFFFF, 0xFF000000, 0, 0, 0, 0};
    }
}

void RenderEngine::ProjectFourPoints(const BK3DVECTOR in[4], Vertex3D out[4], const float* object)
{
    const float* m = ViewProjScreen;
    if (object) {
        MatrixCopy(ObjectViewProjScreen, object);
        MatrixMultiply(ObjectViewProjScreen, ViewProjScreen);
        m = ObjectViewProjScreen;
    }
    for (int i = 0; i < 4; ++i)
        ProjectPoint(m, in[i].x, in[i].y, in[i].z, out[i]);
}
