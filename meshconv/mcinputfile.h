#pragma once
// The 3DS file the model was read from, known by the file itself (device and
// inode), not by its name: the output never goes over it, whatever name leads
// there (a link, another case of the name, a hard link).

#include <string>

#include <sys/stat.h>

using String = std::string;

// Remembers the file that was read, as fstat gave it.
void RememberInputFile(const struct stat& read);

// True when path (links followed) leads to the remembered input file.
bool IsInputFile(const String& path);
