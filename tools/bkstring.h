#pragma once
// String: the text type of every text, path and message in the engine-based
// programs. It is the standard string; the few helpers below are the case and
// number conversions the foundation and its callers use on it.

#include <string>
#include <string_view>

using String = std::string;

// Copy with the ASCII letters A to Z turned into a to z; other bytes unchanged.
inline String StringToLower(std::string_view s)
{
    String r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return r;
}

// Copy with the ASCII letters a to z turned into A to Z; other bytes unchanged.
inline String StringToUpper(std::string_view s)
{
    String r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return r;
}

// Decimal text of an integer ("-5", "12").
inline String IntToString(long long value) { return std::to_string(value); }

// Decimal text of an unsigned integer.
inline String UIntToString(unsigned long long value) { return std::to_string(value); }
