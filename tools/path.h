#pragma once
// The game directory, behind the global pointer BKDir: the game's root folder
// and the folder keys the programs change into before they open a file by its
// plain name.
//
// The root comes from "brknpath.ini" in the current directory (the program has
// gone up two folders from its own folder first): the first line is ignored,
// the second holds the root after its first "=". The root is kept as written
// (a final backslash dropped); it is a native path, absolute or relative to
// the folder the program starts in. A folder key is a path below the root
// written with "/" ("TRKDATA/TILES", also with a final "/"), or exactly "ROOT"
// for the root itself; keys and the root's components are found ignoring case
// (nativepath.h), so a Windows copy of the game with its mixed-case folder
// names works as it is.

#include "bkstring.h"

class BrakkonDirectory {
public:
    // Reads "brknpath.ini"; a missing file or a root that is no folder here
    // ends the program through FileMissingError("brknpath.ini"), for a root
    // with a line that names it and says why it cannot be used (missing, no
    // folder, a Windows path with a drive letter, or none given).
    BrakkonDirectory();
    // Takes the root unchanged; a missing folder ends the program.
    explicit BrakkonDirectory(const String& root);
    ~BrakkonDirectory();
    BrakkonDirectory(const BrakkonDirectory&) = delete;
    BrakkonDirectory& operator=(const BrakkonDirectory&) = delete;

    // Makes the folder of the key the current directory; 0. A key without a
    // folder ends the program. Nothing is done when the current directory is
    // still the folder that the same key led to last time.
    int ChangeDir(const String& key);
    String GetRootDirectory() const { return RootDirectory; }
    String GetSubDirectory() const { return SubDirectory; }

private:
    bool StillInFolderOf(const String& key) const;

    String RootDirectory;
    String SubDirectory;
    String EnteredFolder;  // the system's name of SubDirectory's folder as last entered; "" when none
};

extern BrakkonDirectory* BKDir;

// The root text of the second line of "brknpath.ini": everything after the
// first "=", without a final backslash ("" without "=").
String RootFromPathLine(const String& line);
