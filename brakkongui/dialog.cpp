// The dialog base: construction, the base message handling, mouse selection
// and the band drawn across the screen.

#include "dialog.h"

#include <algorithm>
#include <cmath>

#include "controlinterface.h"
#include "engine.h"
#include "fatalerror.h"
#include "label.h"

// Set by every dialog's constructor and cleared by the destructor only while it still points at
// that dialog.
GUIDialog* CurrentDialog = nullptr;

namespace {
constexpr float TEXT_PAD = 6;                // above and below a text block, for the glyphs' overhang
constexpr float TEXT_GAP = 6;                // between the text and the elements below it
constexpr float MAX_DIALOG_HEIGHT = 440;     // its band (10 beyond the dialog each way) stays on the screen
constexpr float WIDE_DIALOG_MARGIN = 20;     // left and right of a dialog widened for its text
constexpr float BAND_BEYOND_DIALOG = 10;     // the band reaches this far above and below the dialog
}  // namespace

// The dialog is centred on the screen and on height 240. For example, width 300 on a 640 screen
// gives x = 170, and height 140 gives y = 170.
GUIDialog::GUIDialog(const String& name, float width, float height, const String& caption, int16_t num,
                     GUIObjectFunction callback)
    : GUIFrame(nullptr, name, 0, "", GUIScreenWidth() / 2 - width / 2, 240 - height / 2, caption, callback)
{
    ClassName = "GUIDialog";
    CurrentDialog = this;
    MustClose = 0;
    Width = width;
    Height = height;
    // The count is limited by the size of Element; Render and the selection loops index up to
    // NumDlgElements.
    BKASSERT(num >= 0 && num <= GUI_MAX_DIALOG_ELEMENTS);
    NumDlgElements = num;
    SelectedElement = 0;
    // Pending clicks and Escape/Return are dropped, so the input that opened the dialog neither
    // closes it nor activates an element at once.
    if (BKControl) {
        BKControl->ConsumeLeftClick();
        BKControl->ConsumeRightClick();
        BKControl->ReleaseInput(GUIKey::Escape);
        BKControl->ReleaseInput(GUIKey::Return);
    }
    GUIPlaySound(GUISOUND_DIALOG);
}

GUIDialog::~GUIDialog()
{
    CloseDown();
    if (CurrentDialog == this)
        CurrentDialog = nullptr;
}

// MustClose 2 marks a finished close, so a second call, such as the destructor's after an explicit
// close, does nothing. MustClose must be 1 before the MSG_DESTROY, because ProcessMessage asserts
// it.
void GUIDialog::CloseDown()
{
    if (MustClose == 2)
        return;
    MustClose = 1;
    // This qualified call runs the base handling and not a subclass override.
    GUIDialog::ProcessMessage(MSG_DESTROY);
    for (GUIBaseObject*& e : Element) {
        delete e;
        e = nullptr;
    }
    if (BKControl) {
        BKControl->ConsumeLeftClick();
        BKControl->ConsumeRightClick();
        BKControl->ReleaseInput(BKControl->GetLastInput());
    }
    MustClose = 2;
}

GUIBaseObject* GUIDialog::GetElement(int16_t num) const
{
    BKASSERT(num >= 0 && num < NumDlgElements);
    return Element[num];
}

// The unwrapped text is kept in DialogText so that WidenForText can wrap it again at the new
// width.
void GUIDialog::CreateTextLabel(const String& labelName, const String& text, float x, float y, float height)
{
    DialogText = text;
    auto* label = new GUILabel(nullptr, labelName, 0, "", x, y, text);
    label->SetTextStyle(STYLE_NORMALFRAMED);
    label->SetRect(label->GetX(), label->GetY(), Width - 40, height);
    label->WrapText();
    label->SetTextColor(0xD8D8D8);
    Element[0] = label;
}

// The height is one font size plus one line height for each '|' before the last character. For
// example, "A|B|C" gives size + 2 lines; a trailing '|' adds nothing, and empty text gives 0.
float GUIDialog::TextBlockHeight() const
{
    const GUIBaseObject* label = Element[0];
    const String text = label->GetText();
    if (!BKRender || text.empty())
        return 0;
    const int8_t font = FontOfTextStyle(label->GetTextStyle());
    float th = BKRender->GetFontDefaultSize(font);
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '|')
            th += BKRender->GetFontLineHeight(font);
    return th;
}

// Element 0, the label, is skipped; the others give their lowest Y, less the gap.
float GUIDialog::ElementsTop() const
{
    float top = Y + Height;
    for (int16_t i = 1; i < NumDlgElements; ++i)
        if (Element[i])
            top = std::min(top, Element[i]->GetY() - TEXT_GAP);
    return top;
}

bool GUIDialog::TextFits() const
{
    const GUIBaseObject* label = Element[0];
    // The text block is taken as centred vertically in the label's rectangle.
    const float th = TextBlockHeight(), centre = label->GetY() + label->GetHeight() / 2;
    return centre - th / 2 - TEXT_PAD >= Y && centre + th / 2 + TEXT_PAD <= ElementsTop();
}

// The dialog spans the screen less 20 on each side.
void GUIDialog::WidenForText()
{
    const float oldX = X, oldWidth = Width;
    Width = GUIScreenWidth() - 2 * WIDE_DIALOG_MARGIN;
    X = GUIScreenWidth() / 2 - Width / 2;
    // The label (and an input field that spans the dialog) take the dialog
    // less 20 at each side; buttons stay where they are, about the middle.
    for (int16_t i = 0; i < NumDlgElements; ++i) {
        GUIBaseObject* e = Element[i];
        // Besides the label, only an element spanning exactly the old inner width (an exact float
        // comparison) is stretched; any other element keeps its rectangle.
        if (e && (i == 0 || (e->GetX() == oldX + 20 && e->GetWidth() == oldWidth - 40)))
            e->SetRect(X + 20, e->GetY(), Width - 40, e->GetHeight());
    }
    auto* label = static_cast<GUILabel*>(Element[0]);
    label->SetText(DialogText);
    label->WrapText();
}

void GUIDialog::MoveBy(float dy)
{
    Y += dy;
    for (int16_t i = 0; i < NumDlgElements; ++i)
        if (Element[i])
            Element[i]->SetRect(Element[i]->GetX(), Element[i]->GetY() + dy, Element[i]->GetWidth(),
                                Element[i]->GetHeight());
}

// With text alone, the height is at least the block plus 24. Otherwise the dialog grows by how far
// the block and its padding pass the elements' top. For example, a label at 200, a block of 60 and
// elements from 250 give 200 + 60 + 12 - 250 = 22 more.
float GUIDialog::HeightForText() const
{
    const GUIBaseObject* label = Element[0];
    const float th = TextBlockHeight();
    if (NumDlgElements == 1)
        return std::max(Height, th + 2 * (TEXT_PAD + TEXT_GAP));
    return Height + std::max(0.0f, label->GetY() + th + 2 * TEXT_PAD - ElementsTop());
}

void GUIDialog::FitToText()
{
    if (!Element[0] || TextFits())
        return;
    // Widening is tried only when the needed height exceeds 440 and the dialog is not already at
    // full width; if the text then fits, nothing else changes.
    if (HeightForText() > MAX_DIALOG_HEIGHT && Width < GUIScreenWidth() - 2 * WIDE_DIALOG_MARGIN) {
        WidenForText();
        if (TextFits())
            return;
    }
    GUIBaseObject* label = Element[0];
    const float th = TextBlockHeight(), height = HeightForText();
    if (NumDlgElements == 1) {
        // Text alone: the block in the middle of the dialog.
        Height = height;
        label->SetRect(label->GetX(), Y + Height / 2 - th / 2 - TEXT_PAD, label->GetWidth(), th + 2 * TEXT_PAD);
    } else {
        // The label keeps its top and takes the block's height; what lies
        // below moves down by what the dialog grows.
        label->SetRect(label->GetX(), label->GetY(), label->GetWidth(), th + 2 * TEXT_PAD);
        // The shift height - Height is taken while Height still holds the old value, so Height is
        // assigned only after this loop.
        for (int16_t i = 1; i < NumDlgElements; ++i)
            if (Element[i])
                Element[i]->SetRect(Element[i]->GetX(), Element[i]->GetY() + height - Height, Element[i]->GetWidth(),
                                    Element[i]->GetHeight());
        Height = height;
    }
    // The dialog is centred on 240 again, carrying every element with it.
    MoveBy(240 - Height / 2 - Y);
}

bool GUIDialog::MouseOver(const GUIBaseObject* e) const
{
    const float x = BKControl->GetMouseX(), y = BKControl->GetMouseY();
    return e->GetX() <= x && x <= e->GetX() + e->GetWidth() && e->GetY() <= y && y <= e->GetY() + e->GetHeight();
}

// Hovering selects the element and plays the select sound only when the selection changes. With
// overlapping elements the last one in order wins.
void GUIDialog::SelectByMouse()
{
    for (int16_t i = 0; i < NumDlgElements; ++i) {
        GUIBaseObject* e = Element[i];
        if (e && e->IsSelectable() && e->IsEnabled() && MouseOver(e) && i != SelectedElement) {
            SelectedElement = i;
            GUIPlaySound(GUISOUND_SELECT);
        }
    }
}

bool GUIDialog::SelectClickedElement()
{
    bool hit = false;
    // Only a left click selects; like SelectByMouse, the last matching element wins.
    if (BKControl->LeftMouseClicked())
        for (int16_t i = 0; i < NumDlgElements; ++i) {
            GUIBaseObject* e = Element[i];
            if (e && e->IsSelectable() && e->IsEnabled() && MouseOver(e)) {
                SelectedElement = i;
                hit = true;
            }
        }
    return hit;
}

void GUIDialog::ProcessMessage(int8_t msg)
{
    BKASSERT(msg >= MSG_INIT && msg <= MSG_DLG_ELEMENT5);
    // MSG_DESTROY comes only from CloseDown and goes straight to the callback, skipping the input
    // handling.
    if (msg == MSG_DESTROY) {
        BKASSERT(MustClose == 1);
        CallObjectFunction(MSG_DESTROY);
        return;
    }
    HandleMessage(msg);
}

void GUIDialog::HandleMessage(int8_t msg)
{
    // A dialog that is closing ignores all further messages.
    if (MustClose)
        return;
    ControllerInterface& in = *BKControl;
    // Escape or Button4 marks the dialog to close without calling the callback from here.
    if (in.IsInputDown(GUIKey::Escape) || in.IsInputDown(GUIKey::Button4)) {
        in.ReleaseInput(in.GetLastInput());
        in.ReleaseInput(GUIKey::Escape);
        in.ReleaseInput(GUIKey::Button4);
        MustClose = 1;
        return;
    }
    const bool hit = SelectClickedElement();
    // The selection is read after the click handling, so a clicked element is the one activated.
    const GUIBaseObject* selected = Element[SelectedElement];
    const bool returnDown = in.IsInputDown(GUIKey::Return) || in.IsInputDown(GUIKey::Button2);
    if (hit || (returnDown && selected && selected->IsSelectable() && selected->IsEnabled())) {
        GUIPlaySound(GUISOUND_CLICK);
        if (msg == MSG_ACTIVATE) {
            in.ConsumeLeftClick();
            in.ConsumeRightClick();
            in.ReleaseInput(GUIKey::Return);
            in.ReleaseInput(GUIKey::Button2);
        }
        // Element i reports MSG_DLG_ELEMENT1 + i; for example, element 2 reports MSG_DLG_ELEMENT3.
        CallObjectFunction(static_cast<int8_t>(MSG_DLG_ELEMENT1 + SelectedElement));
        // When the callback opened another dialog, CurrentDialog has moved on and this dialog is
        // not marked to close.
        if (CurrentDialog == this)
            MustClose = 1;
        return;
    }
    CallObjectFunction(msg);
    if (msg == MSG_ACTIVATE) {
        in.ConsumeLeftClick();
        in.ConsumeRightClick();
        in.ReleaseInput(in.GetLastInput());
    }
}

void GUIDialog::Render(uint8_t hasfocus, uint8_t hovered, uint8_t inactivegroup)
{
    BKASSERT_TEXT(ClassName != "GUIDialog", "ClassName != \"GUIDialog\"");
    BKASSERT(hasfocus == 0 || hasfocus == 1);
    GUIBaseObject::Render(hasfocus, hovered, inactivegroup);
    // This eases the band open: it is full height at 0.2 s, and at 0.04 s it is 0.2^0.3 ≈ 0.62 of
    // full.
    const float s = std::pow(std::min(1.0f, 5 * VisibleTime), 0.3f);
    // The band reaches 10 beyond the dialog: 80 for the 140 high kinds, 40
    // for the 60 high status dialog, more for a dialog grown for its text.
    const float H = Height / 2 + BAND_BEYOND_DIALOG;
    const float top = 240 - s * H, bottom = 240 + s * H;
    const float W = GUIScreenWidth();
    // The texture rows follow the band's half height. H = 90 gives 0.1 to 0.9 and H = 80 gives
    // 0.15 to 0.85; the values are clamped to 0..1.
    const float v0 = std::max(0.0f, 0.1f + (90 - H) * 0.005f), v1 = std::min(1.0f, 0.9f - (90 - H) * 0.005f);
    // Gradients darken the screen above and below the band, the blinds fill it, and a blue line is
    // drawn at each edge.
    BKRender->RenderBBM("intrface/grad.tga", 4, -1, -1, W, top, s, 1, 0);
    BKRender->RenderBBM("intrface/grad.tga", 3, -1, bottom, W, 481, s, 1, 0);
    BKRender->RenderBBMSection("intrface/blinds.tga", 1, -1, top, W, bottom, 0, v0, 1, v1, s, 1, 0xFFFFFF);
    BKRender->RenderBBM("colwhite.tga", 1, -1, top - 1, W, top + 2, s, 1, 0x3E83BA);
    BKRender->RenderBBM("colwhite.tga", 1, -1, bottom - 1, W, bottom + 2, s, 1, 0x3E83BA);
    for (int16_t i = 0; i < NumDlgElements; ++i) {
        BKASSERT(Element[i] != NULL);
        BKASSERT(SelectedElement >= 0 && SelectedElement < NumDlgElements);
        const GUIBaseObject* selected = Element[SelectedElement];
        // The selected element and the element linked to it draw with focus; all others draw
        // without it.
        if (Element[i] == selected || Element[i] == selected->GetLinkedElement()) {
            Element[i]->Render(1, 1, 1);
            Element[i]->Render(1, 1, 1);
        } else {
            Element[i]->Render(0, 0, 1);
        }
    }
}
