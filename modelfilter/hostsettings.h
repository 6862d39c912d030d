#pragma once
// The kit's settings file, where the modeller host's folder is kept: the
// user's settings file (usersettings.h), $XDG_CONFIG_HOME/brakkon-modkit/settings.ini
// (~/.config/... when unset), lines "key = value" under "[section]" headers;
// ';' and '#' start comment lines. It is read line by line up to the key.

#include <string>

using String = std::string;

// The settings file's path ("" when neither variable is set).
String SettingsFilePath();

// The value of key in section (both compared ignoring case). False when there is
// no settings file, when it holds no such key, and when it is there but cannot
// be read: then problem names the file and says why ("... is a named pipe, not
// a file"); it is empty otherwise.
bool ReadSetting(const String& section, const String& key, String& value, String& problem);
