// The info dialog: a message with one button.

#include <algorithm>

#include "button.h"
#include "dialog.h"

// Button width is the caption width plus 20, at least 60; its x offset of -10 cancels half that
// padding, so a caption of width 100 gives a 120-wide button at X+140, centred on X+200 in the
// 400-wide dialog.
GUIInfoDialog::GUIInfoDialog(const String& caption, const String& text, const String& button,
                             GUIObjectFunction callback)
    : GUIDialog("dlgInfo", 400, 140, caption, 2, callback)
{
    ClassName = "GUIInfoDialog";
    CreateTextLabel("lblInfoDialogText", text, X + 20, Y + 20, 90);
    const float tw = GUITextWidth(button, STYLE_FAT);
    auto* ok = new GUIButton(nullptr, "btnInfoDialogOK", 0, "",
                             X + Width / 2 - static_cast<float>(static_cast<int>(tw) / 2) - 10, Y + Height - 40, button,
                             nullptr);
    ok->SetRect(ok->GetX(), ok->GetY(), std::max(tw + 20, 60.0f), ok->GetHeight());
    Element[1] = ok;
    SelectedElement = 1;
    // A button wider than the dialog allows widens it and re-centres it on screen.
    if (ok->GetWidth() + 30 > Width) {
        Width = ok->GetWidth() + 30;
        X = GUIScreenWidth() / 2 - Width / 2;
    }
    FitToText();
}

GUIInfoDialog::~GUIInfoDialog() = default;

void GUIInfoDialog::ProcessMessage(int8_t msg) { GUIDialog::ProcessMessage(msg); }
