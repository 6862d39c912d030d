// The checker element.

#include "checker.h"

#include <algorithm>

#include "animtext.h"
#include "controlinterface.h"
#include "engine.h"
#include "fatalerror.h"
#include "locengine.h"

// The checker is as wide as its text plus 18 and 14 high.
GUIChecker::GUIChecker(GUIBaseObject* previous, const String& name, uint64_t style, const String& group, float x,
                       float y, const String& text, GUIObjectFunction function)
    : GUIBaseObject(previous, name, style, group, x, y, GUITextWidth(text, 0) + 18, 14, text, function)
{
    ClassName = "GUIChecker";
    // Without a localization engine OnText and OffText stay unset until SetOnText or SetOffText
    // gives them a value.
    if (BKLocalize) {
        OnText = BKLocalize->GetLocalizedString("gametext/general.txt", "CHECKERSTATEON");
        OffText = BKLocalize->GetLocalizedString("gametext/general.txt", "CHECKERSTATEOFF");
    }
    HandlesLeftRight = 1;
    // The style is forced here because Render raises an error whenever STYLE_HALIGN_TOPARENT is
    // missing, so clearing it later breaks drawing.
    StyleFlags |= STYLE_HALIGN_TOPARENT;
    // Each checker references the arrow texture once; the destructor releases it, so the two must
    // stay paired.
    if (BKRender)
        BKRender->ReferenceTexture("intrface/smallarrow.tga", 0);
}

GUIChecker::~GUIChecker()
{
    if (BKRender)
        BKRender->DereferenceTexture("intrface/smallarrow.tga");
}

void GUIChecker::SetState(uint8_t state)
{
    // Only 0 and 1 are allowed because ProcessMessage toggles with 1 - State: a state of 2 would
    // turn into 255 rather than 0.
    BKASSERT(state == 0 || state == 1);
    State = state;
}

void GUIChecker::ProcessMessage(int8_t msg)
{
    BKASSERT(msg >= MSG_INIT && msg <= MSG_DESTROY);
    if (msg == MSG_INPUT) {
        // Left or right input is turned into an activation, so it toggles just as Enter does. When
        // both are down, only the left arrow's timer is reset.
        const bool left = BKControl->IsInputDown(GUIKey::Left) || BKControl->IsInputDown(GUIKey::StickLeft);
        const bool right = BKControl->IsInputDown(GUIKey::Right) || BKControl->IsInputDown(GUIKey::StickRight);
        if (left || right) {
            if (left)
                LeftArrowTime = 0;
            else
                RightArrowTime = 0;
            msg = MSG_ACTIVATE;
        }
    } else if (msg == MSG_ACTIVATE && BKControl->LeftMouseClicked()) {
        if (BKControl->GetMouseX() < X + Width / 2)
            LeftArrowTime = 0;
        else
            RightArrowTime = 0;
    }
    if (msg == MSG_ACTIVATE) {
        // The state is flipped before the callback runs, so the callback reads the new value.
        State = static_cast<uint8_t>(1 - State);
        GUIPlaySound(GUISOUND_CHOOSE);
    }
    CallObjectFunction(msg);
    // After an activation, the last input and both clicks are released, so the press that toggled
    // the checker is not handled again.
    if (msg == MSG_ACTIVATE) {
        BKControl->ReleaseInput(BKControl->GetLastInput());
        BKControl->ConsumeRightClick();
        BKControl->ConsumeLeftClick();
    }
}

void GUIChecker::Render(uint8_t hasfocus, uint8_t hovered, uint8_t inactivegroup)
{
    GUIBaseObject::Render(hasfocus, hovered, inactivegroup);
    if (IsClippedAway())
        return;
    if (!HasStyle(STYLE_HALIGN_TOPARENT))
        BKERRORSTRING("Checker object always requires style flag \"halign_toparent\" and an associated parent!",
                      "ObjectName", ObjectName);
    float a = GetDrawAlpha();
    if (!Enabled)
        a *= 0.4f;
    RenderRow(hasfocus, hovered, inactivegroup);
    if (hasfocus) {
        // The arrow size comes from its timer. A press sets the timer to 0, which gives size 6;
        // from 0.5 on, the size is 4.
        const float sl = 6 - 4 * std::min(LeftArrowTime, 0.5f), sr = 6 - 4 * std::min(RightArrowTime, 0.5f);
        BKRender->RenderBBMRotated("intrface/smallarrow.tga", 1, X + 20, Y + Height / 2 - 1, sl, sl, 0, a, 1, 0x000000);
        BKRender->RenderBBMRotated("intrface/smallarrow.tga", 2, X + Width - 20, Y + Height / 2 - 1, sr, sr, 0, a, 1,
                                   0x000000);
    }
    // The focused row uses text style 2 in black; unfocused rows draw light grey.
    DrawAnimatedText(hasfocus ? 2 : 0, ALIGN_CENTER, VALIGN_CENTER, 0, 7.5f, X + Width / 2, Y + Height / 2,
                     (State ? OnText : OffText).c_str(), hasfocus ? 0x000000 : 0xD8D8D8, a, VisibleTime, 10000, 1);
}
