#include "hostsettings.h"

#include "bytereader.h"
#include "nativepath.h"

#include <cstdlib>
#include <sstream>

namespace {

String Trim(const String& s)
{
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == String::npos)
        return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

}  // namespace

String SettingsFilePath()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    String base;
    if (config && *config) {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = String(home ? home : "") + "/.config";
    }
    return base + "/brakkon-modkit/settings.ini";
}

bool ReadSetting(const String& section, const String& key, String& value, String& problem)
{
    problem.clear();
    const String path = SettingsFilePath();
    std::vector<uint8_t> bytes;
    String error;
    if (!LoadFileBytes(path, MAX_TEXT_FILE_BYTES, bytes, error)) {
        if (PathExists(path))
            problem = error;  // a pipe, a device, a folder, a file too large
        return false;
    }
    std::istringstream in(String(bytes.begin(), bytes.end()));
    String line;
    bool inSection = false;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line.front() == '[') {
            size_t close = line.find(']');
            inSection = close != String::npos && SameNameIgnoringCase(Trim(line.substr(1, close - 1)), section);
            continue;
        }
        size_t eq = line.find('=');
        if (!inSection || eq == String::npos)
            continue;
        if (!SameNameIgnoringCase(Trim(line.substr(0, eq)), key))
            continue;
        value = Trim(line.substr(eq + 1));
        return true;
    }
    return false;
}
