// The drawing programs start with quick shader compiles and huge pages for
// malloc, starting over once for the tunable glibc reads only at a start; what
// the user set wins, and nothing starts over twice.
#include "scratchdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

struct ProbeRun {
    std::string output;
    std::string starts;
};

// The probe under "env": the two variables taken away, then given as the case says.
ProbeRun RunProbe(const std::string& variables)
{
    ScratchDir dir;
    const std::string command = "env -u GALLIVM_PERF -u GLIBC_TUNABLES " + variables + " '" + DRAWING_PROCESS_PROBE +
                                "' '" + (dir / "starts") + "' 'two words' last";
    ProbeRun run;
    if (FILE* out = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, out))
            run.output += buffer;
        EXPECT_EQ(pclose(out), 0) << command;
    }
    run.starts = dir.Read("starts");
    return run;
}

}  // namespace

TEST(DrawingProcess, StartsOverOnceWithWhatTheUserHasNotSet)
{
    struct Case {
        const char* variables;
        const char* compiles;
        const char* tunables;
        const char* starts;
    } cases[] = {
        {"", "nopt", "glibc.malloc.hugetlb=1", "start\nstart\n"},
        {"GLIBC_TUNABLES=glibc.malloc.tcache_count=0", "nopt", "glibc.malloc.tcache_count=0:glibc.malloc.hugetlb=1",
         "start\nstart\n"},
        {"GLIBC_TUNABLES=glibc.malloc.hugetlb=0", "nopt", "glibc.malloc.hugetlb=0", "start\n"},
        {"GALLIVM_PERF=no_quad_lod GLIBC_TUNABLES=glibc.malloc.hugetlb=1", "no_quad_lod", "glibc.malloc.hugetlb=1",
         "start\n"},
    };
    for (const Case& c : cases) {
        const ProbeRun run = RunProbe(c.variables);
        EXPECT_EQ(run.output, std::string("GALLIVM_PERF=") + c.compiles + "\nGLIBC_TUNABLES=" + c.tunables +
                                  "\nargument two words\nargument last\n")
            << c.variables;
        EXPECT_EQ(run.starts, c.starts) << c.variables;
    }
}
