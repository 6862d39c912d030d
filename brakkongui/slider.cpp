// The slider element. A step of 0 or less moves nothing with the keys, snaps
// nothing under the mouse and draws no cells.

#include "slider.h"

#include <algorithm>
#include <cstdio>

#include "controlinterface.h"
#include "engine.h"
#include "fatalerror.h"
#include "helper.h"

namespace {
// The constructor references these textures and the destructor releases them, both only while
// BKRender exists.
constexpr const char* SLIDER_TEXTURES[3] = {"intrface/slider.tga", "colwhite.tga", "intrface/smallarrow.tga"};
constexpr int MAX_SLIDER_CELLS = 1000;     // cells drawn at most
constexpr float SLIDER_ARROW_SPACE = 30;   // free at each end of the element for the arrows
constexpr float MOUSE_TRACK_MARGIN = 8;    // of the track at each end that the mouse range leaves out
}  // namespace

// Forces STYLE_HALIGN_TOPARENT, which Render requires, and defaults to 200 by 14.
GUISlider::GUISlider(GUIBaseObject* previous, const String& name, uint64_t style, const String& group, float x, float y,
                     const String& text, GUIObjectFunction function)
    : GUIBaseObject(previous, name, style | STYLE_HALIGN_TOPARENT, group, x, y, 200, 14, text, function)
{
    ClassName = "GUISlider";
    HandlesLeftRight = 1;
    if (BKRender)
        for (const char* t : SLIDER_TEXTURES)
            BKRender->ReferenceTexture(t, 0);
}

GUISlider::~GUISlider()
{
    if (BKRender)
        for (const char* t : SLIDER_TEXTURES)
            BKRender->DereferenceTexture(t);
}

void GUISlider::SetValue(float value)
{
    BKASSERT(value >= MinValue && value <= MaxValue);
    Value = value;
}

// Moving a bound drags the value along with it; SetValue instead asserts that the value lies
// within the bounds.
void GUISlider::SetMinValue(float value)
{
    MinValue = value;
    if (Value < MinValue)
        Value = MinValue;
}

void GUISlider::SetMaxValue(float value)
{
    MaxValue = value;
    if (Value > MaxValue)
        Value = MaxValue;
}

void GUISlider::SetStepSize(float value)
{
    // clang-format off: the report shows the condition as written
    BKASSERT(value <= (MaxValue-MinValue));
    // clang-format on
    StepSize = value;
}

void GUISlider::SetShowValues(uint8_t show)
{
    BKASSERT(show == 0 || show == 1);
    ShowValues = show;
}

float GUISlider::ValueAtMouse(float mouseX) const
{
    // The track less MOUSE_TRACK_MARGIN at each end maps onto the range (the
    // margins give values beyond the ends, which the caller clamps). A track
    // with nothing left between its margins gives the end on the mouse's side
    // of the slider's middle, never a reversed or endless value.
    const float tx = X + SLIDER_ARROW_SPACE, tw = Width - 2 * SLIDER_ARROW_SPACE;
    const float span = tw - 2 * MOUSE_TRACK_MARGIN;
    if (span <= 0)
        return mouseX < X + Width / 2 ? MinValue : MaxValue;
    const float m = std::clamp(mouseX, tx, tx + tw);
    // With X 0 and Width 200 the track runs from 30 to 170 and the span is 124. For a range of 0
    // to 100, the mouse at 38 gives 0, at 100 gives 50 and at 162 gives 100.
    return (m - tx - MOUSE_TRACK_MARGIN) / span * (MaxValue - MinValue) + MinValue;
}

// An update only refreshes the info text, input steps or jumps the value, and a click sets it from
// the mouse. Any change plays the choose sound before the object function runs. A click that
// changes nothing returns without either.
void GUISlider::ProcessMessage(int8_t msg)
{
    BKASSERT(msg >= MSG_INIT && msg <= MSG_DESTROY);
    const float old = Value;
    const bool stepping = StepSize > 0;
    auto snapToEnd = [&]() {
        if (Value > MaxValue || MaxValue - Value < StepSize)
            Value = MaxValue;
    };
    if (msg == MSG_UPDATE) {
        if (ShowValues) {
            char text[64];
            std::snprintf(text, sizeof text, "%g", static_cast<double>(Value));
            InfoText = text;
        }
    } else if (msg == MSG_INPUT && BKControl) {
        ControllerInterface& in = *BKControl;
        // Home and End are matched on the low byte of the last input.
        const int16_t last = static_cast<int16_t>(in.GetLastInput() & 0xFF);
        if (in.IsInputDown(GUIKey::Left) || in.IsInputDown(GUIKey::StickLeft)) {
            in.ReleaseInput(last);
            in.ReleaseInput(GUIKey::Left);
            in.ReleaseInput(GUIKey::StickLeft);
            if (stepping) {
                // Goes to the step below the current one. At value 30 with min 0 and step 10,
                // 30/10 gives 3, so the value becomes 20; at the minimum it stays there.
                const int n = std::max(0, GUITrunc((Value - MinValue) / StepSize) - 1);
                Value = MinValue + static_cast<float>(n) * StepSize;
            }
        } else if (in.IsInputDown(GUIKey::Right) || in.IsInputDown(GUIKey::StickRight)) {
            in.ReleaseInput(last);
            in.ReleaseInput(GUIKey::Right);
            in.ReleaseInput(GUIKey::StickRight);
            // snapToEnd lands on the maximum once a step overshoots it or leaves less than a step
            // to go. With max 100 and step 25, 75 moves to 100 and 100 stays at 100.
            if (stepping) {
                Value += StepSize;
                snapToEnd();
            }
        } else if (last == GUIKey::Home) {
            in.ReleaseInput(last);
            Value = MinValue;
        } else if (last == GUIKey::End) {
            in.ReleaseInput(last);
            Value = MaxValue;
        }
    } else if (msg == MSG_ACTIVATE && BKControl) {
        if (BKControl->LeftMouseDown()) {
            float v = ValueAtMouse(static_cast<float>(BKControl->GetMouseX()));
            if (stepping)
                v = static_cast<float>(GUITrunc((v + StepSize / 2) / StepSize)) * StepSize;
            Value = std::clamp(v, std::min(MinValue, MaxValue), MaxValue);
        }
        if (stepping)
            snapToEnd();
        if (Value == old)
            return;
    }
    if (Value != old)
        GUIPlaySound(GUISOUND_CHOOSE);
    CallObjectFunction(msg);
}

void GUISlider::Render(uint8_t hasfocus, uint8_t hovered, uint8_t inactivegroup)
{
    GUIBaseObject::Render(hasfocus, hovered, inactivegroup);
    if (IsClippedAway())
        return;
    // The constructor adds this flag, so only a style changed later reaches this error.
    if (!HasStyle(STYLE_HALIGN_TOPARENT))
        BKERRORSTRING("Slider object always requires style flag \"halign_toparent\" and an associated parent!",
                      "ObjectName", ObjectName);
    float a = GetDrawAlpha();
    if (!Enabled)
        a *= 0.4f;
    RenderRow(hasfocus, hovered, inactivegroup);
    if (hasfocus) {
        BKRender->RenderBBM("intrface/smallarrow.tga", 1, X + 16, Y + Height / 2 - 5, X + 24, Y + Height / 2 + 3, a, 1,
                            0);
        BKRender->RenderBBM("intrface/smallarrow.tga", 2, X + Width - 24, Y + Height / 2 - 5, X + Width - 16,
                            Y + Height / 2 + 3, a, 1, 0);
    }
    const float tx = X + SLIDER_ARROW_SPACE, tw = Width - 2 * SLIDER_ARROW_SPACE;
    // Draws one cell per step, at most MAX_SLIDER_CELLS, sharing the track evenly. A range of 0 to
    // 100 in steps of 10 gives 10 cells, each 14 wide on a 140 wide track.
    const float cells = StepSize > 0 ? (MaxValue - MinValue) / StepSize : 0.0f;
    const int n = cells > 0 ? static_cast<int>(std::min(cells, static_cast<float>(MAX_SLIDER_CELLS))) : 0;
    const float cw = n > 0 ? tw / static_cast<float>(n) : 0.0f;
    const uint32_t color = hasfocus ? 0 : 0xD8D8D8;
    for (int i = 0; i < n; ++i) {
        const float v = MinValue + static_cast<float>(i) * StepSize;
        // A cell is lit while its start value is below Value: at 35, the cells starting at 0, 10,
        // 20 and 30 are lit.
        const float ca = v < Value ? a : a * 0.15f;
        const float x0 = tx + static_cast<float>(i) * cw, x1 = tx + static_cast<float>(i + 1) * cw;
        BKRender->RenderBBM("intrface/slider.tga", 1, x0 + 1, Y + 2, x0 + 6, Y + 12, ca, 1, color);
        BKRender->RenderBBM("intrface/slider.tga", 3, x0 + 6, Y + 2, x1 - 6, Y + 12, ca, 1, color);
        BKRender->RenderBBM("intrface/slider.tga", 2, x1 - 6, Y + 2, x1 - 1, Y + 12, ca, 1, color);
    }
    if (ShowValues) {
        // The figures beside the slider come from GUITrunc of the value and of the maximum.
        const String text = ConvertIntToString(GUITrunc(Value)) + "/" + ConvertIntToString(GUITrunc(MaxValue));
        BKRender->DisplayText(0, X + Width + 15,
                              Y + Height - 8 - BKRender->GetFontDefaultSize(FontOfTextStyle(TextStyle)) / 2,
                              text.c_str(), hasfocus ? 0xE0E0E0 : 0xD8D8D8, a, 1);
    }
}
