#pragma once
// The converter's game directory and file-name operations (older versions:
// reports on the console, no message box).

#include <string>

using String = std::string;

class BrakkonDirectory {
public:
    // Reads the game root from the second line of "brknpath.ini" in the current
    // folder; ends the process when the file or the root is missing (a root
    // with a drive letter, or none at all, with a line that says so). A line is
    // at most 2047 characters: the rest of a longer one is the next line.
    BrakkonDirectory();

    String GetRootDirectory() const { return root_; }
    // Into the root and, unless the key is "ROOT", the key's folder below it
    // (found ignoring case); a missing folder ends the process. Returns 0.
    int ChangeDir(const String& key);

private:
    String root_;
};

extern BrakkonDirectory* BKDir;

// The folder's name in full: a relative name is taken from the current folder
// (an empty or full name stays as it is). False with the reason when the
// current folder cannot be named, as when it was removed.
bool FullFolderName(const String& name, String& full, String& reason);

// The name up to and including its last "/", or empty when the name has no "/"
// after its first character.
String GetPathFromFileName(const String& name);
// The name itself when its fourth character from the end is "." (and it is
// longer than 4 characters), else the name, "." and the extension.
String AddDefaultExtension(const String& name, const String& extension);
