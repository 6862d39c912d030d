#pragma once
// The window's title and rectangles: what SetWindowTextA, GetWindowRect and
// GetClientRect gave on Windows, for the window the render driver created.

#include "windowmessages.h"

struct WINDOWRECT {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Sets the window's title; nothing for a null window.
void SetWindowTitleText(WindowHandle window, const char* title);

// The window's outer rectangle on the screen (frame included) and its client
// area (left and top 0). False, rectangles untouched, for a null window.
bool GetWindowRectangle(WindowHandle window, WINDOWRECT& rect);
bool GetClientRectangle(WindowHandle window, WINDOWRECT& rect);
