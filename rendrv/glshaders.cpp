// GLSL sources of the OpenGL driver.

#include "glshaders.h"

#include <algorithm>
#include <cctype>

// Pre-transformed vertices: x, y in pixels (Direct3D 9 pixel centres, so half
// a pixel is added), z 0..1, rhw = 1/w kept for perspective-correct
// interpolation. Row 0 of every target is the top of the screen.
const char* const ScreenVertexShader = R"(#version 330 core
layout(location = 0) in vec4 aPos;
layout(location = 1) in vec4 aDiffuse;
layout(location = 2) in vec4 aSpecular;
layout(location = 3) in vec2 aUV0;
layout(location = 4) in vec2 aUV1;
uniform vec2 uViewport;
out vec4 vDiffuse;
out vec4 vSpecular;
out vec2 vUV0;
out vec2 vUV1;
out float vFogDepth;
void main() {
    float w = aPos.w > 0.0 ? 1.0 / aPos.w : 1.0;
    vec2 ndc = (aPos.xy + 0.5) / uViewport * 2.0 - 1.0;
    gl_Position = vec4(ndc * w, (aPos.z * 2.0 - 1.0) * w, w);
    vDiffuse = aDiffuse;
    vSpecular = aSpecular;
    vUV0 = aUV0;
    vUV1 = aUV1;
    vFogDepth = w;
}
)";

// Buffer vertices drawn without an effect: world, view and projection of the
// render-state block (row vectors; a matrix uploaded as it is multiplies from
// the left in GLSL), Direct3D clip space turned into OpenGL's.
const char* const WorldVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 3) in vec2 aUV0;
layout(location = 4) in vec2 aUV1;
uniform mat4 uWorld;
uniform mat4 uView;
uniform mat4 uProjection;
out vec4 vDiffuse;
out vec4 vSpecular;
out vec2 vUV0;
out vec2 vUV1;
out float vFogDepth;
void main() {
    vec4 clip = uProjection * (uView * (uWorld * vec4(aPos, 1.0)));
    gl_Position = vec4(clip.x, -clip.y, clip.z * 2.0 - clip.w, clip.w);
    vDiffuse = aColor.rgb == vec3(0.0) ? vec4(1.0) : vec4(aColor.rgb, 1.0);
    vSpecular = vec4(0.0, 0.0, 0.0, 1.0);
    vUV0 = aUV0;
    vUV1 = aUV1;
    vFogDepth = clip.w;
}
)";

// Alpha test and fog as the render-state block sets them; shared by every
// fragment program.
static const char* const FinishSource = R"(
uniform int uAlphaTest;
uniform float uAlphaRef;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void Finish(vec4 c, float depth) {
    if (uAlphaTest != 0 && c.a < uAlphaRef) discard;
    if (uFog != 0 && uFogRange.y > uFogRange.x) {
        float f = clamp((uFogRange.y - depth) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        c.rgb = mix(uFogColor, c.rgb, f);
    }
    fragColor = c;
}
)";

// The two texture stages, alpha test and fog of the render-state block, as
// compile-time constants of one program per combination (see
// FixedFragmentSource), so that the software renderer runs no branch on them.
static const char* const FixedFragmentBody = R"(
in vec4 vDiffuse;
in vec4 vSpecular;
in vec2 vUV0;
in vec2 vUV1;
in float vFogDepth;
uniform sampler2D uTex0;
uniform sampler2D uTex1;
uniform float uAlphaRef;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;

vec4 Arg(int a, vec4 tex, vec4 cur) {
    int s = a & 7;
    vec4 v = s == 0 ? vDiffuse : s == 1 ? cur : s == 2 ? tex : s == 4 ? vSpecular : vec4(1.0);
    if ((a & 16) != 0) v = vec4(1.0) - v;
    if ((a & 32) != 0) v = vec4(v.a);
    return v;
}

vec4 Op(int op, vec4 a1, vec4 a2, vec4 tex) {
    if (op == 2) return a1;
    if (op == 3) return a2;
    if (op == 4) return a1 * a2;
    if (op == 5) return clamp(a1 * a2 * 2.0, 0.0, 1.0);
    if (op == 6) return clamp(a1 * a2 * 4.0, 0.0, 1.0);
    if (op == 7) return clamp(a1 + a2, 0.0, 1.0);
    if (op == 8) return clamp(a1 + a2 - 0.5, 0.0, 1.0);
    if (op == 9) return clamp((a1 + a2 - 0.5) * 2.0, 0.0, 1.0);
    if (op == 10) return clamp(a1 - a2, 0.0, 1.0);
    if (op == 11) return clamp(a1 + a2 - a1 * a2, 0.0, 1.0);
    if (op == 12) return mix(a2, a1, vDiffuse.a);
    if (op == 13) return mix(a2, a1, tex.a);
    return a1 * a2;
}

vec4 Stage(int colorOp, int colorArg1, int colorArg2, int alphaOp, int alphaArg1, vec4 tex, vec4 cur) {
    vec4 next;
    next.rgb = Op(colorOp, Arg(colorArg1, tex, cur), Arg(colorArg2, tex, cur), tex).rgb;
    next.a = alphaOp == 1 ? cur.a : Op(alphaOp, Arg(alphaArg1, tex, cur), cur, tex).a;
    return next;
}

void main() {
    vec4 cur = vDiffuse;
#if C0OP != 1
#if HAS0
    vec4 t0 = texture(uTex0, vUV0);
#else
    vec4 t0 = vec4(1.0);
#endif
    cur = Stage(C0OP, C0A1, C0A2, A0OP, A0A1, t0, cur);
#if C1OP != 1
#if HAS1
    vec4 t1 = texture(uTex1, vUV1);
#else
    vec4 t1 = vec4(1.0);
#endif
    cur = Stage(C1OP, C1A1, C1A2, A1OP, A1A1, t1, cur);
#endif
#endif
#if ALPHATEST
    if (cur.a < uAlphaRef) discard;
#endif
#if FOG
    if (uFogRange.y > uFogRange.x) {
        float f = clamp((uFogRange.y - vFogDepth) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        cur.rgb = mix(uFogColor, cur.rgb, f);
    }
#endif
    fragColor = cur;
}
)";

// Screen fragment programs get the version line and the shared Finish uniforms and fragColor
// output ahead of their body; the post-effect body writes fragColor directly.
static std::string Fragment(const char* body) { return std::string("#version 330 core\n") + FinishSource + body; }

// Prefixes the fixed body with one #define per key entry, so the preprocessor, not the shader at
// run time, picks the stage code. A key starting 4, 2, 0 gives C0OP 4, C0A1 2, C0A2 0: stage 0
// multiplies the texture (argument 2) by the diffuse colour (argument 0). A colour operation of 1
// in stage 0 skips both stages, since stage 1 sits inside stage 0's #if.
std::string FixedFragmentSource(const FixedKey& key)
{
    // The order must match the key layout: five entries per stage, then the two texture flags,
    // alpha test and fog.
    static const char* const names[FIXED_KEY_SIZE] = {"C0OP", "C0A1", "C0A2", "A0OP", "A0A1", "C1OP",      "C1A1",
                                                      "C1A2", "A1OP", "A1A1", "HAS0", "HAS1", "ALPHATEST", "FOG"};
    std::string text = "#version 330 core\n";
    for (size_t i = 0; i < FIXED_KEY_SIZE; ++i)
        text += std::string("#define ") + names[i] + " " + std::to_string(key[i]) + "\n";
    // The fixed body declares its own fragColor and its own alpha-test and fog code, so
    // FinishSource is not included here.
    return text + FixedFragmentBody;
}

namespace {

// Lighting of buffer vertices shared by the effects.
const char* const EffectVertexBody = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 3) in vec2 aUV0;
layout(location = 5) in vec3 aNormal;
layout(location = 6) in vec4 aLit;
uniform mat4 TM;
uniform mat4 TMWorld;
uniform mat4 TMSunRot;
uniform vec3 SunDir;
uniform vec3 SunCol;
uniform vec3 AmbientSkyCol;
uniform vec3 AmbientGroundCol;
uniform float LightPower;
uniform float MaxLightValue;
uniform float SunState;
uniform float Dimmed;
out vec2 vUV;
out vec3 vLight;
out vec3 vWorldPos;
out vec3 vNormal;
out float vFogDepth;
void main() {
    vec4 world = TMWorld * vec4(aPos, 1.0);
#ifdef PROJECTOR
    vec4 clip = TM * world;
#else
    vec4 clip = TM * vec4(aPos, 1.0);
#endif
    gl_Position = vec4(clip.x, -clip.y, clip.z * 2.0 - clip.w, clip.w);
    vWorldPos = world.xyz;
    vec3 n = mat3(TMWorld) * aNormal;
    vNormal = dot(n, n) > 0.0 ? normalize(n) : n;
    vFogDepth = clip.w;
    vUV = aUV0;
#ifdef STATIC
    vec3 light = aColor.rgb;
#else
    // The engine's polygon normals point to the back of the face (away from
    // the side that is drawn), and SunDir is the direction in which sunlight
    // travels: the same sun and ambient terms as the engine's baked lighting.
    float s = dot(vNormal, SunDir) + 0.2;
    s = s <= 0.0 ? 0.0 : min(1.0, SunState * aLit.r * pow(s, LightPower) * MaxLightValue);
    float t = max(vNormal.y * -0.5 + 0.5, 0.0);
    vec3 ambient = mix(AmbientGroundCol, AmbientSkyCol, t);
    vec3 light = max(mix(ambient, SunCol, s), aColor.rgb);
#endif
    vLight = clamp(light, 0.0, 1.0) * Dimmed;
}
)";

// The inputs match the outputs of EffectVertexBody by name; every buffer-vertex effect samples the
// Diffuse texture.
const char* const EffectFragmentHead = R"(
in vec2 vUV;
in vec3 vLight;
in vec3 vWorldPos;
in vec3 vNormal;
in float vFogDepth;
uniform sampler2D Diffuse;
)";

// The texture colour scaled by the per-vertex light; alpha comes from the texture alone.
const char* const DiffuseFragment = R"(
void main() {
    vec4 c = texture(Diffuse, vUV);
    Finish(vec4(c.rgb * vLight, c.a), vFogDepth);
}
)";

// The light direction L is reflected about the normal and compared with the direction to the eye
// position C; the exponent is held at 1 or more, and the highlight is scaled by the Gloss texture
// and Fullstrength before it is added to the lit colour.
const char* const SpecularFragment = R"(
uniform sampler2D Gloss;
uniform vec3 L;
uniform vec3 LColor;
uniform vec3 C;
uniform float SpecularPower;
uniform float Fullstrength;
void main() {
    vec4 c = texture(Diffuse, vUV);
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(C - vWorldPos);
    vec3 r = reflect(normalize(L), n);
    float s = pow(max(dot(r, toEye), 0.0), max(SpecularPower, 1.0));
    vec3 spec = LColor * s * texture(Gloss, vUV).rgb * Fullstrength;
    Finish(vec4(c.rgb * vLight + spec, c.a), vFogDepth);
}
)";

// The reflection direction becomes map coordinates u = atan(x, z) / 2π + 0.5 and v = 0.5 - y / 2,
// so r = (0, 0, 1) samples the centre (0.5, 0.5) and r = (0, 1, 0) gives v = 0. The factor f =
// MinStrength + StrengthDiv * (1 - |n·view|)^FresnelTerm is clamped to 0..1; CHROME blends by
// ChromeStrength instead, and ALPHA lets f raise the alpha.
const char* const EnvFragment = R"(
uniform sampler2D EnvMap;
uniform sampler2D HDRFakeMap;
uniform mat4 TextureTM;
uniform mat4 TextureTM2;
uniform vec3 C;
uniform float FresnelTerm;
uniform float MinStrength;
uniform float StrengthDiv;
uniform float ChromeStrength;
uniform float Fullstrength;
void main() {
    vec4 c = texture(Diffuse, vUV);
    vec3 n = normalize(vNormal);
    vec3 view = normalize(vWorldPos - C);
    vec3 r = reflect(view, n);
    vec2 e = vec2(atan(r.x, r.z) / 6.2831853 + 0.5, 0.5 - r.y * 0.5);
    vec3 env = texture(EnvMap, (TextureTM * vec4(e, 0.0, 1.0)).xy).rgb;
    vec3 glare = texture(HDRFakeMap, (TextureTM2 * vec4(e, 0.0, 1.0)).xy).rgb;
    float f = clamp(MinStrength + StrengthDiv * pow(1.0 - abs(dot(n, view)), max(FresnelTerm, 0.01)), 0.0, 1.0);
#ifdef CHROME
    vec3 rgb = mix(c.rgb * vLight, env * vLight, clamp(ChromeStrength, 0.0, 1.0));
    float a = c.a;
#else
    vec3 rgb = mix(c.rgb * vLight, env, f) + glare * f * 0.25;
#ifdef ALPHA
    float a = max(c.a, f);
#else
    float a = c.a;
#endif
#endif
    Finish(vec4(rgb, a), vFogDepth);
}
)";

// World positions go through SunTM and the perspective divide, and -1..1 maps to texture
// coordinates 0..1; a w of 0 samples the map's centre. UpsideDown flips v, and the sampled colour
// multiplies the lit texture.
const char* const ProjectorFragment = R"(
uniform sampler2D SunMap;
uniform mat4 SunTM;
uniform vec3 L;
uniform vec3 LColor;
uniform vec3 C;
uniform float SpecularPower;
uniform float Fullstrength;
uniform float SilWidth;
uniform float UpsideDown;
uniform sampler2D Gloss;
void main() {
    vec4 c = texture(Diffuse, vUV);
    vec4 p = SunTM * vec4(vWorldPos, 1.0);
    vec2 uv = p.w != 0.0 ? p.xy / p.w * 0.5 + 0.5 : vec2(0.5);
    if (UpsideDown != 0.0) uv.y = 1.0 - uv.y;
    vec3 sun = texture(SunMap, uv).rgb * Fullstrength;
    Finish(vec4(c.rgb * vLight * sun, c.a), vFogDepth);
}
)";

// A five-tap blur: the centre weighs 0.6 and each of the four neighbours 0.1, which sum to 1.0 so
// overall brightness is kept. PixelWidth and PixelHeight are the offsets to the neighbours in
// texture coordinates; alpha comes from the vertex colour.
const char* const PostScreenFragment = R"(
in vec4 vDiffuse;
in vec4 vSpecular;
in vec2 vUV0;
in vec2 vUV1;
in float vFogDepth;
uniform sampler2D FrameBuffer;
uniform float PixelWidth;
uniform float PixelHeight;
void main() {
    vec2 d = vec2(PixelWidth, PixelHeight);
    vec3 c = texture(FrameBuffer, vUV0).rgb * 0.6
           + (texture(FrameBuffer, vUV0 + vec2(d.x, 0.0)).rgb + texture(FrameBuffer, vUV0 - vec2(d.x, 0.0)).rgb
            + texture(FrameBuffer, vUV0 + vec2(0.0, d.y)).rgb + texture(FrameBuffer, vUV0 - vec2(0.0, d.y)).rgb) * 0.1;
    fragColor = vec4(c, vDiffuse.a);
}
)";

// The order here sets the order of an effect's values and so the texture units Use assigns:
// Diffuse, the only texture here, gets unit 2 in every effect built on this list.
std::vector<EffectParamDef> BaseParams()
{
    using K = EffectParamKind;
    return {{"TM", K::Matrix},
            {"Diffuse", K::Texture},
            {"Dimmed", K::Float},
            {"SunDir", K::Vector},
            {"SunCol", K::Vector},
            {"LightPower", K::Float},
            {"AmbientSkyCol", K::Vector},
            {"AmbientGroundCol", K::Vector},
            {"MaxLightValue", K::Float},
            {"TMWorld", K::Matrix},
            {"TMSunRot", K::Matrix},
            {"SunState", K::Float}};
}

// Appends more after base, so the base parameters keep their positions and unit order in every
// derived list.
std::vector<EffectParamDef> With(std::vector<EffectParamDef> base, std::vector<EffectParamDef> more)
{
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

std::vector<EffectParamDef> SpecularParams()
{
    using K = EffectParamKind;
    // Gloss follows Diffuse, so in these effects it gets unit 3.
    return With(BaseParams(), {{"L", K::Vector},
                               {"LColor", K::Vector},
                               {"Gloss", K::Texture},
                               {"SpecularPower", K::Float},
                               {"C", K::Vector},
                               {"Fullstrength", K::Float}});
}

std::vector<EffectParamDef> EnvParams()
{
    using K = EffectParamKind;
    // Texture units here: Diffuse 2, HDRFakeMap 3, EnvMap 4.
    return With(BaseParams(), {{"HDRFakeMap", K::Texture},
                               {"EnvMap", K::Texture},
                               {"TextureTM", K::Matrix},
                               {"TextureTM2", K::Matrix},
                               {"FresnelTerm", K::Float},
                               {"MinStrength", K::Float},
                               {"StrengthDiv", K::Float},
                               {"ChromeStrength", K::Float},
                               {"C", K::Vector},
                               {"Fullstrength", K::Float}});
}

// The defines go after the version line, which GLSL requires first, and before the body that tests
// them with #ifdef.
std::string VertexWith(const char* defines) { return std::string("#version 330 core\n") + defines + EffectVertexBody; }

std::string FragmentWith(const char* defines, const char* body)
{
    // Defines first, then Finish, the shared fragment inputs and the effect's main, which calls
    // Finish.
    return std::string("#version 330 core\n") + defines + FinishSource + EffectFragmentHead + body;
}

// Each entry gives name, parameters, vertex source, buffer-vertex fragment source, screen fragment
// source and pass count; every built-in has one pass.
std::vector<EffectProgramDef> MakeEffects()
{
    using K = EffectParamKind;
    std::vector<EffectProgramDef> e;
    // Without STATIC the vertex shader lights each vertex from the sun and ambient colours; with
    // it, the vertex colour is taken as the light.
    e.push_back({"diffuse", BaseParams(), VertexWith(""), FragmentWith("", DiffuseFragment), "", 1});
    e.push_back(
        {"diffusestatic", BaseParams(), VertexWith("#define STATIC\n"), FragmentWith("", DiffuseFragment), "", 1});
    e.push_back({"specular", SpecularParams(), VertexWith(""), FragmentWith("", SpecularFragment), "", 1});
    // The three names get identical programs.
    for (const char* name : {"specularstatic_2_0", "specularstatic_1_1", "specularstatic_0_0"})
        e.push_back(
            {name, SpecularParams(), VertexWith("#define STATIC\n"), FragmentWith("", SpecularFragment), "", 1});
    e.push_back({"envmap", EnvParams(), VertexWith(""), FragmentWith("", EnvFragment), "", 1});
    e.push_back({"envmapalpha", EnvParams(), VertexWith(""), FragmentWith("#define ALPHA\n", EnvFragment), "", 1});
    e.push_back({"chrome", EnvParams(), VertexWith(""), FragmentWith("#define CHROME\n", EnvFragment), "", 1});
    // PROJECTOR makes the clip position TM times the world position instead of TM times the model
    // position; four parameters follow the specular ones.
    e.push_back({"projector_map",
                 With(SpecularParams(),
                      {{"SilWidth", K::Float}, {"SunTM", K::Matrix}, {"SunMap", K::Texture}, {"UpsideDown", K::Float}}),
                 VertexWith("#define PROJECTOR\n"), FragmentWith("", ProjectorFragment), "", 1});
    // No vertex or buffer-vertex fragment source: postfx draws screen vertices only, through its
    // screen fragment program.
    e.push_back({"postfx",
                 {{"FrameBuffer", K::Texture}, {"PixelWidth", K::Float}, {"PixelHeight", K::Float}},
                 "",
                 "",
                 Fragment(PostScreenFragment),
                 1});
    return e;
}

}  // namespace

const EffectProgramDef* FindEffectProgram(const std::string& fileName)
{
    // Built once on the first call and never changed, so the returned pointers stay valid for the
    // rest of the program.
    static const std::vector<EffectProgramDef> effects = MakeEffects();
    // Both separators count: shader\Diffuse.FX gives the stem Diffuse.FX, then Diffuse, then
    // diffuse, which matches.
    size_t slash = fileName.find_last_of("/\\");
    std::string stem = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    // Only the last extension goes: a.b.fx becomes a.b, and a name without a dot stays whole.
    size_t dot = stem.find_last_of('.');
    if (dot != std::string::npos)
        stem.resize(dot);
    // Converting through unsigned char keeps tolower defined for bytes above 127.
    std::transform(stem.begin(), stem.end(), stem.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // A stem matching no name, including an empty one, gives null.
    for (const EffectProgramDef& def : effects)
        if (stem == def.Name)
            return &def;
    return nullptr;
}
