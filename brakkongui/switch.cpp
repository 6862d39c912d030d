// The switch element. The selected entry's picture holds one reference while
// pictures are shown, whatever changes the selection, the pictures or the mode.

#include "switch.h"

#include <algorithm>

#include "animtext.h"
#include "bbm.h"
#include "controlinterface.h"
#include "engine.h"
#include "fatalerror.h"

// The width is the caption's text width plus 32 and the height is 14. STYLE_HALIGN_TOPARENT is
// always added, because Render raises an error without it.
GUISwitch::GUISwitch(GUIBaseObject* previous, const String& name, uint64_t style, const String& group, float x, float y,
                     const String& text, GUIObjectFunction function)
    : GUIBaseObject(previous, name, style | STYLE_HALIGN_TOPARENT, group, x, y, GUITextWidth(text, 0) + 32, 14, text,
                    function)
{
    ClassName = "GUISwitch";
    HandlesLeftRight = 1;
    // The arrow texture is referenced once per switch and released in the destructor.
    if (BKRender)
        BKRender->ReferenceTexture("intrface/smallarrow.tga", 0);
}

GUISwitch::~GUISwitch()
{
    if (BKRender)
        BKRender->DereferenceTexture("intrface/smallarrow.tga");
    ClearSwitches();
}

void GUISwitch::CheckIndex(int16_t num) const { BKASSERT(num >= 0 && num < NumSwitches); }

// This and ReferenceSelectedPicture test the same state. The callers in this file therefore
// release before changing the selection, a picture or ShowPictures, and reference afterwards. An
// entry whose picture is "NONE" holds no reference.
void GUISwitch::ReleaseSelectedPicture()
{
    if (ShowPictures && SelectedSwitch >= 0 && SelectedSwitch < NumSwitches &&
        Switches[static_cast<size_t>(SelectedSwitch)].Picture != "NONE" && BKRender)
        BKRender->DereferenceTexture(Switches[static_cast<size_t>(SelectedSwitch)].Picture);
}

void GUISwitch::ReferenceSelectedPicture()
{
    if (ShowPictures && SelectedSwitch >= 0 && SelectedSwitch < NumSwitches &&
        Switches[static_cast<size_t>(SelectedSwitch)].Picture != "NONE" && BKRender)
        BKRender->ReferenceTexture(Switches[static_cast<size_t>(SelectedSwitch)].Picture, 0);
}

// Drops the current entries, with their picture reference, and fills the vector with entries empty
// slots for AddSwitch to fill.
void GUISwitch::SetMaxSwitches(int16_t entries)
{
    BKASSERT(entries > 0);
    ClearSwitches();
    Switches.assign(static_cast<size_t>(entries), SWITCHINFO{});
    MaxSwitches = entries;
}

// The vector keeps its MaxSwitches slots. Only the count and both selections are reset, so entries
// can be added again without calling SetMaxSwitches.
void GUISwitch::ClearSwitches()
{
    ReleaseSelectedPicture();
    NumSwitches = 0;
    SelectedSwitch = PrevSelectedSwitch = -1;
}

void GUISwitch::AddSwitch(const String& identifier, const String& textname, const String& picture)
{
    BKASSERT(NumSwitches < MaxSwitches);
    Switches[static_cast<size_t>(NumSwitches)] = SWITCHINFO{identifier, textname, picture};
    ++NumSwitches;
    // Each new entry becomes the selection. After adding A alone, both indices point at A. After
    // adding A, B and C, C is selected and B is the previous selection.
    SetSelectedSwitch(static_cast<int16_t>(NumSwitches - 1));
    VisibleTime = 0;
}

void GUISwitch::RemoveSwitch(const String& identifier)
{
    BKASSERT(NumSwitches > 0);
    int16_t found = -1;
    for (int16_t i = 0; i < NumSwitches && found < 0; ++i)
        if (Switches[static_cast<size_t>(i)].Identifier == identifier)
            found = i;
    if (found < 0)
        BKERRORSTRING("Error in BrakkonGUI\nTried to remove a non-existing entry in switch object!\n", "identifier",
                      identifier);
    // The removed entry's picture reference goes with it; the selection keeps
    // its entry, or moves to the entry that took the removed one's place.
    const bool wasSelected = found == SelectedSwitch;
    if (wasSelected)
        ReleaseSelectedPicture();
    // Erasing and then appending an empty entry keeps the vector at MaxSwitches slots, so later
    // AddSwitch calls index within it.
    Switches.erase(Switches.begin() + found);
    Switches.push_back(SWITCHINFO{});
    --NumSwitches;
    // Indices behind the removed entry move down one, and an index past the end is clamped. With
    // A, B, C selected at C: removing A keeps C, now at index 1. Removing C moves the selection to
    // B. Removing the only entry leaves -1.
    auto adjust = [&](int16_t& index) {
        if (index > found)
            --index;
        if (index >= NumSwitches)
            index = static_cast<int16_t>(NumSwitches - 1);
    };
    adjust(SelectedSwitch);
    adjust(PrevSelectedSwitch);
    // Only when the selected entry itself was removed does the selection land on another entry,
    // and that entry's picture is referenced here.
    if (wasSelected)
        ReferenceSelectedPicture();
}

void GUISwitch::SelectSwitch(const String& identifier)
{
    for (int16_t i = 0; i < NumSwitches; ++i)
        if (Switches[static_cast<size_t>(i)].Identifier == identifier)
            return SetSelectedSwitch(i);
    BKERRORSTRING("Error in BrakkonGUI\nTried to select a non-existing entry in switch object!\n", "identifier",
                  identifier);
}

void GUISwitch::SetSelectedSwitch(int16_t num)
{
    CheckIndex(num);
    ReleaseSelectedPicture();
    // The previous selection follows only real changes, and only once it has been set. Reselecting
    // the current index leaves it as it was.
    if (num != SelectedSwitch && PrevSelectedSwitch != -1)
        PrevSelectedSwitch = SelectedSwitch;
    SelectedSwitch = num;
    if (PrevSelectedSwitch == -1)
        PrevSelectedSwitch = num;
    ReferenceSelectedPicture();
}

String GUISwitch::GetSelectedSwitch() const
{
    BKASSERT(SelectedSwitch != -1);
    return Switches[static_cast<size_t>(SelectedSwitch)].Identifier;
}

String GUISwitch::GetPrevSelectedSwitch() const
{
    BKASSERT(PrevSelectedSwitch != -1);
    return Switches[static_cast<size_t>(PrevSelectedSwitch)].Identifier;
}

int16_t GUISwitch::GetSwitchIndex(const String& identifier) const
{
    for (int16_t i = 0; i < NumSwitches; ++i)
        if (Switches[static_cast<size_t>(i)].Identifier == identifier)
            return i;
    BKERRORSTRING("Error in BrakkonGUI\nTried to get index of a non-existing entry in switch object!\n", "name",
                  identifier);
    return -1;
}

bool GUISwitch::SwitchExists(const String& identifier) const
{
    for (int16_t i = 0; i < NumSwitches; ++i)
        if (Switches[static_cast<size_t>(i)].Identifier == identifier)
            return true;
    return false;
}

String GUISwitch::GetSwitchIdentifier(int16_t num) const
{
    CheckIndex(num);
    return Switches[static_cast<size_t>(num)].Identifier;
}

String GUISwitch::GetSwitchText(int16_t num) const
{
    CheckIndex(num);
    return Switches[static_cast<size_t>(num)].TextName;
}

void GUISwitch::SetSwitchText(int16_t num, const String& text)
{
    CheckIndex(num);
    Switches[static_cast<size_t>(num)].TextName = text;
}

String GUISwitch::GetSwitchPicture(int16_t num) const
{
    CheckIndex(num);
    return Switches[static_cast<size_t>(num)].Picture;
}

void GUISwitch::SetSwitchPicture(int16_t num, const String& picture)
{
    CheckIndex(num);
    // Only the selected entry holds a picture reference, so only its change moves the reference
    // from the old picture to the new one.
    const bool selected = num == SelectedSwitch;
    if (selected)
        ReleaseSelectedPicture();
    Switches[static_cast<size_t>(num)].Picture = picture;
    if (selected)
        ReferenceSelectedPicture();
}

void GUISwitch::SetShowTextNames(uint8_t state)
{
    BKASSERT(state == 0 || state == 1);
    ShowTextNames = state;
}

void GUISwitch::SetShowPictures(uint8_t state)
{
    BKASSERT(state == 0 || state == 1);
    // Turning pictures on references the selected entry's picture, and turning them off releases
    // it. An unchanged state returns here without touching the references.
    if (state == ShowPictures)
        return;
    ReleaseSelectedPicture();
    ShowPictures = state;
    ReferenceSelectedPicture();
}

void GUISwitch::SetRenderMode(int32_t mode)
{
    BKASSERT(mode == SHADER_ADDITIVEBLEND || mode == SHADER_DIFFUSE);
    RenderMode = mode;
}

void GUISwitch::ProcessMessage(int8_t msg)
{
    BKASSERT(msg >= MSG_INIT && msg <= MSG_DESTROY);
    ControllerInterface* in = BKControl;
    // The low byte of the last input, released below when a key has stepped the selection.
    const int16_t last = in ? static_cast<int16_t>(in->GetLastInput() & 0xFF) : 0;
    const int16_t old = SelectedSwitch;
    int16_t next = SelectedSwitch;
    // Both steps wrap: left from 0 goes to NumSwitches - 1, and right from the last entry goes to
    // 0.
    auto stepLeft = [&]() {
        next = next - 1 < 0 ? static_cast<int16_t>(NumSwitches - 1) : static_cast<int16_t>(next - 1);
    };
    auto stepRight = [&]() { next = next + 1 >= NumSwitches ? 0 : static_cast<int16_t>(next + 1); };
    // With one entry or none, or without a controller, nothing steps and the message reaches the
    // object function unchanged.
    if (NumSwitches > 1 && in) {
        if (msg == MSG_INPUT) {
            if (in->IsInputDown(GUIKey::Left) || in->IsInputDown(GUIKey::StickLeft)) {
                stepLeft();
                in->ReleaseInput(last);
                // A key step reaches the object function as MSG_ACTIVATE, like a click on an
                // arrow.
                msg = MSG_ACTIVATE;
                LeftArrowTime = 0;
            } else if (in->IsInputDown(GUIKey::Right) || in->IsInputDown(GUIKey::StickRight)) {
                stepRight();
                in->ReleaseInput(last);
                msg = MSG_ACTIVATE;
                RightArrowTime = 0;
            }
        } else if (msg == MSG_ACTIVATE) {
            const float x = in->GetMouseX(), y = in->GetMouseY();
            // A click counts within 5 pixels above or below the switch. The left half, extended 16
            // pixels left, steps left, and the right half, extended 16 right, steps right.
            // Example: with X = 100 and Width = 80, x from 84 to under 140 steps left, and 140 to
            // under 196 steps right.
            const bool row = Y - 5 <= y && y < Y + Height + 5;
            if (row && X - 16 <= x && x < X + Width / 2) {
                stepLeft();
                LeftArrowTime = 0;
            } else if (row && X + Width / 2 <= x && x < X + Width + 16) {
                stepRight();
                RightArrowTime = 0;
            }
            // An activation that hits neither side consumes the clicks, Return and Button1, and
            // returns without calling the object function.
            if (next == old) {
                in->ConsumeLeftClick();
                in->ConsumeRightClick();
                in->ReleaseInput(GUIKey::Return);
                in->ReleaseInput(GUIKey::Button1);
                return;
            }
        }
    }
    if (next != old) {
        SelectSwitch(Switches[static_cast<size_t>(next)].Identifier);
        GUIPlaySound(GUISOUND_CHOOSE);
    }
    CallObjectFunction(msg);
    if (msg == MSG_ACTIVATE)
        ConsumeClicksAndLastInput();
}

void GUISwitch::Render(uint8_t hasfocus, uint8_t hovered, uint8_t inactivegroup)
{
    GUIBaseObject::Render(hasfocus, hovered, inactivegroup);
    if (IsClippedAway() || NumSwitches == 0)
        return;
    if (!HasStyle(STYLE_HALIGN_TOPARENT))
        BKERRORSTRING("Switch objects always requires style flag \"halign_toparent\" and an associated parent!",
                      "ObjectName", ObjectName);
    float a = GetDrawAlpha();
    if (!Enabled)
        a *= 0.4f;
    RenderRow(hasfocus, hovered, inactivegroup);
    if (hasfocus && NumSwitches > 1) {
        // The arrow size shrinks as the time since a step grows: 0 gives 6, 0.25 gives 5, and 0.5
        // or more gives 4.
        const float sl = 6 - 4 * std::min(LeftArrowTime, 0.5f), sr = 6 - 4 * std::min(RightArrowTime, 0.5f);
        // On switches at least 100 wide, the arrows sit 20 in from each edge. Narrower ones put
        // them 15 in from the left and 10 from the right.
        const bool wide = Width >= 100;
        BKRender->RenderBBMRotated("intrface/smallarrow.tga", 1, wide ? X + 20 : X + 15, Y + Height / 2 - 1, sl, sl, 0,
                                   a, 1, 0);
        BKRender->RenderBBMRotated("intrface/smallarrow.tga", 2, wide ? X + Width - 20 : X + Width - 10,
                                   Y + Height / 2 - 1, sr, sr, 0, a, 1, 0);
    }
    if (SelectedSwitch < 0)
        return;
    const SWITCHINFO& entry = Switches[static_cast<size_t>(SelectedSwitch)];
    if (!ShowPictures) {
        DrawAnimatedText(hasfocus ? 2 : 0, ALIGN_CENTER, VALIGN_CENTER, 0, 7.5f, X + Width / 2, Y + Height / 2,
                         entry.TextName.c_str(), hasfocus ? 0 : 0xD8D8D8, a, VisibleTime, 10000, 1);
    } else if (entry.Picture != "NONE") {
        const BBMPicture* picture = BKRender->GetTexturePicture(entry.Picture);
        const float pw = picture->GetPictureWidth(), ph = picture->GetPictureHeight();
        // The picture is scaled to the switch's width keeping its proportions, then reduced to 1.1
        // times the height if taller. Example: a 64 by 64 picture on a 100 by 14 switch is drawn
        // 15.4 by 15.4, left-aligned and vertically centred. A picture of width 0 gets height 0.
        float dw = Width, dh = pw > 0 ? Width * ph / pw : 0;
        if (dh > 1.1f * Height) {
            dw = dw * 1.1f * Height / dh;
            dh = 1.1f * Height;
        }
        BKRender->RenderBBM(entry.Picture, 1, X, Y + Height / 2 - dh / 2, X + dw, Y + Height / 2 + dh / 2, a,
                            RenderMode, 0xFFFFFF);
    }
}
