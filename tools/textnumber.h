#pragma once
// Numbers written as text in the game's data files, read bounded: a value
// beyond the type's range becomes its nearest end (atoi and a float cast of
// atof would be undefined there), text that is no number reads as 0.

#include <cstdint>

#include "bkstring.h"

int TextToBoundedInt(const char* text);
int16_t TextToBoundedInt16(const char* text);
float TextToBoundedFloat(const char* text);
inline int TextToBoundedInt(const String& text) { return TextToBoundedInt(text.c_str()); }
inline float TextToBoundedFloat(const String& text) { return TextToBoundedFloat(text.c_str()); }
