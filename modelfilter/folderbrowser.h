#pragma once
// The folder browser the filter asks for the game folder with. The default shows
// a GTK folder chooser; tests put their own in its place.

#include "zmodeler.h"

#include <string>

using String = std::string;

// Shows a folder browser with the title, owned by the window; returns the chosen
// folder, or an empty string when the user cancels or no folder can be shown.
using FolderBrowser = String (*)(HWND owner, const String& title);

// Replaces the browser; null restores the GTK one. Returns the previous browser.
FolderBrowser SetFolderBrowser(FolderBrowser browser);
FolderBrowser CurrentFolderBrowser();

// The GTK folder chooser (an empty string when no display can be opened).
String BrowseForFolderGtk(HWND owner, const String& title);
