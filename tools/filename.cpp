/*
 * Derives parts of file names by pure text operations. LastSeparator finds the last "/" or "\"
 * after position 0, and the three path splitters cut at it. The extension helpers count fixed
 * positions from the end instead of searching for a dot. FileNameEndsWith, ChangeFileExtension and
 * RemoveFileExtension assert their preconditions, then check them again and return a plain result
 * for the case where the assertion returns.
 */
#include "filename.h"

#include "fatalerror.h"

#include <cstring>

namespace {

// Position of the last separator above position 0, npos when there is none.
size_t LastSeparator(const String& path)
{
    // Counts down to index 1 and never examines index 0: "/a" gives npos and "a/b" gives 1.
    for (size_t i = path.size(); i-- > 1;)
        if (path[i] == '/' || path[i] == '\\')
            return i;
    return String::npos;
}

}  // namespace

bool IsValidFileName(const String& name) { return !name.empty() && name.find_first_of("\\/:*?\"<>|") == String::npos; }

String GetFileNameFromPath(const String& path)
{
    size_t at = LastSeparator(path);
    // "dir/file.txt" gives "file.txt".
    return at == String::npos ? path : path.substr(at + 1);
}

String GetPathFromFileName(const String& path)
{
    size_t at = LastSeparator(path);
    // "dir/file.txt" gives "dir/".
    return at == String::npos ? String() : path.substr(0, at + 1);
}

String GetPathWithoutSeparator(const String& path)
{
    size_t at = LastSeparator(path);
    // "dir/file.txt" gives "dir".
    return at == String::npos ? String() : path.substr(0, at);
}

// "file.txt" gives "txt"; names shorter than three characters come back whole.
String GetFileExtension(const String& name) { return name.size() < 3 ? name : name.substr(name.size() - 3); }

bool FileNameEndsWith(const char* file, const char* pattern)
{
    BKASSERT_TEXT(pattern && std::strlen(pattern) > 0, "szPattern && strlen(szPattern)>0");
    BKASSERT_TEXT(file && pattern && std::strlen(file) >= std::strlen(pattern),
                  "szFile && strlen(szFile) >= strlen(szPattern)");
    // Reached with bad input only while a report is in progress, when the assertions return.
    if (!pattern || !file || !*pattern || std::strlen(file) < std::strlen(pattern))
        return false;
    // strstr finds the first occurrence, so "a.txt.txt" with ".txt" finds position 1, not the end,
    // and the answer is false.
    const char* first = std::strstr(file, pattern);
    return first && static_cast<size_t>(first - file) == std::strlen(file) - std::strlen(pattern);
}

String AddDefaultExtension(const String& name, const String& extension)
{
    // "map.dat" (size 7, '.' at index 3) is kept; "map" becomes "map.dat", and "a.b", being only 3
    // long, becomes "a.b.dat".
    if (name.size() > 4 && name[name.size() - 4] == '.')
        return name;
    return name + "." + extension;
}

String ChangeFileExtension(const String& name, const String& newExtension)
{
    BKASSERT_TEXT(name.length() > 4, "str.length() > 4");
    BKASSERT_TEXT(newExtension.length() == 3, "newext.length() == 3");
    if (name.length() <= 4 || newExtension.length() != 3)
        return name;
    // "level.txt" with "bak" gives "level.bak".
    return name.substr(0, name.size() - 3) + newExtension;
}

String RemoveFileExtension(const String& name)
{
    BKASSERT_TEXT(name.length() > 4, "str.length() > 4");
    if (name.length() <= 4)
        return name;
    // "level.txt" gives "level".
    return name.substr(0, name.size() - 4);
}
