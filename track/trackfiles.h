#pragma once
// Helpers of the track files: the calendar time a save stamps (replaceable in
// tests) and the file tests of the track folder.

#include "bkstring.h"

#include <cstdint>

// How the missing-file list and the log show an empty name of a file table.
constexpr const char* UNNAMED_FILE = "(no name)";

// Seconds since 1970-01-01 00:00 UTC; the system clock unless a test sets its own.
extern int32_t (*TrackCalendarTime)();

// True when the file (relative to the current folder, found ignoring case)
// can be written: it does not exist, or the process may write it.
bool IsTrackFileWritable(const String& name);
// Deletes every file in the folder whose name equals name ignoring case;
// returns the names deleted.
int DeleteFilesIgnoringCase(const String& folder, const String& name);
