// Every screen-space drawing path through the OpenGL driver: a small fixture
// of a known colour at a known place shows there and not around it, and the
// frame without the draw does not show it.

#include "picturefixture.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "light.h"
#include "partobj.h"
#include "rendermisc.h"
#include "filesave.h"
#include "shadinginfo.h"

namespace {

constexpr uint32_t RED = 0xFF0000, BLUE = 0x0000FF, YELLOW = 0xFFFF00;
constexpr int TOLERANCE = 24;

// Two triangles over the pixel box (x1, y1) - (x2, y2), clockwise and not.
struct SCREENQUAD {
    BK3DPOLYGON Polygons[4];
    BK3DVERTEX Source[4] = {};
    DUALTEXVERTEX Projected[4];
    SCREENQUAD(float x1, float y1, float x2, float y2, uint32_t color)
    {
        const float xy[4][2] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
        for (int i = 0; i < 4; ++i) {
            Projected[i] = DUALTEXVERTEX{xy[i][0], xy[i][1], 0.5f, 1.0f, 0, 0xFF000000, 0, 0, 0, 0};
            Source[i].nz = -1;
        }
        const int16_t order[4][3] = {{0, 1, 2}, {0, 2, 3}, {0, 2, 1}, {0, 3, 2}};
        for (int i = 0; i < 4; ++i) {
            BK3DPOLYGON& p = Polygons[i];
            p.P1 = order[i][0], p.P2 = order[i][1], p.P3 = order[i][2];
            p.Color1 = p.Color2 = p.Color3 = 0xFF000000u | color;
            p.Shade1 = p.Shade2 = p.Shade3 = 0x80;  // in shadow: base passes only
        }
    }
};

bool Bright(uint32_t c) { return (c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF) > 120; }

// Yellow of any brightness: the glyphs' smoothed edges carry the text colour
// scaled down.
bool Yellowish(uint32_t c)
{
    const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return r >= 48 && g >= 48 && std::abs(r - g) < 32 && b * 3 < r;
}

// A line of yellow text: its colour inside the line's box, none there without
// the text, and none in the frame above or below the line.
void ExpectYellowLine(const FRAMEPICTURE& shown, const FRAMEPICTURE& hidden, PICTUREREGION line, PICTUREREGION above,
                      PICTUREREGION below)
{
    EXPECT_GT(RegionShare(shown, line, Yellowish), 0.05);
    EXPECT_EQ(RegionShare(hidden, line, Yellowish), 0.0);
    EXPECT_EQ(RegionShare(shown, above, Yellowish), 0.0);
    EXPECT_EQ(RegionShare(shown, below, Yellowish), 0.0);
}

}  // namespace

using RenderPathPicture = PictureFixture;

TEST_F(RenderPathPicture, ScreenFixturesShowWhereTheyAreDrawn)
{
    e = Start();
    e->Camera.SetCameraPositionXYZ(0, 0, 0);
    e->Camera.StoreCameraSnapshot();
    const uint16_t red = SolidTexture("red", RED);
    const uint16_t white = SolidTexture("white", 0xFFFFFF);
    const uint16_t envRed = SolidTexture("envred", RED);
    // A lit specular texture whose gloss map is black: both passes drawn, the picture's colour stays.
    SolidTexture("black", 0);
    const std::string tex = "\r\n\r\ndefault\r\nspecularvertex\r\nlow\r\npictest/black.tga\r\n1.0\r\n8\r\n1.0\r\n";
    std::string error;
    ASSERT_TRUE(SaveFileWhole(root + "/Textures/pictest/specred.tex", tex.data(), tex.size(), error)) << error;
    const uint16_t specRed = SolidTexture("specred", RED);
    ASSERT_EQ(e->GetTextureEntry(specRed).ShaderType, SHADER_SPECULARVERTEX);
    SHADERTEXTURE& env = e->GetTextureEntry(envRed);
    env.ShaderType = SHADER_SIMPLEENVMAP;
    env.ShaderParam[0] = env.ShaderParam[1] = 0;  // no reflection: the picture itself
    const float sx = static_cast<float>(e->CurrVMode->Width) / 640.0f,
                sy = static_cast<float>(e->CurrVMode->Height) / 480.0f;
    // The fixtures' box in 640 x 480 units and in pixels: off-centre and wider
    // than high, so that a path flipped or turned draws elsewhere.
    const float bx1 = 90, by1 = 60, bx2 = 250, by2 = 130;
    SCREENQUAD quad(bx1 * sx, by1 * sy, bx2 * sx, by2 * sy, 0xFFFFFF);
    SCREENQUAD blueQuad(bx1 * sx, by1 * sy, bx2 * sx, by2 * sy, BLUE);
    SCREENQUAD litQuad(bx1 * sx, by1 * sy, bx2 * sx, by2 * sy, 0xFFFFFF);
    for (BK3DPOLYGON& p : litQuad.Polygons)
        p.Shade1 = p.Shade2 = p.Shade3 = 0x7F;  // full shade level, not in shadow

    struct Case {
        std::string name;
        std::function<void()> draw;
        uint32_t color;  // 0: any bright pixel counts (pictures of unknown colour)
    } cases[] = {
        {"polygon path, diffuse",
         [&] {
             e->RenderPolygons(4, quad.Polygons, 4, quad.Source, quad.Projected, red, nullptr, 1.0f, SHADER_DIFFUSE);
         },
         RED},
        {"polygon path, additive",
         [&] {
             e->RenderPolygons(2, quad.Polygons, 4, quad.Source, quad.Projected, red, nullptr, 1.0f,
                               SHADER_ADDITIVEBLEND);
         },
         RED},
        {"reflective path",
         [&] { e->RenderPolygons(4, quad.Polygons, 4, quad.Source, quad.Projected, envRed, nullptr, 1.0f, 0); }, RED},
        {"2D polygons",
         [&] { e->RenderPolygons2D(4, blueQuad.Polygons, blueQuad.Projected, white, SHADER_DIFFUSE, 0xFF0000FF, 0); },
         BLUE},
        {"lit specular path",
         [&] {
             e->RenderPolygons(4, litQuad.Polygons, 4, litQuad.Source, litQuad.Projected, specRed, nullptr, 1.0f, 0);
         },
         RED},
        {"2D rectangle", [&] { e->RenderRect(RECT_SOLID, bx1, by1, bx2, by2, SHADER_DIFFUSE, YELLOW); }, YELLOW},
        {"2D picture",
         [&] { e->RenderBBMBorderless("pictest/red.tga", 1, bx1, by1, bx2, by2, 1.0f, SHADER_DIFFUSE, 0xFFFFFF); },
         RED},
    };
    const FRAMEPICTURE hidden = Frame(nullptr);
    const PICTUREREGION box = Region2D(bx1, by1, bx2, by2);
    for (const Case& c : cases) {
        const FRAMEPICTURE shown = Frame(c.draw);
        ExpectShownThenHidden(shown, hidden, box, c.color, TOLERANCE, c.name.c_str());
    }
    env.ShaderType = SHADER_DIFFUSE;
}

TEST_F(RenderPathPicture, TextShowsItsColourInsideItsBox)
{
    e = Start();
    const FRAMEPICTURE hidden = Frame(nullptr);
    const FRAMEPICTURE shown = Frame([&] { e->DisplayText(0, 200, 220, "WWWWWWWW", YELLOW, 1.0f, SHADER_DIFFUSE); });
    // The line's box: the glyphs' shapes do not matter, their colour and place do.
    ExpectYellowLine(shown, hidden, Region2D(200, 220, 200 + 8 * 12, 220 + 16), Region2D(0, 0, 640, 200),
                     Region2D(0, 260, 640, 480));
}

TEST_F(RenderPathPicture, EffectTextShowsItsColourInsideItsBox)
{
    e = Start();
    const FRAMEPICTURE hidden = Frame(nullptr);
    const FRAMEPICTURE shown = Frame(
        [&] { e->DisplayEffectText(0, 0, 0, 16.0f, 200, 220, "WWWWWWWW", YELLOW, 1.0f, nullptr, nullptr, 1.0f); });
    ExpectYellowLine(shown, hidden, Region2D(190, 205, 200 + 8 * 16, 220 + 24), Region2D(0, 0, 640, 190),
                     Region2D(0, 270, 640, 480));
}

TEST_F(RenderPathPicture, ParticlesCoronasAndTheSpecularHighlight)
{
    e = Start();
    e->SetCoronaOption(1);
    e->Camera.SetCameraPositionXYZ(0, 0, 0);
    e->Camera.StoreCameraSnapshot();
    const uint16_t red = SolidTexture("red", RED);
    const float W = static_cast<float>(e->CurrVMode->Width), H = static_cast<float>(e->CurrVMode->Height);
    // Places off the screen's centre and diagonals (fractions of the screen).
    const float px = 0.3f * W, py = 0.7f * H;   // the particle
    const float hx = 0.72f * W, hy = 0.3f * H;  // the highlight's quad

    // One particle low on the left, its quad of half size s x 40 x rhw.
    PARTICLE particle;
    std::memset(&particle, 0, sizeof particle);
    particle.Used = 1;
    particle.ScreenPosition.x = px, particle.ScreenPosition.y = py, particle.ScreenPosition.z = 0.99f;
    particle.ScreenPosition.rhw = 1;
    particle.Width = particle.Height = 40;
    particle.Alpha = 1;
    particle.Color = 0xFFFFFFFF;
    particle.Frame = 1;
    const float s = static_cast<float>(e->CurrVMode->Width) / (e->Camera.GetCameraFov() * 15.0f);
    const int half = static_cast<int>(s * 40);

    // A light ten units ahead, to the right of and above the view's axis,
    // shining at the camera.
    const BK3DVECTOR view = e->Camera.GetCameraDirection();
    const float across = std::sqrt(view.x * view.x + view.z * view.z);
    BK3DLIGHT light;
    light.Position =
        BK3DVECTOR(view.x * 10 + 2.5f * view.z / across, view.y * 10 + 1.5f, view.z * 10 - 2.5f * view.x / across);
    const float distance = std::sqrt(light.Position.x * light.Position.x + light.Position.y * light.Position.y +
                                     light.Position.z * light.Position.z);
    light.Direction =
        BK3DVECTOR(-light.Position.x / distance, -light.Position.y / distance, -light.Position.z / distance);
    light.Range = 4;
    light.Color = 0xFFFFFF;
    light.CoronaFader = 1.0f;
    light.LensFlares = 0;

    const FRAMEPICTURE hidden = Frame(nullptr);
    const PICTUREPOINT at = ProjectToPicture(hidden, light.Position);
    ASSERT_GT(at.X, hidden.Width / 2 + 20);
    ASSERT_LT(at.Y, hidden.Height / 2 - 20);
    const PICTUREREGION lightSpot = Around(static_cast<float>(at.X), static_cast<float>(at.Y), 6);
    // Where a corona flipped about the centre would be.
    const PICTUREREGION mirrored =
        Around(static_cast<float>(hidden.Width - at.X), static_cast<float>(hidden.Height - at.Y), 6);
    EXPECT_EQ(RegionShare(hidden, lightSpot, Bright), 0.0);

    const FRAMEPICTURE particles = Frame([&] { e->RenderParticles(1, &particle, red, SHADER_ADDITIVEBLEND); });
    ASSERT_GT(half, 8);
    ExpectShownThenHidden(particles, hidden, Around(px, py, half), RED, TOLERANCE, "particle");

    const FRAMEPICTURE corona = Frame([&] { e->RenderLightCorona(light, nullptr); });
    EXPECT_GT(RegionShare(corona, lightSpot, Bright), 0.9) << "corona";
    EXPECT_EQ(RegionShare(corona, mirrored, Bright), 0.0) << "corona";
    EXPECT_EQ(RegionShare(corona, {0, 0, 40, 40}, Bright), 0.0) << "corona";

    // The highlight over a screen quad whose normals face the camera.
    SCREENQUAD quad(hx - 60, hy - 60, hx + 60, hy + 60, 0xFFFFFF);
    for (BK3DVERTEX& v : quad.Source)
        v.nz = -1;
    BK3DMATRIX identity;
    const BK3DVECTOR origin(0, 0, 0), base(1, 0, 0);
    const FRAMEPICTURE highlight = Frame([&] {
        e->RenderSpecularHighlight(identity, &origin, &base, 0xFFFFFF, 1.0f, 0.0f, 4, quad.Polygons, 4, quad.Source,
                                   quad.Projected, nullptr);
    });
    EXPECT_GT(RegionShare(highlight, Around(hx, hy, 50), Bright), 0.5) << "highlight";
    EXPECT_EQ(RegionShare(highlight, Around(W - hx, H - hy, 50), Bright), 0.0) << "highlight";
    EXPECT_EQ(RegionShare(highlight, {0, 0, 40, 40}, Bright), 0.0) << "highlight";
}

TEST_F(RenderPathPicture, SkyBoxAndPostEffect)
{
    e = Start();
    e->SunRotation = BK3DMATRIX();
    e->Camera.SetCameraPositionXYZ(0, 1, 0);
    e->Camera.StoreCameraSnapshot();
    const FRAMEPICTURE hidden = Frame(nullptr);
    const FRAMEPICTURE sky = Frame([&] { e->RenderSkyBox(); });
    // The sample sky's front side above the horizon.
    const PICTUREREGION upper = Region2D(200, 100, 440, 180);
    EXPECT_GT(ColorShare(sky, upper, 0x6080C0, TOLERANCE), 0.95);
    EXPECT_EQ(ColorShare(hidden, upper, 0x6080C0, TOLERANCE), 0.0);

    // Through the post effect the frame keeps what was drawn where the effect
    // is opaque (the middle half of the screen in each direction).
    e->SetPostEffect(1);
    ASSERT_NE(e->PostEffect, nullptr);
    const FRAMEPICTURE post = Frame([&] { e->RenderRect(RECT_SOLID, 330, 250, 460, 340, SHADER_DIFFUSE, YELLOW); });
    const FRAMEPICTURE postHidden = Frame(nullptr);
    ExpectShownThenHidden(post, postHidden, Region2D(330, 250, 460, 340), YELLOW, TOLERANCE, "post effect");
    e->SetPostEffect(0);
}
