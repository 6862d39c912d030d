#include "sharedlibrary.h"

#include <dlfcn.h>

void* OpenSharedLibrary(const std::string& path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }

void* FindLibraryEntry(void* library, const char* name) { return library ? dlsym(library, name) : nullptr; }

void CloseSharedLibrary(void* library)
{
    if (library)
        dlclose(library);
}
