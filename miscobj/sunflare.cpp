#include "sunflare.h"

#include "engine.h"
#include "gametimer.h"

SUNFLARE::SUNFLARE(const char* name) : BK3DOBJECT(name, OBJFLAG_EVERVISIBLE | OBJFLAG_EFFECT)
{
    RegisterClassName(CLASSNAME_SUNFLARE);
}

void SUNFLARE::Render()
{
    if (!BKRender || BKRender->GetCoronaOption() != 1)
        return;
    uint32_t color = BKRender->GetSunColor() & 0xFFFFFF;
    if (color == 0)
        return;
    float blend = GameTimer ? GameTimer->GetTimerBlend() : 1.0f;
    BK3DVECTOR camera = BKRender->Camera.GetInterpolatedCameraPosition(blend);
    const BK3DVECTOR& dir = BKRender->GetSunPosition().Direction;
    BK3DVERTEX point{};
    point.x = camera.x + dir.x * SUNFLARE_DISTANCE;
    point.y = camera.y + dir.y * SUNFLARE_DISTANCE;
    point.z = camera.z + dir.z * SUNFLARE_DISTANCE;
    point.Shade = color;
    BKRender->RenderCoronaSprite(point, SUNFLARE_INTENSITY, SUNFLARE_SIZE, SUNFLARE_SIZE);
}
