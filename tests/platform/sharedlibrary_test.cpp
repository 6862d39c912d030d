#include "devicenode.h"
#include "hanglimit.h"
#include "scratchdir.h"
#include "sharedlibrary.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

// A library named by a path is looked at before the loader opens it: a named
// pipe there would hold the load in its open for good, a device or a folder is
// no library either. Each is "not there" at once, and the reason says what is
// there. Each load runs in a child that the alarm ends should it wait.
TEST(SharedLibrary, OnlyAFileIsHandedToTheLoader)
{
    ScratchDir d;
    ASSERT_EQ(mkfifo((d / "pipe.so").c_str(), 0600), 0);
    const bool device = MakePrivateDevice(d / "device.so");
    std::filesystem::create_directories(d / "folder.so");
    const struct {
        const char* name;
        std::string expected;
    } cases[] = {
        {"pipe.so", d / "pipe.so is a named pipe, not a file"},
        {"device.so", d / "device.so is a character device, not a file"},
        {"folder.so", d / "folder.so is a folder, not a file"},
        {"missing.so", d / "missing.so: No such file or directory"},
    };
    for (const auto& c : cases) {
        if (std::string(c.name) == "device.so" && !device)
            continue;  // device nodes need root
        EXPECT_EXIT(
            {
                LimitChildTime();
                std::string error;
                void* library = OpenSharedLibrary(d / c.name, error);
                std::fprintf(stderr, "%s\n", error.c_str());
                _exit(!library && error == c.expected ? 0 : 1);
            },
            testing::ExitedWithCode(0), "")
            << c.name;
    }
}

// A file is loaded as before, and one that is no library gives the loader's reason.
TEST(SharedLibrary, AFileIsLoadedByTheLoader)
{
    Dl_info where{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(static_cast<double (*)(double)>(&std::cos)), &where), 0);
    std::string error;
    void* library = OpenSharedLibrary(where.dli_fname, error);
    ASSERT_NE(library, nullptr) << error;
    EXPECT_NE(FindLibraryEntry(library, "cos"), nullptr);
    CloseSharedLibrary(library);

    ScratchDir d;
    d.Write("text.so", "no library");
    EXPECT_EQ(OpenSharedLibrary(d / "text.so", error), nullptr);
    EXPECT_NE(error.find(d / "text.so"), std::string::npos) << error;
}
