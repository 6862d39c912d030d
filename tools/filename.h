#pragma once
// Text operations on file names: split into folder and name, read, change or
// remove the three-letter extension. Both "/" and "\" are folder separators;
// a separator at position 0 does not count. Nothing touches the file system.

#include "bkstring.h"

// false for "" and for a name holding \ / : * ? " < > |
bool IsValidFileName(const String& name);
// The text after the last separator; the whole text when there is none.
String GetFileNameFromPath(const String& path);
// The text up to and including the last separator; "" when there is none.
String GetPathFromFileName(const String& path);
// The text before the last separator; "" when there is none.
String GetPathWithoutSeparator(const String& path);
// The last three characters.
String GetFileExtension(const String& name);
// True when the first place where the pattern occurs in the file name is its end.
bool FileNameEndsWith(const char* file, const char* pattern);
// name + "." + extension, unless the name is longer than four characters and
// its fourth character from the end is ".".
String AddDefaultExtension(const String& name, const String& extension);
// The last three characters replaced by the new extension (the dot is not examined).
String ChangeFileExtension(const String& name, const String& newExtension);
// The name without its last four characters.
String RemoveFileExtension(const String& name);
