// The manager's page dressing: background registry, blinds, cursor, info text
// and the animation times of the frame.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "animtext.h"
#include "baseobj.h"
#include "brakkongui.h"
#include "engine.h"
#include "fatalerror.h"
#include "guidraw.h"
#include "guigroup.h"

void BrakkonGUI::InitBackgrounds()
{
    // The array holds MAX_GUI_BGS entries, all null at first. The black picture is the default at
    // index 0 and is never removable.
    GUIBackgrounds = new GUIBackground*[MAX_GUI_BGS]();
    NumBGsAvailable = 0;
    ActiveBackground = PreviousBackground = nullptr;
    GUIBackground* standard = new GUIBackgroundPicture("colblck.tga");
    RegisterBackground(standard);
    ActivateBackground(standard);
}

void BrakkonGUI::RegisterBackground(GUIBackground* background)
{
    BKASSERT(background != NULL);
    // Registering appends at the end, so index 0 keeps the default.
    BKASSERT_TEXT(NumBGsAvailable + 1 <= MAX_GUI_BGS, "NumBGsAvailable <= MAX_GUI_BGS");
    GUIBackgrounds[NumBGsAvailable++] = background;
}

void BrakkonGUI::UnregisterBackground(GUIBackground* background)
{
    BKASSERT(background != NULL);
    int16_t found = -1;
    // If the same background is registered twice, the last match is the one removed.
    for (int16_t i = 0; i < NumBGsAvailable; ++i)
        if (GUIBackgrounds[i] == background)
            found = i;
    if (found < 0)
        BKERRORSTRING("GUI error!\nCouldn't find background to be unregistered!\n", "background->GetBackgroundName()",
                      background->GetBackgroundName());
    if (found == 0)
        BKERROR("GUI error!\nUnregistering the default background is not possible!");
    // Both pointers to the deleted background are cleared before ActivateBackground runs, so
    // PreviousBackground never points at freed memory.
    if (PreviousBackground == background)
        PreviousBackground = nullptr;
    delete background;
    // The later entries shift down one slot and the freed last slot is nulled, keeping the array
    // packed.
    for (int16_t i = found; i < NumBGsAvailable - 1; ++i)
        GUIBackgrounds[i] = GUIBackgrounds[i + 1];
    GUIBackgrounds[--NumBGsAvailable] = nullptr;
    if (ActiveBackground == background)
        ActiveBackground = nullptr;
    // Unregistering always falls back to the default background and starts a new crossfade.
    ActivateBackground(GUIBackgrounds[0]);
}

bool BrakkonGUI::IsBackgroundRegistered(const GUIBackground* background) const
{
    for (int16_t i = 0; i < NumBGsAvailable; ++i)
        if (GUIBackgrounds[i] == background)
            return true;
    return false;
}

void BrakkonGUI::ActivateBackground(GUIBackground* background)
{
    BKASSERT(background != NULL);
    if (!IsBackgroundRegistered(background))
        BKERRORSTRING("GUI error!\nCouldn't activate background because not yet registered in the GUI!\n",
                      "background->GetBackgroundName()", background->GetBackgroundName());
    // The old background becomes the source of the crossfade in RenderBackground, and the blend
    // timer restarts from 0.
    PreviousBackground = ActiveBackground;
    ActiveBackground = background;
    BackgroundBlendTime = 0;
}

GUIBackground* BrakkonGUI::GetActiveBackground() const
{
    BKASSERT(ActiveBackground != NULL);
    return ActiveBackground;
}

GUIBackground* BrakkonGUI::GetDefaultBackground() const
{
    BKASSERT(NumBGsAvailable > 0);
    return GUIBackgrounds[0];
}

void BrakkonGUI::DeleteBackgrounds()
{
    BKASSERT(GUIBackgrounds != NULL);
    for (int16_t i = 0; i < NumBGsAvailable; ++i)
        delete GUIBackgrounds[i];
    delete[] GUIBackgrounds;
    GUIBackgrounds = nullptr;
    ActiveBackground = PreviousBackground = nullptr;
    NumBGsAvailable = 0;
}

void BrakkonGUI::SetBlinds(uint8_t type)
{
    BKASSERT(type == BLINDS_OFF || type == BLINDS_ON || type == BLINDS_OPEN || type == BLINDS_TINY);
    // Setting the current type again keeps the blend running; only a real change restarts it from
    // the old type.
    if (type != BlindsType) {
        PreviousBlindsType = BlindsType;
        BlindsBlend = 0;
    }
    BlindsType = type;
}

void BrakkonGUI::SetMouseCursor(uint8_t mouse)
{
    BKASSERT(mouse == 0 || mouse == 1);
    MouseCursor = mouse;
}

void BrakkonGUI::UpdateFades()
{
    const float dt = BKRender->GetFrameTime();
    PageTime += dt;
    StartTime += dt;
    InfoTextScrollTime += dt;
    // The blinds blend takes 1/3 s to go from 0 to 1.
    if (BlindsBlend < 1)
        BlindsBlend = std::min(1.0f, BlindsBlend + 3 * dt);
    // The info text fades in over 1 s while the selected object has info text and fades out
    // otherwise. With no selected object, the fade stays where it is.
    if (GUIBaseObject* s = GetSelectedObject()) {
        if (!s->GetInfoText().empty())
            InfoTextFade = std::min(1.0f, InfoTextFade + dt);
        else
            InfoTextFade = std::max(0.0f, InfoTextFade - dt);
    }
}

namespace {

const char* BlindsPicture(uint8_t type)
{
    if (type == BLINDS_ON)
        return "intrface/blinds.tga";
    if (type == BLINDS_OPEN || type == BLINDS_TINY)
        return "intrface/blinds2.tga";
    // BLINDS_OFF has no picture, so DrawBlinds draws nothing for it.
    return nullptr;
}

void DrawBlinds(uint8_t type, float alpha)
{
    const char* picture = BlindsPicture(type);
    if (!picture)
        return;
    const float w = GUIScreenWidth();
    // The tiny kind draws two halves with mirrored texture columns: the right half maps 0.5 to 0.9
    // and the left half 0.9 to 0.5.
    if (type == BLINDS_TINY) {
        BKRender->RenderBBMSection(picture, 1, w / 2, 43, w, 431, 0.5f, 0.089f, 0.9f, 0.91f, alpha, 1, 0x9F9F9F);
        BKRender->RenderBBMSection(picture, 1, 0, 43, w / 2, 431, 0.9f, 0.089f, 0.5f, 0.91f, alpha, 1, 0x9F9F9F);
    } else {
        BKRender->RenderBBMSection(picture, 1, -1, 43, w, 431, 0, 0.089f, 1, 0.91f, alpha, 1, 0x9F9F9F);
    }
}

}  // namespace

void BrakkonGUI::RenderBackground()
{
    BackgroundBlendTime += BKRender->GetFrameTime();
    const float t = BackgroundBlendTime;
    // The crossfade runs only while the old background is still registered. At t = 0.25 both draw
    // at 0.5. An old picture background is drawn last, over the new one; any other old background
    // is drawn first.
    if (t < BACKGROUND_FADE_TIME && PreviousBackground && IsBackgroundRegistered(PreviousBackground)) {
        if (PreviousBackground->GetBackgroundName() == "GUIBackgroundPicture") {
            ActiveBackground->Render(2 * t);
            PreviousBackground->Render(1 - 2 * t);
        } else {
            PreviousBackground->Render(1 - 2 * t);
            ActiveBackground->Render(2 * t);
        }
    } else if (ActiveBackground) {
        ActiveBackground->Render(1.0f);
    }
    // The "NONE" caption gets only the blind strips, without blinds or their blend.
    if (PageCaption == "NONE") {
        DrawBlindStrips(43.0f, 431.0f, 0, 0, 1.0f, PageTime);
        return;
    }
    // A sine ease blends the new blinds in while the old type fades with the complement until the
    // blend reaches 1.
    const float a = std::sin(BlindsBlend * std::numbers::pi_v<float> / 2);
    DrawBlinds(BlindsType, a);
    if (BlindsBlend < 1)
        DrawBlinds(PreviousBlindsType, 1 - a);
    DrawBlindStrips(43.0f, 431.0f, 1, PageCaption == " " ? 1 : 0, 1.0f, PageTime);
}

void BrakkonGUI::RenderCursor()
{
    if (!MouseCursor)
        return;
    // The black copy, one pixel lower and to the right, is a shadow under the white cursor.
    BKRender->RenderBBMRotated("intrface/cursor.tga", 1, MouseX + 9, MouseY + 9, 8, 8, 0, 1.0f, 1, 0x000000);
    BKRender->RenderBBMRotated("intrface/cursor.tga", 1, MouseX + 8, MouseY + 8, 8, 8, 0, 1.0f, 1, 0xFFFFFF);
}

void BrakkonGUI::RenderInfoText()
{
    GUIBaseObject* s = GetSelectedObject();
    if (!s || InfoTextFade == 0)
        return;
    const String text = s->GetInfoText();
    const float w = static_cast<float>(GUITrunc(BKRender->GetTextWidth(text, 0, 0)));
    const float screen = GUIScreenWidth();
    // The scroll restarts while focus is fresh (under 0.2 s). The text enters at the right screen
    // edge and moves 50 per second to the left.
    if (s->GetFocusTime() < 0.2f)
        InfoTextScrollTime = 0;
    // The scroll also restarts once the text's right end is more than 20 past the left edge. For
    // example, width 300 on a 640 screen restarts after 19.2 s.
    if (screen - 50 * InfoTextScrollTime + w < -20)
        InfoTextScrollTime = 0;
    BKRender->RenderBBMSection("intrface/grad.tga", 2, 0, 413, screen, 431, 0, 0, 1, 1, 0.5f * InfoTextFade, 1,
                               0x3E83BA);
    DrawAnimatedText(0, ALIGN_LEFT, VALIGN_CENTER, 3, 6.0f, screen - 50 * InfoTextScrollTime, 423.0f, text.c_str(),
                     0xFFFFFF, InfoTextFade, InfoTextScrollTime, 10000.0f, 1.0f);
}
