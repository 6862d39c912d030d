// The button element.

#include "button.h"

#include "animtext.h"
#include "controlinterface.h"
#include "engine.h"
#include "fatalerror.h"
#include "guidraw.h"

namespace {
// Each button references all of these in its constructor and releases them in its destructor, both
// under the same BKRender check.
constexpr const char* BUTTON_TEXTURES[7] = {"intrface/button.tga",           "intrface/arrowup.tga",
                                            "intrface/keys_pc/accept.tga",   "intrface/keys_pc/back.tga",
                                            "intrface/keys_pc/special1.tga", "intrface/keys_pc/special2.tga",
                                            "intrface/keys_pc/special3.tga"};
}

GUIButton::GUIButton(GUIBaseObject* previous, const String& name, uint64_t style, const String& group, float x, float y,
                     const String& text, GUIObjectFunction function)
    : GUIBaseObject(previous, name, style, group, x, y, GUITextWidth(text, 0) + 16, 24, text, function)
{
    ClassName = "GUIButton";
    TextAlign = ALIGN_CENTER;
    if (BKRender)
        for (const char* t : BUTTON_TEXTURES)
            BKRender->ReferenceTexture(t, 0);
}

GUIButton::~GUIButton()
{
    if (BKRender)
        for (const char* t : BUTTON_TEXTURES)
            BKRender->DereferenceTexture(t);
}

void GUIButton::SetCustomRenderFunction(GUIButtonRenderFunction func)
{
    // Only setting a function where none is set, or clearing one, passes; replacing one function
    // with another directly has to clear it first.
    BKASSERT(CustomRenderFunction == NULL || func == NULL);
    CustomRenderFunction = func;
}

void GUIButton::ProcessMessage(int8_t msg)
{
    BKASSERT(msg >= MSG_INIT && msg <= MSG_DESTROY);
    // The click sound and the PressTime reset come before the callback, so the callback already
    // sees PressTime at 0.
    if (msg == MSG_ACTIVATE) {
        GUIPlaySound(GUISOUND_CLICK);
        PressTime = 0;
    }
    CallObjectFunction(msg);
    // After the callback has run, the clicks and the Return, Button2, Escape and Button4 inputs
    // are consumed and released.
    if (msg == MSG_ACTIVATE && BKControl) {
        ConsumeClicksAndLastInput();
        for (int16_t input : {GUIKey::Return, GUIKey::Button2, GUIKey::Escape, GUIKey::Button4})
            BKControl->ReleaseInput(input);
    }
}

void GUIButton::Render(uint8_t hasfocus, uint8_t hovered, uint8_t inactivegroup)
{
    GUIBaseObject::Render(hasfocus, hovered, inactivegroup);
    // The base Render draws the common row plate; nothing more is drawn once the button lies
    // outside its parent.
    if (IsClippedAway())
        return;
    // A focused button always uses a fixed colour in place of TextColor; a disabled one is drawn
    // at 0.4 of its alpha, so 1.0 becomes 0.4.
    const uint32_t c = hasfocus ? 0xE0E0E0 : TextColor;
    float a = GetDrawAlpha();
    if (!Enabled)
        a *= 0.4f;
    // A custom function replaces all of the style-based drawing below and receives the corner
    // coordinates of the rectangle.
    if (CustomRenderFunction) {
        CustomRenderFunction(this, Text, Enabled, hasfocus, X, Y, X + Width, Y + Height, c, a, FocusTime);
        return;
    }
    const char* text = Text.c_str();
    // The styles are tested in this order and the first match wins: a button carrying both ACCEPT
    // and UP draws only the accept hint.
    if (HasStyle(STYLE_BUTTON_ACCEPT)) {
        // The key hints and the arrows are drawn only when the last Render argument is nonzero,
        // which RenderElements passes for the selected element and for members of the active
        // group.
        if (inactivegroup)
            DrawKeyHintAccept(hovered, text, a);
    } else if (HasStyle(STYLE_BUTTON_BACK)) {
        if (inactivegroup)
            DrawKeyHintBack(hovered, text, a);
    } else if (HasStyle(STYLE_BUTTON_BOTTOMSPECIAL1)) {
        if (inactivegroup)
            DrawKeyHintSpecial1(hovered, text, a);
    } else if (HasStyle(STYLE_BUTTON_BOTTOMSPECIAL2)) {
        if (inactivegroup)
            DrawKeyHintSpecial2(hovered, text, a);
    } else if (HasStyle(STYLE_BUTTON_BOTTOMSPECIAL3)) {
        if (inactivegroup)
            DrawKeyHintSpecial3(hovered, text, a);
    } else if (HasStyle(STYLE_BUTTON_UP | STYLE_BUTTON_DOWN | STYLE_BUTTON_LEFT | STYLE_BUTTON_RIGHT)) {
        // When several direction flags are set, UP wins, then DOWN, then LEFT; only RIGHT alone
        // gives 64.
        const float angle = HasStyle(STYLE_BUTTON_UP)     ? 0.0f
                            : HasStyle(STYLE_BUTTON_DOWN) ? 128.0f
                            : HasStyle(STYLE_BUTTON_LEFT) ? 192.0f
                                                          : 64.0f;
        if (inactivegroup)
            DrawArrow(hovered, X + Width / 2, Y + Height / 2, angle, 12, a, PressTime);
    } else if (HasStyle(STYLE_HALIGN_TOPARENT)) {
        // The tiny style passes 0.75 of the default size of font 0; any other style passes 0.
        const float s = TextStyle == STYLE_TINY ? BKRender->GetFontDefaultSize(0) * 0.75f : 0.0f;
        // When focused, a pulsing gradient covers the home rectangle, widened by 6 above and
        // below.
        if (hasfocus)
            BKRender->RenderBBM("intrface/grad.tga", 1, HomeX, HomeY - 6, HomeX + HomeWidth, HomeY + HomeHeight + 6,
                                PulseFactor(0, FocusTime) * 0.5f, 1, 0xBCBCBC);
        DrawButtonPlate(hasfocus, s, X + Width / 2, Y + Height / 2, Width, Height, text, a, FocusTime);
    } else if (HasStyle(STYLE_BUTTON_MAINSELECTION | STYLE_BUTTON_SMALLSELECTION)) {
        // The main selection uses font 3 at size 10, or 12 when focused, with a focus band 640
        // wide; the small selection uses font 4 at 8 or 10, with a band 320 wide around the home
        // vertical centre.
        const bool main = HasStyle(STYLE_BUTTON_MAINSELECTION);
        const int8_t font = main ? 3 : 4;
        const float tx = X + 3;
        if (!hasfocus) {
            DrawAnimatedText(0, ALIGN_LEFT, VALIGN_CENTER, font, main ? 10.0f : 8.0f, tx, Y + Height / 2, text, c, a,
                             FocusTime, 10000, 1);
        } else {
            const float mid = HomeY + HomeHeight / 2;
            BKRender->RenderBBM("intrface/grad.tga", 1, 0, mid - 17, main ? 640.0f : 320.0f, mid + 9,
                                PulseFactor(0, FocusTime) * 0.5f, 1, 0xBCBCBC);
            DrawAnimatedText(2, ALIGN_LEFT, VALIGN_CENTER, font, main ? 12.0f : 10.0f, tx, main ? mid : mid - 3, text,
                             c, a, FocusTime, 10000, 1);
        }
    } else {
        const float s = TextStyle == STYLE_TINY ? BKRender->GetFontDefaultSize(0) * 0.75f : 0.0f;
        // The default plate is centred 2 units to the left of the one drawn in the HALIGN_TOPARENT
        // style.
        DrawButtonPlate(hasfocus, s, X + Width / 2 - 2, Y + Height / 2, Width, Height, text, a, FocusTime);
    }
}
