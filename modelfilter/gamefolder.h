#pragma once
// The game's installation folder, which an import needs to find textures. It is
// asked for once with a folder browser and kept in the file "p3d.cfg" of the
// host's "filters" folder: the folder as a NUL-terminated text in a record of
// P3DCFG_SIZE bytes. A picked folder that cannot be kept there (no "filters"
// folder, or one the user may not write) is used for the import at hand, a
// line on standard output names the file and the reason, and the next import
// asks again.

#include "zmodeler.h"

#include <cstddef>
#include <string>

using String = std::string;

constexpr size_t FILTER_MAX_PATH = 260;  // longest path with its NUL the host's folder value may hold
constexpr size_t P3DCFG_SIZE = 260;      // bytes of the record in p3d.cfg
constexpr const char* HOSTPATH_SECTION = "paths";
constexpr const char* HOSTPATH_KEY = "zmodeler";  // the host's folder in the settings file
constexpr const char* HOSTPATH_NOT_FOUND = "Zmodeler path not found!";

// The host's installation folder from the settings file; "Zmodeler path not
// found!" in a box of the parent and an empty string when it is not there
// (followed by the reason on a line of its own when the settings file is there
// but cannot be read).
String GetHostPath(CWnd* parent);

// Asks for the game folder with the folder browser; empty when cancelled.
String PickGameFolder(HWND owner);

// The game folder without a trailing separator, empty when it is unknown. A
// p3d.cfg that is there but cannot be read is named in a box of the parent
// with the reason.
String GetGameFolder(CWnd* parent);
