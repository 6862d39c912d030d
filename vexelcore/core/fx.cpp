// Effect constant sets: lookup once, assertion per missing constant.

#include "fx.h"

#include "engine.h"
#include "enginechecks.h"

uint8_t EffectConstantsInitialised = 0;
SHADERCONSTANTS DiffuseConstants;
SHADERCONSTANTS DiffuseStaticConstants;
SPECULARCONSTANTS SpecularConstants;
SPECULARCONSTANTS SpecularStaticConstants;
ENVMAPCONSTANTS EnvMapConstants;
ENVMAPCONSTANTS EnvMapAlphaConstants;
ENVMAPCONSTANTS ChromeConstants;
PROJECTORCONSTANTS ProjectorConstants;

#define FX_TEST(field) BKASSERT_TEXT((field) != nullptr, #field)

SHADERCONSTANTS::SHADERCONSTANTS(DriverEffect* effect) : fx(effect)
{
    if (!fx)
        return;
    SC_TM = fx->GetParameterByName("TM");
    SC_Diffuse = fx->GetParameterByName("Diffuse");
    SC_DimmedDiffuse = fx->GetParameterByName("Dimmed");
    SC_SUNDIR = fx->GetParameterByName("SunDir");
    SC_SUNCOL = fx->GetParameterByName("SunCol");
    SC_LightPower = fx->GetParameterByName("LightPower");
    SC_AMBIENTSKYCOL = fx->GetParameterByName("AmbientSkyCol");
    SC_AMBIENTGROUNDCOL = fx->GetParameterByName("AmbientGroundCol");
    SC_MaxLightValue = fx->GetParameterByName("MaxLightValue");
    SC_TMWorld = fx->GetParameterByName("TMWorld");
    SC_TMSunRot = fx->GetParameterByName("TMSunRot");
    SC_SunState = fx->GetParameterByName("SunState");
    FX_TEST(SC_DimmedDiffuse);
    FX_TEST(SC_TM);
    FX_TEST(SC_SunState);
    FX_TEST(SC_TMWorld);
    FX_TEST(SC_TMSunRot);
    FX_TEST(SC_Diffuse);
    FX_TEST(SC_MaxLightValue);
    FX_TEST(SC_SUNDIR);
    FX_TEST(SC_SUNCOL);
    FX_TEST(SC_AMBIENTGROUNDCOL);
    FX_TEST(SC_AMBIENTSKYCOL);
    FX_TEST(SC_LightPower);
}

SPECULARCONSTANTS::SPECULARCONSTANTS(DriverEffect* effect) : SHADERCONSTANTS(effect)
{
    BKASSERT_TEXT(fx != nullptr, "fx");
    SC_L = fx->GetParameterByName("L");
    SC_LColor = fx->GetParameterByName("LColor");
    SC_Gloss = fx->GetParameterByName("Gloss");
    SC_SpecularPower = fx->GetParameterByName("SpecularPower");
    SC_C = fx->GetParameterByName("C");
    SC_Fullstrength = fx->GetParameterByName("Fullstrength");
    FX_TEST(SC_L);
    FX_TEST(SC_SpecularPower);
    FX_TEST(SC_LColor);
    FX_TEST(SC_Gloss);
}

ENVMAPCONSTANTS::ENVMAPCONSTANTS(DriverEffect* effect) : SHADERCONSTANTS(effect)
{
    if (!fx)
        return;
    SC_HDRFakeMap = fx->GetParameterByName("HDRFakeMap");
    SC_EnvMap = fx->GetParameterByName("EnvMap");
    SC_TextureTM = fx->GetParameterByName("TextureTM");
    SC_TextureTM2 = fx->GetParameterByName("TextureTM2");
    SC_FresnelTerm = fx->GetParameterByName("FresnelTerm");
    SC_MinStrength = fx->GetParameterByName("MinStrength");
    SC_StrengthDiv = fx->GetParameterByName("StrengthDiv");
    SC_ChromeStrength = fx->GetParameterByName("ChromeStrength");
    SC_C = fx->GetParameterByName("C");
    SC_Fullstrength = fx->GetParameterByName("Fullstrength");
    FX_TEST(SC_ChromeStrength);
    FX_TEST(SC_HDRFakeMap);
    FX_TEST(SC_EnvMap);
    FX_TEST(SC_C);
    FX_TEST(SC_StrengthDiv);
    FX_TEST(SC_MinStrength);
    FX_TEST(SC_TextureTM);
    FX_TEST(SC_TextureTM2);
    FX_TEST(SC_Fullstrength);
    FX_TEST(SC_FresnelTerm);
}

PROJECTORCONSTANTS::PROJECTORCONSTANTS(DriverEffect* effect) : SPECULARCONSTANTS(effect)
{
    BKASSERT_TEXT(fx != nullptr, "fx");
    SC_SilWidth = fx->GetParameterByName("SilWidth");
    SC_SunTM = fx->GetParameterByName("SunTM");
    SC_SunMap = fx->GetParameterByName("SunMap");
    SC_UpsideDown = fx->GetParameterByName("UpsideDown");
    FX_TEST(SC_UpsideDown);
    FX_TEST(SC_SunTM);
    FX_TEST(SC_SilWidth);
    FX_TEST(SC_SunMap);
}

namespace {

template <typename Record>
void Build(uint8_t bits, uint8_t bit, Record& record, DriverEffect* effect)
{
    if (!(bits & bit))
        return;
    if ((EffectConstantsInitialised & bit) && record.fx == effect)
        return;
    EffectConstantsInitialised |= bit;
    record = Record(effect);
}

}  // namespace

void InitEffectConstants(uint8_t bits)
{
    const EngineEffects& e = *BKRender;
    Build(bits, FX_DIFFUSE, DiffuseConstants, e.DiffuseEffect);
    Build(bits, FX_DIFFUSESTATIC, DiffuseStaticConstants, e.DiffuseStaticEffect);
    Build(bits, FX_SPECULAR, SpecularConstants, e.SpecularEffect);
    Build(bits, FX_SPECULARSTATIC, SpecularStaticConstants, e.SpecularStaticEffect);
    Build(bits, FX_ENVMAP, EnvMapConstants, e.EnvMapEffect);
    Build(bits, FX_ENVMAPALPHA, EnvMapAlphaConstants, e.EnvMapAlphaEffect);
    Build(bits, FX_CHROME, ChromeConstants, e.ChromeEffect);
    Build(bits, FX_PROJECTOR, ProjectorConstants, e.ProjectorEffect);
}
