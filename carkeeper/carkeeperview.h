#pragma once
// What the Car Keeper dialog needs of its window: control texts and states, the
// list of installed cars, the preview area, message boxes, questions and the
// file and folder choosers. The GTK window is one implementation; tests drive
// the dialog through a scripted one.

#include "carpreview.h"

#include <string>
#include <vector>

// The dialog's controls.
enum CarKeeperControl {
    IDC_CARLIST = 1000,
    IDC_IMPORT = 1002,
    IDC_REMOVE = 1003,
    IDC_EXPORT = 1004,
    IDC_PREVIEWAREA = 1009,
    IDC_VERSION = 1014,
    IDC_COMMENT = 1015,
    IDC_LOAD = 1016,
    IDC_STATUS = 1017,
    IDC_NAME = 1018,
    IDC_PREVIEW = 1020,
    IDC_PACKAGE = 1021,
    IDC_FOLDER = 1022,
};

enum class MessageKind { Error, Information };

struct FileFilter {
    std::string label;
    std::string pattern;
};

struct FileDialogRequest {
    bool save = false;         // a save dialog asks before overwriting
    bool multiSelect = false;  // open dialogs only
    std::string initialName;   // with a folder of its own, or opens in the current folder
    std::vector<FileFilter> filters;
    std::string defaultExtension;  // appended to a saved name without one
};

class CarKeeperView {
public:
    virtual ~CarKeeperView() = default;

    virtual void SetControlText(int control, const std::string& text) = 0;
    virtual void EnableControl(int control, bool enabled) = 0;

    // The list of installed cars.
    virtual void ResetList() = 0;
    virtual void AddListItem(const std::string& text) = 0;
    // Deletes a line; no line is selected afterwards.
    virtual void DeleteListItem(int index) = 0;
    // The selected line, or -1.
    virtual int ListSelection() const = 0;

    // The picture of the preview area, or null for "no preview"; the area is redrawn.
    virtual void ShowPreview(const PreviewImage* image) = 0;

    virtual void ShowMessage(const std::string& text, const std::string& caption, MessageKind kind) = 0;
    // A Yes/No question; true for Yes.
    virtual bool AskYesNo(const std::string& text, const std::string& caption) = 0;
    // false when cancelled; else the chosen full paths (one unless multi-select).
    virtual bool ChooseFile(const FileDialogRequest& request, std::vector<std::string>& paths) = 0;
    // The folder browser: true with the chosen folder, false when cancelled.
    virtual bool PickFolder(const std::string& title, std::string& folder) = 0;
};
