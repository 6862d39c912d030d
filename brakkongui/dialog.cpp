// The dialog base: construction, the base message handling, mouse selection
// and the band drawn across the screen.

#include "dialog.h"

#include <algorithm>
#include <cmath>

#include "controlinterface.h"
#include "engine.h"
#include "fatalerror.h"
#include "label.h"

GUIDialog* CurrentDialog = nullptr;

GUIDialog::GUIDialog(const String& name, float width, float height, const String& caption, int16_t num,
                     GUIObjectFunction callback)
    : GUIFrame(nullptr, name, 0, "", GUIScreenWidth() / 2 - width / 2, 240 - height / 2, caption, callback)
{
    ClassName = "GUIDialog";
    CurrentDialog = this;
    MustClose = 0;
    Width = width;
    Height = height;
    BKASSERT(num >= 0 && num <= GUI_MAX_DIALOG_ELEMENTS);
    NumDlgElements = num;
    SelectedElement = 0;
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

void GUIDialog::CloseDown()
{
    if (MustClose == 2)
        return;
    MustClose = 1;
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

void GUIDialog::CreateTextLabel(const String& labelName, const String& text, float x, float y, float height)
{
    auto* label = new GUILabel(nullptr, labelName, 0, "", x, y, text);
    label->SetTextStyle(STYLE_NORMALFRAMED);
    label->SetRect(label->GetX(), label->GetY(), Width - 40, height);
    label->WrapText();
    label->SetTextColor(0xD8D8D8);
    Element[0] = label;
}

bool GUIDialog::MouseOver(const GUIBaseObject* e) const
{
    const float x = BKControl->GetMouseX(), y = BKControl->GetMouseY();
    return e->GetX() <= x && x <= e->GetX() + e->GetWidth() && e->GetY() <= y && y <= e->GetY() + e->GetHeight();
}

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
    if (msg == MSG_DESTROY) {
        BKASSERT(MustClose == 1);
        CallObjectFunction(MSG_DESTROY);
        return;
    }
    HandleMessage(msg);
}

void GUIDialog::HandleMessage(int8_t msg)
{
    if (MustClose)
        return;
    ControllerInterface& in = *BKControl;
    if (in.IsInputDown(GUIKey::Escape) || in.IsInputDown(GUIKey::Button4)) {
        in.ReleaseInput(in.GetLastInput());
        in.ReleaseInput(GUIKey::Escape);
        in.ReleaseInput(GUIKey::Button4);
        MustClose = 1;
        return;
    }
    const bool hit = SelectClickedElement();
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
        CallObjectFunction(static_cast<int8_t>(MSG_DLG_ELEMENT1 + SelectedElement));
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
    const float s = std::pow(std::min(1.0f, 5 * VisibleTime), 0.3f);
    const float H = ClassName == "GUIStatusDialog" ? 40.0f : 80.0f;
    const float top = 240 - s * H, bottom = 240 + s * H;
    const float W = GUIScreenWidth();
    BKRender->RenderBBM("intrface/grad.tga", 4, -1, -1, W, top, s, 1, 0);
    BKRender->RenderBBM("intrface/grad.tga", 3, -1, bottom, W, 481, s, 1, 0);
    BKRender->RenderBBMSection("intrface/blinds.tga", 1, -1, top, W, bottom, 0, 0.1f + (90 - H) * 0.005f, 1,
                               0.9f - (90 - H) * 0.005f, s, 1, 0xFFFFFF);
    BKRender->RenderBBM("colwhite.tga", 1, -1, top - 1, W, top + 2, s, 1, 0x3E83BA);
    BKRender->RenderBBM("colwhite.tga", 1, -1, bottom - 1, W, bottom + 2, s, 1, 0x3E83BA);
    for (int16_t i = 0; i < NumDlgElements; ++i) {
        BKASSERT(Element[i] != NULL);
        BKASSERT(SelectedElement >= 0 && SelectedElement < NumDlgElements);
        const GUIBaseObject* selected = Element[SelectedElement];
        if (Element[i] == selected || Element[i] == selected->GetLinkedElement()) {
            Element[i]->Render(1, 1, 1);
            Element[i]->Render(1, 1, 1);
        } else {
            Element[i]->Render(0, 0, 1);
        }
    }
}
