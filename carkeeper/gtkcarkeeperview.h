#pragma once
// The Car Keeper dialog window in GTK 3: the three panels ("New Car",
// "Installed Cars", "Preview") whose clicks reach the dialog's controller.

#include "carkeeperview.h"

#include <map>
#include <memory>

class CarKeeperDialog;

class GtkCarKeeperView : public CarKeeperView {
public:
    GtkCarKeeperView();
    ~GtkCarKeeperView() override;

    // Clicks and list selections go to dialog from now on.
    void Attach(CarKeeperDialog* dialog) { dialog_ = dialog; }
    // Shows the window and runs until it is closed.
    void Run();

    // Test hooks: show the window and handle what is pending; a click on a list
    // line; the text of a label control; whether a control takes clicks; the
    // size the window takes.
    void ShowAndSettle();
    void ClickListLine(int index);
    std::string ControlText(int control) const;
    bool ControlEnabled(int control) const;
    void WindowSize(int& width, int& height) const;
    // Whether a label control draws glyphs that are not in its text, such as
    // hyphens where a line breaks inside a word (for texts that form no
    // ligatures, which draw fewer glyphs than characters).
    bool ControlDrawsExtraGlyphs(int control) const;

    void SetControlText(int control, const std::string& text) override;
    void EnableControl(int control, bool enabled) override;
    void ResetList() override;
    void AddListItem(const std::string& text) override;
    void DeleteListItem(int index) override;
    int ListSelection() const override;
    void ShowPreview(const PreviewImage* image) override;
    void ShowMessage(const std::string& text, const std::string& caption, MessageKind kind) override;
    bool AskYesNo(const std::string& text, const std::string& caption) override;
    bool ChooseFile(const FileDialogRequest& request, std::vector<std::string>& paths) override;
    bool PickFolder(const std::string& title, std::string& folder) override;

    struct Widgets;

private:
    std::unique_ptr<Widgets> w_;
    CarKeeperDialog* dialog_ = nullptr;
};
