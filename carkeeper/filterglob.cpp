/*
 * Turns a file dialog filter's ';'-separated patterns into globs that match regardless of case.
 * Each piece is trimmed of blanks and tabs, and empty pieces are dropped. "*.*" collapses to "*",
 * and each ASCII letter becomes a bracket holding its lower and upper case.
 */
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
    for (const char c : pattern) {
        if (IsAsciiLetter(c))
            glob += std::string("[") + Lower(c) + Upper(c) + "]";
        else if (c == '[')
            glob += "[[]";  // no set on Windows: the character itself
        else
            glob += c;
    }
    return glob;
}

}  // namespace

std::vector<std::string> CaseInsensitiveGlobs(const std::string& patterns)
{
    std::vector<std::string> globs;
    size_t start = 0;
    // The "<=" also takes the piece after the final ';'. So "*.tga; *.bmp" yields two globs,
    // "a;;b" yields two, and an empty string yields none.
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
