#pragma once
// The user's settings file, which stands in for the registry values the
// Windows programs read: "$XDG_CONFIG_HOME/brakkon-modkit/settings.ini"
// (XDG_CONFIG_HOME defaults to "$HOME/.config"), "[section]" headers and
// "key=value" lines; ";" and "#" start comment lines. It is read line by line
// up to the key asked for: comments of any length pass without being held, and
// of any other line at most SETTINGS_LINE_MOST characters are held.

#include <climits>
#include <cstddef>
#include <string>

// The most of a settings line held (after its leading blanks): a "key = value"
// line whose value is a path as long as the system takes (PATH_MAX), with room
// for the key and the blanks around "=". The rest of a longer line is read past
// without being held, and the line counts for nothing: not as a key, and as a
// "[section" header, for no section.
constexpr size_t SETTINGS_LINE_MOST = PATH_MAX + 256;

// The settings file's path ("" when neither variable is set).
std::string UserSettingsPath();
// false when the file, the section or the key is missing. Section and key
// compare ignoring case; the value has its surrounding blanks cut.
bool ReadUserSetting(const std::string& section, const std::string& key, std::string& value);
// The same from the settings file at path, and false too when that file is
// there but cannot be read: then problem names the file and says why ("... is
// a named pipe, not a file"); it is empty otherwise. A pipe or a device is
// never waited on.
bool ReadSettingsValue(const std::string& path, const std::string& section, const std::string& key, std::string& value,
                       std::string& problem);
