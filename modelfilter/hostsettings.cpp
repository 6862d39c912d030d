/*
 * Routes setting lookups to the user's settings file through the generic reader.
 */
#include "hostsettings.h"

#include "usersettings.h"

String SettingsFilePath() { return UserSettingsPath(); }

bool ReadSetting(const String& section, const String& key, String& value, String& problem)
{
    return ReadSettingsValue(SettingsFilePath(), section, key, value, problem);
}
