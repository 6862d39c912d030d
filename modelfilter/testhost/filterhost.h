#pragma once
// The test host's side of a filter plug-in: loads the library, looks up its
// entries by name, and gives it a window whose message boxes are recorded.

#include "filterentries.h"

#include <string>
#include <vector>

// A loaded filter plug-in with its seven entries.
class FilterPlugin {
public:
    // Loads the library; Loaded() tells whether it and every entry were found.
    explicit FilterPlugin(const std::string& path);
    ~FilterPlugin();
    FilterPlugin(const FilterPlugin&) = delete;
    FilterPlugin& operator=(const FilterPlugin&) = delete;

    bool Loaded() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

    FilterValueProc Capabilities = nullptr;
    FilterValueProc Supports = nullptr;
    FilterValueProc DynamicLoading = nullptr;
    FilterTextProc GetFilterExtension = nullptr;
    FilterTextProc GetFilterMask = nullptr;
    FilterFileProc Import = nullptr;
    FilterFileProc Export = nullptr;

private:
    void* handle_ = nullptr;
    std::string error_;
};

// One message box the plug-in showed.
struct RecordedBox {
    std::string text;
    std::string caption;  // empty: the host's own caption
    unsigned style = 0;
};

// The host's main window: records every box, and echoes it to standard error
// when asked to.
class RecordingWindow : public CWnd {
public:
    explicit RecordingWindow(bool echo = false) : echo_(echo) {}
    HWND GetSafeHwnd() const override { return nullptr; }
    int MessageBox(const char* text, const char* caption, unsigned style) override;

    std::vector<RecordedBox> boxes;

private:
    bool echo_;
};
