#pragma once
// Loading an optional library by file name at run time and finding its entries.

#include <string>

// Null when the library cannot be loaded.
void* OpenSharedLibrary(const std::string& path);
// Null when the library has no entry of that name.
void* FindLibraryEntry(void* library, const char* name);
void CloseSharedLibrary(void* library);
