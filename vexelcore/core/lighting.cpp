/*
 * Applies one time of day to the engine. ApplyLightingSetup copies the set-up, normalises and
 * rotates the sun directions, stores fog, colour map and adjustments, rebuilds the colour tables
 * and sets up the sky box. The colour tables hold three forward curves and three inverse curves,
 * and SaveColorTables copies them into the saved set that GammaCorrectColor reads.
 * SetDefaultAmbience builds a fixed set-up and the default colour map and applies them through the
 * same path.
 */
#include "lighting.h"

#include <cmath>

#include "bbmpixels.h"
#include "colors.h"
#include "engine.h"
#include "enginechecks.h"
#include "logfile.h"

void SetPolygonColor(BK3DPOLYGON& polygon, uint32_t color) { polygon.Color1 = polygon.Color2 = polygon.Color3 = color; }

RenderEngine& LightingSetup::Engine() { return static_cast<RenderEngine&>(*this); }
const RenderEngine& LightingSetup::Engine() const { return static_cast<const RenderEngine&>(*this); }

void LightingSetup::BuildColorTables()
{
    RenderEngine& e = Engine();
    const COLORMAP& m = ColorMapBlock;
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 256; ++i) {
            // Tables 0 to 2 map In to Out for red, green and blue. Tables 3 to 5 swap the point
            // lists, giving the inverse curve used to pre-compensate colours.
            e.ColorTables[c][i] =
                static_cast<uint8_t>(GammaCurveLookup(m.NumColorMapPoints, m.In[c], m.Out[c], m.Exponent[c], i, false));
            e.ColorTables[3 + c][i] =
                static_cast<uint8_t>(GammaCurveLookup(m.NumColorMapPoints, m.Out[c], m.In[c], m.Exponent[c], i, true));
        }
}

void LightingSetup::SaveColorTables()
{
    RenderEngine& e = Engine();
    for (int c = 0; c < 6; ++c)
        for (int i = 0; i < 256; ++i)
            e.SavedColorTables[c][i] = e.ColorTables[c][i];
}

void LightingSetup::ApplyDefaultColorMapRamp()
{
    RenderEngine& e = Engine();
    // The default map is swapped in only for the build, and then the active map is restored. The
    // tables it built are saved, and ColorTables keep them until the next build.
    const COLORMAP active = ColorMapBlock;
    ColorMapBlock = DefaultColorMap;
    BuildColorTables();
    ColorMapBlock = active;
    SaveColorTables();
    uint16_t ramp[GAMMA_RAMP_SIZE];
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < GAMMA_RAMP_ENTRIES; ++i)
            ramp[c * GAMMA_RAMP_ENTRIES + i] = static_cast<uint16_t>(e.ColorTables[c][i] * 255);
    RenderDriver->SetGammaRamp(ramp);
    e.DefaultColor = e.GammaCorrectColor(0xFFFFFF);
}

uint32_t LightingSetup::BlendWithSunColor(float red, float green, float blue, float t) const
{
    // t = 0 gives the sun colour and t = 1 gives the given colour. For example, sun red 200, red
    // 100 and t 0.25 give 175.
    return MakeColor((1 - t) * SunColor[0] + t * red, (1 - t) * SunColor[1] + t * green,
                     (1 - t) * SunColor[2] + t * blue);
}

void LightingSetup::ApplyLightingSetup(const LIGHTINGSETUP& setup, const float colorAdjustment[5],
                                       const COLORMAP& colorMap, const FOGBLOCK& fog, const SUNDATA& sunData,
                                       const float sunExtra[2], const String& skyName, uint8_t useGammaRamp)
{
    RenderEngine& e = Engine();
    BKASSERT_TEXT(e.SceneInProgress == 0, "SceneInProgress == 0");
    Sun.SunAngle = setup.SunAngle;
    // Light power is scaled by 1.5 and the exponent by 4, so a power of 0.8 becomes 1.2.
    Sun.LightPower = setup.LightPower * LIGHT_POWER_FACTOR;
    Sun.LightExponent = setup.LightExponent * LIGHT_EXPONENT_FACTOR;
    Sun.AmbientSkyColor = setup.AmbientSkyColor;
    Sun.AmbientGroundColor = setup.AmbientGroundColor;
    Sun.ColorC = setup.ColorC;
    Sun.ColorD = setup.ColorD;
    Sun.VegetationVertexColor = setup.VegetationVertexColor;
    Sun.TileVertexColor = setup.TileVertexColor;
    for (int i = 0; i < 3; ++i)
        Sun.Extra[i] = setup.Extra[i];
    CopyLight(Sun.Light, setup.Light);

    const float distance = CalcLightDistance(Sun.Light);
    BK3DVECTOR sunDir = Sun.Light.Position;
    // A zero-length light position is kept as it is rather than divided by zero.
    if (distance > 0)
        sunDir = BK3DVECTOR(sunDir.x / distance, sunDir.y / distance, sunDir.z / distance);

    SplitColor(Sun.Light.Color, SunColor[0], SunColor[1], SunColor[2]);
    SplitColor(Sun.AmbientSkyColor, SkyColor[0], SkyColor[1], SkyColor[2]);
    SplitColor(Sun.AmbientGroundColor, GroundColor[0], GroundColor[1], GroundColor[2]);
    SplitColor(Sun.ColorC, ColorCTriple[0], ColorCTriple[1], ColorCTriple[2]);

    SunData = sunData;
    BK3DVECTOR& d = SunData.Direction;
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (len > 0)
        d = BK3DVECTOR(d.x / len, d.y / len, d.z / len);
    // Both the sun data direction and the light direction are turned by the sun angle about the
    // vertical axis.
    MatrixRotationY(SunRotation, Sun.SunAngle);
    MatrixTransformPoint(SunRotation, d);
    MatrixTransformPoint(SunRotation, sunDir);
    e.SunDirection = sunDir;

    UseGammaRamp = useGammaRamp;
    e.FogBlock = fog;
    SunExtra[0] = sunExtra[0];
    SunExtra[1] = sunExtra[1];
    for (int i = 0; i < 5; ++i)
        ColorAdjustment[i] = colorAdjustment[i];
    ColorMapBlock = colorMap;

    BuildColorTables();
    // The tables are rebuilt but not saved here. DefaultColor goes back to white before
    // SetupSkyBox colours the sky polygons with it.
    e.DefaultColor = 0xFFFFFF;
    e.ActivateRenderSettings();
    SetupSkyBox(skyName);
}

void LightingSetup::SetDefaultAmbience()
{
    WriteLog("Switching to default ambience...\n");
    LIGHTINGSETUP setup;
    SetupLight(setup.Light, BK3DVECTOR(0.05f, -1.0f, 0.05f), BK3DVECTOR(1, 0, 0), 4294967296.0f, 0xFDFDD5, 0, 0, 1);
    setup.SunAngle = 0;
    setup.LightPower = 0.8f;
    setup.LightExponent = 0.5f;
    setup.AmbientSkyColor = 0xF0CA6E;
    setup.AmbientGroundColor = 0x182600;
    setup.ColorC = 0;
    setup.ColorD = 0xE1D27B;
    setup.Extra[0] = 0.25f;
    setup.Extra[1] = 1.5f;
    setup.Extra[2] = 1.25f;

    COLORMAP& map = DefaultColorMap;
    map = COLORMAP{};
    map.Exponent[0] = 1.02f;
    map.Exponent[1] = 1.02f;
    map.Exponent[2] = 0.98f;
    // Each channel gets seven control points, divided by 255 into the 0 to 1 range; for example,
    // 133 becomes about 0.52.
    const float in[7] = {0, 40, 81, 133, 169, 216, 255};
    const float out[7] = {0, 30, 68, 134, 192, 236, 255};
    map.NumColorMapPoints = 7;
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 7; ++i) {
            map.In[c][i] = in[i] / 255.0f;
            map.Out[c][i] = out[i] / 255.0f;
        }
    SUNDATA sunData;
    sunData.Direction = BK3DVECTOR(-0.05f, 1.0f, -0.05f);
    sunData.Color = 0x808080;
    const float adjustment[5] = {128.0f, 128.0f, 128.0f, 0.3f, 0.8f};
    const float extra[2] = {0.7f, 0};
    ApplyLightingSetup(setup, adjustment, map, FOGBLOCK{}, sunData, extra, "ambience/def", 1);
}

void LightingSetup::SetupSkyBox(const String& baseName)
{
    RenderEngine& e = Engine();
    WriteLog("Sky box setup...\n");
    BKASSERT_TEXT(e.SceneInProgress == 0, "SceneInProgress == 0");
    // An already loaded sky texture ends the set-up here, leaving names, texture ids, polygons and
    // batches unchanged.
    if (e.IsTextureLoaded(baseName + ".tga"))
        return;
    const uint16_t oldSky = SkyTexture, oldSkyH = SkyTextureH;
    // The old sky textures are released before the new ones are referenced. An empty name means no
    // sky has been set up yet.
    if (!SkyBoxName.empty()) {
        e.DereferenceTexture(SkyBoxName + ".tga");
        e.DereferenceTexture(SkyBoxName + "h.tga");
    }
    SkyBoxName = SkyBoxNameH = baseName;
    SkyTexture = static_cast<uint16_t>(e.ReferenceTexture(baseName + ".tga", 0));
    SkyTextureH = static_cast<uint16_t>(e.ReferenceTexture(baseName + "h.tga", 0));
    if (UseGammaRamp == 0)
        e.FillGammaCompensationTexture(baseName + ".tga");
    for (BK3DPOLYGON& p : SkyBoxPolygons)
        SetPolygonColor(p, e.DefaultColor);
    for (int i = 0; i < MAX_BBM_TEXTURES; ++i) {
        SHADERTEXTURE& t = e.Texture[i];
        if (!t.Used)
            continue;
        for (int r = 0; r < MAX_SHADER_PASSES; ++r)
            for (int s = 0; s < PASS_STAGES; ++s) {
                // Stage 0 of pass 0 is left alone. Every other stage that used an old sky id takes
                // the new one, and 0xFFFF, the unset id, never matches.
                if (r == 0 && s == 0)
                    continue;
                uint16_t& id = t.Stage[r].Stage[s].Texture;
                if (oldSky != 0xFFFF && id == oldSky)
                    id = SkyTexture;
                else if (oldSkyH != 0xFFFF && id == oldSkyH)
                    id = SkyTextureH;
            }
    }
    // Every batch is emptied and its flag set back to 1, its default.
    for (SKYBOXBATCH& b : SkyBoxBatches) {
        b.NumVertices = 0;
        b.Flag = 1;
    }
    WriteLog("Sky box setup...done\n");
}
