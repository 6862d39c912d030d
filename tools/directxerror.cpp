// The descriptions of render-driver result codes for DirectXErrorText.
#include "fatalerror.h"

#include "logfile.h"
#include "messagebox.h"

#include <cstdlib>

namespace {

// One code and the text shown for it.
struct RESULTTEXT {
    uint32_t Code;
    const char* Text;
};

// Two different codes share this description.
constexpr const char* OUT_OF_MEMORY_TEXT = "DirectDraw does not have enough memory to perform the operation.";

// The codes whose descriptions are known here; any other code is unrecognized.
const RESULTTEXT ResultTexts[] = {
    {0x80004001u, "Action not supported."},
    {0x80004005u, "Generic failure."},
    {0x8007000Eu, OUT_OF_MEMORY_TEXT},
    {0x80070057u, "One or more of the parameters passed to the function are incorrect."},
    {0x8876017Cu, OUT_OF_MEMORY_TEXT},
    {0x8876021Cu, "Informs DirectDraw that the previous Blt which is transfering information to or from this "
                  "Surface is incomplete."},
    {0x88760233u, "A hardware-only DirectDraw object creation was attempted but the driver did not support any "
                  "hardware."},
    {0x8876023Eu, "ErrString =  if a clipper object is attached to the source surface passed into a BltFast call."},
    {0x887602BCu, "D3DERR_BADMAJORVERSION"},
    {0x88760313u, "The file was not found."},
    {0x88760319u, "D3DRMERR_UNABLETOEXECUTE"},
};

}  // namespace

// Scans the table in order and returns the first match; with no match the caller gets the fixed
// unrecognized text.
String DirectXErrorDescription(uint32_t result)
{
    for (const RESULTTEXT& entry : ResultTexts)
        if (entry.Code == result)
            return entry.Text;
    return "Unrecognized error value.";
}

// Unlike the other reporters, this one neither checks nor sets InFatalError and runs no shutdown
// hook, so it also reports while another report is in progress.
void DirectXErrorText(uint32_t result, const String& file, int line)
{
    // Zero is treated as success, so callers may pass every result through here.
    if (result == 0)
        return;
    String text = DirectXErrorDescription(result) + "\n(file " + file + ", line " + IntToString(line) + ")\n";
    // Shows the cursor first so the box can be dismissed with the mouse.
    ShowMouseCursor();
    ShowMessageBox(text, "DirectX error!");
    if (BKLog) {
        BKLog->WriteToLog("\n\n!!! Fatal DirectX error\n");
        BKLog->WriteToLog(text);
    }
    // The log is deleted and its pointer cleared before exit, so nothing writes to a deleted log.
    delete BKLog;
    BKLog = nullptr;
    std::exit(-1);
}
