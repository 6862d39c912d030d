// The three-button dialog: a question with three buttons, the third selected.

#include <algorithm>

#include "button.h"
#include "controlinterface.h"
#include "dialog.h"
#include "engine.h"

GUI3ButtonDialog::GUI3ButtonDialog(const String& caption, const String& text, const String& first, const String& second,
                                   const String& third, GUIObjectFunction callback)
    : GUIDialog("dlg3Button", 400, 140, caption, 4, callback)
{
    ClassName = "GUI3ButtonDialog";
    const float bw = std::max({GUITextWidth(first, STYLE_FAT) + 20, GUITextWidth(second, STYLE_FAT) + 20,
                               GUITextWidth(third, STYLE_FAT) + 20, 60.0f});
    CreateTextLabel("lbl3ButtonDialogText", text, X + 20, Y + 20, 90);
    const float cx = X + Width / 2, by = Y + Height - 40;
    // The middle button is centred and the outer ones are bw + 10 away from it. For bw 100 and
    // centre 320, xs is 160, 270 and 380.
    const float xs[3] = {cx - 1.5f * bw - 10, cx - bw / 2, cx + bw / 2 + 10};
    const String texts[3] = {first, second, third};
    const char* names[3] = {"btn3ButtonDialog1", "btn3ButtonDialog2", "btn3ButtonDialog3"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new GUIButton(nullptr, names[i], 0, "", xs[i], by, texts[i], nullptr);
        b->SetRect(b->GetX(), b->GetY(), bw, b->GetHeight());
        // Buttons go into slots 1 to 3, matching the 1-based SelectedElement.
        Element[i + 1] = b;
    }
    SelectedElement = 3;
    // Span runs from 15 left of the first button to 15 right of the third: 3·bw + 50. With bw 150
    // that is 500, over 400, so Width becomes 500, X is re-centred on screen, and Element[0] is
    // resized to Width − 40.
    const float span = (xs[2] + bw + 15) - (xs[0] - 15);
    if (span > Width) {
        Width = span;
        X = GUIScreenWidth() / 2 - Width / 2;
        Element[0]->SetRect(Element[0]->GetX(), Element[0]->GetY(), Width - 40, Element[0]->GetHeight());
    }
    FitToText();
}

GUI3ButtonDialog::~GUI3ButtonDialog() = default;

void GUI3ButtonDialog::ProcessMessage(int8_t msg)
{
    // Only MSG_INPUT moves the selection. Left stops at 1 and right stops at 3; if the selection
    // is outside 1 to 3, right leaves it unchanged.
    if (msg == MSG_INPUT && BKControl) {
        ControllerInterface& in = *BKControl;
        if (in.IsInputDown(GUIKey::Left) || in.IsInputDown(GUIKey::StickLeft)) {
            if (SelectedElement > 1)
                --SelectedElement;
            in.ReleaseInput(in.GetLastInput());
        } else if (in.IsInputDown(GUIKey::Right) || in.IsInputDown(GUIKey::StickRight)) {
            if (SelectedElement >= 1 && SelectedElement < 3)
                ++SelectedElement;
            in.ReleaseInput(in.GetLastInput());
        }
    }
    GUIDialog::ProcessMessage(msg);
}
