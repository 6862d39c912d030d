// Binding of the render-driver library: the four failures, the handle's
// assertions and the fault handlers.

#include "fatalerror.h"
#include "handle.h"
#include "init.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdint>

namespace {

// Death tests end with the fatal reporters' status -1.
const auto FatalExit = testing::ExitedWithCode(255);

struct BindingFailure {
    const char* Library;
    const char* Text;
};

class BindingFailures : public testing::TestWithParam<BindingFailure> {};

TEST_P(BindingFailures, EndTheProgramWithTheirText)
{
    const BindingFailure& f = GetParam();
    EXPECT_EXIT(LoadRenderDriver(f.Library, nullptr, nullptr), FatalExit, f.Text);
}

INSTANTIATE_TEST_SUITE_P(
    Binding, BindingFailures,
    testing::Values(
        BindingFailure{"/nonexistent/librendrv.so", "Cannot open rendrv\\.dll"},
        BindingFailure{"nosuchdriver.dll", "Cannot open rendrv\\.dll"},
        BindingFailure{NOENTRY_DRIVER, "Cannot load rendrv\\.dll"},
        BindingFailure{NULL_DRIVER,
                       "Cannot initialize DirectX 9\\. Please make sure DirectX 9 is installed properly!"},
        BindingFailure{WRONGVERSION_DRIVER, "Cannot initialize DirectX 9\\. Wrong \\.dll interface definititon\\."}));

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
            if (RenderDriver->GetInterfaceVersion() == RENDRV_INTERFACE_VERSION) std::fprintf(stderr, "bound\n");
            LoadRenderDriver(RECORD_DRIVER, nullptr, nullptr);
        },
        FatalExit, "bound\n(.|\n)*Assertion failed!\nx==0\n");
}

TEST(Binding, HandleBeforeBindingIsAnAssertion)
{
    EXPECT_EXIT(RenderDriver->Present(), FatalExit, "Assertion failed!\nx\n");
}

struct FaultCase {
    int Signal;
    const char* Text;
};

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
                         testing::Values(FaultCase{SIGSEGV, "An illegal memory reference is detected"},
                                         FaultCase{SIGILL, "illegal instruction encountered\\."},
                                         FaultCase{SIGFPE, "Unknown system signal detected\\."}));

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

} // namespace
