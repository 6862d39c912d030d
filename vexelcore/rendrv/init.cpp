// Binding of the render-driver library.

#include "init.h"

#include "fatalerror.h"
#include "handle.h"
#include "logfile.h"
#include "sharedlibrary.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

DriverHandle<RenderDriverInterface> RenderDriver;

namespace {

// The option text handed to the driver's entry.
const char* const DRIVER_OPTIONS = "-4:3";
const char* const DRIVER_ENTRY = "rendrv_init";
// Environment variable naming a driver library to load instead (the
// recording driver in tests).
const char* const DRIVER_OVERRIDE = "BRAKKON_RENDER_DRIVER";
// Status of a process ended by a fault inside a running report.
constexpr int FAULT_EXIT_STATUS = -1;

volatile sig_atomic_t InFaultHandler = 0;
// The bound driver's device was shut down by the engine that bound it; the
// next engine of the process starts it again through the library's entry.
bool DeviceShutDown = false;

// The folder of the running program, with a trailing '/'.
std::string ProgramFolder()
{
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0)
        return "";
    path[n] = 0;
    char* slash = std::strrchr(path, '/');
    if (!slash)
        return "";
    slash[1] = 0;
    return path;
}

// The system's reason without the name it starts with, when it does (the
// loader's "<name>: invalid ELF header", the file door's "<name> is a named
// pipe, not a file"): the line that tells of the place names it already. A
// reason naming another file (a library the driver needs) stays whole.
std::string ReasonAfterName(const std::string& reason, const std::string& name)
{
    if (reason.compare(0, name.size() + 2, name + ": ") == 0)
        return reason.substr(name.size() + 2);
    if (reason.compare(0, name.size() + 1, name + " ") == 0)
        return "it" + reason.substr(name.size());
    return reason;
}

// One place the driver may be. What stands there but cannot be loaded (a
// named pipe, a device or a folder is no library) is passed by with a log
// line; a place where nothing is, quietly. Either way the place and the
// system's reason are added to tried, one line each, for the report that
// follows when no place gave the driver.
void* OpenLibraryAt(const std::string& path, const std::string& place, std::string& tried)
{
    std::string error;
    void* library = OpenSharedLibrary(path, error);
    struct stat st;
    if (!library && path.find('/') != std::string::npos && stat(path.c_str(), &st) == 0)
        WriteLog(error + "\n");
    if (!library)
        tried += "\nCouldn't load " + path + place + ": " + ReasonAfterName(error, path);
    return library;
}

void* OpenLibrary(const char* libraryName, std::string& tried)
{
    const char* overrideName = std::getenv(DRIVER_OVERRIDE);
    const bool overridden = overrideName && *overrideName;
    std::string file = DriverLibraryFileName(overridden ? overrideName : libraryName);
    if (file.find('/') != std::string::npos)
        return OpenLibraryAt(file, overridden ? std::string(" (named by ") + DRIVER_OVERRIDE + ")" : "", tried);
    // Beside the program, then the system loader's search, then the driver
    // folder of this build.
    if (void* h = OpenLibraryAt(ProgramFolder() + file, "", tried))
        return h;
    if (void* h = OpenLibraryAt(file, " through the system's library search", tried))
        return h;
#ifdef RENDRV_BUILD_FOLDER
    if (void* h = OpenLibraryAt(std::string(RENDRV_BUILD_FOLDER) + "/" + file, "", tried))
        return h;
#endif
    return nullptr;
}

void InstallFaultHandler(int signalNumber)
{
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = FaultSignalHandler;
    sigemptyset(&action.sa_mask);
    // A fault inside the handler must reach it again, so that it ends the
    // process instead of the system's default action.
    action.sa_flags = SA_NODEFER;
    sigaction(signalNumber, &action, nullptr);
}

}  // namespace

std::string DriverLibraryFileName(const std::string& libraryName)
{
    const std::string dll = ".dll";
    if (libraryName.size() > dll.size() && libraryName.find('/') == std::string::npos &&
        StringToLower(libraryName.substr(libraryName.size() - dll.size())) == dll)
        return "lib" + libraryName.substr(0, libraryName.size() - dll.size()) + ".so";
    return libraryName;
}

WindowHandle LoadRenderDriver(const char* libraryName, void* instance, WindowCallback callback)
{
    // The places tried, each with why it gave no driver, follow the fatal
    // text on lines of their own.
    std::string tried;
    void* library = OpenLibrary(libraryName ? libraryName : "", tried);
    if (!library) {
        BKERROR("Cannot open rendrv.dll" + tried);
        return nullptr;
    }
    auto entry = reinterpret_cast<RendrvInitFunction>(FindLibraryEntry(library, DRIVER_ENTRY));
    if (!entry) {
        BKERROR("Cannot load rendrv.dll");
        return nullptr;
    }
    WindowHandle window = nullptr;
    RenderDriverInterface* driver = entry(instance, &window, DRIVER_OPTIONS, callback);
    if (!driver) {
        BKERROR("Cannot initialize DirectX 9. Please make sure DirectX 9 is installed properly!");
        return nullptr;
    }
    if (driver->GetInterfaceVersion() != RENDRV_INTERFACE_VERSION) {
        BKERROR("Cannot initialize DirectX 9. Wrong .dll interface definititon.");
        return nullptr;
    }
    InstallFaultHandler(SIGSEGV);
    InstallFaultHandler(SIGILL);
    // The handle is never cleared: an engine started after its predecessor
    // shut the device down gets the bound object back from the entry and keeps
    // it. Any other second binding is the handle's assertion.
    if (!(DeviceShutDown && RenderDriver.IsSet() && RenderDriver.Get() == driver))
        RenderDriver.Set(driver);
    DeviceShutDown = false;
    return window;
}

void ShutdownRenderDevice()
{
    RenderDriver->Shutdown();
    DeviceShutDown = true;
}

void FaultSignalHandler(int signalNumber)
{
    // A fault inside the report (or while another report runs, when the
    // reporter returns at once) would otherwise re-run the faulting
    // instruction forever.
    if (InFaultHandler || InFatalError)
        _exit(FAULT_EXIT_STATUS);
    InFaultHandler = 1;
    if (signalNumber == SIGSEGV)
        BKERROR("An illegal memory reference is detected");
    else if (signalNumber == SIGILL)
        BKERROR("illegal instruction encountered.");
    else
        BKERROR("Unknown system signal detected.");
    _exit(FAULT_EXIT_STATUS);
}

void ToDriverMatrix(float* destination, const float* source) { std::memcpy(destination, source, 16 * sizeof(float)); }
