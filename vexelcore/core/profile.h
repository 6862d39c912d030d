#pragma once
// The function profiler: per-function processor time per frame, fed by the
// entry and exit hooks of instrumented functions, and the chain of functions
// running right now (the "Trace stack" of the fatal reports). Nothing in the
// engine-based programs is instrumented, so the chain normally stays empty.

#include <cstddef>
#include <cstdint>

#include "bkstring.h"

constexpr int32_t PROFILING_ENABLED_VALUE = 2005;
constexpr size_t PROFILE_TABLE_SLOTS = 8388608;  // code address / 5 must stay below this
constexpr int NUM_PROFILE_STATS = 10;
constexpr int LAST_NAMED_PROFILE_STAT = 6;

struct FUNCTIONPROFILE {
    char* Name = nullptr;
    uint64_t Start = 0;
    float Stat[NUM_PROFILE_STATS] = {};
    float SumOfSquares = 0;
    uint64_t Ticks = 0;
    uint32_t Calls = 0;
};

// Hooks: address is the function's code address. Its table slot is its distance
// from the start of the program's code (ProfileCodeBase) divided by 5.
uintptr_t ProfileCodeBase();
void ProfileEntryHook(uintptr_t address);
void ProfileExitHook();

FUNCTIONPROFILE* GetProfilingData(uintptr_t address);
void EnableProfiling();
void DisableProfiling();
bool IsProfilingEnabled();
void SetCurrentProfileName(char* name);
void UpdateProfileStats(uint8_t sortField);
void ResetProfileStats();
int GetProfileCount();
FUNCTIONPROFILE* GetProfile(int index);
float GetProfileStat(const FUNCTIONPROFILE* profile, int index);
const char* GetProfileStatName(int index);
// "\n" followed by "1. name\n", "2. name\n" ... from the outermost running function.
const char* GetProfileCallStack();
// The same as a String: the fatal reports' call-stack hook, which the engine
// and EnableProfiling put in place.
String ProfileCallStackText();

// How a function's name is found from its code address (symbol lookup by
// default); tests put their own in.
using ProfileNameLookup = const char* (*)(uintptr_t address);
void SetProfileNameLookup(ProfileNameLookup lookup);
