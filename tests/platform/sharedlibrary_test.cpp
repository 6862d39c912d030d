#include "devicenode.h"
#include "hanglimit.h"
#include "scratchdir.h"
#include "sharedlibrary.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <utility>
#include <vector>

// A library named by a path is looked at before the loader opens it: a named
// pipe there would hold the load in its open for good, a device or a folder is
// no library either. Each is "not there" at once, and the reason says what is
// there. Each load runs in a child that the alarm ends should it wait.
TEST(SharedLibrary, OnlyAFileIsHandedToTheLoader)
{
    ScratchDir d;
    std::vector<std::pair<std::string, std::string>> cases;  // the path, the reason
    for (const NodeInPlace& node : PipeAndDeviceNamed(d.Path(), "lib.so"))
        cases.emplace_back(node.path, node.path + " is " + node.kind + ", not a file");
    std::filesystem::create_directories(d / "folder.so");
    cases.emplace_back(d / "folder.so", d / "folder.so is a folder, not a file");
    cases.emplace_back(d / "missing.so", d / "missing.so: No such file or directory");
    for (const auto& [path, expected] : cases)
        EXPECT_EXIT(
            {
                LimitChildTime();
                std::string error;
                void* library = OpenSharedLibrary(path, error);
                std::fprintf(stderr, "%s\n", error.c_str());
                _exit(!library && error == expected ? 0 : 1);
            },
            testing::ExitedWithCode(0), "")
            << path;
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
