#include "usersettings.h"

#include "bytereader.h"
#include "nativepath.h"

#include <cstdlib>
#include <sstream>

namespace {

std::string Trim(const std::string& s)
{
    const size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return "";
    const size_t last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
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
    // Read whole through the file layer's door: a pipe or a device in its
    // place counts as no settings file, and is never waited on.
    std::vector<uint8_t> bytes;
    std::string error;
    if (!LoadFileBytes(path, MAX_TEXT_FILE_BYTES, bytes, error))
        return false;
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line, current;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#')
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
            return true;
        }
    }
    return false;
}
