#include <gtest/gtest.h>

#include <cmath>

#include "engine.h"
#include "light.h"
#include "polygon.h"

namespace {

uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r << 16 | g << 8 | b; }

// One flat triangle in the x-z plane with the normal up.
struct Triangle {
    BK3DVERTEX v[3] = {{0, 0, 0, 0, 1, 0, 127, 0}, {1, 0, 0, 0, 1, 0, 127, 0}, {0, 0, 1, 0, 1, 0, 127, 0}};
    BK3DPOLYGON p;
    Triangle(uint8_t type = 0)
    {
        p.P1 = 0, p.P2 = 1, p.P3 = 2;
        p.Type = type;
        p.Normal = BK3DVECTOR(0, 1, 0);
        p.Shade1 = p.Shade2 = p.Shade3 = 127;
    }
};

LIGHTINGVALUES Values()
{
    LIGHTINGVALUES v;
    v.Sun = BK3DVECTOR(0, 1, 0);
    v.LightPower = 1;
    v.LightExponent = 1;
    v.SunColor[0] = 200, v.SunColor[1] = 100, v.SunColor[2] = 50;
    v.SkyColor[0] = 100, v.SkyColor[1] = 100, v.SkyColor[2] = 100;
    v.GroundColor[0] = 20, v.GroundColor[1] = 40, v.GroundColor[2] = 60;
    return v;
}

TEST(Light, NewLightDefaults)
{
    BK3DLIGHT l;
    EXPECT_FLOAT_EQ(l.Range, 10.0f);
    EXPECT_EQ(l.Color, 0xFFFFFFu);
    EXPECT_FLOAT_EQ(l.Direction.x, 1);
    EXPECT_EQ(l.Coronas + l.LensFlares + l.LightUp, 3);
    EXPECT_FLOAT_EQ(l.BoxMax.y, 1000000.0f);
}

struct SunCase {
    const char* what;
    uint8_t type;
    uint32_t shade;
    float fader;
    uint32_t expected;
};

TEST(SunLighting, CornerColoursAgainstHandValues)
{
    // Normal up, sun up: t = 0 (ground colour), s = min(1, 1.2 * shade/127 * (1 - fader)).
    // Shade 127, fader 0: s = 1, the sun colour. Shade 0: the ambient (ground) colour.
    // Fader 0.5: s = 0.6 -> 0.6 * sun + 0.4 * ground = (128, 76, 54).
    // In shadow: pow(ground / 255, 1.25) * 255 = (10, 25, 41).
    const SunCase cases[] = {
        {"full sun", 0, 127, 0, Rgb(200, 100, 50)},       {"shade 0", 0, 0, 0, Rgb(20, 40, 60)},
        {"fader 1", 1, 127, 1, Rgb(20, 40, 60)},          {"half faded", 0, 127, 0.5f, Rgb(128, 76, 54)},
        {"in shadow", 0, 127 | 0x80, 0, Rgb(10, 25, 41)}, {"shining", 3, 0, 0, 0xFFFFFF},
    };
    for (const SunCase& c : cases) {
        Triangle t(c.type);
        t.p.Shade1 = t.p.Shade2 = t.p.Shade3 = c.shade;
        t.p.Color1 = 0xAB000000u;
        ApplySunLighting(t.v, 1, &t.p, c.fader, nullptr, Values());
        EXPECT_EQ(t.p.Color1, 0xAB000000u | c.expected) << c.what;
        EXPECT_EQ(t.p.Color3 & 0xFFFFFF, c.expected) << c.what;
    }
}

TEST(SunLighting, MatrixTurnsTheSun)
{
    // Turned upside down, the up normal faces away from the sun: sky ambient, no sun.
    Triangle t(0);
    const float flip[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 5, 5, 5, 1};
    ApplySunLighting(t.v, 1, &t.p, 0, flip, Values());
    EXPECT_EQ(t.p.Color1 & 0xFFFFFF, Rgb(100, 100, 100));
}

TEST(PointLights, AddedAndSaturated)
{
    // Light 1 below the corner (0,0,0) at distance 1, range 2: D = (0,1,0), f = 1 * 0.5 -> 2f = 1.
    Triangle t(0);
    t.p.Color1 = t.p.Color2 = t.p.Color3 = Rgb(250, 0, 16);
    BK3DLIGHT l;
    l.Position = BK3DVECTOR(0, -1, 0);
    l.Range = 2;
    l.Color = Rgb(10, 20, 30);
    ApplyPointLights(t.v, 1, &t.p, 1, &l, nullptr);
    EXPECT_EQ(t.p.Color1, Rgb(255, 20, 46));
}

TEST(PointLights, SkippedLightsAndRangeEdge)
{
    Triangle t(0);
    BK3DLIGHT lights[3];
    lights[0].Position = BK3DVECTOR(0, -1, 0), lights[0].Range = 2, lights[0].Color = 0;
    lights[1].Position = BK3DVECTOR(0, -1, 0), lights[1].Range = 2, lights[1].LightUp = 0;
    lights[2].Position = BK3DVECTOR(0, -1, 0), lights[2].Range = 1;  // corner 1 exactly at the range
    ApplyPointLights(t.v, 1, &t.p, 3, lights, nullptr);
    EXPECT_EQ(t.p.Color1, 0u);
}

TEST(AmbientLighting, HillVertexColours)
{
    HILLVERTEX h[2] = {{0, 0, 0, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 0, -1, 0, 0, 0, 0}};
    LIGHTINGVALUES v = Values();
    v.Sun = BK3DVECTOR(0, -1, 0);  // r = 0.2 - n.s
    ApplyAmbientLighting(2, h, v);
    // Up normal: t = 1, mix = sky; r = 1.2, s = 1: sun colour.
    EXPECT_EQ(h[0].LitColor, Rgb(200, 100, 50));
    // Down normal: t = 0, mix = ground; r = -0.8: lit = shadow = pow(ground/255, 1.25) * 255.
    EXPECT_EQ(h[1].ShadowColor, Rgb(10, 25, 41));
    EXPECT_EQ(h[1].LitColor, h[1].ShadowColor);
}

TEST(Light, SetupChecksAndDirection)
{
    BK3DLIGHT l;
    SetLightDirection(l, BK3DVECTOR(0, 3, 4));
    EXPECT_FLOAT_EQ(l.Direction.y, 0.6f);
    EXPECT_FLOAT_EQ(l.Direction.z, 0.8f);
    SetLightDirection(l, BK3DVECTOR(0, 0, 0));
    EXPECT_FLOAT_EQ(l.Direction.x, 0);
    EXPECT_EXIT(SetupLight(l, {0, 0, 0}, {1, 0, 0}, -1, 0, 1, 1, 1), testing::ExitedWithCode(255), "range >= 0");
    EXPECT_EXIT(SetupLight(l, {0, 0, 0}, {1, 0, 0}, 1, 0, 2, 1, 1), testing::ExitedWithCode(255), "coronas == 0");
}

}  // namespace
