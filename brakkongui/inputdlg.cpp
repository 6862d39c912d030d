// The input dialog: a prompt with an input field being edited and an OK button.

#include <algorithm>

#include "button.h"
#include "controlinterface.h"
#include "dialog.h"
#include "fatalerror.h"
#include "inputbox.h"
#include "label.h"

// Builds the dialog's elements. The prompt label goes at (X+20, Y+30), the input box in Element[1]
// and the OK button in Element[2]. GetInputText and ProcessMessage rely on these slots.
GUIInputDialog::GUIInputDialog(const String& caption, const String& text, int8_t type, int16_t maxchars,
                               const String& button, GUIObjectFunction callback)
    : GUIDialog("dlginput", 400, 140, caption, 3, callback)
{
    ClassName = "GUIInputDialog";
    CreateTextLabel("lblInputDialogText", text, X + 20, Y + 30, 10);
    auto* box = new GUIInputBox(nullptr, "inpInputDialog", 0, "", X + 20, Y + 70, "", nullptr);
    // Stretches the box to the dialog width minus 40, leaving a 20-pixel margin on each side.
    box->SetRect(box->GetX(), box->GetY(), Width - 40, box->GetHeight());
    box->SetInputType(type);
    box->SetMaxChars(maxchars);
    // The box starts out editing, so typing goes straight into it without a first activation.
    box->EnterExclusiveControl();
    Element[1] = box;
    // The button is 20 wider than its caption and shifted 10 left. For example, tw=50 gives width
    // 70 at centre−25−10, which is centred.
    const float tw = GUITextWidth(button, STYLE_FAT);
    auto* ok = new GUIButton(nullptr, "btnInputDialogOK", 0, "",
                             X + Width / 2 - static_cast<float>(static_cast<int>(tw) / 2) - 10, Y + Height - 40, button,
                             nullptr);
    ok->SetRect(ok->GetX(), ok->GetY(), std::max(tw + 20, 60.0f), ok->GetHeight());
    Element[2] = ok;
    SelectedElement = 2;
    // A caption too wide for the dialog widens it to button width + 30 and re-centres the dialog
    // on the screen.
    if (ok->GetWidth() + 30 > Width) {
        Width = ok->GetWidth() + 30;
        X = GUIScreenWidth() / 2 - Width / 2;
    }
    FitToText();
}

GUIInputDialog::~GUIInputDialog() = default;

String GUIInputDialog::GetInputText() const { return static_cast<GUIInputBox*>(Element[1])->GetInputText(); }

void GUIInputDialog::ProcessMessage(int8_t msg)
{
    BKASSERT(msg >= MSG_INIT && msg <= MSG_DLG_ELEMENT5);
    if (msg == MSG_DESTROY)
        return GUIDialog::ProcessMessage(msg);
    // Every message other than MSG_DESTROY expects the dialog not to be closing yet.
    BKASSERT(MustClose == 0);
    ControllerInterface& in = *BKControl;
    auto* box = static_cast<GUIInputBox*>(Element[1]);
    // Cancelling empties the box, so a cancelled dialog reads back as empty text.
    if (in.IsInputDown(GUIKey::Escape) || in.IsInputDown(GUIKey::Button4)) {
        in.ReleaseInput(in.GetLastInput());
        box->SetInputText("");
        MustClose = 1;
        return;
    }
    const bool hit = SelectClickedElement();
    const bool okEnabled = Element[2]->IsEnabled();
    const bool returnDown = in.IsInputDown(GUIKey::Return) || in.IsInputDown(GUIKey::Button2);
    // Confirming needs an enabled OK button and either Return/Button2 or a click that selected
    // element 2.
    if (okEnabled && (returnDown || (hit && SelectedElement == 2))) {
        GUIPlaySound(GUISOUND_CLICK);
        MustClose = 1;
        if (msg == MSG_ACTIVATE) {
            in.ConsumeLeftClick();
            in.ConsumeRightClick();
            in.ReleaseInput(in.GetLastInput());
        }
        // The callback gets the element-specific message; with OK selected that is
        // MSG_DLG_ELEMENT1 + 2.
        CallObjectFunction(static_cast<int8_t>(MSG_DLG_ELEMENT1 + SelectedElement));
        return;
    }
    // Only input messages reach the box; the callback sees every remaining message unchanged.
    if (msg == MSG_INPUT)
        box->ProcessMessage(MSG_INPUT);
    CallObjectFunction(msg);
    if (msg == MSG_ACTIVATE) {
        in.ConsumeLeftClick();
        in.ConsumeRightClick();
        in.ReleaseInput(in.GetLastInput());
    }
}
