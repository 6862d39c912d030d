#pragma once
// Binding of the render-driver library: loads it, calls its entry
// rendrv_init, checks the interface version, installs the fault handlers and
// keeps the interface object in RenderDriver (handle.h).

#include "rendrvinterface.h"

#include <string>

// Loads the driver library (a name ending in ".dll" stands for lib<name>.so,
// looked for beside the program first, then by the system loader, then in
// this build's driver folder; the environment variable BRAKKON_RENDER_DRIVER
// names another library, e.g. the recording driver in tests) and binds it,
// handing the driver the window callback (the engine passes
// EngineWindowCallback). Every failure is fatal; when no place gives a
// library, "Cannot open rendrv.dll" is followed by one line for each place
// tried, with the system's reason ("Couldn't load /x/librendrv.so: invalid
// ELF header"). Answers the window the driver created. Binding again while
// the bound driver's device runs is the handle's assertion "x==0"; after
// ShutdownRenderDevice the same driver starts again (a later engine of the
// same process).
WindowHandle LoadRenderDriver(const char* libraryName, void* instance, WindowCallback callback);

// Shuts the bound driver's device down (its slot 1); the handle keeps the
// driver for the rest of the process.
void ShutdownRenderDevice();

// The file name the system loader is asked for: "rendrv.dll" -> "librendrv.so";
// other names unchanged.
std::string DriverLibraryFileName(const std::string& libraryName);

// The handler of memory-access faults and illegal instructions: a fatal
// report. A fault while a report is already running ends the process at once.
void FaultSignalHandler(int signalNumber);

// Copies a 4x4 matrix of 16 floats unchanged into a driver matrix.
void ToDriverMatrix(float* destination, const float* source);
