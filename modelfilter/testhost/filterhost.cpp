#include "filterhost.h"

#include <cstdio>
#include <dlfcn.h>

namespace {

template <typename Proc>
void Find(void* handle, const char* name, Proc& proc, std::string& error)
{
    proc = reinterpret_cast<Proc>(dlsym(handle, name));
    if (!proc && error.empty())
        error = std::string("entry ") + name + " not found";
}

}  // namespace

FilterPlugin::FilterPlugin(const std::string& path)
{
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        error_ = why ? why : "cannot load " + path;
        return;
    }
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
        dlclose(handle_);
}

int RecordingWindow::MessageBox(const char* text, const char* caption, unsigned style)
{
    boxes.push_back({text ? text : "", caption ? caption : "", style});
    if (echo_)
        std::fprintf(stderr, "[%s] %s\n", caption ? caption : "ZModeler", text ? text : "");
    return 1;  // OK
}
