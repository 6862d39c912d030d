// Effect constant sets: each constant looked up once and asserted to be there.

#include "fx.h"

#include "engine.h"
#include "enginechecks.h"

// Fills eight static records of effect-constant handles on demand. InitEffectConstants takes a bit
// mask, and for each requested bit Build constructs the record from the engine's current effect
// object. Each record's constructor looks every constant up by name through LookUpConstant and
// asserts under the field's own name. EffectConstantsInitialised holds one bit per built record,
// and together with the effect pointer kept in each record it decides whether a later call
// rebuilds or skips.
uint8_t EffectConstantsInitialised = 0;
SHADERCONSTANTS DiffuseConstants;
SHADERCONSTANTS DiffuseStaticConstants;
SPECULARCONSTANTS SpecularConstants;
SPECULARCONSTANTS SpecularStaticConstants;
ENVMAPCONSTANTS EnvMapConstants;
ENVMAPCONSTANTS EnvMapAlphaConstants;
ENVMAPCONSTANTS ChromeConstants;
PROJECTORCONSTANTS ProjectorConstants;

namespace {

// The effect's constant of that name, asserted to be there under the name of
// the field that keeps it.
template <typename Handle>
void LookUpConstant(DriverEffect* fx, Handle& field, const char* name, const char* fieldName)
{
    field = fx->GetParameterByName(name);
    BKASSERT_TEXT(field != nullptr, fieldName);
}

}  // namespace

// #field turns the member name into a string, so a missing constant is reported as SC_SUNDIR
// rather than as SunDir.
#define FX_CONSTANT(field, name) LookUpConstant(fx, field, name, #field)

SHADERCONSTANTS::SHADERCONSTANTS(DriverEffect* effect) : fx(effect)
{
    // With no effect, every handle stays null and only fx is set. ENVMAPCONSTANTS returns early in
    // the same way, while SPECULARCONSTANTS and PROJECTORCONSTANTS assert instead.
    if (!fx)
        return;
    FX_CONSTANT(SC_DimmedDiffuse, "Dimmed");
    FX_CONSTANT(SC_TM, "TM");
    FX_CONSTANT(SC_SunState, "SunState");
    FX_CONSTANT(SC_TMWorld, "TMWorld");
    FX_CONSTANT(SC_TMSunRot, "TMSunRot");
    FX_CONSTANT(SC_Diffuse, "Diffuse");
    FX_CONSTANT(SC_MaxLightValue, "MaxLightValue");
    FX_CONSTANT(SC_SUNDIR, "SunDir");
    FX_CONSTANT(SC_SUNCOL, "SunCol");
    FX_CONSTANT(SC_AMBIENTGROUNDCOL, "AmbientGroundCol");
    FX_CONSTANT(SC_AMBIENTSKYCOL, "AmbientSkyCol");
    FX_CONSTANT(SC_LightPower, "LightPower");
}

SPECULARCONSTANTS::SPECULARCONSTANTS(DriverEffect* effect) : SHADERCONSTANTS(effect)
{
    BKASSERT_TEXT(fx != nullptr, "fx");
    FX_CONSTANT(SC_L, "L");
    FX_CONSTANT(SC_SpecularPower, "SpecularPower");
    FX_CONSTANT(SC_LColor, "LColor");
    FX_CONSTANT(SC_Gloss, "Gloss");
    FX_CONSTANT(SC_C, "C");
    FX_CONSTANT(SC_Fullstrength, "Fullstrength");
}

ENVMAPCONSTANTS::ENVMAPCONSTANTS(DriverEffect* effect) : SHADERCONSTANTS(effect)
{
    if (!fx)
        return;
    FX_CONSTANT(SC_ChromeStrength, "ChromeStrength");
    FX_CONSTANT(SC_HDRFakeMap, "HDRFakeMap");
    FX_CONSTANT(SC_EnvMap, "EnvMap");
    FX_CONSTANT(SC_C, "C");
    FX_CONSTANT(SC_StrengthDiv, "StrengthDiv");
    FX_CONSTANT(SC_MinStrength, "MinStrength");
    FX_CONSTANT(SC_TextureTM, "TextureTM");
    FX_CONSTANT(SC_TextureTM2, "TextureTM2");
    FX_CONSTANT(SC_Fullstrength, "Fullstrength");
    FX_CONSTANT(SC_FresnelTerm, "FresnelTerm");
}

PROJECTORCONSTANTS::PROJECTORCONSTANTS(DriverEffect* effect) : SPECULARCONSTANTS(effect)
{
    BKASSERT_TEXT(fx != nullptr, "fx");
    FX_CONSTANT(SC_UpsideDown, "UpsideDown");
    FX_CONSTANT(SC_SunTM, "SunTM");
    FX_CONSTANT(SC_SilWidth, "SilWidth");
    FX_CONSTANT(SC_SunMap, "SunMap");
}

namespace {

template <typename Record>
void Build(uint8_t bits, uint8_t bit, Record& record, DriverEffect* effect)
{
    if (!(bits & bit))
        return;
    // A record already built for the same effect object is kept. A new effect pointer, or a bit
    // not yet set, leads to a freshly constructed record being assigned over the old one.
    if ((EffectConstantsInitialised & bit) && record.fx == effect)
        return;
    EffectConstantsInitialised |= bit;
    record = Record(effect);
}

}  // namespace

void InitEffectConstants(uint8_t bits)
{
    // The effect pointers are read at call time, so this must run after the engine has created its
    // effects. A null diffuse or envmap effect still builds an empty record and sets its bit.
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
