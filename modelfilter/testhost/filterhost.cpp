/*
 * Loads a filter plug-in through the shared-library wrappers and binds each of its entries by
 * name, keeping only the first failure as the error that Loaded() tests. RecordingWindow stands in
 * for the host's window and keeps a record of each message box.
 */
#include "filterhost.h"

#include "sharedlibrary.h"

#include <cstdio>

namespace {

template <typename Proc>
void Find(void* handle, const char* name, Proc& proc, std::string& error)
{
    proc = reinterpret_cast<Proc>(FindLibraryEntry(handle, name));
    // The error.empty() test keeps the first failure, so Error() names the earliest missing entry
    // while later missing entries are simply left null.
    if (!proc && error.empty())
        error = std::string("entry ") + name + " not found";
}

}  // namespace

FilterPlugin::FilterPlugin(const std::string& path)
{
    // When the open fails, OpenSharedLibrary fills error_ and every entry stays null; the
    // destructor then has no handle to close.
    handle_ = OpenSharedLibrary(path, error_);
    if (!handle_)
        return;
    Find(handle_, "Capabilities", Capabilities, error_);
    Find(handle_, "Supports", Supports, error_);
    Find(handle_, "DynamicLoading", DynamicLoading, error_);
    Find(handle_, "GetFilterExtension", GetFilterExtension, error_);
    Find(handle_, "GetFilterMask", GetFilterMask, error_);
    Find(handle_, "Import", Import, error_);
    Find(handle_, "Export", Export, error_);
}

FilterPlugin::~FilterPlugin()
{
    if (handle_)
        CloseSharedLibrary(handle_);
}

int RecordingWindow::MessageBox(const char* text, const char* caption, unsigned style)
{
    // A null text or caption is stored as an empty string; the echo shows a null caption as
    // ZModeler.
    boxes.push_back({text ? text : "", caption ? caption : "", style});
    if (echo_)
        std::fprintf(stderr, "[%s] %s\n", caption ? caption : "ZModeler", text ? text : "");
    // Every box answers 1 whatever its style asks for.
    return 1;  // OK
}
