/*
 * Shows filter messages in a box on the parent window, or on standard error without one.
 */
#include "filtermessage.h"

#include <cstdio>

int FilterErrorBox(CWnd* parent, const String& what, const String& cause, unsigned style)
{
    String text = "Error importing/exporting file: " + what + "\nPossible caused by: " + cause;
    // Without a window the caption prefixes the text on standard error.
    if (parent)
        parent->MessageBox(text.c_str(), "Filter message:", style);
    else
        std::fprintf(stderr, "Filter message: %s\n", text.c_str());
    return 0;
}

void FilterMessage(CWnd* parent, const String& text)
{
    if (parent)
        parent->MessageBox(text.c_str(), nullptr, MB_OK);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}
