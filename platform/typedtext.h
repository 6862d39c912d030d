#pragma once
// The characters keys really typed: the system's text input knows the layout,
// Shift and AltGr ("!" for Shift+1, "@" for AltGr+Q on a German layout). Each
// key-down event is followed by the text it typed, if any; the character is
// kept with the key's scan code until that key goes down again.

#include <cstdint>

constexpr int TYPED_NONE = -1;            // the key typed nothing the fonts can show
constexpr int TYPED_UNKNOWN = -2;         // no text input seen for the key: use the layout's character
constexpr int TYPED_MAX_CHARACTER = 255;  // the fonts hold Latin-1

class TypedCharacters {
public:
    TypedCharacters();
    // A key went down (DirectInput scan code, 0..255).
    void KeyDown(int scanCode);
    // Text input of UTF-8 text, for the key that went down last.
    void Text(const char* utf8);
    // The character the key typed last, TYPED_NONE or TYPED_UNKNOWN.
    int Character(int scanCode) const;

private:
    static constexpr int KEYS = 256;
    int Typed[KEYS];
    int LastDown = -1;
};

// The first code point of UTF-8 text, -1 for none or a broken sequence.
int FirstCodePoint(const char* utf8);
