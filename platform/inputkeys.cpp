// DirectInput scan codes and SDL scan codes: the table both input devices use.

#include "inputdevice.h"

#include <SDL.h>

namespace {

// One row of the table: a scan code, its SDL scancode, and the characters KeyCharacterOfScanCode
// falls back to when SDL's video is not up or the layout gives no key code from 1 to 255.
struct KeyPair {
    int ScanCode;
    SDL_Scancode Sdl;
    char Plain, Shifted;  // the character on a US layout, 0 for none
};

// Searched linearly in both directions, so row order does not matter. No ScanCode or Sdl value
// appears twice, so each lookup finds at most one row. Codes missing from the table, such as 84,
// 85 or 89, map to nothing.
const KeyPair KEY_TABLE[] = {
    {1, SDL_SCANCODE_ESCAPE, 27, 27},
    {2, SDL_SCANCODE_1, '1', '!'},
    {3, SDL_SCANCODE_2, '2', '@'},
    {4, SDL_SCANCODE_3, '3', '#'},
    {5, SDL_SCANCODE_4, '4', '$'},
    {6, SDL_SCANCODE_5, '5', '%'},
    {7, SDL_SCANCODE_6, '6', '^'},
    {8, SDL_SCANCODE_7, '7', '&'},
    {9, SDL_SCANCODE_8, '8', '*'},
    {10, SDL_SCANCODE_9, '9', '('},
    {11, SDL_SCANCODE_0, '0', ')'},
    {12, SDL_SCANCODE_MINUS, '-', '_'},
    {13, SDL_SCANCODE_EQUALS, '=', '+'},
    {14, SDL_SCANCODE_BACKSPACE, 8, 8},
    {15, SDL_SCANCODE_TAB, 9, 9},
    {16, SDL_SCANCODE_Q, 'q', 'Q'},
    {17, SDL_SCANCODE_W, 'w', 'W'},
    {18, SDL_SCANCODE_E, 'e', 'E'},
    {19, SDL_SCANCODE_R, 'r', 'R'},
    {20, SDL_SCANCODE_T, 't', 'T'},
    {21, SDL_SCANCODE_Y, 'y', 'Y'},
    {22, SDL_SCANCODE_U, 'u', 'U'},
    {23, SDL_SCANCODE_I, 'i', 'I'},
    {24, SDL_SCANCODE_O, 'o', 'O'},
    {25, SDL_SCANCODE_P, 'p', 'P'},
    {26, SDL_SCANCODE_LEFTBRACKET, '[', '{'},
    {27, SDL_SCANCODE_RIGHTBRACKET, ']', '}'},
    {28, SDL_SCANCODE_RETURN, 13, 13},
    {29, SDL_SCANCODE_LCTRL, 0, 0},
    {30, SDL_SCANCODE_A, 'a', 'A'},
    {31, SDL_SCANCODE_S, 's', 'S'},
    {32, SDL_SCANCODE_D, 'd', 'D'},
    {33, SDL_SCANCODE_F, 'f', 'F'},
    {34, SDL_SCANCODE_G, 'g', 'G'},
    {35, SDL_SCANCODE_H, 'h', 'H'},
    {36, SDL_SCANCODE_J, 'j', 'J'},
    {37, SDL_SCANCODE_K, 'k', 'K'},
    {38, SDL_SCANCODE_L, 'l', 'L'},
    {39, SDL_SCANCODE_SEMICOLON, ';', ':'},
    {40, SDL_SCANCODE_APOSTROPHE, '\'', '"'},
    {41, SDL_SCANCODE_GRAVE, '`', '~'},
    {42, SDL_SCANCODE_LSHIFT, 0, 0},
    {43, SDL_SCANCODE_BACKSLASH, '\\', '|'},
    {44, SDL_SCANCODE_Z, 'z', 'Z'},
    {45, SDL_SCANCODE_X, 'x', 'X'},
    {46, SDL_SCANCODE_C, 'c', 'C'},
    {47, SDL_SCANCODE_V, 'v', 'V'},
    {48, SDL_SCANCODE_B, 'b', 'B'},
    {49, SDL_SCANCODE_N, 'n', 'N'},
    {50, SDL_SCANCODE_M, 'm', 'M'},
    {51, SDL_SCANCODE_COMMA, ',', '<'},
    {52, SDL_SCANCODE_PERIOD, '.', '>'},
    {53, SDL_SCANCODE_SLASH, '/', '?'},
    {54, SDL_SCANCODE_RSHIFT, 0, 0},
    {55, SDL_SCANCODE_KP_MULTIPLY, '*', '*'},
    {56, SDL_SCANCODE_LALT, 0, 0},
    {57, SDL_SCANCODE_SPACE, ' ', ' '},
    {58, SDL_SCANCODE_CAPSLOCK, 0, 0},
    {59, SDL_SCANCODE_F1, 0, 0},
    {60, SDL_SCANCODE_F2, 0, 0},
    {61, SDL_SCANCODE_F3, 0, 0},
    {62, SDL_SCANCODE_F4, 0, 0},
    {63, SDL_SCANCODE_F5, 0, 0},
    {64, SDL_SCANCODE_F6, 0, 0},
    {65, SDL_SCANCODE_F7, 0, 0},
    {66, SDL_SCANCODE_F8, 0, 0},
    {67, SDL_SCANCODE_F9, 0, 0},
    {68, SDL_SCANCODE_F10, 0, 0},
    {69, SDL_SCANCODE_NUMLOCKCLEAR, 0, 0},
    {70, SDL_SCANCODE_SCROLLLOCK, 0, 0},
    {71, SDL_SCANCODE_KP_7, '7', '7'},
    {72, SDL_SCANCODE_KP_8, '8', '8'},
    {73, SDL_SCANCODE_KP_9, '9', '9'},
    {74, SDL_SCANCODE_KP_MINUS, '-', '-'},
    {75, SDL_SCANCODE_KP_4, '4', '4'},
    {76, SDL_SCANCODE_KP_5, '5', '5'},
    {77, SDL_SCANCODE_KP_6, '6', '6'},
    {78, SDL_SCANCODE_KP_PLUS, '+', '+'},
    {79, SDL_SCANCODE_KP_1, '1', '1'},
    {80, SDL_SCANCODE_KP_2, '2', '2'},
    {81, SDL_SCANCODE_KP_3, '3', '3'},
    {82, SDL_SCANCODE_KP_0, '0', '0'},
    {83, SDL_SCANCODE_KP_PERIOD, '.', '.'},
    {86, SDL_SCANCODE_NONUSBACKSLASH, '\\', '|'},
    {87, SDL_SCANCODE_F11, 0, 0},
    {88, SDL_SCANCODE_F12, 0, 0},
    {100, SDL_SCANCODE_F13, 0, 0},
    {101, SDL_SCANCODE_F14, 0, 0},
    {102, SDL_SCANCODE_F15, 0, 0},
    {141, SDL_SCANCODE_KP_EQUALS, '=', '='},
    {156, SDL_SCANCODE_KP_ENTER, 13, 13},
    {157, SDL_SCANCODE_RCTRL, 0, 0},
    {181, SDL_SCANCODE_KP_DIVIDE, '/', '/'},
    {183, SDL_SCANCODE_PRINTSCREEN, 0, 0},
    {184, SDL_SCANCODE_RALT, 0, 0},
    {197, SDL_SCANCODE_PAUSE, 0, 0},
    {199, SDL_SCANCODE_HOME, 0, 0},
    {200, SDL_SCANCODE_UP, 0, 0},
    {201, SDL_SCANCODE_PAGEUP, 0, 0},
    {203, SDL_SCANCODE_LEFT, 0, 0},
    {205, SDL_SCANCODE_RIGHT, 0, 0},
    {207, SDL_SCANCODE_END, 0, 0},
    {208, SDL_SCANCODE_DOWN, 0, 0},
    {209, SDL_SCANCODE_PAGEDOWN, 0, 0},
    {210, SDL_SCANCODE_INSERT, 0, 0},
    {211, SDL_SCANCODE_DELETE, 0, 0},
    {219, SDL_SCANCODE_LGUI, 0, 0},
    {220, SDL_SCANCODE_RGUI, 0, 0},
    {221, SDL_SCANCODE_APPLICATION, 0, 0},
};

// Null for any code without a row, e.g. 0, 84 or 256.
const KeyPair* FindScanCode(int scanCode)
{
    for (const KeyPair& k : KEY_TABLE)
        if (k.ScanCode == scanCode)
            return &k;
    return nullptr;
}

}  // namespace

// Reverse lookup by SDL scancode; 0 means none, since no row uses 0. For example, SDL_SCANCODE_F16
// gives 0.
int ScanCodeFromSdlScancode(int sdlScancode)
{
    for (const KeyPair& k : KEY_TABLE)
        if (k.Sdl == sdlScancode)
            return k.ScanCode;
    return 0;
}

int SdlScancodeFromScanCode(int scanCode)
{
    const KeyPair* k = FindScanCode(scanCode);
    // An unlisted scan code gives SDL_SCANCODE_UNKNOWN.
    return k ? k->Sdl : SDL_SCANCODE_UNKNOWN;
}

int SdlScancodeFromName(const char* name) { return SDL_GetScancodeFromName(name); }

// Empty for an unlisted scan code; otherwise the key's name under the current layout when video is
// up, or else the name SDL gives the scancode itself.
std::string KeyNameOfScanCode(int scanCode)
{
    const KeyPair* k = FindScanCode(scanCode);
    if (!k)
        return "";
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        const SDL_Keycode key = SDL_GetKeyFromScancode(k->Sdl);
        // A key with no key code under the layout still gets its scancode's name.
        if (key != SDLK_UNKNOWN)
            return SDL_GetKeyName(key);
    }
    return SDL_GetScancodeName(k->Sdl);
}

// Gives -1 for an unlisted scan code and 0 for keys without a character, such as F1 or Shift.
int KeyCharacterOfScanCode(int scanCode, bool shift)
{
    const KeyPair* k = FindScanCode(scanCode);
    if (!k)
        return -1;
    int c = shift ? k->Shifted : k->Plain;
    // With video up, the layout's key code replaces the table's character when it lies in 1 to
    // 255. Key codes of non-character keys such as F1 lie far above 255, so those keys keep the
    // table's 0. Only a to z are raised by shift. For example, scan code 16 on a layout that puts
    // 'a' there gives 'A' with shift, while scan code 2 gives '1' with shift, not the table's '!'.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        const SDL_Keycode key = SDL_GetKeyFromScancode(k->Sdl);
        if (key > 0 && key < 256) {
            c = static_cast<int>(key);
            if (shift && c >= 'a' && c <= 'z')
                c -= 'a' - 'A';
        }
    }
    return c;
}
