// Starts as a drawing program does, then reports what it runs with: each start
// adds a line to the file named by its first argument (so a start-over shows as
// two), and standard output gets the two variables and the arguments. A fourth
// start ends the probe with status 3 (a start-over that never ends).
#include "drawingprocess.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int MAX_STARTS = 3;

const char* Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "(unset)";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    int count = 0;
    if (FILE* starts = std::fopen(argv[1], "a+")) {
        char line[16];
        while (std::fgets(line, sizeof line, starts))
            ++count;
        std::fputs("start\n", starts);
        std::fclose(starts);
    }
    if (count >= MAX_STARTS)
        return 3;
    PrepareDrawingProcess(argv);
    std::printf("GALLIVM_PERF=%s\nGLIBC_TUNABLES=%s\n", Variable("GALLIVM_PERF"), Variable("GLIBC_TUNABLES"));
    for (int i = 2; i < argc; ++i)
        std::printf("argument %s\n", argv[i]);
    return 0;
}
