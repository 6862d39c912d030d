#pragma once
// Value strings and the small text utilities beside them.
//
// A value string is a String of tokens separated by single blanks; a token is a
// bare name or a name, "=" and a value (the value runs to the next blank). The
// P3D loader passes its lists of mesh names this way. No operation changes its
// argument: each returns a new String (or a number). Misuse (a name that is
// missing or already there, a blank inside a name) ends the program through the
// fatal reporter with the name as the named value.

#include "bkstring.h"

using ValueString = String;

// Index of the first character of the token named `name`, -1 when there is none.
int FindValueName(const String& values, const String& name);
bool HasValue(const String& values, const String& name);

String AddValue(const String& values, const String& name);
String AddFloatValue(const String& values, const String& name, float value);
String AddStringValue(const String& values, const String& name, const String& value);
String RemoveValue(const String& values, const String& name);
// Remove, then add: the token moves to the end.
String SetFloatValue(const String& values, const String& name, float value);
String SetStringValue(const String& values, const String& name, const String& value);

float GetFloatValue(const String& values, const String& name);
String GetStringValue(const String& values, const String& name);
int GetNumValues(const String& values);
// The name part of token `index` (0-based).
String GetValueAtIndex(const String& values, int index);

// Six hexadecimal digits ("FF8000") to 0xRRGGBB.
int HexColorToInt(const String& text);
// Lower-case hexadecimal, left-padded with '0' to at least 6 characters.
String IntToHexString(int value);
String ReplaceChar(const String& text, char from, char to);
// Drops the size codes backslash-plus and backslash-minus; other codes stay.
String RemoveSignCodes(const String& text);
// The last character is ']' and a '[' stands before it.
bool HasBracketSuffix(const String& text);
// Between the first '[' and the last character. Callers test HasBracketSuffix first.
String GetBracketContent(const String& text);
String GetTextBeforeBracket(const String& text);
String CapitalizeFirst(const String& text);
String CapitalizeWords(const String& text);
// Inserts '|' line breaks so that no line holds more than maxChars characters.
String WrapTextToLength(const String& text, int maxChars);
