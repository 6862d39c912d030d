#pragma once
// The controller's reports name the source "control".

#include "fatalerror.h"

#define CONTROL_ASSERT(expr, text) ((expr) ? static_cast<void>(0) : AssertFailed((text), "control", __LINE__))
#define CONTROL_ERROR(message) ErrorMessage((message), "control", __LINE__)
