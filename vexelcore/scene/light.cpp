/*
 * Sets up, copies and measures the engine's point lights. SetupLight checks its range and three
 * on/off flags, fills the light, resets its box to the full LIGHT_BOX_LIMIT cube and hands the
 * direction to SetLightDirection, which stores it normalised. CalcLightDistance caches the light's
 * distance from the origin in Distance.
 */
#include "light.h"

#include <cmath>

#include "enginechecks.h"

void SetupLight(BK3DLIGHT& light, const BK3DVECTOR& position, const BK3DVECTOR& direction, float range, uint32_t color,
                uint8_t coronas, uint8_t lensflares, uint8_t lightup)
{
    BKASSERT_TEXT(range >= 0, "range >= 0");
    BKASSERT_TEXT(coronas == 0 || coronas == 1, "coronas == 0 || coronas == 1");
    BKASSERT_TEXT(lensflares == 0 || lensflares == 1, "lensflares == 0 || lensflares == 1");
    BKASSERT_TEXT(lightup == 0 || lightup == 1, "lightup == 0 || lightup == 1");
    light.Position = position;
    light.Range = range;
    light.Color = color;
    light.Coronas = coronas;
    light.LensFlares = lensflares;
    light.LightUp = lightup;
    // Every set-up widens the box to the full cube, whatever box the light had before.
    light.BoxMin = BK3DVECTOR(-LIGHT_BOX_LIMIT, -LIGHT_BOX_LIMIT, -LIGHT_BOX_LIMIT);
    light.BoxMax = BK3DVECTOR(LIGHT_BOX_LIMIT, LIGHT_BOX_LIMIT, LIGHT_BOX_LIMIT);
    // The direction goes last, through SetLightDirection, so that it is stored at unit length.
    SetLightDirection(light, direction);
}

void SetLightDirection(BK3DLIGHT& light, const BK3DVECTOR& d)
{
    light.Direction = d;
    // A zero direction is kept as given, because its length of 0 would divide by zero below.
    if (d.x == 0 && d.y == 0 && d.z == 0)
        return;
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // For example (3, 0, 4) has length 5 and is stored as (0.6, 0, 0.8).
    light.Direction = BK3DVECTOR(d.x / len, d.y / len, d.z / len);
}

void CopyLight(BK3DLIGHT& dst, const BK3DLIGHT& src)
{
    dst.Position = src.Position;
    dst.BoxMin = src.BoxMin;
    dst.BoxMax = src.BoxMax;
    dst.Range = src.Range;
    dst.Color = src.Color;
    dst.Direction = src.Direction;
    dst.Coronas = src.Coronas;
    dst.LensFlares = src.LensFlares;
    dst.LightUp = src.LightUp;
}

float CalcLightDistance(BK3DLIGHT& light)
{
    const BK3DVECTOR& p = light.Position;
    // This is the distance from the origin, not from the camera; position (3, 4, 0) gives 5.
    light.Distance = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    return light.Distance;
}
