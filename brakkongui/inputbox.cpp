// The input box element.

#include "inputbox.h"

#include <algorithm>
#include <cmath>

#include "animtext.h"
#include "controlinterface.h"
#include "engine.h"
#include "fatalerror.h"
#include "locengine.h"
#include "stringop.h"

// One clipboard shared by every input box: Ctrl+C in any box fills it and Ctrl+V in any box reads
// it.
String InputClipboard;

// The style always gains STYLE_HALIGN_TOPARENT; the box starts as wide as its text plus 6 and 14
// high, accepts everything up to 256 characters and references the two textures the destructor
// releases.
GUIInputBox::GUIInputBox(GUIBaseObject* previous, const String& name, uint64_t style, const String& group, float x,
                         float y, const String& text, GUIObjectFunction function)
    : GUIBaseObject(previous, name, style | STYLE_HALIGN_TOPARENT, group, x, y, GUITextWidth(text, 0) + 6, 14, text,
                    function)
{
    ClassName = "GUIInputBox";
    SetInputType(EVERYTHING);
    SetMaxChars(256);
    CursorAt = 0;
    if (BKLocalize)
        NoneText = BKLocalize->GetLocalizedString("gametext/general.txt", "INPUTTEXTNONE");
    if (BKRender) {
        BKRender->ReferenceTexture("colwhite.tga", 0);
        BKRender->ReferenceTexture("intrface/keys_pc/accept2.tga", 0);
    }
}

GUIInputBox::~GUIInputBox()
{
    if (BKRender) {
        BKRender->DereferenceTexture("colwhite.tga");
        BKRender->DereferenceTexture("intrface/keys_pc/accept2.tga");
    }
}

void GUIInputBox::SetInputType(int8_t type)
{
    BKASSERT(type >= ONLY_NUMBERS && type <= EVERYTHING);
    InputType = type;
}

void GUIInputBox::SetMaxChars(int16_t maxchars)
{
    BKASSERT(maxchars > 0);
    MaxChars = maxchars;
    CursorAt = 0;
    // Text longer than the new limit is replaced by a fixed marker text rather than cut.
    if (InputText.size() > static_cast<size_t>(MaxChars))
        InputText = "TOO MANY CHARS";
}

size_t GUIInputBox::Capacity() const
{
    // The usable length is the smaller of MaxChars and one less than INPUTBOX_BUFFER; every
    // insertion path checks against it.
    return std::min(static_cast<size_t>(MaxChars), static_cast<size_t>(INPUTBOX_BUFFER - 1));
}

void GUIInputBox::SetInputText(const String& text)
{
    // Worked: with a capacity of 5, "abcdefg" is stored as "abcde" with the caret at 5 and a beep;
    // text that fits is taken whole with the caret at its end.
    if (text.size() <= Capacity()) {
        InputText = text;
        CursorAt = static_cast<int16_t>(text.size());
        return;
    }
    InputText = text.substr(0, Capacity());
    CursorAt = static_cast<int16_t>(InputText.size());
    GUIBeep();
}

void GUIInputBox::EnterExclusiveControl()
{
    // Entering twice is an assertion; ProcessMessage sets the flag itself on activation.
    BKASSERT(InExclusiveControl == 0);
    InExclusiveControl = 1;
}

bool GUIInputBox::AcceptsCharacter(int8_t type, unsigned char c)
{
    // Control characters, the blank and '|' are refused for every type; the blank goes in through
    // HandleKey's Space branch instead. Worked for ONLY_FLOATS: '-', '1', '.' and '5' pass, 'e'
    // fails.
    if (c < 33 || c == '|')
        return false;
    const bool digit = c >= '0' && c <= '9';
    // PASSWORD and EVERYTHING fall to the default and accept every remaining character.
    switch (type) {
    case ONLY_NUMBERS: return digit || c == '-';
    case ONLY_FILENAME:
        return c != '"' && c != '\\' && c != '/' && c != '*' && c != '?' && c != ':' && c != '<' && c != '>' &&
               c != '\'';
    case ONLY_POSNUMBERS: return digit;
    case ONLY_FLOATS: return digit || c == '.' || c == '-';
    case ONLY_IPADDRESS: return digit || c == '.';
    default: return true;
    }
}

// Handles at most one key per call, in the priority order of this chain; each handled key is
// released so it is not seen again. Edits go to buffer, which ProcessMessage writes back.
void GUIInputBox::HandleKey(String& buffer)
{
    ControllerInterface& in = *BKControl;
    const int16_t last = in.GetLastInput();
    auto down = [&](int16_t a, int16_t b) { return in.IsInputDown(a) || in.IsInputDown(b); };
    auto releaseBoth = [&](int16_t a, int16_t b) {
        in.ReleaseInput(a);
        in.ReleaseInput(b);
    };
    const bool control = in.IsInputDown(GUIKey::LeftControl) || in.IsInputDown(GUIKey::RightControl);
    // Taken before any edit; Right and End keep the caret within this length.
    const int16_t length = static_cast<int16_t>(buffer.size());
    // Escape leaves editing and restores the text saved when editing began.
    if (down(GUIKey::Escape, GUIKey::Button4)) {
        releaseBoth(GUIKey::Escape, GUIKey::Button4);
        InExclusiveControl = 0;
        buffer = SavedInputText;
    } else if (down(GUIKey::Left, GUIKey::StickLeft)) {
        releaseBoth(GUIKey::Left, GUIKey::StickLeft);
        GUIPlaySound(GUISOUND_TYPE);
        if (CursorAt > 0)
            --CursorAt;
    } else if (down(GUIKey::Right, GUIKey::StickRight)) {
        releaseBoth(GUIKey::Right, GUIKey::StickRight);
        GUIPlaySound(GUISOUND_TYPE);
        if (CursorAt < length)
            ++CursorAt;
    } else if (last == GUIKey::Home) {
        in.ReleaseInput(last);
        GUIPlaySound(GUISOUND_TYPE);
        CursorAt = 0;
    } else if (last == GUIKey::End) {
        in.ReleaseInput(last);
        GUIPlaySound(GUISOUND_TYPE);
        CursorAt = length;
    } else if (last == GUIKey::Backspace) {
        in.ReleaseInput(last);
        if (CursorAt > 0) {
            GUIPlaySound(GUISOUND_TYPE);
            buffer.erase(static_cast<size_t>(CursorAt - 1), 1);
            --CursorAt;
        }
    } else if (last == GUIKey::Delete) {
        in.ReleaseInput(last);
        if (CursorAt < length) {
            GUIPlaySound(GUISOUND_TYPE);
            buffer.erase(static_cast<size_t>(CursorAt), 1);
        }
    } else if (control && (last == GUIKey::C || in.IsInputDown(GUIKey::C))) {
        // Left Ctrl has a lower scan code than the letters, so while it is held
        // it stays the last input: the letter counts when it is down.
        in.ReleaseInput(GUIKey::C);
        InputClipboard = InputText;
    } else if (control && (last == GUIKey::V || in.IsInputDown(GUIKey::V))) {
        in.ReleaseInput(GUIKey::V);
        // The pasted characters go in at the caret as far as the box has room;
        // the characters after the caret stay and the caret follows the paste.
        const size_t room = Capacity() > buffer.size() ? Capacity() - buffer.size() : 0;
        const String paste = InputClipboard.substr(0, room);
        buffer.insert(static_cast<size_t>(CursorAt), paste);
        CursorAt = static_cast<int16_t>(CursorAt + paste.size());
    } else if (last == GUIKey::Space) {
        in.ReleaseInput(last);
        // A blank is allowed only for the file name, password and free text types, and only while
        // there is room.
        if (buffer.size() < Capacity() &&
            (InputType == ONLY_FILENAME || InputType == PASSWORD || InputType == EVERYTHING)) {
            GUIPlaySound(GUISOUND_TYPE);
            buffer.insert(static_cast<size_t>(CursorAt), 1, ' ');
            ++CursorAt;
        }
    } else if (last == GUIKey::LeftShift || last == GUIKey::RightShift || last == GUIKey::LeftAlt ||
               last == GUIKey::RightAlt) {
        in.ReleaseInput(last);
    } else {
        // Any other key is read as a character; a negative code, a full box or a refused character
        // returns without releasing the key.
        const int key = in.GetKeyAscii();
        if (key < 0)
            return;
        const unsigned char c = static_cast<unsigned char>(key & 0xFF);
        if (buffer.size() >= Capacity() || !AcceptsCharacter(InputType, c))
            return;
        GUIPlaySound(GUISOUND_TYPE);
        buffer.insert(static_cast<size_t>(CursorAt), 1, static_cast<char>(c));
        ++CursorAt;
        in.ReleaseInput(last);
    }
}

void GUIInputBox::ProcessMessage(int8_t msg)
{
    BKASSERT(msg >= MSG_INIT && msg <= MSG_DESTROY);
    BKASSERT(InputText.length() < 256);
    // Works on a copy that is written back after any message, so the callback below always sees
    // the updated text.
    String buffer = InputText;
    bool endedEditing = false;
    if (msg == MSG_ACTIVATE) {
        // Activation toggles editing: the first saves the text for Escape and puts the caret at
        // the end, the second ends editing and strips the sign codes from the text.
        if (!InExclusiveControl) {
            InExclusiveControl = 1;
            SavedInputText = InputText;
            CursorAt = static_cast<int16_t>(InputText.size());
        } else {
            InExclusiveControl = 0;
            endedEditing = true;
        }
    } else if (msg == MSG_INPUT && InExclusiveControl && BKControl) {
        // The caret is clamped first because the text may have been shortened since the last
        // input.
        if (CursorAt > static_cast<int16_t>(buffer.size()))
            CursorAt = static_cast<int16_t>(buffer.size());
        HandleKey(buffer);
    }
    InputText = buffer;
    if (endedEditing)
        InputText = RemoveSignCodes(InputText);
    CallObjectFunction(msg);
    // After the callback the activating click and last input are consumed.
    if (msg == MSG_ACTIVATE)
        ConsumeClicksAndLastInput();
}

void GUIInputBox::Render(uint8_t hasfocus, uint8_t hovered, uint8_t inactivegroup)
{
    GUIBaseObject::Render(hasfocus, hovered, inactivegroup);
    if (IsClippedAway())
        return;
    if (!HasStyle(STYLE_HALIGN_TOPARENT))
        BKERRORSTRING("Input box objects always requires style flag \"halign_toparent\" and an associated parent!",
                      "ObjectName", ObjectName);
    BKASSERT(CursorAt >= 0);
    // A caret past the text is reset to the start before drawing.
    if (CursorAt > static_cast<int16_t>(InputText.size()))
        CursorAt = 0;
    float a = GetDrawAlpha();
    if (!Enabled)
        a *= 0.4f;
    RenderRow(hasfocus, hovered, inactivegroup);
    // Black while focused or editing, light grey otherwise; a disabled box draws at 40 percent
    // alpha.
    const uint32_t color = (hasfocus || InExclusiveControl) ? 0x000000 : 0xD8D8D8;
    String shown = InputText;
    // An empty box shows NoneText unless it is being edited; a password shows one star per
    // character, and the caret is measured on these stars.
    if (InputText.empty() && !InExclusiveControl)
        shown = NoneText;
    else if (InputType == PASSWORD)
        shown.assign(InputText.size(), '*');
    if (!InExclusiveControl) {
        DrawAnimatedText(hasfocus ? 2 : 0, ALIGN_CENTER, VALIGN_CENTER, 0, 0, X + Width / 2, Y + Height / 2,
                         shown.c_str(), color, a, VisibleTime, 10000, 1);
    } else {
        // Editing draws plain text centred by hand: half the text width, truncated to an integer,
        // is taken off the box centre.
        const int w = static_cast<int16_t>(BKRender->GetTextWidth(shown, 0, 0)) / 2;
        const float x0 = X + Width / 2 - static_cast<float>(w);
        const float s = BKRender->GetFontDefaultSize(0);
        BKRender->DisplayText(0, x0, Y + Height / 2 - s / 2, shown.c_str(), color, a, 1);
        // The caret, a 2-unit bar at the width of the text before it, blinks with VisibleTime:
        // shown for the first half of each second, e.g. at 3.2 but not at 3.7.
        if (VisibleTime - std::floor(VisibleTime) < 0.5f) {
            const float c =
                static_cast<int16_t>(BKRender->GetTextWidth(shown.substr(0, static_cast<size_t>(CursorAt)), 0, 0));
            BKRender->RenderBBM("colwhite.tga", 1, x0 + c, Y + Height / 2 - s / 2 - 2, x0 + c + 2,
                                Y + Height / 2 + s / 2 + 2, a, 1, 0x3E83BA);
        }
    }
    // The accept key icon sits at the top right only while the box is focused and not being
    // edited.
    if (hasfocus && !InExclusiveControl)
        BKRender->RenderBBM("intrface/keys_pc/accept2.tga", 1, X + Width - 28, Y - 1, X + Width - 16, Y + 12, a, 1,
                            0x000000);
}
