#include "filterglob.h"

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string CaseInsensitiveGlob(const std::string& pattern)
{
    if (pattern == "*.*")
        return "*";
    std::string glob;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\\' && i + 1 < pattern.size()) {
            glob += pattern.substr(i, 2);
            ++i;
        } else if (c == '[') {
            // Up to the closing bracket; a ']' right after the opening one (or
            // after its '!' or '^') belongs to the set. An unclosed one is kept
            // whole.
            size_t end = i + 1;
            if (end < pattern.size() && (pattern[end] == '!' || pattern[end] == '^'))
                ++end;
            if (end < pattern.size() && pattern[end] == ']')
                ++end;
            end = pattern.find(']', end);
            if (end == std::string::npos)
                end = pattern.size() - 1;
            glob += pattern.substr(i, end - i + 1);
            i = end;
        } else if (IsAsciiLetter(c)) {
            glob += '[';
            glob += Lower(c);
            glob += Upper(c);
            glob += ']';
        } else {
            glob += c;
        }
    }
    return glob;
}

}  // namespace

std::vector<std::string> CaseInsensitiveGlobs(const std::string& patterns)
{
    std::vector<std::string> globs;
    size_t start = 0;
    while (start <= patterns.size()) {
        size_t end = patterns.find(';', start);
        if (end == std::string::npos)
            end = patterns.size();
        const std::string pattern = Trimmed(patterns.substr(start, end - start));
        if (!pattern.empty())
            globs.push_back(CaseInsensitiveGlob(pattern));
        start = end + 1;
    }
    return globs;
}
