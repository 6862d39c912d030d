// Binding of the render-driver library: the four failures, the handle's
// assertions and the fault handlers.

#include "devicenode.h"
#include "fatalerror.h"
#include "handle.h"
#include "hanglimit.h"
#include "init.h"
#include "literalpattern.h"
#include "logfile.h"
#include "scratchdir.h"

#include <cstdlib>
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <ostream>
#include <string>

namespace {

// Death tests end with the fatal reporters' status -1.
const auto FatalExit = testing::ExitedWithCode(255);

struct BindingFailure {
    const char* Name;
    const char* Library;
    const char* Text;
};

void PrintTo(const BindingFailure& f, std::ostream* os) { *os << f.Name; }

class BindingFailures : public testing::TestWithParam<BindingFailure> {};

TEST_P(BindingFailures, EndTheProgramWithTheirText)
{
    const BindingFailure& f = GetParam();
    EXPECT_EXIT(LoadRenderDriver(f.Library, nullptr, nullptr), FatalExit, f.Text);
}

INSTANTIATE_TEST_SUITE_P(
    Binding, BindingFailures,
    testing::Values(BindingFailure{"MissingFile", "/nonexistent/librendrv.so", "Cannot open rendrv\\.dll"},
                    BindingFailure{"MissingDll", "nosuchdriver.dll", "Cannot open rendrv\\.dll"},
                    BindingFailure{"NoEntry", NOENTRY_DRIVER, "Cannot load rendrv\\.dll"},
                    BindingFailure{"NoObject", NULL_DRIVER,
                                   "Cannot initialize DirectX 9\\. Please make sure DirectX 9 is installed properly!"},
                    BindingFailure{"WrongVersion", WRONGVERSION_DRIVER,
                                   "Cannot initialize DirectX 9\\. Wrong \\.dll interface definititon\\."}),
    [](const testing::TestParamInfo<BindingFailure>& info) { return std::string(info.param.Name); });

// A named pipe in place of the driver would hold the start in the loader's
// open, before any window: a pipe or a device is no driver, ended at once as a
// missing one is, and the log and the report say what stands there.
TEST(Binding, APipeOrADeviceIsNoDriver)
{
    ScratchDir d;
    for (const NodeInPlace& node : PipeAndDeviceNamed(d.Path(), "librendrv.so"))
        EXPECT_EXIT(
            {
                LimitChildTime();
                BKLog = new LogFile(d / "test.log");
                LoadRenderDriver(node.path.c_str(), nullptr, nullptr);
            },
            FatalExit,
            "/librendrv\\.so is " + node.kind + ", not a file\n(.|\n)*Cannot open rendrv\\.dll\nCouldn't load " +
                LiteralPattern(node.path) + ": it is " + node.kind + ", not a file\n")
            << node.kind;
}

// A driver that cannot be opened is named with the system's reason, on a line
// after the fatal text: a file that is not there, a file that is no library
// (the loader's own words), and a library named by the environment variable.
TEST(Binding, ADriverThatCannotBeOpenedIsNamedWithTheReason)
{
    ScratchDir d;
    const std::string notALibrary = d / "librendrv.so";
    d.Write("librendrv.so", std::string(256, 'x'));
    struct Case {
        const char* what;
        std::string library, overrideName, line;
    } cases[] = {
        {"missing", "/nonexistent/librendrv.so", "",
         "Couldn't load /nonexistent/librendrv.so: No such file or directory"},
        {"no library", notALibrary, "", "Couldn't load " + notALibrary + ": invalid ELF header"},
        {"named by the variable", "rendrv.dll", "/nonexistent/librendrv.so",
         "Couldn't load /nonexistent/librendrv.so (named by BRAKKON_RENDER_DRIVER): No such file or directory"},
    };
    for (const Case& c : cases)
        EXPECT_EXIT(
            {
                if (c.overrideName.empty())
                    unsetenv("BRAKKON_RENDER_DRIVER");
                else
                    setenv("BRAKKON_RENDER_DRIVER", c.overrideName.c_str(), 1);
                LoadRenderDriver(c.library.c_str(), nullptr, nullptr);
            },
            FatalExit, LiteralPattern("Cannot open rendrv.dll\n" + c.line + "\n(this message was produced in:\n"))
            << c.what;
}

// A bare name is looked for in every place, and each place says why it gave
// no driver: the loader's search by the name alone.
TEST(Binding, EveryPlaceTriedForABareNameIsNamed)
{
    EXPECT_EXIT(
        {
            unsetenv("BRAKKON_RENDER_DRIVER");
            LoadRenderDriver("nosuchdriver.dll", nullptr, nullptr);
        },
        FatalExit,
        "Cannot open rendrv\\.dll\nCouldn't load /[^\n]*/libnosuchdriver\\.so: No such file or directory\n"
        "Couldn't load libnosuchdriver\\.so through the system's library search: cannot open shared object "
        "file: No such file or directory\n"
        "Couldn't load /[^\n]*/rendrv/libnosuchdriver\\.so: No such file or directory\n\\(this message");
}

TEST(Binding, DllNamesBecomeSharedLibraryNames)
{
    EXPECT_EQ(DriverLibraryFileName("rendrv.dll"), "librendrv.so");
    EXPECT_EQ(DriverLibraryFileName("RENDRV.DLL"), "libRENDRV.so");
    EXPECT_EQ(DriverLibraryFileName("/x/librendrv_record.so"), "/x/librendrv_record.so");
}

TEST(Binding, StoresTheDriverOnce)
{
    EXPECT_EXIT(
        {
            LoadRenderDriver(RECORD_DRIVER, nullptr, nullptr);
            if (RenderDriver->GetInterfaceVersion() == RENDRV_INTERFACE_VERSION)
                std::fprintf(stderr, "bound\n");
            LoadRenderDriver(RECORD_DRIVER, nullptr, nullptr);
        },
        FatalExit, "bound\n(.|\n)*Assertion failed!\nx==0\n");
}

TEST(Binding, BindsTheOpenGLDriverByItsWindowsName)
{
    // Found in this build's driver folder; opens its window.
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    EXPECT_EXIT(
        {
            WindowHandle window = LoadRenderDriver("rendrv.dll", nullptr, nullptr);
            DRIVERMODE mode;
            RenderDriver->GetDisplayMode(&mode, -1);
            bool ok = window != nullptr && mode.Width == 640 && mode.Height == 480 && mode.RefreshRate == 0;
            _exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(Binding, HandleBeforeBindingIsAnAssertion)
{
    EXPECT_EXIT(RenderDriver->Present(), FatalExit, "Assertion failed!\nx\n");
}

struct FaultCase {
    const char* Name;
    int Signal;
    const char* Text;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.Name; }

class FaultHandler : public testing::TestWithParam<FaultCase> {};

TEST_P(FaultHandler, ReportsTheSignal)
{
    const FaultCase& c = GetParam();
    EXPECT_EXIT(
        {
            LoadRenderDriver(RECORD_DRIVER, nullptr, nullptr);
            FaultSignalHandler(c.Signal);
        },
        FatalExit, c.Text);
}

INSTANTIATE_TEST_SUITE_P(Signals, FaultHandler,
                         testing::Values(FaultCase{"MemoryFault", SIGSEGV, "An illegal memory reference is detected"},
                                         FaultCase{"IllegalInstruction", SIGILL, "illegal instruction encountered\\."},
                                         FaultCase{"OtherSignal", SIGFPE, "Unknown system signal detected\\."}),
                         [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.Name); });

TEST(FaultHandlerInstalled, ReportsARealMemoryFault)
{
    EXPECT_EXIT(
        {
            LoadRenderDriver(RECORD_DRIVER, nullptr, nullptr);
            std::raise(SIGSEGV);
        },
        FatalExit, "An illegal memory reference is detected");
}

TEST(FaultHandlerInstalled, AFaultDuringAReportEndsTheProcessAtOnce)
{
    // Before the mend the handler returned to the faulting store, forever;
    // the alarm ends such a child instead of the test run.
    EXPECT_EXIT(
        {
            alarm(20);
            LoadRenderDriver(RECORD_DRIVER, nullptr, nullptr);
            InFatalError = 1;
            volatile uintptr_t address = 16;
            *reinterpret_cast<volatile int*>(address) = 1;
        },
        FatalExit, "");
}

}  // namespace
