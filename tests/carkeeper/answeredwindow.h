#pragma once
// The real Car Keeper window for tests: its questions answered from a list and
// its messages kept instead of shown; and its start over the dialog's cars.

#include "carkeeperdialog.h"
#include "gtkcarkeeperview.h"

#include <string>
#include <vector>

class AnsweredWindow : public GtkCarKeeperView {
public:
    // The answers in turn; Yes once they are used up.
    bool AskYesNo(const std::string&, const std::string&) override
    {
        if (answers.empty())
            return true;
        const bool yes = answers.front();
        answers.erase(answers.begin());
        return yes;
    }
    void ShowMessage(const std::string& text, const std::string&, MessageKind) override { messages.push_back(text); }

    std::vector<bool> answers;
    std::vector<std::string> messages;
};

// Clicks in view reach dialog from now on, which lists its cars there; the
// window is shown.
inline void ShowCars(GtkCarKeeperView& view, CarKeeperDialog& dialog)
{
    view.Attach(&dialog);
    dialog.OnInitDialog();
    view.ShowAndSettle();
}
