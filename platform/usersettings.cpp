#include "usersettings.h"

#include "linereader.h"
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

// The next line of the file without its line end and the blanks before it; a
// comment line comes back empty without being held, however long it is. Of a
// line longer than SETTINGS_LINE_MOST that many characters come back, cut is
// true and the rest is read past without being held. false at the file's end.
bool NextLine(LineReader& in, std::string& line, bool& cut)
{
    line.clear();
    cut = false;
    int c = in.Peek();
    if (c == EOF)
        return false;
    for (; c == ' ' || c == '\t'; c = in.Peek())
        in.Get();
    if (c == ';' || c == '#') {
        in.SkipLine();
        return true;
    }
    in.Next(line, SETTINGS_LINE_MOST);
    cut = in.Cut();
    if (cut)
        in.SkipLine();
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
    std::string problem;
    return ReadSettingsValue(UserSettingsPath(), section, key, value, problem);
}

bool ReadSettingsValue(const std::string& path, const std::string& section, const std::string& key, std::string& value,
                       std::string& problem)
{
    problem.clear();
    if (path.empty())
        return false;
    // Read line by line through the file layer's door: a pipe or a device in
    // its place is refused, never waited on. Comments of any length pass, and
    // nothing after the key is read.
    LineReader in;
    std::string error;
    if (!in.Open(path, error)) {
        if (PathExists(path))
            problem = error;  // a pipe, a device, a folder, a file that may not be read
        return false;
    }
    std::string line;
    bool inSection = false;
    bool cut = false;
    while (NextLine(in, line, cut)) {
        line = Trim(line);
        if (line.empty())
            continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            inSection =
                !cut && close != std::string::npos && SameNameIgnoringCase(Trim(line.substr(1, close - 1)), section);
            continue;
        }
        if (cut)
            continue;
        const size_t eq = line.find('=');
        if (!inSection || eq == std::string::npos || !SameNameIgnoringCase(Trim(line.substr(0, eq)), key))
            continue;
        value = Trim(line.substr(eq + 1));
        return true;
    }
    in.Failed(problem);
    return false;
}
