#include "nativepath.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool Exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::string NativeSeparators(std::string_view name)
{
    std::string out(name);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

bool HasDriveLetter(std::string_view name)
{
    return name.size() >= 2 && name[1] == ':' &&
           ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

std::vector<std::string> ListDirectory(const std::string& directory)
{
    std::vector<std::string> names;
    DIR* d = opendir(directory.empty() ? "." : directory.c_str());
    if (!d)
        return names;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..")
            names.push_back(n);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

std::string ResolvePath(std::string_view name)
{
    std::string native = NativeSeparators(name);
    bool absolute = !native.empty() && native[0] == '/';
    std::string result = absolute ? "/" : "";
    bool resolving = true;
    size_t start = absolute ? 1 : 0;
    while (start <= native.size()) {
        size_t end = native.find('/', start);
        if (end == std::string::npos)
            end = native.size();
        std::string part = native.substr(start, end - start);
        bool last = end >= native.size();
        if (!part.empty()) {
            if (resolving && part != "." && part != "..") {
                std::string candidate = result + part;
                if (!Exists(candidate)) {
                    std::string dir = result.empty() ? "." : result;
                    std::string found;
                    for (const std::string& entry : ListDirectory(dir))
                        if (SameNameIgnoringCase(entry, part)) {
                            found = entry;
                            break;
                        }
                    if (found.empty())
                        resolving = false;
                    else
                        part = found;
                }
            }
            result += part;
            if (!last)
                result += '/';
        } else if (!last && (result.empty() || result.back() != '/')) {
            result += '/';
        }
        if (last)
            break;
        start = end + 1;
    }
    return result;
}

bool PathExists(std::string_view name) { return Exists(ResolvePath(name)); }

bool IsDirectory(std::string_view name)
{
    struct stat st;
    return stat(ResolvePath(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
