#pragma once
// The sound engine's checks: the system's assertion and fatal reports, which
// name the source file and line of the check like every report.

#include "fatalerror.h"

#define SOUND_ASSERT(expr, text) BKASSERT_TEXT(expr, text)
#define SOUND_ERROR(message) BKERROR(message)
#define SOUND_ERRORSTRING(message, name, value) BKERRORSTRING(message, name, value)
