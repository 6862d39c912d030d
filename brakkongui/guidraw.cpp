// The toolkit's common drawing routines.

#include "guidraw.h"

#include <algorithm>

#include "animtext.h"
#include "clock.h"
#include "engine.h"
#include "guidefs.h"

namespace {

// Seconds since the first plate was drawn (the runtime clock of the highlighted plate).
float ProgramSeconds()
{
    static const uint32_t start = CurrentClock().Milliseconds();
    // 1500 ms after the first call gives 1.5 seconds.
    return static_cast<float>(CurrentClock().Milliseconds() - start) / 1000.0f;
}

// One bottom-bar hint: an 18-pixel key picture at y 441 and its label at y 447 in font 2;
// highlighted draws both white, otherwise in dimmer colors.
void KeyHint(uint8_t highlighted, const char* picture, float px, float tx, const char* text, float alpha)
{
    const uint32_t pc = highlighted ? 0xFFFFFF : 0x555555;
    const uint32_t tc = highlighted ? 0xFFFFFF : 0xBBBBBB;
    BKRender->RenderBBM(picture, 1, px, 441, px + 18, 459, alpha, 1, pc);
    BKRender->DisplayText(2, tx, 447, text, tc, alpha, 1);
}

}  // namespace

void DrawButtonPlate(uint8_t highlighted, float size, float cx, float cy, float w, float h, const char* text,
                     float alpha, float t)
{
    // The plate reaches 8 pixels past w on each side and 2 above and below: with w 200 the caps
    // span left-8 to left+42 and left+178 to left+208, and the middle stretches between them.
    const float left = cx - w / 2, top = cy - h / 2;
    // Highlighted plates use the lower half of the texture rows, others the upper half.
    const float v1 = highlighted ? 0.5f : 0.0f, v2 = highlighted ? 1.0f : 0.5f;
    const uint32_t color = highlighted ? 0xFFFFFF : 0x3E83BA;
    BKRender->RenderBBMSection("intrface/button.tga", 1, left - 8, top - 2, left + 42, top + h + 2, 0, v1, 0.63f, v2,
                               alpha, 1, color);
    BKRender->RenderBBMSection("intrface/button.tga", 1, left + 42, top - 2, left + w - 22, top + h + 2, 0.63f, v1,
                               0.63f, v2, alpha, 1, color);
    BKRender->RenderBBMSection("intrface/button.tga", 1, left + w - 22, top - 2, left + w + 8, top + h + 2, 0.63f, v1,
                               1.0f, v2, alpha, 1, color);
    // The highlighted label animates on the program clock at double speed, the other on the
    // caller's t.
    if (highlighted)
        DrawAnimatedText(2, ALIGN_CENTER, VALIGN_CENTER, 0, size, cx, cy, text, 0x000000, alpha, ProgramSeconds() * 2,
                         10000, 1);
    else
        DrawAnimatedText(0, ALIGN_CENTER, VALIGN_CENTER, 0, size, cx, cy, text, 0xD8D8D8, alpha, t, 10000, 1);
}

void DrawKeyHintBack(uint8_t highlighted, const char* text, float alpha)
{
    KeyHint(highlighted, "intrface/keys_pc/back.tga", 21, 45, text, alpha);
}

void DrawKeyHintSpecial1(uint8_t highlighted, const char* text, float alpha)
{
    // o centres the 640-pixel hint layout: at screen width 800 it is 80, so this picture starts at
    // 221.
    const float o = (GUIScreenWidth() - 640) / 2;
    KeyHint(highlighted, "intrface/keys_pc/special1.tga", o + 141, o + 165, text, alpha);
}

void DrawKeyHintSpecial2(uint8_t highlighted, const char* text, float alpha)
{
    const float o = (GUIScreenWidth() - 640) / 2;
    KeyHint(highlighted, "intrface/keys_pc/special2.tga", o + 281, o + 305, text, alpha);
}

void DrawKeyHintSpecial3(uint8_t highlighted, const char* text, float alpha)
{
    const float o = (GUIScreenWidth() - 640) / 2;
    KeyHint(highlighted, "intrface/keys_pc/special3.tga", o + 421, o + 445, text, alpha);
}

void DrawKeyHintAccept(uint8_t highlighted, const char* text, float alpha)
{
    const float w = GUIScreenWidth();
    // The text width is truncated to whole pixels; with screen width 640 and text width 60 the
    // picture starts at 536 and the text at 560, ending 20 pixels from the edge.
    const float tw = static_cast<float>(static_cast<int16_t>(BKRender->GetTextWidth(text, 2, 0)));
    KeyHint(highlighted, "intrface/keys_pc/accept.tga", w - 44 - tw, w - 20 - tw, text, alpha);
}

void DrawArrow(uint8_t highlighted, float cx, float cy, float angle, float size, float alpha, float t)
{
    // The arrow shrinks from 7/6 of size at t 0 to size at t 0.5: size 12 gives 14, then 13 at t
    // 0.25, then 12. The glow fades over the same half second unless highlighted.
    const float p = std::min(t, 0.5f);
    const float s = size + (size / 6) * (1 - 2 * p);
    const float glow = highlighted ? 1.0f : std::max(0.0f, 1 - 2 * t);
    // A larger black copy outlines the grey body; the white glow pass uses glow as its alpha.
    BKRender->RenderBBMRotated("intrface/arrowup.tga", 1, cx, cy, 2.4f * s, 0.6f * s, angle, alpha, 1, 0x000000);
    BKRender->RenderBBMRotated("intrface/arrowup.tga", 1, cx, cy, 2 * s, 0.5f * s, angle, alpha, 1, 0xBBBBBB);
    BKRender->RenderBBMRotated("intrface/arrowup.tga", 1, cx, cy, 2 * s, 0.5f * s, angle, glow, 1, 0xFFFFFF);
}

void DrawHudFrame(float x1, float y1, float x2, float y2, float alpha, float)
{
    // Corners are fixed 15-pixel squares while edges and centre stretch, so the box needs 30
    // pixels each way; right and bottom pieces run u or v from 0.95 to 0, mirroring the left and
    // top ones.
    constexpr float c = 15, e = 0.95f;
    const char* t = "intrface/frame2.tga";
    auto piece = [&](float ax, float ay, float bx, float by, float u1, float u2, float v1, float v2) {
        BKRender->RenderBBMSection(t, 1, ax, ay, bx, by, u1, v1, u2, v2, alpha, 1, 0xFFFFFF);
    };
    piece(x1, y1, x1 + c, y1 + c, 0, e, 0, e);
    piece(x1 + c, y1, x2 - c, y1 + c, e, e, 0, e);
    piece(x2 - c, y1, x2, y1 + c, e, 0, 0, e);
    piece(x1, y1 + c, x1 + c, y2 - c, 0, e, e, e);
    piece(x1 + c, y1 + c, x2 - c, y2 - c, e, e, e, e);
    piece(x2 - c, y1 + c, x2, y2 - c, e, 0, e, e);
    piece(x1, y2 - c, x1 + c, y2, 0, e, e, 0);
    piece(x1 + c, y2 - c, x2 - c, y2, e, e, e, 0);
    piece(x2 - c, y2 - c, x2, y2, e, 0, e, 0);
}

void DrawBlindStrips(float top, float bottom, uint8_t withTopBlind, uint8_t withoutHeaderBar, float alpha, float)
{
    const float w = GUIScreenWidth();
    // The top blind runs from the screen top down to top; the header bar is two 18-pixel gradient
    // pieces under it, reaching x 600.
    if (withTopBlind) {
        BKRender->RenderBBMSection("intrface/blinds.tga", 1, -1, -1, w, top, 0, 0, 1, 0.089f, 0.9f * alpha, 1,
                                   0xFFFFFF);
        if (!withoutHeaderBar) {
            BKRender->RenderBBMSection("intrface/grad.tga", 1, -1, top, 250, top + 18, 0.05f, 0.05f, 0.05f, 0.95f,
                                       0.7f * alpha, 1, 0x3E83BA);
            BKRender->RenderBBMSection("intrface/grad.tga", 1, 250, top, 600, top + 18, 0, 0, 1, 1, 0.7f * alpha, 1,
                                       0x3E83BA);
        }
        BKRender->RenderBBM("colwhite.tga", 1, -1, top - 2, w, top + 1, alpha, 1, 0x3E83BA);
    }
    // The bottom blind is always drawn, from bottom down to y 481, with the last rows of the
    // texture.
    BKRender->RenderBBMSection("intrface/blinds.tga", 1, -1, bottom, w, 481, 0, 0.92f, 1, 1, 0.9f * alpha, 1, 0xFFFFFF);
    BKRender->RenderBBM("colwhite.tga", 1, -1, bottom - 2, w, bottom + 1, alpha, 1, 0x3E83BA);
}

void DrawPageCaption(uint8_t rightAligned, float y, const char* text, float alpha, float t)
{
    // Captions start at x 30 or, right-aligned, end at x 610, placed 11 pixels above y.
    DrawAnimatedText(1, rightAligned ? ALIGN_RIGHT : ALIGN_LEFT, VALIGN_TOP, 1, 0, rightAligned ? 610.0f : 30.0f,
                     y - 11, text, 0xFFFFFF, alpha, t, 10000, 1);
}
