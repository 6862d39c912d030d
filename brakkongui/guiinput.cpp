// The manager's groups and its input pass.

#include "brakkongui.h"

#include "baseobj.h"
#include "controlinterface.h"
#include "engine.h"
#include "gametimer.h"
#include "soundengine.h"
#include "fatalerror.h"
#include "guigroup.h"
#include "messagebox.h"

void BrakkonGUI::ActivateGroup(String name)
{
    // The group being left becomes the new group's previous name, the way back for
    // ActivatePreviousGroup.
    String previous;
    if (ActiveGUIGroup) {
        previous = ActiveGUIGroup->GetGroupName();
        ActiveGUIGroup->Deactivate();
        // The old group is not deleted at once: this can run from a message sent inside its own
        // Navigate, so it is parked in RetiredGroup and freed at the next replacement or the next
        // HandleInput.
        delete RetiredGroup;
        RetiredGroup = ActiveGUIGroup;
    }
    ActiveGUIGroup = new GUIGroup(name, previous, Objects[0]);
    ActiveGUIGroup->Activate();
    // Both flags end the current pass: PageChanged for the manager's checks, ReplacedDuringPass
    // for the stop reference Navigate holds.
    PageChanged = 1;
    ReplacedDuringPass = 1;
}

void BrakkonGUI::ActivatePreviousGroup()
{
    BKASSERT(ActiveGUIGroup != NULL);
    BKASSERT_TEXT(ActiveGUIGroup->GetGroupName() != "default", "ActiveGUIGroup->GetGroupName() != \"default\"");
    ActiveGUIGroup->Deactivate();
    const String previous = ActiveGUIGroup->GetPreviousGroupName();
    const String left = ActiveGUIGroup->GetGroupName();
    delete RetiredGroup;
    RetiredGroup = ActiveGUIGroup;
    ActiveGUIGroup = nullptr;
    // The group returned to gets the left one as its previous name, so two calls switch back and
    // forth: leaving B (previous A) makes A with previous B. An empty previous name leaves no
    // active group.
    if (!previous.empty()) {
        ActiveGUIGroup = new GUIGroup(previous, left, Objects[0]);
        ActiveGUIGroup->Activate();
    }
    PageChanged = 1;
    ReplacedDuringPass = 1;
}

void BrakkonGUI::SelectObject(GUIBaseObject* obj)
{
    if (ActiveGUIGroup)
        ActiveGUIGroup->SelectElement(obj);
}

GUIBaseObject* BrakkonGUI::GetSelectedObject() const
{
    return ActiveGUIGroup ? ActiveGUIGroup->GetSelectedElement() : nullptr;
}

String BrakkonGUI::GetSelectedObjectName() const
{
    GUIBaseObject* s = GetSelectedObject();
    return s ? s->GetObjectName() : String("gui_none_selected");
}

bool BrakkonGUI::SendToPartner(GUIBaseObject* selected, int8_t msg)
{
    // Returns true when an enabled, visible partner got msg and PageChanged is then set.
    GUIBaseObject* partner = selected ? selected->GetLinkedElement() : nullptr;
    if (!partner || !partner->IsEnabled() || !partner->IsVisible())
        return false;
    partner->ProcessMessage(msg);
    return PageChanged != 0;
}

void BrakkonGUI::HandleInput()
{
    // Freed here, at the start of the pass, where no group method is running.
    delete RetiredGroup;
    RetiredGroup = nullptr;
    ControllerInterface& in = *BKControl;
    in.ClearInputStates();
    in.UpdateControls();
    if (in.GetMouseX() != MouseX || in.GetMouseY() != MouseY) {
        MouseX = in.GetMouseX();
        MouseY = in.GetMouseY();
        if (ActiveGUIGroup)
            ActiveGUIGroup->SetMouseMoved();
    }
    if (ActiveBackground)
        ActiveBackground->Update(GameTimer ? GameTimer->GetTimerStep() : 0.01f);
    if (!ActiveGUIGroup)
        return;
    ReplacedDuringPass = 0;
    // ReplacedDuringPass is cleared and passed by reference, so Navigate sees a group replacement
    // made by any message it sends.
    ActiveGUIGroup->Navigate(ReplacedDuringPass);
    if (ReplacedDuringPass || !ActiveGUIGroup)
        return;

    bool activated = false;
    static constexpr int16_t WATCHED[] = {
        GUIKey::Return, GUIKey::Button2, GUIKey::Escape, GUIKey::Button4,    GUIKey::X,    GUIKey::Button1,
        GUIKey::C,      GUIKey::Button3, GUIKey::V,      GUIKey::Button5,    GUIKey::Down, GUIKey::StickDown,
        GUIKey::Up,     GUIKey::StickUp, GUIKey::Right,  GUIKey::StickRight, GUIKey::Left, GUIKey::StickLeft};
    // The key block runs when any key was typed or any watched key is down.
    bool any = in.GetLastInput() != 0;
    for (int16_t k : WATCHED)
        any = any || in.IsInputDown(k);
    if (any) {
        GUIBaseObject* selected = ActiveGUIGroup->GetSelectedElement();
        const bool exclusive = selected && selected->IsInExclusiveControl();
        struct Pair {
            int16_t A, B;
            uint64_t Style;
        };
        static constexpr Pair PAIRS[] = {{GUIKey::Return, GUIKey::Button2, STYLE_BUTTON_ACCEPT},
                                         {GUIKey::Escape, GUIKey::Button4, STYLE_BUTTON_BACK},
                                         {GUIKey::X, GUIKey::Button1, STYLE_BUTTON_BOTTOMSPECIAL1},
                                         {GUIKey::C, GUIKey::Button3, STYLE_BUTTON_BOTTOMSPECIAL2},
                                         {GUIKey::V, GUIKey::Button5, STYLE_BUTTON_BOTTOMSPECIAL3}};
        // Only the first pair with a key down is handled. Unless the selected element is in
        // exclusive control, each enabled, visible element with the pair's style gets
        // MSG_ACTIVATE; for the accept pair the selected element and then its partner also get it.
        for (const Pair& p : PAIRS) {
            if (!in.IsInputDown(p.A) && !in.IsInputDown(p.B))
                continue;
            auto releasePair = [&]() {
                in.ReleaseInput(p.A);
                in.ReleaseInput(p.B);
            };
            if (!exclusive) {
                GUIGroup* group = ActiveGUIGroup;
                for (int16_t i = 0; i < group->GetNumGroupElements(); ++i) {
                    GUIBaseObject* e = group->GetElement(i);
                    if (!e->IsEnabled() || !e->IsVisible() || !e->HasStyle(p.Style))
                        continue;
                    e->ProcessMessage(MSG_ACTIVATE);
                    releasePair();
                    if (PageChanged)
                        return;
                }
            }
            if (p.A == GUIKey::Return && selected) {
                selected->ProcessMessage(MSG_ACTIVATE);
                // Marks the press as used, so a mouse click in the same pass does not also
                // activate the hovered element.
                activated = true;
                if (PageChanged) {
                    releasePair();
                    return;
                }
                if (SendToPartner(selected, MSG_ACTIVATE)) {
                    releasePair();
                    return;
                }
                releasePair();
            }
            break;
        }

        // Read again because activation may have changed the selection.
        selected = ActiveGUIGroup->GetSelectedElement();
        if (selected) {
            selected->ProcessMessage(MSG_INPUT);
            if (PageChanged) {
                in.ReleaseInput(in.GetLastInput());
                return;
            }
            if (SendToPartner(selected, MSG_INPUT)) {
                in.ReleaseInput(in.GetLastInput());
                return;
            }
        }
        // Screenshot, next music track and the Ctrl+Shift+F frame output toggle are global keys,
        // each released once handled.
        if (in.IsInputDown(GUIKey::F5)) {
            BKRender->TakeScreenshot("");
            in.ReleaseInput(GUIKey::F5);
        }
        if (in.IsInputDown(GUIKey::F1)) {
            BKSound->NextMusicTrack();
            in.ReleaseInput(GUIKey::F1);
        }
        if (in.IsInputDown(GUIKey::LeftShift) && in.IsInputDown(GUIKey::LeftControl) && in.IsInputDown(GUIKey::F)) {
            BKRender->SetFrameOutputMode(static_cast<uint8_t>(BKRender->GetFrameOutputMode() ? 0 : 1));
            in.ReleaseInput(GUIKey::F);
            GUIBeep();
        }
        if (ProcessFunction) {
            // The page's ProcessFunction gets no object, only the message.
            ProcessFunction(nullptr, MSG_INPUT);
            if (PageChanged) {
                in.ReleaseInput(in.GetLastInput());
                return;
            }
        }
        // The last typed input is kept while Ctrl or Shift is held.
        if (!in.IsInputDown(GUIKey::LeftControl) && !in.IsInputDown(GUIKey::RightControl) &&
            !in.IsInputDown(GUIKey::LeftShift) && !in.IsInputDown(GUIKey::RightShift))
            in.ReleaseInput(in.GetLastInput());
    }

    // Wheel turns reach the selected element, its partner and then ProcessFunction as MSG_INPUT,
    // like keys.
    if (in.MouseWheelUp() || in.MouseWheelDown()) {
        GUIBaseObject* selected = ActiveGUIGroup->GetSelectedElement();
        if (selected) {
            selected->ProcessMessage(MSG_INPUT);
            if (PageChanged || SendToPartner(selected, MSG_INPUT))
                return;
        }
        if (ProcessFunction) {
            ProcessFunction(nullptr, MSG_INPUT);
            if (PageChanged)
                return;
        }
    }

    if (!activated && (in.LeftMouseClicked() || in.RightMouseClicked())) {
        // The hovered element comes from Navigate's mouse pass; clicks then also go to
        // ProcessFunction as MSG_ACTIVATE.
        if (GUIBaseObject* hovered = ActiveGUIGroup->GetHoveredElement()) {
            hovered->ProcessMessage(MSG_ACTIVATE);
            if (PageChanged)
                return;
        }
        if (ProcessFunction)
            ProcessFunction(nullptr, MSG_ACTIVATE);
    }
}
