/*
 * Loads the six fonts and draws text with them as batches of textured screen quads, six vertices
 * per quad, in TextVertexBuffer. LoadFontDatabase fills Fonts from the database and the width
 * files. DisplayText and DrawEffectText must run between BeginScene and EndScene. Each one sets
 * the render states for the font texture, queues one quad per glyph and per outline pass through
 * QueueQuad, and ends with FlushText, which draws and empties the batch. The measuring and
 * wrapping methods pass the checked font on to the free functions in font.cpp.
 */
#include "fonttext.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine.h"
#include "enginechecks.h"
#include "fontfile.h"
#include "locengine.h"
#include "logfile.h"
#include "path.h"
#include "renderstates.h"
#include "shadinginfo.h"

namespace {

constexpr const char* FONT_DATABASE = "textures/fonts/fontinfo.dbs";
constexpr float OUTLINE_STEP = 0.75f;       // DisplayText's outline offset in 2D units
constexpr float GLYPH_EXTRA_PIXELS = 9.0f;  // DisplayEffectText widens every glyph by this
constexpr float SIZE_UP = 1.3f;
// 0.7692 is close to 1 / 1.3, so "\+" followed by "\-" returns almost exactly to the first scale.
constexpr float SIZE_DOWN = 0.7692f;
constexpr float SMALL_FRAME_FONT = 14.0f;  // frame fonts below this size get no shadow pass

// This is the palette for the colour codes "\0" to "\9", stored as RGB without alpha;
// DrawEffectText gamma-corrects an entry and adds the caller's alpha.
const uint32_t CodeColors[10] = {0x000000, 0xD71111, 0x2ABF27, 0xFFA800, 0x3F87E7,
                                 0xA016CC, 0x8DC4FB, 0xFFFFFF, 0xC7C7C7, 0x585858};

// The value is clamped to 0..255 and moved into the top byte: 300 gives 0xFF000000 and -5 gives 0.
uint32_t AlphaByte(float a)
{
    const float v = std::clamp(a, 0.0f, 255.0f);
    return static_cast<uint32_t>(v) << 24;
}

}  // namespace

// Holds the arguments of both DisplayEffectText overloads; the shorter overload leaves Fade false
// and NextY null, so the limits are not used and no end position is written.
struct FontRenderer::EffectRun {
    uint8_t AlignX = 0, AlignY = 0;
    int8_t Font = 0;
    float Size = 0, X = 0, Y = 0;
    const char* Text = "";
    uint32_t Color = 0;
    float Alpha = 1;
    const float* Scales = nullptr;
    const float* Alphas = nullptr;
    float LineSpacing = 1;
    bool Fade = false;
    float* NextY = nullptr;
    float TopLimit = 0, BottomMargin = 0, FadeHeight = 0;
};

FontRenderer::FontRenderer() : TextVertexBuffer(new SCREENVERTEX[TEXT_VERTICES]) { PresetTextVertices(); }

// The static_cast requires RenderEngine to derive from FontRenderer; the render states, video mode
// and textures are all reached through it.
RenderEngine& FontRenderer::Engine() { return static_cast<RenderEngine&>(*this); }

const FONTINFO& FontRenderer::Font(int8_t font) const
{
    // Every font lookup passes through here, so an index outside 0..NUM_FONTS-1 is reported before
    // the array is read.
    BKASSERT_TEXT(font >= 0 && font < NUM_FONTS, "font >= 0 && font < NUM_FONTS");
    return Fonts[font];
}

void FontRenderer::PresetTextVertices()
{
    for (int i = 0; i < TEXT_VERTICES; ++i) {
        SCREENVERTEX& v = TextVertexBuffer[i];
        // QueueQuad writes only x, y, Diffuse, u and v, so the TEXT_VERTEX_Z, 1.0 and
        // TEXT_VERTEX_SPECULAR values set here stay for every quad.
        v = SCREENVERTEX{0, 0, TEXT_VERTEX_Z, 1.0f, 0, TEXT_VERTEX_SPECULAR, 0, 0};
    }
}

void FontRenderer::LoadFontDatabase()
{
    BKDir->ChangeDir("ROOT");
    const String path = BKLocalize->GetLocalizedFilePath(String(FONT_DATABASE));
    WriteLog("Opening font db '" + path + "'...\n");
    FONTDBENTRY entries[NUM_FONTS];
    ReadFontDatabase(path, entries);
    // The texture paths below are also taken relative to the root.
    BKDir->ChangeDir("ROOT");

    for (int n = 0; n < NUM_FONTS; ++n) {
        const FONTDBENTRY& entry = entries[n];
        const String relative = "textures/" + entry.Texture;
        const String localized = BKLocalize->GetLocalizedFilePath(relative);
        // For any language except "eng", a path that localization left unchanged means there is no
        // localized texture, and that is a fatal report.
        if (String(BKLocalize->GetLanguage()) != "eng" && localized == relative)
            BKERRORSTRING("Couldn't get localized font!", "RelativePath", relative);
        FONTINFO& f = Fonts[n];
        f.Name = "../" + localized;
        f.TextureId = static_cast<uint16_t>(Engine().ReferenceTexture(f.Name, 0));
        // Metrics come first because SetFontWidths below needs CellWidth and the glyph box they
        // store.
        SetFontMetrics(f, entry.Numbers);
        if (!SetFontOutline(f, entry.Outline))
            BKERRORSTRING("Unknown command found while parsing font database 'font.dbs'! Outline parameter must be "
                          "'frame' or 'noframe'!",
                          "TempString", entry.Outline);
    }
    BKDir->ChangeDir("TEXTURES");
    for (FONTINFO& f : Fonts) {
        uint8_t widths[FONT_WIDTH_FILE_SIZE];
        // The width file is named by replacing the last three characters of the texture name, so a
        // name ending ".xyz" reads ".wid"; it is opened from the TEXTURES directory set above.
        ReadFontWidthFile(f.Name.substr(0, f.Name.size() - 3) + "wid", widths);
        SetFontWidths(f, widths);
    }
}

void FontRenderer::FreeFonts()
{
    // Only fonts that were given a name were referenced, so an unloaded font releases nothing.
    for (const FONTINFO& f : Fonts)
        if (!f.Name.empty())
            Engine().DereferenceTexture(f.Name);
}

uint32_t FontRenderer::DeviceColor(uint32_t color)
{
    RenderEngine& e = Engine();
    // Pure white maps to the engine's DefaultColor instead of a gamma-corrected white; callers
    // keep only the low 24 bits of the result.
    return color == 0xFFFFFF ? e.DefaultColor : e.GammaCorrectColor(color);
}

void FontRenderer::QueueQuad(float left, float top, float right, float bottom, float slant, const FONTINFO& f,
                             unsigned char c, uint32_t color)
{
    // Quad q starts at vertex 6q.
    SCREENVERTEX* v = &TextVertexBuffer[static_cast<size_t>(QueuedQuads) * 6];
    auto put = [color](SCREENVERTEX& vx, float x, float y, float u, float vv) {
        vx.x = x;
        vx.y = y;
        vx.Diffuse = color;
        vx.u = u;
        vx.v = vv;
    };
    // The two triangles are vertices 0 to 2 and 3 to 5; the top edge shifts right by slant and the
    // bottom edge left by slant, which shears the glyph.
    put(v[0], left + slant, top, f.U1[c], f.V1[c]);
    put(v[1], right + slant, top, f.U2[c], f.V1[c]);
    put(v[2], right - slant, bottom, f.U2[c], f.V2[c]);
    put(v[3], left + slant, top, f.U1[c], f.V1[c]);
    put(v[4], right - slant, bottom, f.U2[c], f.V2[c]);
    put(v[5], left - slant, bottom, f.U1[c], f.V2[c]);
    // A full batch is drawn at once, so the next quad starts again at the front of the buffer.
    if (++QueuedQuads == TEXT_MAX_QUADS)
        FlushText();
}

void FontRenderer::FlushText()
{
    if (QueuedQuads == 0)
        return;
    // Fog is switched off only while the text batch is drawn.
    SharedRenderStateBlock.FogEnable = 0;
    RenderDriver->DrawScreenVertices(TextVertexBuffer.get(), static_cast<uint32_t>(QueuedQuads) * 6,
                                     PRIMITIVE_TRIANGLELIST);
    SharedRenderStateBlock.FogEnable = 1;
    QueuedQuads = 0;
}

void FontRenderer::DisplayText(int8_t font, float x, float y, const char* text, uint32_t color, float alpha,
                               int32_t blend)
{
    RenderEngine& e = Engine();
    if (!e.SceneInProgress)
        BKERROR("Error in rendering engine!\nDisplayText() must be called between BeginScene() and EndScene()!");
    const FONTINFO& f = Font(font);
    // For additive blending the alpha is folded into the colour instead: 0x808080 at alpha 0.5
    // becomes 0x404040, drawn at full alpha.
    if (blend == SHADER_ADDITIVEBLEND && alpha < 1) {
        const uint32_t r = static_cast<uint32_t>(static_cast<float>((color >> 16) & 0xFF) * alpha);
        const uint32_t g = static_cast<uint32_t>(static_cast<float>((color >> 8) & 0xFF) * alpha);
        const uint32_t b = static_cast<uint32_t>(static_cast<float>(color & 0xFF) * alpha);
        color = (r << 16) | (g << 8) | b;
        alpha = 1;
    }
    const uint32_t vertexColor = (static_cast<uint32_t>(alpha * 255) << 24) + (DeviceColor(color) & 0xFFFFFF);
    // Translucent text that asks for the diffuse shader is switched to SHADER_SCREENFADE.
    if (blend == SHADER_DIFFUSE && alpha < 1)
        blend = SHADER_SCREENFADE;
    e.SetRenderStates(blend, f.TextureId, 1, 0);

    const float sx = e.CurrVMode->ScaleX, sy = e.CurrVMode->ScaleY;
    const float s = f.Slant * sx, w = f.CellWidth * sx, h = f.Size * sy, step = (f.Size + f.LineGap) * sy;
    // The start point is moved left by half the slant and up by 3.5 units, then scaled by the
    // video mode.
    const float startX = (x - s / 2) * sx, startY = (y - 3.5f) * sy;
    static const int offsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    // Frame fonts draw eight passes at the eight neighbouring offsets and none at the centre; drop
    // fonts draw one pass offset by (-1, -1) * OUTLINE_STEP; plain fonts draw one pass at the
    // point itself. Every pass uses the same colour.
    const int passes = f.Outline == FONT_FRAME ? 8 : 1;
    const size_t n = std::strlen(text);
    // Quads left over from an earlier call are discarded.
    QueuedQuads = 0;
    for (int pass = 0; pass < passes; ++pass) {
        float ox = 0, oy = 0;
        if (f.Outline != FONT_NOFRAME) {
            ox = static_cast<float>(offsets[pass][0]) * OUTLINE_STEP * sx;
            oy = static_cast<float>(offsets[pass][1]) * OUTLINE_STEP * sy;
        }
        const float passX = startX + ox;
        float penX = passX, penY = startY + oy;
        for (size_t i = 0; i < n; ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            // A bar starts a new line unless it is the last byte, in which case it is drawn as a
            // glyph.
            if (c == '|' && i + 1 < n) {
                penY += step;
                penX = passX;
                continue;
            }
            // The quad is twice the cell width wide and twice the font size high; the pen then
            // moves by the glyph's advance plus spacing.
            QueueQuad(penX, penY, penX + 2 * w, penY + 2 * h, s, f, c, vertexColor);
            penX += (f.CharWidth[c] + f.Spacing) * sx;
        }
    }
    FlushText();
}

void FontRenderer::DisplayValue(int8_t font, float x, float y, float value, uint32_t color, float alpha, int32_t blend)
{
    // The value is written with seven significant digits, and snprintf cuts it to the size of
    // ValueBuffer.
    const String text = FormatSignificant(value, 7);  // as gcvt writes it
    std::snprintf(ValueBuffer, sizeof ValueBuffer, "%s", text.c_str());
    DisplayText(font, x, y, ValueBuffer, color, alpha, blend);
}

void FontRenderer::DisplayEffectText(uint8_t alignX, uint8_t alignY, int8_t font, float size, float x, float y,
                                     const char* text, uint32_t color, float alpha, const float* scales,
                                     const float* alphas, float lineSpacing)
{
    EffectRun run;
    run.AlignX = alignX, run.AlignY = alignY, run.Font = font, run.Size = size, run.X = x, run.Y = y;
    run.Text = text, run.Color = color, run.Alpha = alpha, run.Scales = scales, run.Alphas = alphas;
    run.LineSpacing = lineSpacing;
    DrawEffectText(run);
}

void FontRenderer::DisplayEffectText(uint8_t alignX, uint8_t alignY, int8_t font, float size, float x, float y,
                                     const char* text, uint32_t color, float alpha, const float* scales,
                                     const float* alphas, float lineSpacing, float* nextY, float topLimit,
                                     float bottomMargin, float fadeHeight)
{
    EffectRun run;
    run.AlignX = alignX, run.AlignY = alignY, run.Font = font, run.Size = size, run.X = x, run.Y = y;
    run.Text = text, run.Color = color, run.Alpha = alpha, run.Scales = scales, run.Alphas = alphas;
    run.LineSpacing = lineSpacing, run.Fade = true, run.NextY = nextY;
    run.TopLimit = topLimit, run.BottomMargin = bottomMargin, run.FadeHeight = fadeHeight;
    DrawEffectText(run);
}

void FontRenderer::DrawEffectText(const EffectRun& run)
{
    RenderEngine& e = Engine();
    if (!e.SceneInProgress)
        BKERROR("Error in rendering engine!\nDisplayEffectText() must be called between BeginScene() and EndScene()!");
    const FONTINFO& f = Font(run.Font);
    // A is the caller's alpha on the 0..255 scale; baseAlpha keeps it in the top byte so the code
    // colours can reuse it.
    const float A = run.Alpha * 255.0f;
    const uint32_t baseAlpha = static_cast<uint32_t>(A) << 24;
    const uint32_t callerColor = baseAlpha + (DeviceColor(run.Color) & 0xFFFFFF);
    uint32_t current = callerColor;
    const float size = run.Size == 0 ? f.Size : run.Size;
    float scale = size / f.Size;
    e.SetRenderStates(SHADER_SCREENFADE, f.TextureId, 1, 0);

    const float sx = e.CurrVMode->ScaleX, sy = e.CurrVMode->ScaleY;
    const float x0 = (run.X + 1) * sx, y0 = (run.Y - 1) * sy;
    float slant = f.Slant * scale * sx;
    float qw = 2 * f.CellWidth * scale * sx, qh = 2 * f.Size * scale * sy;
    float hw = qw / 2, hh = qh / 2;
    const float lineStep = (f.Size + f.LineGap) * scale * sy * run.LineSpacing;
    // Outline offsets are 1.5/16 of the size and the shadow offset is 2/16 by 2.5/16: at size 16,
    // ox is 1.5 and (dx, dy) is (2, 2.5) before the screen scale.
    float ox = 1.5f * size / 16 * sx, oy = 1.5f * size / 16 * sy;
    float dx = 2 * size / 16 * sx, dy = 2.5f * size / 16 * sy;

    const char* text = run.Text;
    const int n = static_cast<int>(std::strlen(text));
    QueuedQuads = 0;
    // Empty text draws nothing and leaves *NextY unwritten.
    if (n == 0)
        return;
    int lines = 1;
    // A bar counts as a line break unless it is the last byte.
    for (int i = 0; i < n - 1; ++i)
        if (text[i] == '|')
            ++lines;
    // With two lines, Size 16, LineGap 4, scale 1, sy 1 and LineSpacing 1, lineStep is 20 and
    // blockHeight is 40 - 14 = 26, so AlignY 1 puts lineY at y0 - 13.
    const float blockHeight = static_cast<float>(lines) * lineStep - (f.LineGap + 10) * scale * sy;
    // AlignY 0 hangs the block below y, 1 centres it on y, and any other value puts it above y.
    float lineY = run.AlignY == 0 ? y0 : run.AlignY == 1 ? y0 - 0.5f * blockHeight : y0 - blockHeight;

    const float topLimit = run.TopLimit * sy, bottomMargin = run.BottomMargin * sy, fadeHeight = run.FadeHeight * sy;
    // 480 is the height of the 2D screen, so the lower limit sits bottomMargin above the bottom.
    const float lowerLimit = 480.0f * sy - bottomMargin;
    // The outline alpha is the glyph's alpha fraction raised to this power: at 0.5, frame outlines
    // get 0.0625 of full and drop shadows 0.25.
    const float outlineExponent = f.Outline == FONT_FRAME ? 4.0f : 2.0f;
    const int firstPass = f.Outline == FONT_DROP ? 8 : 0;
    // Passes index the offsets table below, where 0..7 are the eight neighbours and 8 is the drop
    // shadow. Frame fonts draw 0..8, or 0..7 below SMALL_FRAME_FONT; drop fonts draw only 8; plain
    // fonts draw none.
    const int lastPass = f.Outline == FONT_FRAME  ? (f.Size < SMALL_FRAME_FONT ? 7 : 8)
                         : f.Outline == FONT_DROP ? 8
                                                  : -1;

    for (int start = 0; start <= n - 1;) {
        int end = start;
        while (end < n && text[end] != '|')
            ++end;
        // Width of the line for the alignment.
        float w = 0, lf = 1;
        for (int i = start; i < end; ++i) {
            // This loop only measures: every two-byte code is skipped, and only the size codes
            // change lf.
            if (text[i] == '\\') {
                const char code = i + 1 < n ? text[i + 1] : '\0';
                if (code == '-')
                    lf *= SIZE_DOWN;
                else if (code == '+')
                    lf *= SIZE_UP;
                ++i;
                continue;
            }
            w += lf * f.CharWidth[static_cast<unsigned char>(text[i])];
            if (i != start)
                w += lf * f.Spacing;
        }
        const float width = w * scale * sx;
        // AlignX 0 starts the line at x, 1 centres it on x, and any other value ends it at x.
        const float left = run.AlignX == 0 ? x0 : run.AlignX == 1 ? x0 - width / 2 : x0 - width;
        // pen is the point each glyph quad is placed around, starting one font size in from the
        // left edge.
        float pen = left + f.Size * scale * sx;
        float top = run.AlignY == 0 ? lineY : run.AlignY == 1 ? lineY - hh : lineY - qh;
        float bottom = run.AlignY == 0 ? lineY + qh : run.AlignY == 1 ? lineY + hh : lineY;

        for (int i = start; i < end; ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c == '\\') {
                const char code = i + 1 < n ? text[i + 1] : '\0';
                ++i;
                // A digit code takes its palette entry with the caller's alpha, "\d" returns to
                // the caller's colour, and any other code is skipped.
                if (code >= '0' && code <= '9') {
                    current = e.GammaCorrectColor(CodeColors[code - '0']) + baseAlpha;
                } else if (code == 'd' || code == 'D') {
                    current = callerColor;
                } else if (code == '+' || code == '-') {
                    const float k = code == '+' ? SIZE_UP : SIZE_DOWN;
                    // Shrinking first lifts the bottom by a tenth of the old height and pulls the
                    // pen in; growing afterwards pushes the pen out and lowers the bottom by a
                    // tenth of the new height. top and lineY are rebuilt from bottom, so glyphs of
                    // both sizes keep a common bottom.
                    if (code == '-') {
                        bottom -= 0.1f * qh;
                        pen -= (1 - k) * hw;
                    }
                    scale *= k, qw *= k, qh *= k, hw *= k, hh *= k, slant *= k;
                    top = bottom - qh;
                    lineY = bottom - hh;
                    ox *= k, oy *= k, dx *= k, dy *= k;
                    if (code == '+') {
                        pen += (k - 1) * hw;
                        bottom += 0.1f * qh;
                    }
                }
                continue;
            }
            // Both edges move right by GLYPH_EXTRA_PIXELS and the width stays 2 * hw: pen 100 with
            // hw 10 gives 99 to 119.
            float gl = pen - (hw - GLYPH_EXTRA_PIXELS), gr = pen + (hw + GLYPH_EXTRA_PIXELS);
            float gt = top, gb = bottom, gs = slant;
            if (run.Scales) {
                // Scales and Alphas are indexed by byte position in the whole text, escapes and
                // bars included, so they need an entry for every byte.
                const float k = run.Scales[i];
                gl = pen - (hw - GLYPH_EXTRA_PIXELS) * k;
                gr = pen + (hw + GLYPH_EXTRA_PIXELS) * k;
                // A scaled glyph grows about its vertical centre, and where that centre lies
                // depends on the alignment.
                const float centre = run.AlignY == 0 ? lineY + hh : run.AlignY == 1 ? lineY : lineY - hh;
                gt = centre - hh * k;
                gb = centre + hh * k;
                gs = slant * k;
            }
            uint32_t glyphColor = current;
            float oa = A / 255.0f;
            if (run.Alphas) {
                glyphColor = (glyphColor & 0xFFFFFF) | AlphaByte(A * run.Alphas[i]);
                oa *= run.Alphas[i];
            }
            float fade = 1;
            if (run.Fade) {
                // A glyph whose top lies outside the limits vanishes; within fadeHeight of either
                // limit it fades linearly, so lowerLimit 460, fadeHeight 20 and a top of 450 give
                // a fade of 0.5.
                if (gt > lowerLimit || gt < topLimit)
                    fade = 0;
                else if (gt > lowerLimit - fadeHeight)
                    fade = 1 - std::clamp((gt - (lowerLimit - fadeHeight)) / fadeHeight, 0.0f, 1.0f);
                else if (gt < topLimit + fadeHeight)
                    fade = 1 - std::clamp((topLimit + fadeHeight - gt) / fadeHeight, 0.0f, 1.0f);
                // The fade replaces the glyph's alpha byte outright, so neither the caller's alpha
                // nor Alphas reaches the glyph, although the outline still uses both.
                glyphColor = (glyphColor & 0xFFFFFF) | AlphaByte(fade * 255.0f);
            }
            if (lastPass >= 0) {
                const uint32_t outline = AlphaByte(std::pow(oa, outlineExponent) * 255.0f * fade);
                const float offsets[9][2] = {{-ox, 0},  {ox, 0},   {0, -oy}, {0, oy}, {-ox, -oy},
                                             {ox, -oy}, {-ox, oy}, {ox, oy}, {dx, dy}};
                // Outline quads are queued before the glyph, so the glyph follows them in the same
                // draw.
                for (int p = firstPass; p <= lastPass; ++p)
                    QueueQuad(gl + offsets[p][0], gt + offsets[p][1], gr + offsets[p][0], gb + offsets[p][1], gs, f, c,
                              outline);
            }
            QueueQuad(gl, gt, gr, gb, gs, f, c, glyphColor);
            // The pen moves at the current scale, so a size code also changes the spacing of what
            // follows it.
            pen += (f.CharWidth[c] + f.Spacing) * scale * sx;
        }
        // lineStep keeps the starting scale even after size codes.
        lineY += lineStep;
        start = end + 1;
    }
    if (run.NextY)
        *run.NextY = lineY / sy;
    FlushText();
}

float FontRenderer::GetTextWidth(const String& text, int8_t font, float size) const
{
    return ::GetTextWidth(Font(font), text, size);
}

float FontRenderer::GetCharWidth(unsigned char c, int8_t font, float size) const
{
    return ::GetCharWidth(Font(font), c, size);
}

float FontRenderer::GetFontDefaultSize(int8_t font) const { return Font(font).Size; }
// This is unscaled: the font's own size plus its line gap.
float FontRenderer::GetFontLineHeight(int8_t font) const { return Font(font).Size + Font(font).LineGap; }

String FontRenderer::FitTextToWidth(const String& text, int8_t font, float size, float maxWidth) const
{
    return ::FitTextToWidth(Font(font), text, size, maxWidth);
}

const char* FontRenderer::FitTextToWidth(const char* text, int8_t font, float size, float maxWidth) const
{
    // The result is the shared buffer of FitTextToWidthBuffer, which the next call overwrites.
    return FitTextToWidthBuffer(Font(font), text, size, maxWidth);
}

String FontRenderer::ShortenTextToWidth(const String& text, int8_t font, float size, float maxWidth) const
{
    return ::ShortenTextToWidth(Font(font), text, size, maxWidth);
}
