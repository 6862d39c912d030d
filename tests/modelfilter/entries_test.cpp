// The plug-in as the host loads it: every entry looked up by name and called.
#include "devicenode.h"
#include "filterfixture.h"
#include "hanglimit.h"

#include <unistd.h>

#include <cstdio>
#include <memory>

namespace {

// Each value entry must return its constant whatever the argument; 0, 1 and all bits set are tried
// on each entry.
TEST_F(FilterTest, ValueEntriesGiveTheHostsConstants)
{
    // Loaded is false when the fixture could not open the plug-in, and Error gives the reason.
    ASSERT_TRUE(plugin.Loaded()) << plugin.Error();
    struct Case {
        const char* name;
        FilterValueProc entry;
        uint32_t expected;
    };
    const Case cases[] = {
        {"Capabilities", plugin.Capabilities, 0x106E107Au},
        {"Supports", plugin.Supports, 3u},
        {"DynamicLoading", plugin.DynamicLoading, 1u},
    };
    for (const Case& c : cases)
        for (uint32_t argument : {0u, 1u, 0xFFFFFFFFu})
            EXPECT_EQ(c.entry(argument), c.expected) << c.name;
}

TEST_F(FilterTest, TextEntriesGiveExtensionAndFilterMask)
{
    ASSERT_TRUE(plugin.Loaded()) << plugin.Error();
    // Index 0 gives the extension without a dot.
    EXPECT_STREQ(plugin.GetFilterExtension(0), "p3d");
    // The file dialog's filter keeps its trailing "|".
    EXPECT_STREQ(plugin.GetFilterMask(7), "Brakkon (*.p3d)|*.p3d|");
    // EXPECT_EQ compares the returned pointers here, so indexes 0 and 1 must give the very same
    // text buffer.
    EXPECT_EQ(plugin.GetFilterMask(0), plugin.GetFilterMask(1));
}

TEST_F(FilterTest, ImportAndExportEntriesMoveAModel)
{
    // The host and its game folder are set up before the model goes through both entries.
    UseHost();
    StoreGameFolder();
    ResetModel();
    AddBoxMesh("main", 15, {0, 0, 0}, 1, 0.5f, 2, {{"body.tga", Gouraud}});
    WriteModel(dir / "in.p3d");
    // Import returns 1 on success and Export returns 256. The empty list of message boxes shows
    // that neither reported a problem.
    EXPECT_EQ(plugin.Import((dir / "in.p3d").c_str(), &window, &objects, 0, &direct3d, 0, 0, 0), 1);
    EXPECT_EQ(objects.ObjectCount(), 1);
    EXPECT_EQ(plugin.Export((dir / "out.p3d").c_str(), &window, &objects, 0, &direct3d, 1, 0, 0), 256);
    EXPECT_TRUE(dir.Exists("out.p3d"));
    EXPECT_TRUE(window.boxes.empty());
}

// Runs the test host on the plug-in with the given arguments, placing the environment assignments
// before the command. Stderr is merged into the output, which is read until the pipe ends, and
// pclose's status is handed back.
std::string RunHost(const std::string& arguments, const std::string& environment, int& status)
{
    std::string command = environment + " " + ZMTESTHOST_PATH + " " + MODELFILTER_PATH + " " + arguments + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string output;
    char buffer[256];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0)
        output.append(buffer, n);
    // release hands the stream to this pclose, so the unique_ptr does not close it a second time.
    status = pclose(pipe.release());
    return output;
}

TEST_F(FilterTest, TestHostProgramLoadsThePlugIn)
{
    int status = -1;
    std::string out = RunHost("info", "", status);
    EXPECT_EQ(status, 0) << out;
    // The info command prints the entries' values as text, and that text is searched for here.
    EXPECT_NE(out.find("Capabilities 0x106E107A"), std::string::npos) << out;
    EXPECT_NE(out.find("Mask Brakkon (*.p3d)|*.p3d|"), std::string::npos) << out;
}

TEST_F(FilterTest, TestHostProgramRoundTripKeepsTheBytes)
{
    ResetModel();
    AddBoxMesh("main", 15, {0, 0, 0}, 1.5f, 0.5f, 2, {{"body.tga", Gouraud}, {"glass.tga", Shining}});
    P3DModelSize = {3, 1, 4};
    std::vector<uint8_t> original = WriteModel(dir / "in.p3d");
    int status = -1;
    // No settings file: the host's folder is unknown, which the plug-in says once.
    std::string out =
        RunHost("roundtrip " + (dir / "in.p3d") + " " + (dir / "out.p3d"), "XDG_CONFIG_HOME=" + (dir / "none"), status);
    EXPECT_EQ(status, 0) << out;
    // With XDG_CONFIG_HOME pointing at a missing folder, there is no settings file and the plug-in
    // prints its folder message, yet the round trip still writes identical bytes.
    EXPECT_NE(out.find("Zmodeler path not found!"), std::string::npos) << out;
    EXPECT_EQ(ReadBytes(dir / "out.p3d"), original);
}

// A named pipe in place of the plug-in would hold the host in the loader's
// open; a pipe or a device is no plug-in, said at once with what stands there.
TEST(FilterHost, APipeOrADeviceIsNoPlugIn)
{
    ScratchDir d;
    for (const NodeInPlace& node : PipeAndDeviceNamed(d.Path(), "libmodelfilter.so")) {
        const std::string expected = node.path + " is " + node.kind + ", not a file";
        // Each node is probed in a child process with a time limit, so a loader stuck on a pipe
        // ends the child rather than the test; exit code 0 means the load failed with exactly the
        // expected message.
        EXPECT_EXIT(
            {
                LimitChildTime();
                FilterPlugin plugin(node.path);
                std::fprintf(stderr, "%s\n", plugin.Error().c_str());
                _exit(!plugin.Loaded() && plugin.Error() == expected ? 0 : 1);
            },
            testing::ExitedWithCode(0), "")
            << node.kind;
    }
}

}  // namespace
