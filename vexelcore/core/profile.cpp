/*
 * Measures time per function in instrumented builds. The compiler's enter and exit hooks at the
 * end pass each function address to ProfileEntryHook and ProfileExitHook. Those hooks find or
 * create a FUNCTIONPROFILE through GetProfilingData and charge elapsed counter ticks to the record
 * on top of a call stack. All state sits in one ProfilerState reached through State(), and nothing
 * is counted until EnableProfiling stores the enabled value. Once per frame UpdateProfileStats
 * turns the gathered ticks into statistics and re-sorts the list, which the Get functions then
 * read for display.
 */
#include "profile.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <memory>
#include <string>
#include <vector>

#include "enginechecks.h"
#include "fatalerror.h"

namespace {

// Table maps a code slot to its record for direct lookup. List holds the same records in creation
// order until UpdateProfileStats sorts it. CallStack holds the records of the running functions,
// outermost first, and the hooks keep Current equal to its last element or null.
struct ProfilerState {
    std::unique_ptr<FUNCTIONPROFILE*[]> Table;
    std::vector<FUNCTIONPROFILE*> List;
    std::vector<FUNCTIONPROFILE*> CallStack;
    FUNCTIONPROFILE* Current = nullptr;
    // Counts UpdateProfileStats calls since the last reset; it is the divisor for the means.
    float Frames = 0;
    int32_t Enabled = 0;
    uint8_t SortField = 0;
    std::string CallStackText;
};

ProfilerState& State()
{
    static ProfilerState* state = new ProfilerState;  // lives for the whole run
    return *state;
}

// Reads the processor cycle counter on x86. Elsewhere it returns steady_clock ticks, whose unit is
// the clock's period, so the figures are not cycles there.
uint64_t ReadTimeStampCounter()
{
#if defined(__x86_64__) || defined(__i386__)
    return __builtin_ia32_rdtsc();
#else
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
}

// Returns the dynamic symbol name when dladdr finds one. Otherwise it returns "fn_" plus the hex
// address in a static buffer that the next call overwrites, so callers must copy the result at
// once, as GetProfilingData does.
const char* SymbolName(uintptr_t address)
{
    static char fallback[32];
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(address), &info) != 0 && info.dli_sname != nullptr)
        return info.dli_sname;
    std::snprintf(fallback, sizeof fallback, "fn_%zx", static_cast<size_t>(address));
    return fallback;
}

ProfileNameLookup NameLookup = SymbolName;

}  // namespace

uintptr_t ProfileCodeBase()
{
    // Computed once: the load base of the object holding this function, or 0 when dladdr fails, in
    // which case slots are raw addresses divided by 5.
    static const uintptr_t base = [] {
        Dl_info info{};
        if (dladdr(reinterpret_cast<void*>(&ProfileCodeBase), &info) != 0)
            return reinterpret_cast<uintptr_t>(info.dli_fbase);
        return uintptr_t{0};
    }();
    return base;
}

// A null lookup restores the default symbol lookup.
void SetProfileNameLookup(ProfileNameLookup lookup) { NameLookup = lookup ? lookup : SymbolName; }

FUNCTIONPROFILE* GetProfilingData(uintptr_t address)
{
    ProfilerState& s = State();
    if (!s.Table) {
        std::printf("Initiating runtime profiling...\n");
        // The value-initialised table starts all null and is only allocated on the first lookup.
        s.Table.reset(new FUNCTIONPROFILE*[PROFILE_TABLE_SLOTS]());
    }
    // Example: with a base of 0x400000, a function at 0x400064 lies 100 bytes in and takes slot
    // 20.
    const uintptr_t slot = (address - ProfileCodeBase()) / 5;
    if (slot >= PROFILE_TABLE_SLOTS)
        BKERROR("code size to large");
    if (s.Table[slot] == nullptr) {
        std::string name = NameLookup(address);
        // Every existing record with an equal name appends a star, and each comparison uses the
        // name as grown so far. With "draw" and then "draw*" already listed, a third "draw"
        // becomes "draw**".
        for (const FUNCTIONPROFILE* p : s.List)
            if (name == p->Name)
                name += "*";
        // The record owns a heap copy of the name, because the lookup's result may sit in a reused
        // buffer.
        auto* record = new FUNCTIONPROFILE;
        record->Name = new char[name.size() + 1];
        std::memcpy(record->Name, name.c_str(), name.size() + 1);
        s.Table[slot] = record;
        s.List.push_back(record);
        std::printf("Adding new function for profiling: %s()\n", name.c_str());
    }
    return s.Table[slot];
}

void ProfileEntryHook(uintptr_t address)
{
    ProfilerState& s = State();
    if (s.Enabled != PROFILING_ENABLED_VALUE)
        return;
    // The time is read before the lookup and Start is read after it, so the lookup and its
    // first-time printing are charged to no function.
    const uint64_t t = ReadTimeStampCounter();
    FUNCTIONPROFILE* record = GetProfilingData(address);
    // Charging the caller up to now, and restarting its clock on exit, makes Ticks exclusive time:
    // a function's ticks leave out its callees.
    if (s.Current)
        s.Current->Ticks += t - s.Current->Start;
    s.Current = record;
    s.CallStack.push_back(record);
    record->Calls += 1;
    record->Start = ReadTimeStampCounter();
}

void ProfileExitHook()
{
    ProfilerState& s = State();
    // Exits seen with no current record, such as those of functions entered before profiling was
    // enabled, are ignored.
    if (s.Enabled != PROFILING_ENABLED_VALUE || s.Current == nullptr)
        return;
    s.Current->Ticks += ReadTimeStampCounter() - s.Current->Start;
    BKASSERT_TEXT(!s.CallStack.empty(), "Size>0");
    s.CallStack.pop_back();
    // The caller resumes with a fresh Start so the callee's time is not charged to it as well.
    s.Current = s.CallStack.empty() ? nullptr : s.CallStack.back();
    if (s.Current)
        s.Current->Start = ReadTimeStampCounter();
}

String ProfileCallStackText() { return String(GetProfileCallStack()); }

void EnableProfiling()
{
    std::fprintf(stderr, "Enabling profiling functions\n");
    State().Enabled = PROFILING_ENABLED_VALUE;
    CallStackTextHook = ProfileCallStackText;  // the fatal reports show the running functions
}

void DisableProfiling()
{
    std::fprintf(stderr, "Disabling profiling functions\n");
    State().Enabled = 0;
}

bool IsProfilingEnabled() { return State().Enabled == PROFILING_ENABLED_VALUE; }

void SetCurrentProfileName(char* name)
{
    ProfilerState& s = State();
    if (s.Enabled != PROFILING_ENABLED_VALUE)
        return;
    BKASSERT_TEXT(s.Current != nullptr, "Current");
    // Only the pointer is stored, so the text must outlive the record. It replaces the looked-up
    // name of the running function.
    s.Current->Name = name;
}

void UpdateProfileStats(uint8_t sortField)
{
    ProfilerState& s = State();
    s.SortField = sortField;
    s.Frames += 1;
    for (FUNCTIONPROFILE* p : s.List) {
        // Integer division drops the fraction: 3,456,789 ticks give 345,678,900 / 1,000,000 = 345.
        const float x = static_cast<float>((p->Ticks * 100) / 1000000);
        // Slot 3 holds this frame's value, 4 its maximum, 6 the running sum and 1 the mean, and 5
        // holds the variance as the mean of squares minus the squared mean. Slot 2 is the
        // deviation, clamped before the root against rounding below zero, and 0 is mean plus
        // deviation. Example: values 2 then 4 give mean 3, variance 10 - 9 = 1 and slot 0 = 4.
        p->Stat[3] = x;
        if (x > p->Stat[4])
            p->Stat[4] = x;
        p->Stat[6] += x;
        p->Stat[1] = p->Stat[6] / s.Frames;
        p->Ticks = 0;
        p->SumOfSquares += x * x;
        p->Stat[5] = p->SumOfSquares / s.Frames - p->Stat[1] * p->Stat[1];
        p->Stat[2] = std::sqrt(std::max(p->Stat[5], 0.0f));
        p->Stat[0] = p->Stat[1] + p->Stat[2];
    }
    // Sorts descending by the chosen stat and falls back to stat 0 for a field of 10 or more. It
    // compares and swaps every pair in place.
    const int field = sortField < NUM_PROFILE_STATS ? sortField : 0;
    for (size_t i = 0; i < s.List.size(); ++i)
        for (size_t j = i + 1; j < s.List.size(); ++j)
            if (s.List[i]->Stat[field] < s.List[j]->Stat[field])
                std::swap(s.List[i], s.List[j]);
}

// Clears the statistics and call counts but keeps the records, the table and the names.
void ResetProfileStats()
{
    ProfilerState& s = State();
    for (FUNCTIONPROFILE* p : s.List) {
        p->Ticks = 0;
        std::fill(std::begin(p->Stat), std::end(p->Stat), 0.0f);
        p->SumOfSquares = 0;
        p->Calls = 0;
    }
    s.Frames = 0;
}

int GetProfileCount() { return static_cast<int>(State().List.size()); }

FUNCTIONPROFILE* GetProfile(int index)
{
    ProfilerState& s = State();
    BKASSERT_TEXT(index >= 0 && index < static_cast<int>(s.List.size()), "n<Size");
    return s.List[static_cast<size_t>(index)];
}

float GetProfileStat(const FUNCTIONPROFILE* profile, int index)
{
    BKASSERT_TEXT(index >= 0 && index < NUM_PROFILE_STATS, "index<10");
    return profile->Stat[index];
}

// Indices 0 to 6 name the stats written by UpdateProfileStats; any other index gets a fixed
// message.
const char* GetProfileStatName(int index)
{
    static const char* const names[] = {"AM+s", "AM", "s", "x", "MAX", "s\xc2\xb2", "SUM"};
    if (index < 0 || index > LAST_NAMED_PROFILE_STAT)
        return "unsupported field!";
    return names[index];
}

// Rebuilds the text in the shared string on each call, so the pointer is valid only until the next
// call. Example: main calling draw gives "\n1. main\n2. draw\n".
const char* GetProfileCallStack()
{
    ProfilerState& s = State();
    s.CallStackText = "\n";
    int n = 1;
    for (const FUNCTIONPROFILE* p : s.CallStack)
        s.CallStackText += std::to_string(n++) + ". " + p->Name + "\n";
    return s.CallStackText.c_str();
}

extern "C" {
// GCC and Clang call these hooks in code built with -finstrument-functions. The
// no_instrument_function attribute keeps the hooks themselves from being instrumented.
__attribute__((no_instrument_function)) void __cyg_profile_func_enter(void* fn, void*)
{
    ProfileEntryHook(reinterpret_cast<uintptr_t>(fn));
}
__attribute__((no_instrument_function)) void __cyg_profile_func_exit(void*, void*) { ProfileExitHook(); }
}
