#include "drawingprocess.h"

#include <sys/auxv.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* COMPILE_VARIABLE = "GALLIVM_PERF";
constexpr const char* QUICK_COMPILES = "nopt";
constexpr const char* TUNABLES_VARIABLE = "GLIBC_TUNABLES";
constexpr const char* HUGE_PAGES_TUNABLE = "glibc.malloc.hugetlb";
constexpr const char* HUGE_PAGES = "glibc.malloc.hugetlb=1";
constexpr const char* OWN_PROGRAM = "/proc/self/exe";

}  // namespace

void PrepareDrawingProcess(char** argv)
{
    setenv(COMPILE_VARIABLE, QUICK_COMPILES, 0);
    const char* tunables = std::getenv(TUNABLES_VARIABLE);
    if (tunables && std::strstr(tunables, HUGE_PAGES_TUNABLE))
        return;
    // A secure program (set-user-ID) loses its tunables at the start: starting
    // over would never end.
    if (!argv || !argv[0] || getauxval(AT_SECURE))
        return;
    const std::string value = tunables && *tunables ? std::string(tunables) + ":" + HUGE_PAGES : HUGE_PAGES;
    setenv(TUNABLES_VARIABLE, value.c_str(), 1);
    execv(OWN_PROGRAM, argv);  // returns only when the start-over failed
}
