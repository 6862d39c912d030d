#include "usersettings.h"

#include "fileopen.h"
#include "nativepath.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::string Trim(const std::string& s)
{
    const size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return "";
    const size_t last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// The next line of the file, without its line end; a comment line comes back
// empty without being held, however long it is. false at the file's end.
bool NextLine(std::FILE* f, std::string& line)
{
    line.clear();
    int c = std::fgetc(f);
    if (c == EOF)
        return false;
    bool comment = false;
    for (; c != EOF && c != '\n'; c = std::fgetc(f)) {
        if (comment)
            continue;
        if (line.empty() && (c == ';' || c == '#'))
            comment = true;
        else if (!line.empty() || (c != ' ' && c != '\t'))
            line += static_cast<char>(c);
    }
    return true;
}

}  // namespace

std::string UserSettingsPath()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config)
        return std::string(config) + "/brakkon-modkit/settings.ini";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return std::string(home) + "/.config/brakkon-modkit/settings.ini";
    return "";
}

bool ReadUserSetting(const std::string& section, const std::string& key, std::string& value)
{
    const std::string path = UserSettingsPath();
    if (path.empty())
        return false;
    // Read line by line through the file layer's door: a pipe or a device in
    // its place counts as no settings file, and is never waited on. Comments
    // of any length pass, and nothing after the key is read.
    std::string error;
    std::FILE* f = OpenFileStream(path, "r", error);
    if (!f)
        return false;
    std::string line, current;
    bool found = false;
    while (!found && NextLine(f, line)) {
        line = Trim(line);
        if (line.empty())
            continue;
        if (line.front() == '[' && line.back() == ']') {
            current = Trim(line.substr(1, line.size() - 2));
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string::npos || !SameNameIgnoringCase(current, section))
            continue;
        if (SameNameIgnoringCase(Trim(line.substr(0, eq)), key)) {
            value = Trim(line.substr(eq + 1));
            found = true;
        }
    }
    std::fclose(f);
    return found;
}
