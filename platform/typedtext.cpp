/*
 * Keeps, for each scan code, the Latin-1 character that text input reported after that key went
 * down. KeyDown must come before Text, because Text attaches only to the last key down and then
 * forgets it.
 */
#include "typedtext.h"

#include <algorithm>

TypedCharacters::TypedCharacters() { std::fill(Typed, Typed + KEYS, TYPED_UNKNOWN); }

void TypedCharacters::KeyDown(int scanCode)
{
    if (scanCode < 0 || scanCode >= KEYS) {
        LastDown = -1;
        return;
    }
    LastDown = scanCode;
    // A new press clears the old character, so a key whose text never arrives reads as unknown
    // again.
    Typed[scanCode] = TYPED_UNKNOWN;
}

void TypedCharacters::Text(const char* utf8)
{
    if (LastDown < 0)
        return;
    const int c = FirstCodePoint(utf8);
    // Code points past Latin-1 and broken UTF-8 become TYPED_NONE; "é" decodes to 233 and is kept.
    Typed[LastDown] = c >= 0 && c <= TYPED_MAX_CHARACTER ? c : TYPED_NONE;
    LastDown = -1;  // the next text (an input method's) belongs to no key
}

int TypedCharacters::Character(int scanCode) const
{
    return scanCode >= 0 && scanCode < KEYS ? Typed[scanCode] : TYPED_UNKNOWN;
}

int FirstCodePoint(const char* utf8)
{
    const auto* s = reinterpret_cast<const unsigned char*>(utf8);
    if (!s || !s[0])
        return -1;
    int length = 0, c = 0;
    if (s[0] < 0x80)
        return s[0];
    // The high bits of the lead byte give the sequence length, and each continuation byte adds six
    // more bits.
    if ((s[0] & 0xE0) == 0xC0)
        length = 2, c = s[0] & 0x1F;
    else if ((s[0] & 0xF0) == 0xE0)
        length = 3, c = s[0] & 0x0F;
    else if ((s[0] & 0xF8) == 0xF0)
        length = 4, c = s[0] & 0x07;
    else
        return -1;
    for (int i = 1; i < length; ++i) {
        if ((s[i] & 0xC0) != 0x80)
            return -1;
        c = (c << 6) | (s[i] & 0x3F);
    }
    return c;
}
