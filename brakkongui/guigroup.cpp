// The element group and its navigation.

#include "guigroup.h"

#include "controlinterface.h"
#include "fatalerror.h"

GUIGroup::GUIGroup(const String& name, const String& previousName, GUIBaseObject* first)
    : GroupName(name), PreviousGroupName(previousName)
{
    // Members are collected by walking the whole object list from first, so their order in the
    // list fixes the indices and which element wins ties in navigation.
    for (GUIBaseObject* e = first; e; e = e->GetNextObject())
        if (e->GetGroupName() == GroupName)
            Elements.push_back(e);
    NumGroupElements = static_cast<int16_t>(Elements.size());
    // Starts on the first enabled, selectable member, or -1 when there is none.
    SelectedIndex = FirstSelectable();
}

int16_t GUIGroup::FirstSelectable() const
{
    for (int16_t i = 0; i < NumGroupElements; ++i)
        if (Elements[static_cast<size_t>(i)]->IsEnabled() && Elements[static_cast<size_t>(i)]->IsSelectable())
            return i;
    return -1;
}

GUIBaseObject* GUIGroup::GetElement(int16_t num) const
{
    BKASSERT(num >= 0 && num < NumGroupElements);
    return Elements[static_cast<size_t>(num)];
}

GUIBaseObject* GUIGroup::GetSelectedElement() const
{
    return SelectedIndex >= 0 ? Elements[static_cast<size_t>(SelectedIndex)] : nullptr;
}

GUIBaseObject* GUIGroup::GetHoveredElement() const
{
    return HoveredIndex >= 0 ? Elements[static_cast<size_t>(HoveredIndex)] : nullptr;
}

void GUIGroup::Select(int16_t index)
{
    // Select performs no checks; callers pick the index. The MSG_SELECT handler may change the
    // page, which is why callers test stop afterwards.
    SelectedIndex = index;
    Elements[static_cast<size_t>(index)]->ProcessMessage(MSG_SELECT);
}

void GUIGroup::SelectElement(GUIBaseObject* obj)
{
    for (int16_t i = 0; i < NumGroupElements; ++i) {
        if (Elements[static_cast<size_t>(i)] != obj)
            continue;
        // A member that is disabled or not selectable is an error, as is an object that is not a
        // member at all.
        if (!obj->IsEnabled() || !obj->IsSelectable())
            BKERRORSTRING("Cannot select GUI element in group! Object is either disabled or not selectable!",
                          "obj->GetObjectName()", obj->GetObjectName());
        Select(i);
        return;
    }
    BKERRORSTRING("Selecting a GUI element failed because object could not be found in active GUI group!",
                  "obj->GetObjectName()", obj->GetObjectName());
}

void GUIGroup::Activate()
{
    for (GUIBaseObject* e : Elements)
        e->SetVisible(1);
    // Every member is shown and the selection restarts at the first selectable one, whatever was
    // selected before.
    SelectedIndex = FirstSelectable();
    if (SelectedIndex >= 0)
        Elements[static_cast<size_t>(SelectedIndex)]->ProcessMessage(MSG_SELECT);
}

void GUIGroup::Deactivate()
{
    // The default group stays on screen when left: only its members styled STYLE_HIDEDEFAULTGROUP
    // are hidden.
    for (GUIBaseObject* e : Elements)
        if (GroupName != "default" || e->HasStyle(STYLE_HIDEDEFAULTGROUP))
            e->SetVisible(0);
}

// Usable needs the element and its linked element, if any, to be enabled and visible; IsCandidate
// also needs both to be selectable.
bool GUIGroup::IsUsable(const GUIBaseObject* e)
{
    const GUIBaseObject* l = e->GetLinkedElement();
    return e->IsEnabled() && e->IsVisible() && (!l || (l->IsEnabled() && l->IsVisible()));
}

bool GUIGroup::IsCandidate(const GUIBaseObject* e)
{
    const GUIBaseObject* l = e->GetLinkedElement();
    return e->IsEnabled() && e->IsVisible() && e->IsSelectable() &&
           (!l || (l->IsEnabled() && l->IsVisible() && l->IsSelectable()));
}

// stop refers to the manager's flag, so it is read afresh after each MSG_ACTIVATE; one page change
// ends the loop.
void GUIGroup::ActivateStyled(uint64_t style, const uint8_t& stop)
{
    for (size_t i = 0; i < Elements.size(); ++i) {
        GUIBaseObject* e = Elements[i];
        if (!e->IsEnabled() || !e->IsVisible() || !e->HasStyle(style))
            continue;
        e->ProcessMessage(MSG_ACTIVATE);
        if (stop)
            return;
    }
}

void GUIGroup::MoveAlong(bool vertical, int sign, int16_t inputA, int16_t inputB, uint64_t arrowStyle,
                         const uint8_t& stop)
{
    // Picks the candidate nearest ahead of the selected element along the axis, under 1000 pixels
    // away; the element itself (distance 0) and its linked partner are skipped. Example moving
    // down from y 100 over members at y 150, 130 and 90: distances 50, 30 and -10 choose y 130.
    if (GUIBaseObject* s = GetSelectedElement()) {
        const float from = vertical ? s->GetY() : s->GetX();
        int16_t best = -1;
        float bestDistance = 1000.0f;
        for (int16_t i = 0; i < NumGroupElements; ++i) {
            GUIBaseObject* e = Elements[static_cast<size_t>(i)];
            if (!IsCandidate(e) || e == s->GetLinkedElement())
                continue;
            const float distance = static_cast<float>(sign) * ((vertical ? e->GetY() : e->GetX()) - from);
            if (distance > 0 && distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        if (best >= 0) {
            Select(best);
            // Both keys of the direction are released so the move happens once per press.
            BKControl->ReleaseInput(inputA);
            BKControl->ReleaseInput(inputB);
            if (stop)
                return;
        }
    }
    // With no selection or no element ahead, arrow-styled elements still get MSG_ACTIVATE.
    ActivateStyled(arrowStyle, stop);
}

void GUIGroup::Navigate(const uint8_t& stop)
{
    ControllerInterface& in = *BKControl;
    GUIBaseObject* s = GetSelectedElement();
    // A selected element that became hidden or disabled is replaced by the first candidate; with
    // none, nothing stays selected.
    if (s && !IsUsable(s)) {
        SelectedIndex = -1;
        for (int16_t i = 0; i < NumGroupElements; ++i)
            if (IsCandidate(Elements[static_cast<size_t>(i)])) {
                Select(i);
                if (stop)
                    return;
                break;
            }
        s = GetSelectedElement();
    }
    if (HoveredIndex >= 0 && !IsUsable(Elements[static_cast<size_t>(HoveredIndex)]))
        HoveredIndex = -1;
    if (s && s->GetLinkedElement()) {
        GUIBaseObject* partner = s->GetLinkedElement();
        // Of a linked pair, selection moves to the partner when it is narrower or lower than the
        // selected element.
        if (partner->GetWidth() < s->GetWidth() || partner->GetHeight() < s->GetHeight())
            for (int16_t i = 0; i < NumGroupElements; ++i)
                if (Elements[static_cast<size_t>(i)] == partner) {
                    Select(i);
                    if (stop)
                        return;
                    s = partner;
                    break;
                }
    }
    // An element in exclusive control keeps all keys and the mouse for itself.
    if (s && s->IsInExclusiveControl())
        return;

    auto down = [&](int16_t a, int16_t b) { return in.IsInputDown(a) || in.IsInputDown(b); };
    const bool downKey = down(GUIKey::Down, GUIKey::StickDown), upKey = down(GUIKey::Up, GUIKey::StickUp);
    const bool rightKey = down(GUIKey::Right, GUIKey::StickRight), leftKey = down(GUIKey::Left, GUIKey::StickLeft);
    // Keys the selected element handles itself are not used for moving; checks run in order down,
    // up, right, left, then Home/End, so only one move happens per step.
    if (downKey || upKey || rightKey || leftKey || in.GetLastInput() != 0) {
        const bool upDownFree = !s || !s->HandlesUpDownKeys();
        const bool leftRightFree = !s || !s->HandlesLeftRightKeys();
        if (downKey && upDownFree) {
            MoveAlong(true, +1, GUIKey::Down, GUIKey::StickDown, STYLE_BUTTON_DOWN, stop);
        } else if (upKey && upDownFree) {
            MoveAlong(true, -1, GUIKey::Up, GUIKey::StickUp, STYLE_BUTTON_UP, stop);
        } else if (rightKey && leftRightFree) {
            MoveAlong(false, +1, GUIKey::Right, GUIKey::StickRight, STYLE_BUTTON_RIGHT, stop);
        } else if (leftKey && leftRightFree) {
            MoveAlong(false, -1, GUIKey::Left, GUIKey::StickLeft, STYLE_BUTTON_LEFT, stop);
        } else if (s && !s->HandlesUpDownKeys() &&
                   (down(GUIKey::Home, GUIKey::PageUp) || down(GUIKey::End, GUIKey::PageDown))) {
            // Home or PageUp picks the topmost candidate, End or PageDown the bottommost, leaving
            // out the selected element and its partner.
            const bool toTop = down(GUIKey::Home, GUIKey::PageUp);
            int16_t best = -1;
            float bestY = toTop ? 480.0f : 0.0f;
            for (int16_t i = 0; i < NumGroupElements; ++i) {
                GUIBaseObject* e = Elements[static_cast<size_t>(i)];
                if (!IsCandidate(e) || e == s || e == s->GetLinkedElement())
                    continue;
                if (toTop ? e->GetY() < bestY : e->GetY() > bestY) {
                    bestY = e->GetY();
                    best = i;
                }
            }
            if (best >= 0) {
                Select(best);
                if (stop)
                    return;
                in.ReleaseInput(in.GetLastInput());
            }
        }
    }

    if (stop)
        return;
    s = GetSelectedElement();
    if (s && s->IsInExclusiveControl())
        return;
    // Hover is recomputed only after the mouse moved, from each element's home rectangle; where
    // rectangles overlap the last member in the list wins, and only a selectable hovered element
    // becomes selected.
    if (!MouseMoved)
        return;
    MouseMoved = 0;
    const float x = in.GetMouseX(), y = in.GetMouseY();
    HoveredIndex = -1;
    for (int16_t i = 0; i < NumGroupElements; ++i) {
        GUIBaseObject* e = Elements[static_cast<size_t>(i)];
        if (e->IsEnabled() && e->IsVisible() && e->GetHomeX() <= x && x <= e->GetHomeX() + e->GetHomeWidth() &&
            e->GetHomeY() <= y && y <= e->GetHomeY() + e->GetHomeHeight())
            HoveredIndex = i;
    }
    if (HoveredIndex >= 0 && Elements[static_cast<size_t>(HoveredIndex)]->IsSelectable())
        Select(HoveredIndex);
}
