#pragma once
// The sound engine's reports name the source "sound".

#include "fatalerror.h"

#define SOUND_ASSERT(expr, text) ((expr) ? static_cast<void>(0) : AssertFailed((text), "sound", __LINE__))
#define SOUND_ERROR(message) ErrorMessage((message), "sound", __LINE__)
#define SOUND_ERRORSTRING(message, name, value) ErrorMessageString((message), (name), (value), "sound", __LINE__)
