// Window title and rectangles over SDL.

#include "windowtext.h"

#include <SDL.h>

// A null title sets an empty title, and a null window does nothing.
void SetWindowTitleText(WindowHandle window, const char* title)
{
    if (window)
        SDL_SetWindowTitle(static_cast<SDL_Window*>(window), title ? title : "");
}

bool GetWindowRectangle(WindowHandle window, WINDOWRECT& rect)
{
    if (!window)
        return false;
    SDL_Window* w = static_cast<SDL_Window*>(window);
    int x = 0, y = 0, width = 0, height = 0, top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowPosition(w, &x, &y);
    SDL_GetWindowSize(w, &width, &height);
    // When SDL cannot report the frame sizes, they count as zero and the outer rectangle is the
    // client area at the window's position. With borders, x 100, width 640 and 2 at left and right
    // give left 98 and right 742.
    if (SDL_GetWindowBordersSize(w, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    rect.left = x - left;
    rect.top = y - top;
    rect.right = x + width + right;
    rect.bottom = y + height + bottom;
    return true;
}

bool GetClientRectangle(WindowHandle window, WINDOWRECT& rect)
{
    if (!window)
        return false;
    int width = 0, height = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(window), &width, &height);
    // Client coordinates start at the window's top-left corner, so right and bottom equal the
    // width and height.
    rect = WINDOWRECT{0, 0, width, height};
    return true;
}
