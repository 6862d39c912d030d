#pragma once
// A scripted Car Keeper window: answers questions and file dialogs from queues
// and records what the dialog shows.

#include "carkeeperview.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct ShownMessage {
    std::string text;
    std::string caption;
    MessageKind kind;
};

class FakeView : public CarKeeperView {
public:
    void SetControlText(int control, const std::string& text) override { texts[control] = text; }
    void EnableControl(int control, bool enabled) override { enabled_[control] = enabled; }
    void ResetList() override
    {
        list.clear();
        selection = -1;
    }
    void AddListItem(const std::string& text) override { list.push_back(text); }
    void DeleteListItem(int index) override;
    int ListSelection() const override { return selection; }
    void ShowPreview(const PreviewImage* image) override;
    void ShowMessage(const std::string& text, const std::string& caption, MessageKind kind) override
    {
        messages.push_back({text, caption, kind});
    }
    bool AskYesNo(const std::string& text, const std::string& caption) override;
    bool ChooseFile(const FileDialogRequest& request, std::vector<std::string>& paths) override;
    bool PickFolder(const std::string& title, std::string& folder) override;

    bool Enabled(int control) const
    {
        auto it = enabled_.find(control);
        return it != enabled_.end() && it->second;
    }
    std::string Text(int control) const
    {
        auto it = texts.find(control);
        return it == texts.end() ? "" : it->second;
    }
    // Selects the line whose text starts with prefix; false when there is none.
    bool Select(const std::string& prefix);

    std::map<int, std::string> texts;
    std::vector<std::string> list;
    int selection = -1;
    bool previewShown = false;
    PreviewImage preview;
    std::vector<ShownMessage> messages;
    std::vector<std::pair<std::string, std::string>> questions;  // text, caption
    std::deque<bool> answers;                                    // for AskYesNo; No when empty
    std::function<void(const std::string& text)> onQuestion;     // called as a question is asked
    std::deque<std::optional<std::vector<std::string>>> files;   // for ChooseFile; cancel when empty or nullopt
    std::vector<FileDialogRequest> fileRequests;
    std::optional<std::string> pickedFolder;
    std::vector<std::string> pickerTitles;

private:
    std::map<int, bool> enabled_;
};
