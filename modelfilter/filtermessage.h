#pragma once
// How the filter tells the user about a failure: a message box of the host's window.

#include "zmodeler.h"

#include <string>

using String = std::string;

// "Error importing/exporting file: " + what + "\nPossible caused by: " + cause,
// captioned "Filter message:", with the style. Returns 0.
int FilterErrorBox(CWnd* parent, const String& what, const String& cause, unsigned style);

// A plain box of the parent: the host's caption and an OK button.
void FilterMessage(CWnd* parent, const String& text);
