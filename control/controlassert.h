#pragma once
// The controller's checks: the system's assertion and fatal reports, which
// name the source file and line of the check like every report.

#include "fatalerror.h"

#define CONTROL_ASSERT(expr, text) BKASSERT_TEXT(expr, text)
#define CONTROL_ERROR(message) BKERROR(message)
