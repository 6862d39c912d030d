#pragma once
// Loading an optional library by file name at run time and finding its entries.

#include <string>

// Null when the library cannot be loaded, with the reason in error. A path (a
// name with a '/') is looked at through the read door first: a named pipe, a
// device or a folder there counts as no library ("<path> is a named pipe, not
// a file"), and the loader never opens it (its open would wait for a pipe's
// other end). A bare name is searched for by the system loader.
void* OpenSharedLibrary(const std::string& path, std::string& error);
// Null when the library has no entry of that name.
void* FindLibraryEntry(void* library, const char* name);
void CloseSharedLibrary(void* library);
