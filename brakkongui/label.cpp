// The label element.

#include "label.h"

#include <cmath>

#include "animtext.h"
#include "engine.h"

// The label is as wide as the text measured in text style 0 and 14 high.
GUILabel::GUILabel(GUIBaseObject* previous, const String& name, uint64_t style, const String& group, float x, float y,
                   const String& text)
    : GUIBaseObject(previous, name, style, group, x, y, GUITextWidth(text, 0), 14, text, nullptr)
{
    ClassName = "GUILabel";
    Selectable = 0;
    TextColor = 0xD8D8D8;
    // Caption styles upper-case the text and switch to the very big text style in orange.
    if (HasStyle(STYLE_LABEL_SUBCAPTION | STYLE_LABEL_COLOREDCAPTION)) {
        Text = GUIToUpper(text);
        TextStyle = STYLE_VERYBIG;
        TextColor = 0xFFA800;
    }
}

void GUILabel::WrapText()
{
    // Without a renderer the text is left unwrapped.
    if (BKRender)
        Text = BKRender->FitTextToWidth(Text, FontOfTextStyle(TextStyle), 0, Width);
}

void GUILabel::Render(uint8_t hasfocus, uint8_t hovered, uint8_t inactivegroup)
{
    GUIBaseObject::Render(hasfocus, hovered, inactivegroup);
    if (IsClippedAway())
        return;
    float a = GetDrawAlpha();
    uint32_t color = TextColor;
    // Disabled labels draw at 40% alpha. Focus replaces the colour with the plain grey, including
    // the caption orange.
    if (!Enabled)
        a *= 0.4f;
    else if (hasfocus)
        color = 0xD8D8D8;
    // The sub-caption sits at the fixed point (25, 77), whatever X and Y are. It waits 300 px off
    // to the left until 0.1 s, then eases in cubically over 0.2 s. For example, at t=0.2 it is at
    // x = 25 − 300·0.5³ = −12.5.
    if (HasStyle(STYLE_LABEL_SUBCAPTION)) {
        const float t = VisibleTime;
        float x = 25;
        if (t < 0.1f)
            x = 25 - 300;
        else if (t < 0.3f)
            x = 25 - 300 * std::pow(1 - (t - 0.1f) * 5, 3.0f);
        DrawAnimatedText(0, ALIGN_LEFT, VALIGN_CENTER, 1, 10, x, 77, Text.c_str(), 0xFFA800, a, FocusTime, 10000, 1);
        return;
    }
    // Picks the anchor point on the label's rectangle that matches the text's horizontal and
    // vertical alignment.
    const float y = TextVAlign == VALIGN_TOP ? Y : TextVAlign == VALIGN_CENTER ? Y + Height / 2 : Y + Height;
    const float x = TextAlign == ALIGN_LEFT ? X : TextAlign == ALIGN_CENTER ? X + Width / 2 : X + Width;
    const float size = HasStyle(STYLE_LABEL_COLOREDCAPTION) ? 8.0f : 0.0f;
    DrawAnimatedText(0, TextAlign, TextVAlign, FontOfTextStyle(TextStyle), size, x, y, Text.c_str(), color, a,
                     FocusTime, 10000, 1);
}
