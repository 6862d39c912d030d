// The status dialog: a text without buttons that only the program closes.

#include "controlinterface.h"
#include "dialog.h"
#include "engine.h"
#include "label.h"

// The label starts 20 pixels in and gets the dialog's width less 40 before wrapping, which leaves
// a 20-pixel margin on each side.
GUIStatusDialog::GUIStatusDialog(const String& caption, const String& text, GUIObjectFunction callback)
    : GUIDialog("dlgStatus", 400, 60, caption, 1, callback)
{
    ClassName = "GUIStatusDialog";
    auto* label = new GUILabel(nullptr, "lblStatusDialogText", 0, "", X + 20, Y + Height / 2, text);
    label->SetRect(label->GetX(), label->GetY(), Width - 40, label->GetHeight());
    label->SetTextAlign(ALIGN_CENTER);
    label->SetTextStyle(STYLE_NORMALFRAMED);
    label->WrapText();
    const String wrapped = label->GetText();
    float th = 0;
    if (BKRender) {
        th = BKRender->GetFontDefaultSize(0);
        // The text height is one default font size plus a line height for each '|' before the last
        // character of the wrapped text. It stays 0 without BKRender.
        for (size_t i = 0; i + 1 < wrapped.size(); ++i)
            if (wrapped[i] == '|')
                th += BKRender->GetFontLineHeight(0);
    }
    // Raises the label by half that height, so the wrapped block is centred on the dialog's
    // middle.
    label->SetRect(label->GetX(), Y + Height / 2 - th / 2, label->GetWidth(), label->GetHeight());
    label->SetTextColor(0xD8D8D8);
    Element[0] = label;
    SelectedElement = 0;
    VisibleTime = 10.0f;
    DialogText = text;
    FitToText();
}

GUIStatusDialog::~GUIStatusDialog() = default;

void GUIStatusDialog::ProcessMessage(int8_t msg)
{
    // Escape and Button4 are released before the base dialog handles any message except
    // MSG_DESTROY.
    if (msg != MSG_DESTROY && BKControl) {
        BKControl->ReleaseInput(GUIKey::Escape);
        BKControl->ReleaseInput(GUIKey::Button4);
    }
    GUIDialog::ProcessMessage(msg);
}
