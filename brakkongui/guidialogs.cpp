// The manager's dialog operations and the dialog's input step.

#include "brakkongui.h"
#include "controlinterface.h"
#include "dialog.h"
#include "fatalerror.h"
#include "gametimer.h"

// Sets OpenDialog before MSG_INIT, so the dialog's init handler already counts as the open dialog
// and may close itself or open another one.
void BrakkonGUI::PrepareDialog(GUIDialog* dialog)
{
    OpenDialog = dialog;
    SendToDialog(MSG_INIT);
}

void BrakkonGUI::SendToDialog(int8_t msg)
{
    // The depth counter lets a dialog close itself from inside its own ProcessMessage: CloseDialog
    // only queues it while the depth is above zero, and the outermost send deletes the queue.
    // Example: an activate handler opens a new dialog, whose MSG_INIT runs at depth 2; the old
    // dialog is freed only when the depth returns to 0.
    ++DialogMessageDepth;
    OpenDialog->ProcessMessage(msg);
    if (--DialogMessageDepth == 0)
        DeleteClosedDialogs();
}

void BrakkonGUI::DeleteClosedDialogs()
{
    // A dialog's destroy message may close or open another one: take the list first.
    while (!ClosedDialogs.empty()) {
        // After the swap ClosedDialogs is empty, so dialogs queued while these are deleted are
        // handled by the next round of the while loop.
        std::vector<GUIDialog*> closed;
        closed.swap(ClosedDialogs);
        for (GUIDialog* dialog : closed)
            delete dialog;
    }
}

// Only one dialog is open at a time; when called from a dialog's message, the old one is queued
// rather than deleted.
void BrakkonGUI::OpenInfoDialog(String caption, String text, String button, GUIObjectFunction callback)
{
    if (OpenDialog)
        CloseDialog();
    PrepareDialog(new GUIInfoDialog(caption, text, button, callback));
}

void BrakkonGUI::Open2ButtonDialog(String caption, String text, String first, String second, GUIObjectFunction callback)
{
    if (OpenDialog)
        CloseDialog();
    PrepareDialog(new GUI2ButtonDialog(caption, text, first, second, callback));
}

void BrakkonGUI::Open3ButtonDialog(String caption, String text, String first, String second, String third,
                                   GUIObjectFunction callback)
{
    if (OpenDialog)
        CloseDialog();
    PrepareDialog(new GUI3ButtonDialog(caption, text, first, second, third, callback));
}

void BrakkonGUI::OpenInputDialog(String caption, String text, int8_t type, int16_t maxchars, String button,
                                 GUIObjectFunction callback)
{
    if (OpenDialog)
        CloseDialog();
    PrepareDialog(new GUIInputDialog(caption, text, type, maxchars, button, callback));
}

void BrakkonGUI::OpenStatusDialog(String caption, String text, GUIObjectFunction callback)
{
    if (OpenDialog)
        CloseDialog();
    PrepareDialog(new GUIStatusDialog(caption, text, callback));
}

void BrakkonGUI::CloseDialog()
{
    if (!OpenDialog)
        BKERROR("Error in BrakkonGUI\nA non existing dialog should have been closed.");
    GUIDialog* dialog = OpenDialog;
    // OpenDialog is cleared before deletion, so callers that check it afterwards see no dialog.
    OpenDialog = nullptr;
    if (DialogMessageDepth > 0)
        ClosedDialogs.push_back(dialog);
    else
        delete dialog;
}

void BrakkonGUI::RunDialog()
{
    BKASSERT(OpenDialog != NULL);
    ControllerInterface& in = *BKControl;
    in.ClearInputStates();
    in.UpdateControls();
    if (in.GetMouseX() != MouseX || in.GetMouseY() != MouseY) {
        MouseX = in.GetMouseX();
        MouseY = in.GetMouseY();
        OpenDialog->SelectByMouse();
    }
    if (ActiveBackground)
        ActiveBackground->Update(GameTimer ? GameTimer->GetTimerStep() : 0.01f);
    if (in.LeftMouseClicked() || in.IsInputDown(GUIKey::Return) || in.IsInputDown(GUIKey::Button2)) {
        SendToDialog(MSG_ACTIVATE);
        // Releasing every accept, back and special key keeps this press from also reaching the
        // next dialog or the page in the following step.
        for (int16_t k : {GUIKey::Return, GUIKey::Button2, GUIKey::Escape, GUIKey::Button4, GUIKey::X, GUIKey::Button1,
                          GUIKey::C, GUIKey::Button3, GUIKey::V, GUIKey::Button5})
            in.ReleaseInput(k);
        if (OpenDialog && OpenDialog->IsClosing()) {
            CloseDialog();
            return;
        }
        // A page change or a dialog closed by its handler ends the step; the input send below
        // needs OpenDialog.
        if (PageChanged || !OpenDialog)
            return;
    }
    if (in.GetLastInput() != 0) {
        SendToDialog(MSG_INPUT);
        if (OpenDialog && OpenDialog->IsClosing()) {
            CloseDialog();
            return;
        }
        if (PageChanged || !OpenDialog)
            return;
    }
    if (OpenDialog->IsClosing())
        CloseDialog();
}
