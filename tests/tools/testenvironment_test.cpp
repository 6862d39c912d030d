// A test program takes the environment ctest gives it as defaults when it is
// started by hand, sets them before its own constructors run and never starts over:
// started through the dynamic loader, as valgrind starts it (its own program
// file is then the loader's), it runs as it is. A variable set at start wins.
#include "scratchdir.h"

#include <elf.h>
#include <link.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The dynamic loader named in this program's header; the probe is built alike.
std::string DynamicLoader()
{
    std::string loader;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            for (int i = 0; i < info->dlpi_phnum; ++i)
                if (info->dlpi_phdr[i].p_type == PT_INTERP)
                    *static_cast<std::string*>(out) =
                        reinterpret_cast<const char*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
            return 1;  // the first entry is the program itself
        },
        &loader);
    return loader;
}

struct ProbeRun {
    std::string output;
    std::string starts;
    int status = -1;
};

ProbeRun RunProbe(const std::string& prefix)
{
    ScratchDir dir;
    const std::string command =
        "env -u BRAKKON_PROBE_DEFAULT " + prefix + " '" + TEST_ENVIRONMENT_PROBE + "' '" + (dir / "starts") + "'";
    ProbeRun run;
    if (FILE* out = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, out))
            run.output += buffer;
        run.status = pclose(out);
    }
    run.starts = dir.Exists("starts") ? dir.Read("starts") : "";
    return run;
}

}  // namespace

TEST(TestEnvironment, DefaultsAreSetBeforeConstructorsWithoutStartingOver)
{
    const std::string loader = DynamicLoader();
    ASSERT_FALSE(loader.empty());
    struct Case {
        std::string prefix;
        const char* value;
    } cases[] = {
        {"", "from the program"},
        {"'" + loader + "'", "from the program"},
        {"BRAKKON_PROBE_DEFAULT='from the user'", "from the user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        const ProbeRun run = RunProbe(c.prefix);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, std::string("constructor ") + c.value + "\nmain " + c.value + "\n");
        EXPECT_EQ(run.starts, "start\n");
    }
}
