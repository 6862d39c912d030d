#pragma once
// Assertions of the engine whose reported text is given explicitly (the
// system's own wording, such as "n<Size"), not the C++ expression.

#include "fatalerror.h"

#define BKASSERT_TEXT(expr, text)                                                                                      \
    ((expr) ? static_cast<void>(0) : AssertFailed((text), BKSourceName(__FILE__), __LINE__))
