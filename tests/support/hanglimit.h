#pragma once
// For death tests of readers that once spun forever on a damaged file: called
// first thing in the child, the alarm ends a child that still spins (by
// SIGALRM, so the expected exit is not met) instead of hanging the test run.
// The limit is generous; a reader that stops needs a tiny part of it.

#include <unistd.h>

constexpr unsigned HANG_LIMIT_SECONDS = 60;

inline void LimitChildTime() { alarm(HANG_LIMIT_SECONDS); }
