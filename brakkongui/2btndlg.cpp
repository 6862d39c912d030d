// The two-button dialog: a question with two buttons, the second selected.

#include <algorithm>

#include "button.h"
#include "controlinterface.h"
#include "dialog.h"
#include "engine.h"

namespace {
// Each button is as wide as the wider label plus 20, and at least 60; the dialog fits two buttons
// plus 60 and is never narrower than 220. For example, labels 50 and 100 wide give bw 120 and a
// width of max(220, 300) = 300.
float TwoButtonWidth(const String& first, const String& second)
{
    const float bw = std::max({GUITextWidth(first, STYLE_FAT) + 20, GUITextWidth(second, STYLE_FAT) + 20, 60.0f});
    return std::max(220.0f, 2 * bw + 60);
}
}  // namespace

GUI2ButtonDialog::GUI2ButtonDialog(const String& caption, const String& text, const String& first, const String& second,
                                   GUIObjectFunction callback)
    : GUIDialog("dlg2Button", TwoButtonWidth(first, second), 140, caption, 3, callback)
{
    ClassName = "GUI2ButtonDialog";
    // This repeats the width rule of TwoButtonWidth, so the buttons match the width the dialog was
    // sized for.
    const float bw = std::max({GUITextWidth(first, STYLE_FAT) + 20, GUITextWidth(second, STYLE_FAT) + 20, 60.0f});
    CreateTextLabel("lbl2ButtonDialogText", text, X + 20, Y + 20, 90);
    auto* one =
        new GUIButton(nullptr, "btn2ButtonDialog1", 0, "", X + Width / 2 - bw - 10, Y + Height - 40, first, nullptr);
    auto* two =
        new GUIButton(nullptr, "btn2ButtonDialog2", 0, "", X + Width / 2 + 10, Y + Height - 40, second, nullptr);
    one->SetRect(one->GetX(), one->GetY(), bw, one->GetHeight());
    two->SetRect(two->GetX(), two->GetY(), bw, two->GetHeight());
    // Buttons fill slots 1 and 2; slot 0 is left to the base dialog.
    Element[1] = one;
    Element[2] = two;
    // The second button starts selected.
    SelectedElement = 2;
    FitToText();
}

GUI2ButtonDialog::~GUI2ButtonDialog() = default;

void GUI2ButtonDialog::ProcessMessage(int8_t msg)
{
    // Arrow handling is skipped for MSG_DESTROY. Left moves the selection from 2 to 1 and right
    // from 1 to 2; the input is released either way so one press does not act again on the next
    // message.
    if (msg != MSG_DESTROY && BKControl) {
        ControllerInterface& in = *BKControl;
        if (in.IsInputDown(GUIKey::Left) || in.IsInputDown(GUIKey::StickLeft)) {
            if (SelectedElement == 2)
                SelectedElement = 1;
            in.ReleaseInput(in.GetLastInput());
        } else if (in.IsInputDown(GUIKey::Right) || in.IsInputDown(GUIKey::StickRight)) {
            if (SelectedElement == 1)
                SelectedElement = 2;
            in.ReleaseInput(in.GetLastInput());
        }
    }
    // The base dialog handles the message after the selection change, so it sees the updated
    // SelectedElement.
    GUIDialog::ProcessMessage(msg);
}
