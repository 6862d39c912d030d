// The .amb reader on any text: it either fills the entry or ends in one of its
// fatal reports (which here go on to the next input), never reading past the
// text or computing with an undefined number.
#include "ambsys.h"
#include "fuzzreports.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ContinueAfterFatalReports();
    const std::string text(reinterpret_cast<const char*>(data), size);
    AMBIENCE_ENTRY entry;
    try {
        ReadAmbienceText(text.data(), static_cast<int>(text.size()), entry);
    } catch (const FatalReportEnded&) {}
    return 0;
}
