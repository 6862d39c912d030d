/*
 * Checks that the profiler keys its entries by code address and names them through a lookup hook,
 * marking a repeated name with '*'. Each frame, an entry's ticks feed statistics that can be read
 * by index, and entries are ranked by their mean. The entry and exit hooks keep a chain of running
 * functions, printed by GetProfileCallStack and included in fatal reports. The name hook and the
 * profiling switch are global, so each test sets them and resets them before it ends.
 */
#include "profile.h"

#include "fatalerror.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The lookup maps an address by its offset from ProfileCodeBase: offset 500 is Update and every
// other offset is Draw. This makes two entries collide on one name.
const char* NameOf(uintptr_t address)
{
    // Two functions share the name Draw; a third is called Update.
    const uintptr_t offset = address - ProfileCodeBase();
    return offset == 500 ? "Update" : "Draw";
}

}  // namespace

// With nothing entered, the call stack text is just a newline.
TEST(Profiler, EmptyCallStackIsOneLineBreak) { EXPECT_STREQ(GetProfileCallStack(), "\n"); }

TEST(Profiler, RecordsNamesStatisticsAndCallChain)
{
    SetProfileNameLookup(NameOf);
    const uintptr_t base = ProfileCodeBase();
    FUNCTIONPROFILE* first = GetProfilingData(base + 100);
    FUNCTIONPROFILE* second = GetProfilingData(base + 200);
    EXPECT_STREQ(first->Name, "Draw");
    // The second address also resolves to Draw, so its entry is named "Draw*". Looking up the
    // first address again returns the existing entry rather than making a new one.
    EXPECT_STREQ(second->Name, "Draw*");
    EXPECT_EQ(GetProfilingData(base + 100), first);

    // 250,000 ticks in one frame make x = 25.
    first->Ticks = 250000;
    // UpdateProfileStats turns the frame's ticks into a sample at 10000 ticks per unit, and stat
    // index 3 reads that sample back.
    UpdateProfileStats(1);
    EXPECT_FLOAT_EQ(GetProfileStat(first, 3), 25.0f);

    // After a reset, three frames give the samples 10, 20 and 30. Stat 1 is their mean, 20, and
    // Stat 2 ≈ 8.16 is sqrt(200/3), the population deviation. Stat 0 ≈ 28.16 matches the mean plus
    // the deviation.
    ResetProfileStats();
    for (uint64_t x : {10u, 20u, 30u}) {
        first->Ticks = x * 10000;
        UpdateProfileStats(1);
    }
    EXPECT_FLOAT_EQ(first->Stat[1], 20.0f);
    EXPECT_FLOAT_EQ(first->Stat[4], 30.0f);
    EXPECT_FLOAT_EQ(first->Stat[6], 60.0f);
    EXPECT_NEAR(first->Stat[5], 66.67f, 0.01f);
    EXPECT_NEAR(first->Stat[2], 8.16f, 0.01f);
    EXPECT_NEAR(first->Stat[0], 28.16f, 0.01f);
    EXPECT_EQ(GetProfile(0), first);  // sorted by the mean, largest first

    // Stat names are looked up by index; index 7 has no name and returns the fallback text.
    EXPECT_STREQ(GetProfileStatName(1), "AM");
    EXPECT_STREQ(GetProfileStatName(7), "unsupported field!");

    // The chain is listed outermost first, numbered from 1, after a leading newline, and each exit
    // hook removes the innermost entry.
    EnableProfiling();
    ProfileEntryHook(base + 500);
    ProfileEntryHook(base + 100);
    EXPECT_STREQ(GetProfileCallStack(), "\n1. Update\n2. Draw\n");
    ProfileExitHook();
    ProfileExitHook();
    DisableProfiling();
    EXPECT_STREQ(GetProfileCallStack(), "\n");
    // Clearing the hook keeps later tests from seeing this lookup.
    SetProfileNameLookup(nullptr);
}

TEST(ProfilerDeathTest, StatIndexOutOfRange)
{
    FUNCTIONPROFILE p;
    // Indices of 10 and above fail the index check and end the process.
    EXPECT_EXIT(GetProfileStat(&p, 10), testing::ExitedWithCode(255), "index<10");
}

// A fatal report carries the functions running at the time.
TEST(ProfilerDeathTest, FatalReportsShowTheCallStack)
{
    SetProfileNameLookup(NameOf);
    const uintptr_t base = ProfileCodeBase();
    EnableProfiling();
    ProfileEntryHook(base + 500);
    ProfileEntryHook(base + 100);
    EXPECT_EXIT(ErrorMessage("Boom", "x.cpp", 12), testing::ExitedWithCode(255),
                "Trace stack:\n\n1\\. Update\n2\\. Draw\n");
    // The death test's report runs in a child process, so the parent still holds both entries and
    // must unwind them here.
    ProfileExitHook();
    ProfileExitHook();
    DisableProfiling();
    SetProfileNameLookup(nullptr);
}
