// A program with a compiled-in test environment of one variable that reports
// what it runs with. Its constructor adds a line to the file named by its first
// argument (a start-over shows as two) and notes the variable as the program's
// constructors see it; main prints that and the variable as main sees it.
#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* VARIABLE = "BRAKKON_PROBE_DEFAULT";

// Constant-initialised: it holds its text before any constructor runs.
char SeenByConstructor[64] = "(not run)";

const char* Variable()
{
    const char* value = std::getenv(VARIABLE);
    return value ? value : "(unset)";
}

__attribute__((constructor)) void NoteStart(int argc, char** argv, char**)
{
    if (argc > 1)
        if (FILE* starts = std::fopen(argv[1], "a")) {
            std::fputs("start\n", starts);
            std::fclose(starts);
        }
    std::snprintf(SeenByConstructor, sizeof SeenByConstructor, "%s", Variable());
}

}  // namespace

int main()
{
    std::printf("constructor %s\nmain %s\n", SeenByConstructor, Variable());
    return 0;
}
