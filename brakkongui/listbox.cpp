// The list box element.

#include "listbox.h"

#include <algorithm>
#include <cstring>

#include "animtext.h"
#include "controlinterface.h"
#include "engine.h"
#include "fatalerror.h"
#include "guidraw.h"

namespace {
// The constructor references these textures and the destructor dereferences the same list, so the
// counts stay balanced.
constexpr const char* LIST_TEXTURES[3] = {"colwhite.tga", "intrface/scrollbar.tga", "intrface/blckgrad.tga"};

// Clamps negative indices to 0 for scroll positions near the top of the list.
int16_t AtLeastZero(int value) { return static_cast<int16_t>(std::max(0, value)); }
}  // namespace

// The list handles the up and down keys itself but not left and right. It starts with room for 16
// entries and draws only the frame's border.
GUIListBox::GUIListBox(GUIBaseObject* previous, const String& name, uint64_t style, const String& group, float x,
                       float y, const String& text, GUIObjectFunction function)
    : GUIFrame(previous, name, style, group, x, y, text, function)
{
    ClassName = "GUIListBox";
    Selectable = 1;
    HandlesUpDown = 1;
    HandlesLeftRight = 0;
    SetMaxEntries(16);
    StyleFlags |= STYLE_FRAME_BORDERONLY;
    if (BKRender)
        for (const char* t : LIST_TEXTURES)
            BKRender->ReferenceTexture(t, 0);
}

GUIListBox::~GUIListBox()
{
    if (BKRender)
        for (const char* t : LIST_TEXTURES)
            BKRender->DereferenceTexture(t);
}

void GUIListBox::UpdateVisibleRows()
{
    // Leaves 13 px of padding above and below the rows. For example, Height 186 with RowHeight 16
    // gives trunc(160/16) = 10 rows.
    VisibleRows = static_cast<int16_t>(std::clamp(GUITrunc((Height - 26) / RowHeight), -32768, 32767));
}

// Scrolls so the selection lands on the last visible row. For example, selection 12 with 10 rows
// gives FirstVisible 3, while selection 4 gives 0.
void GUIListBox::ScrollSelectionToBottomRow() { FirstVisible = AtLeastZero(SelectedEntry - VisibleRows + 1); }

// Only text wider than the box minus 32 px, and longer than 3 characters, is shortened for
// display. Text stays intact without a renderer.
String GUIListBox::ShortenedText(const String& text) const
{
    if (!BKRender)
        return text;
    const float width = Width - 32;
    if (BKRender->GetTextWidth(text, static_cast<int8_t>(EntryFont), EntryTextSize) <= width || text.size() <= 3)
        return text;
    return BKRender->ShortenTextToWidth(text, static_cast<int8_t>(EntryFont), EntryTextSize, width);
}

// Throws away every entry and allocates exactly the given number of default slots.
void GUIListBox::SetMaxEntries(int16_t entries)
{
    BKASSERT(entries > 0);
    Clear();
    Entries.assign(static_cast<size_t>(entries), LBENTRY{});
    MaxEntries = entries;
}

// Resets only the counters and scroll state. The slots keep their old contents and are overwritten
// by later additions.
void GUIListBox::Clear()
{
    NumEntries = SelectedEntry = FirstVisible = 0;
    UpdateVisibleRows();
    ScrollBarShown = DraggingKnob = 0;
}

void GUIListBox::SetSort(uint8_t sort)
{
    BKASSERT(sort == 0 || sort == 1);
    Sort = sort;
}

// Fails the assertion when every slot is used. Font, text size and row height are set on each
// addition from the loose style, which makes rows 20 px instead of 16.
void GUIListBox::AddEntry(const String& text, uint32_t data)
{
    BKASSERT(NumEntries < MaxEntries);
    ++NumEntries;
    const bool loose = HasStyle(STYLE_LISTBOX_LOOSE);
    EntryFont = 4;
    EntryTextSize = loose ? 8.0f : 0.0f;
    RowHeight = loose ? 20.0f : 16.0f;
    int16_t place = static_cast<int16_t>(NumEntries - 1);
    // When sorting, the entry goes in front of the first existing text that compares byte-wise
    // (case-sensitive) greater or equal. For example, adding "c" to "b","d" places it at 1, and
    // equal texts go before the old one.
    if (Sort)
        for (int16_t i = 0; i < NumEntries - 1; ++i)
            if (std::strcmp(Entries[static_cast<size_t>(i)].Text.c_str(), text.c_str()) >= 0) {
                place = i;
                break;
            }
    const bool atEnd = place == NumEntries - 1;
    for (int16_t i = static_cast<int16_t>(NumEntries - 1); i > place; --i)
        Entries[static_cast<size_t>(i)] = Entries[static_cast<size_t>(i - 1)];
    LBENTRY& e = Entries[static_cast<size_t>(place)];
    e.Text = text;
    e.DisplayText = ShortenedText(text);
    e.Data = data;
    // Entries appended at the end are dimmer grey than entries inserted in between.
    e.EntryColor = atEnd ? 0xBBBBBB : 0xD8D8D8;
    // The new entry becomes the selection and is scrolled to the bottom row.
    SelectedEntry = place;
    UpdateVisibleRows();
    ScrollSelectionToBottomRow();
}

void GUIListBox::RemoveEntry(const String& text)
{
    int16_t found = -1;
    for (int16_t i = 0; i < NumEntries && found < 0; ++i)
        if (Entries[static_cast<size_t>(i)].Text == text)
            found = i;
    // Asking to remove a text that is not in the list reports an error.
    if (found < 0)
        BKERRORSTRING(
            "Fehler beim BrakkonGUI\nEin Eintrag, der nicht existiert,\nsollte aus einer Liste geloescht werden.\n",
            "text", text);
    // Removing an entry other than the last shifts the later entries down one slot and clamps the
    // selection to the new last index.
    if (found < NumEntries - 1) {
        for (int16_t i = found; i < NumEntries - 1; ++i)
            Entries[static_cast<size_t>(i)] = Entries[static_cast<size_t>(i + 1)];
        --NumEntries;
        if (SelectedEntry > NumEntries - 1)
            SelectedEntry = static_cast<int16_t>(NumEntries - 1);
    } else {
        // Removing the last entry only shortens the count, moving the selection and possibly the
        // first visible row up one.
        --NumEntries;
        if (SelectedEntry > 0)
            --SelectedEntry;
        if (SelectedEntry > FirstVisible)
            --FirstVisible;
    }
}

void GUIListBox::MoveEntryToTop(int16_t num)
{
    BKASSERT(num >= 0 && num < NumEntries);
    if (num == 0)
        return;
    // Copies the entry before shifting, because the shift overwrites its slot.
    const LBENTRY moved = Entries[static_cast<size_t>(num)];
    for (int16_t i = num; i > 0; --i)
        Entries[static_cast<size_t>(i)] = Entries[static_cast<size_t>(i - 1)];
    Entries[0] = moved;
    if (SelectedEntry == num) {
        // Setting −1 first keeps SelectEntry's same-index early return from skipping the scroll
        // update.
        SelectedEntry = -1;
        SelectEntry(0);
    }
}

void GUIListBox::MoveEntryToBottom(int16_t num)
{
    BKASSERT(num >= 0 && num < NumEntries);
    const int16_t last = static_cast<int16_t>(NumEntries - 1);
    if (num == last)
        return;
    const LBENTRY moved = Entries[static_cast<size_t>(num)];
    // Shifts later entries up one slot and writes the moved entry into the freed last slot.
    for (int16_t i = num; i < last; ++i)
        Entries[static_cast<size_t>(i)] = Entries[static_cast<size_t>(i + 1)];
    Entries[static_cast<size_t>(last)] = moved;
    if (SelectedEntry == num) {
        SelectedEntry = -1;
        SelectEntry(last);
    }
}

void GUIListBox::SetEntryText(int16_t entry, const String& text)
{
    BKASSERT(entry >= 0 && entry < NumEntries);
    Entries[static_cast<size_t>(entry)].Text = text;
    // Keeps the shortened display text in step with the new text.
    Entries[static_cast<size_t>(entry)].DisplayText = ShortenedText(text);
}

void GUIListBox::SetEntryColor(int16_t entry, uint32_t color)
{
    BKASSERT(entry >= 0 && entry < NumEntries);
    Entries[static_cast<size_t>(entry)].EntryColor = color;
}

String GUIListBox::GetEntryText(int16_t entry) const
{
    BKASSERT(entry >= 0 && entry < NumEntries);
    return Entries[static_cast<size_t>(entry)].Text;
}

uint32_t GUIListBox::GetEntryColor(int16_t entry) const
{
    BKASSERT(entry >= 0 && entry < NumEntries);
    return Entries[static_cast<size_t>(entry)].EntryColor;
}

uint32_t GUIListBox::GetEntryData(int16_t entry) const
{
    BKASSERT(entry >= 0 && entry < NumEntries);
    return Entries[static_cast<size_t>(entry)].Data;
}

String GUIListBox::GetSelectedText() const
{
    // A negative selection reads entry 0. Slot 0 always exists because the vector holds MaxEntries
    // slots, which is at least 1.
    return Entries[static_cast<size_t>(std::max<int16_t>(SelectedEntry, 0))].Text;
}

void GUIListBox::SelectEntry(int16_t num)
{
    BKASSERT(num >= 0 && num < NumEntries);
    // Selecting the current entry does nothing, including no scroll.
    if (num == SelectedEntry)
        return;
    SelectedEntry = num;
    ScrollSelectionToBottomRow();
}

void GUIListBox::SelectEntryByText(const String& text)
{
    // The first entry with an exactly equal text is selected; no match reports an error.
    for (int16_t i = 0; i < NumEntries; ++i)
        if (Entries[static_cast<size_t>(i)].Text == text)
            return SelectEntry(i);
    BKERRORSTRING(
        "Fehler beim BrakkonGUI\nEin Eintrag, der nicht existiert,\nsollte in einer Liste angewaehlt werden.\n", "text",
        text);
}

bool GUIListBox::SelectByLetter(char c)
{
    // Matches the first character case-insensitively for ASCII letters only. The search always
    // starts from the top, so the first match is chosen, not the next one after the selection.
    char lower = c, upper = c;
    if (c >= 'A' && c <= 'Z')
        lower = static_cast<char>(c - 'A' + 'a');
    if (c >= 'a' && c <= 'z')
        upper = static_cast<char>(c - 'a' + 'A');
    for (int16_t i = 0; i < NumEntries; ++i) {
        const String& t = Entries[static_cast<size_t>(i)].Text;
        if (!t.empty() && (t[0] == lower || t[0] == upper)) {
            SelectedEntry = i;
            ScrollSelectionToBottomRow();
            return true;
        }
    }
    return false;
}

bool GUIListBox::HasEntry(const String& text, uint8_t ignoreCase) const
{
    // Takes a copy, so folding never changes the stored texts. Case is ignored only for ASCII A–Z.
    auto fold = [&](String s) {
        if (ignoreCase)
            for (char& ch : s)
                if (ch >= 'A' && ch <= 'Z')
                    ch = static_cast<char>(ch - 'A' + 'a');
        return s;
    };
    const String wanted = fold(text);
    for (int16_t i = 0; i < NumEntries; ++i)
        if (fold(Entries[static_cast<size_t>(i)].Text) == wanted)
            return true;
    return false;
}

void GUIListBox::SetCustomRenderFunction(GUIListBoxRenderFunction func)
{
    // A function can be installed only while none is set, or cleared with null.
    BKASSERT(CustomRenderFunction == NULL || func == NULL);
    CustomRenderFunction = func;
}

void GUIListBox::HandleInput(int16_t last)
{
    ControllerInterface& in = *BKControl;
    if (NumEntries == 0)
        return;
    if (in.IsInputDown(GUIKey::Up) || in.IsInputDown(GUIKey::StickUp) || in.MouseWheelUp()) {
        if (SelectedEntry > 0) {
            // The list scrolls up only when the selection is on the top visible row.
            if (FirstVisible > 0 && FirstVisible == SelectedEntry)
                --FirstVisible;
            --SelectedEntry;
        }
        // Resetting UpArrowTime restarts the timer DrawArrow gets for the up arrow shown with the
        // loose style.
        in.ReleaseInput(GUIKey::Up);
        in.ReleaseInput(GUIKey::StickUp);
        UpArrowTime = 0;
        in.ConsumeMouseWheel();
    } else if (in.IsInputDown(GUIKey::Down) || in.IsInputDown(GUIKey::StickDown) || in.MouseWheelDown()) {
        if (SelectedEntry < NumEntries - 1) {
            // The list scrolls down only when the selection is on the bottom visible row.
            if (FirstVisible + VisibleRows - 1 == SelectedEntry)
                ++FirstVisible;
            ++SelectedEntry;
        }
        in.ReleaseInput(GUIKey::Down);
        in.ReleaseInput(GUIKey::StickDown);
        DownArrowTime = 0;
        in.ConsumeMouseWheel();
    } else if (last == GUIKey::Home) {
        in.ReleaseInput(last);
        FirstVisible = SelectedEntry = 0;
        UpArrowTime = 0;
    } else if (last == GUIKey::End) {
        in.ReleaseInput(last);
        // End shows the last full page. For example, 30 entries and 10 rows give FirstVisible 20
        // and selection 29.
        FirstVisible = NumEntries > VisibleRows ? static_cast<int16_t>(NumEntries - VisibleRows) : 0;
        SelectedEntry = static_cast<int16_t>(NumEntries - 1);
        DownArrowTime = 0;
    } else if (last == GUIKey::PageUp) {
        in.ReleaseInput(last);
        // PageUp moves up a page and makes the selection the top row. For example, selection 25
        // with 10 rows becomes 15, with FirstVisible 15.
        SelectedEntry = AtLeastZero(SelectedEntry - VisibleRows);
        FirstVisible = SelectedEntry;
        UpArrowTime = 0;
    } else if (last == GUIKey::PageDown) {
        in.ReleaseInput(last);
        // PageDown moves down a page and scrolls only if the selection left the view. For example,
        // 5 becomes 15 with FirstVisible 0 and 10 rows; 16 > 10, so FirstVisible becomes 6.
        SelectedEntry = static_cast<int16_t>(std::min(SelectedEntry + VisibleRows, NumEntries - 1));
        if (SelectedEntry - FirstVisible + 1 > VisibleRows)
            ScrollSelectionToBottomRow();
        DownArrowTime = 0;
    } else {
        const int c = in.GetKeyAscii();
        // A typed letter is released only when some entry starts with it.
        if (c >= 0 && SelectByLetter(static_cast<char>(c & 0xFF)))
            in.ReleaseInput(last);
    }
}

bool GUIListBox::HandleActivate(bool upArrow, bool downArrow)
{
    ControllerInterface& in = *BKControl;
    // Does nothing on an empty list or while the left button is up.
    if (NumEntries == 0 || !in.LeftMouseDown())
        return false;
    const float mx = in.GetMouseX(), my = in.GetMouseY();
    const float c = X + ScrollBarX;
    // The bar's hit zone is ScrollBarWidth wide around X+ScrollBarX, between 21 px from the top
    // and 21 px from the bottom.
    const bool onBar = ScrollBarShown && mx >= c - ScrollBarWidth / 2 && mx <= c + ScrollBarWidth / 2 && my >= Y + 21 &&
                       my <= Y + Height - 21;
    // Once a drag starts, it continues wherever the mouse goes, until MSG_UPDATE sees the button
    // released.
    if (DraggingKnob || onBar) {
        DraggingKnob = 1;
        const float y = std::clamp(my, Y + 21, std::max(Y + 21, Y + Height - 21));
        // Maps the clamped mouse height onto the entry range. For example, with Height 142, 11
        // entries and the mouse at Y+71, trunc(50/100·10) = 5.
        const int entry = Height > 42 ? GUITrunc((y - Y - 21) / (Height - 42) * static_cast<float>(NumEntries - 1)) : 0;
        SelectedEntry = static_cast<int16_t>(std::clamp(entry, 0, NumEntries - 1));
        ScrollSelectionToBottomRow();
    } else if (upArrow || downArrow) {
        // An arrow click is turned into an Up or Down press and processed as input. Returning true
        // makes the caller skip its own change check.
        in.PressInput(upArrow ? GUIKey::Up : GUIKey::Down);
        in.ConsumeLeftClick();
        in.ConsumeRightClick();
        ProcessMessage(MSG_INPUT);
        return true;
    } else if (mx >= X + 8 && mx <= X + Width - 24 && my >= Y + 13 && my <= Y + Height - 13) {
        // The clicked row is clamped to existing entries and to the rows currently visible.
        int entry = GUITrunc((my - Y - 13) / RowHeight + static_cast<float>(FirstVisible));
        entry = std::min(entry, NumEntries - 1);
        entry = std::min(entry, FirstVisible + VisibleRows - 1);
        entry = std::max(entry, static_cast<int>(FirstVisible));
        SelectedEntry = static_cast<int16_t>(entry);
        in.ConsumeLeftClick();
        in.ConsumeRightClick();
        in.ReleaseInput(GUIKey::Return);
    }
    return false;
}

void GUIListBox::ProcessMessage(int8_t msg)
{
    BKASSERT(msg >= MSG_INIT && msg <= MSG_DESTROY);
    // The old selection decides afterwards whether a change happened.
    const int16_t old = SelectedEntry;
    if (BKControl) {
        ControllerInterface& in = *BKControl;
        const int16_t last = in.GetLastInput();
        const float mx = in.GetMouseX(), my = in.GetMouseY();
        bool upArrow = false, downArrow = false;
        // The loose style's arrow zones are 60 px wide, above and below the box. Each counts only
        // when the selection can still move that way.
        if (msg == MSG_ACTIVATE && HasStyle(STYLE_LISTBOX_LOOSE) && (in.LeftMouseClicked() || in.RightMouseClicked())) {
            const bool inX = mx > X + 40 && mx < X + 100;
            upArrow = inX && my > Y - 15 && my < Y + 5 && NumEntries > 0 && SelectedEntry != 0;
            downArrow =
                inX && my > Y + Height - 5 && my < Y + Height + 15 && NumEntries > 0 && SelectedEntry != NumEntries - 1;
        }
        if (msg == MSG_INPUT)
            HandleInput(last);
        else if (msg == MSG_UPDATE && !in.LeftMouseDown())
            DraggingKnob = 0;
        else if (msg == MSG_ACTIVATE) {
            if (HandleActivate(upArrow, downArrow))
                return;
        }
    }
    const bool changed = SelectedEntry != old;
    // Activate and input messages reach the callback only when they changed the selection; every
    // other message always does.
    if ((msg != MSG_ACTIVATE && msg != MSG_INPUT) || changed)
        CallObjectFunction(msg);
    if (changed)
        GUIPlaySound(GUISOUND_CHOOSE);
}

void GUIListBox::Render(uint8_t hasfocus, uint8_t hovered, uint8_t inactivegroup)
{
    // A selection outside the view is centred. For example, selection 20 with 10 rows gives
    // FirstVisible 15.
    if (SelectedEntry < FirstVisible || SelectedEntry >= FirstVisible + VisibleRows)
        FirstVisible = AtLeastZero(SelectedEntry - VisibleRows / 2);
    UpdateVisibleRows();
    ScrollBarShown = NumEntries > VisibleRows;
    const float screen = GUIScreenWidth();
    // Boxes in the left half of the screen extend the background gradient to the screen edge.
    const float b = X < screen / 2 ? 0.0f : X;
    BKRender->RenderBBM("intrface/blckgrad.tga", 1, b, Y + 8, X + Width - 2, Y + Height - 8, 0.3f * ClipAlpha, 0x8000,
                        0xFFFFFF);
    GUIFrame::Render(hasfocus, hovered, inactivegroup);
    // Returning here when there are no rows also guarantees that, with the scroll bar shown,
    // NumEntries − 1 is at least 1 in the knob position.
    if (IsClippedAway() || NumEntries == 0 || VisibleRows <= 0)
        return;
    float a = GetDrawAlpha();
    if (!Enabled)
        a *= 0.4f;
    const uint32_t t = !Enabled ? 0x9B9B9B : hasfocus ? 0xE0E0E0 : TextColor;
    const int16_t lastRow = static_cast<int16_t>(std::min(FirstVisible + VisibleRows - 1, NumEntries - 1));
    for (int16_t i = FirstVisible, r = 0; i <= lastRow; ++i, ++r) {
        const float ry = Y + 13 + static_cast<float>(r) * RowHeight;
        // Rows fade in one after another, 0.05 s apart, each ramping over 0.05 s. For example, row
        // 2 at VisibleTime 0.125 draws at half alpha.
        if (VisibleTime < 0.05f * static_cast<float>(r))
            continue;
        float ra = VisibleTime < 0.05f * static_cast<float>(r + 1)
                       ? a * 20 * (VisibleTime - 0.05f * static_cast<float>(r))
                       : a;
        if (!Enabled)
            ra *= 0.5f;
        const LBENTRY& e = Entries[static_cast<size_t>(i)];
        const String shown = e.DisplayText + " ";
        if (i == SelectedEntry) {
            // The selected row's highlight pulses while focused and stays at 0.2 otherwise.
            const float h = hasfocus ? PulseFactor(0, FocusTime) * a : 0.2f;
            BKRender->RenderBBM("intrface/grad.tga", 1, ScrollBarShown ? b + 20 : b, ry, b + 400, ry + RowHeight,
                                0.7f * h, 1, 0xBCBCBC);
            DrawAnimatedText(2, ALIGN_LEFT, VALIGN_CENTER, 4, EntryTextSize, X + 7, ry + RowHeight / 2, shown.c_str(),
                             0xD8D8D8, ra, VisibleTime, 10000, 1);
        } else {
            DrawAnimatedText(0, ALIGN_LEFT, VALIGN_CENTER, static_cast<int8_t>(EntryFont), EntryTextSize, X + 7,
                             ry + RowHeight / 2, shown.c_str(), e.EntryColor, ra, VisibleTime, 10000, 1);
        }
        // Custom drawing comes after the text. Its right edge leaves room for the scroll bar when
        // one is shown.
        if (CustomRenderFunction)
            CustomRenderFunction(this, i, i == SelectedEntry, X + 8, ry,
                                 ScrollBarShown ? X + Width - 28 : X + Width - 4, ry + RowHeight,
                                 i == SelectedEntry ? t : e.EntryColor, a, e.Data);
    }
    if (ScrollBarShown && BKControl) {
        // In the left half of the screen the bar is centred at screen x = 10; otherwise it is
        // centred on X.
        ScrollBarX = X < screen / 2 ? 10 - X : 0;
        const float c = X + ScrollBarX;
        const float mx = BKControl->GetMouseX(), my = BKControl->GetMouseY();
        const bool hover = mx >= c - 7.5f && mx <= c + 7.5f && my >= Y + 8 && my <= Y + Height - 8;
        const uint32_t track = hover ? 0x666666 : 0x444444;
        const char* sb = "intrface/scrollbar.tga";
        BKRender->RenderBBMSection(sb, 1, c - 7.5f, Y + 8, c + 7.5f, Y + 16, 0, 0, 1, 0.25f, 0.4f * a, 1, track);
        BKRender->RenderBBMSection(sb, 1, c - 7.5f, Y + 16, c + 7.5f, Y + Height - 16, 0, 0.25f, 1, 0.25f, 0.4f * a, 1,
                                   track);
        BKRender->RenderBBMSection(sb, 1, c - 7.5f, Y + Height - 16, c + 7.5f, Y + Height - 8, 0, 0.25f, 1, 0.5f,
                                   0.4f * a, 1, track);
        // The knob moves from Y+24 to Y+Height−24 in proportion to the selection's index over the
        // last index.
        const float ky =
            Y + 24 + (static_cast<float>(SelectedEntry) / static_cast<float>(NumEntries - 1)) * (Height - 48);
        const uint32_t knob = hover ? 0x999999 : 0x666666;
        BKRender->RenderBBMSection(sb, 1, c - 7.5f, ky - 16, c + 7.5f, ky - 8, 0, 0, 1, 0.25f, 0.9f * a, 1, knob);
        BKRender->RenderBBMSection(sb, 1, c - 7.5f, ky - 8, c + 7.5f, ky + 8, 0, 0.25f, 1, 0.25f, 0.9f * a, 1, knob);
        BKRender->RenderBBMSection(sb, 1, c - 7.5f, ky + 8, c + 7.5f, ky + 16, 0, 0.25f, 1, 0.5f, 0.9f * a, 1, knob);
    }
    // Uses the same arrow zones as ProcessMessage. An arrow that cannot move the selection is
    // drawn at half the alpha.
    if (HasStyle(STYLE_LISTBOX_LOOSE) && BKControl) {
        const float mx = BKControl->GetMouseX(), my = BKControl->GetMouseY();
        const bool inX = mx > X + 40 && mx < X + 100;
        const bool canUp = NumEntries > 0 && SelectedEntry != 0,
                   canDown = NumEntries > 0 && SelectedEntry != NumEntries - 1;
        const bool overUp = inX && my > Y - 15 && my < Y + 5 && canUp;
        const bool overDown = inX && my > Y + Height - 5 && my < Y + Height + 15 && canDown;
        DrawArrow(overUp, X + 70, Y - 5, 0, 12, canUp ? 0.6f : 0.3f, UpArrowTime);
        DrawArrow(overDown, X + 70, Y + Height + 5, 128, 12, canDown ? 0.6f : 0.3f, DownArrowTime);
    }
}
