#pragma once
// An engine with a world, the corona option on and a camera at the origin
// looking along +z, for the sun flare's tests.

#include "picturefixture.h"
#include "sunflare.h"
#include "world.h"

class SunFlareFixture : public PictureFixture {
protected:
    void TearDown() override
    {
        delete BKWorld;
        BKWorld = nullptr;
        PictureFixture::TearDown();
    }
    // Starts the engine and the world and applies a time of day whose sun-flare
    // set-up has the direction (towards the sun), colour and size factors.
    void StartWithSun(const BK3DVECTOR& direction, uint32_t color, float sizeX, float sizeY)
    {
        e = Start();
        BKWorld = new BK3DWORLD(120, 120);
        e->SetCoronaOption(1);
        e->Camera.SetCameraPositionXYZ(0, 0, 0);
        e->Camera.StoreCameraSnapshot();
        ApplySun(direction, color, sizeX, sizeY);
    }
    // A new time of day: the flare is made again, as the viewers do.
    void ApplySun(const BK3DVECTOR& direction, uint32_t color, float sizeX, float sizeY)
    {
        SUNDATA sun = e->SunData;
        sun.Direction = direction;
        sun.Color = color;
        sun.Values[0] = sizeX, sun.Values[1] = sizeY;
        e->ApplyLightingSetup(e->Sun, e->ColorAdjustment, e->ColorMapBlock, e->FogBlock, sun, e->SunExtra,
                              "ambience/def", 1);
        e->SetFrameTime(0.1f);
    }
};
