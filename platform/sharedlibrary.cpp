/*
 * Wraps dlopen, dlsym and dlclose; a path with a slash is first opened and closed through the file
 * layer's read check, so only what passes that check reaches the loader.
 */
#include "sharedlibrary.h"

#include "fileopen.h"

#include <dlfcn.h>
#include <unistd.h>

void* OpenSharedLibrary(const std::string& path, std::string& error)
{
    if (path.find('/') != std::string::npos) {
        const int fd = OpenFileToRead(path, error);
        if (fd < 0)
            return nullptr;
        close(fd);
    }
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = dlerror();
        // dlerror may return null, and a message naming the path is given then.
        error = reason ? reason : "cannot load " + path;
    }
    return library;
}

void* FindLibraryEntry(void* library, const char* name) { return library ? dlsym(library, name) : nullptr; }

void CloseSharedLibrary(void* library)
{
    if (library)
        dlclose(library);
}
