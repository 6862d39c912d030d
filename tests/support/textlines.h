#pragma once
// The text files of the game are lines ended by CR LF.

#include <initializer_list>
#include <string>

inline std::string Lines(std::initializer_list<std::string> lines)
{
    std::string t;
    for (const std::string& l : lines)
        t += l + "\r\n";
    return t;
}
