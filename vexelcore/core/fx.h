#pragma once
// Effect constant sets: the handles of each effect's constants, looked up by
// name once and kept in one static record per effect file, so that a draw
// costs no name lookups. A record whose effect lacks a constant it needs
// reports the field's name as an assertion at its first use.

#include <cstdint>

#include "rendrv/rendrvinterface.h"

struct SHADERCONSTANTS {
    SHADERCONSTANTS() = default;
    explicit SHADERCONSTANTS(DriverEffect* effect);
    EffectHandle SC_TM = nullptr;
    EffectHandle SC_SUNDIR = nullptr;
    EffectHandle SC_SUNCOL = nullptr;
    EffectHandle SC_LightPower = nullptr;
    EffectHandle SC_AMBIENTSKYCOL = nullptr;
    EffectHandle SC_AMBIENTGROUNDCOL = nullptr;
    EffectHandle SC_MaxLightValue = nullptr;
    EffectHandle SC_TMWorld = nullptr;
    EffectHandle SC_TMSunRot = nullptr;
    EffectHandle SC_SunState = nullptr;
    EffectHandle SC_DimmedDiffuse = nullptr;
    EffectHandle SC_Diffuse = nullptr;
    DriverEffect* fx = nullptr;
};

struct SPECULARCONSTANTS : SHADERCONSTANTS {
    SPECULARCONSTANTS() = default;
    explicit SPECULARCONSTANTS(DriverEffect* effect);
    EffectHandle SC_Gloss = nullptr;
    EffectHandle SC_LColor = nullptr;
    EffectHandle SC_SpecularPower = nullptr;
    EffectHandle SC_L = nullptr;
    EffectHandle SC_C = nullptr;
    EffectHandle SC_Fullstrength = nullptr;
};

struct ENVMAPCONSTANTS : SHADERCONSTANTS {
    ENVMAPCONSTANTS() = default;
    explicit ENVMAPCONSTANTS(DriverEffect* effect);
    EffectHandle SC_HDRFakeMap = nullptr;
    EffectHandle SC_EnvMap = nullptr;
    EffectHandle SC_TextureTM = nullptr;
    EffectHandle SC_TextureTM2 = nullptr;
    EffectHandle SC_FresnelTerm = nullptr;
    EffectHandle SC_MinStrength = nullptr;
    EffectHandle SC_StrengthDiv = nullptr;
    EffectHandle SC_ChromeStrength = nullptr;
    EffectHandle SC_C = nullptr;
    EffectHandle SC_Fullstrength = nullptr;
};

struct PROJECTORCONSTANTS : SPECULARCONSTANTS {
    PROJECTORCONSTANTS() = default;
    explicit PROJECTORCONSTANTS(DriverEffect* effect);
    EffectHandle SC_SunTM = nullptr;
    EffectHandle SC_SunMap = nullptr;
    EffectHandle SC_SilWidth = nullptr;
    EffectHandle SC_UpsideDown = nullptr;
};

// First-use bits of the eight records.
constexpr uint8_t FX_DIFFUSE = 0x01;
constexpr uint8_t FX_DIFFUSESTATIC = 0x02;
constexpr uint8_t FX_SPECULAR = 0x04;
constexpr uint8_t FX_SPECULARSTATIC = 0x08;
constexpr uint8_t FX_ENVMAP = 0x10;
constexpr uint8_t FX_ENVMAPALPHA = 0x20;
constexpr uint8_t FX_CHROME = 0x40;
constexpr uint8_t FX_PROJECTOR = 0x80;

extern uint8_t EffectConstantsInitialised;
extern SHADERCONSTANTS DiffuseConstants;
extern SHADERCONSTANTS DiffuseStaticConstants;
extern SPECULARCONSTANTS SpecularConstants;
extern SPECULARCONSTANTS SpecularStaticConstants;
extern ENVMAPCONSTANTS EnvMapConstants;
extern ENVMAPCONSTANTS EnvMapAlphaConstants;
extern ENVMAPCONSTANTS ChromeConstants;
extern PROJECTORCONSTANTS ProjectorConstants;

// Builds the records of the given bits that are not built yet, from the
// engine's effect objects. A record whose effect object the engine has made
// anew since (a restart of the engine) is built again.
void InitEffectConstants(uint8_t bits);
