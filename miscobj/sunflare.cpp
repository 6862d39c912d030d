/*
 * Keeps a corona sprite one unit from the camera towards the sun, with the sun's direction, colour
 * and size read once at construction. The time step moves it with the camera; Render, when coronas
 * are on and the colour is set, updates the fade by testing a line towards the sun and draws the
 * sprite at the interpolated camera.
 */
#include "sunflare.h"

#include <algorithm>

#include "engine.h"
#include "gametimer.h"
#include "world.h"

SUNFLARE::SUNFLARE(const char* name) : BK3DOBJECT(name, OBJFLAG_EVERVISIBLE)
{
    RegisterClassName(CLASSNAME_SUNFLARE);
    if (!BKRender)
        return;
    const SUNDATA& sun = BKRender->GetSunPosition();
    SunDirection = sun.Direction;
    SunColor = sun.Color;
    SizeX = sun.Values[0];
    SizeY = sun.Values[1];
}

void SUNFLARE::TimeStep(float dt)
{
    if (BKRender) {
        const BK3DVECTOR* c = BKRender->Camera.GetCameraPosition();
        Position = BK3DVECTOR(c->x + SunDirection.x, c->y + SunDirection.y, c->z + SunDirection.z);
    }
    // Marked moved every step, since the camera moves it.
    MarkMoved();
    BK3DOBJECT::TimeStep(dt);
}

void SUNFLARE::UpdateBoundingBox()
{
    BoundsMin =
        BK3DVECTOR(Position.x - SUNFLARE_BOX_HALF, Position.y - SUNFLARE_BOX_HALF, Position.z - SUNFLARE_BOX_HALF);
    BoundsMax =
        BK3DVECTOR(Position.x + SUNFLARE_BOX_HALF, Position.y + SUNFLARE_BOX_HALF, Position.z + SUNFLARE_BOX_HALF);
    BoundingRadius = SUNFLARE_RADIUS;
}

void SUNFLARE::UpdateFade()
{
    const float d = std::min(BKRender->GetViewRange(), SUNFLARE_MAX_TEST_RANGE);
    const BK3DVECTOR camera = *BKRender->Camera.GetCameraPosition();
    const BK3DVECTOR target(camera.x + SunDirection.x * d, camera.y + SunDirection.y * d,
                            camera.z + SunDirection.z * d);
    // Only the static objects of the world's sectors block the sun.
    const bool blocked = BKWorld && BKWorld->TestLineAgainstWorld(target, camera, false, 0, nullptr);
    // At 60 frames a second a step is about 0.067, so a full fade takes a quarter second.
    const float step = BKRender->GetFrameTime() * SUNFLARE_FADE_SPEED;
    if (blocked) {
        if (Fade > 0)
            Fade = std::max(0.0f, Fade - step);
    } else if (Fade < 1.0f) {
        Fade = std::min(1.0f, Fade + step);
    }
}

void SUNFLARE::Render()
{
    if (!BKRender || !BKRender->GetCoronaOption() || SunColor == 0)
        return;
    // The fade changes only on frames the flare is drawn; UpdateFade relies on the renderer check
    // above.
    UpdateFade();
    const float blend = GameTimer ? GameTimer->GetTimerBlend() : 1.0f;
    // Drawn from the interpolated camera, while TimeStep uses the current one.
    const BK3DVECTOR camera = BKRender->Camera.GetInterpolatedCameraPosition(blend);
    BK3DVERTEX point{};
    point.x = camera.x + SunDirection.x;
    point.y = camera.y + SunDirection.y;
    point.z = camera.z + SunDirection.z;
    point.Shade = SunColor;
    BKRender->RenderCoronaSprite(point, Fade, SizeX, SizeY);
}
