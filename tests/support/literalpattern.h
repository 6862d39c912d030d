#pragma once
// A text as a regular expression of a death test that matches exactly it:
// paths and messages with dots, brackets and backslashes can be expected whole.

#include <string>
#include <string_view>

inline std::string LiteralPattern(const std::string& text)
{
    constexpr std::string_view SPECIAL = "\\^$.|?*+()[]{}";
    std::string pattern;
    for (char c : text) {
        if (SPECIAL.find(c) != std::string_view::npos)
            pattern += '\\';
        pattern += c;
    }
    return pattern;
}
