// The font database and a width file of any content, read through the file
// layer as the engine reads them: the reader either fills the six entries and
// the widths or ends in one of its fatal reports (which here go on to the next
// input). A width file it refuses leaves every width 0, as a file of 256 zero
// bytes gives them. A font made of what was read then measures, wraps and
// shortens text without reading outside its tables or the text.
#include "fontfile.h"
#include "fuzzreports.h"
#include "fuzzgame.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

const char* const DATABASE = "Textures/Fonts/fontinfo.dbs";
const char* const WIDTHS = "Textures/Fonts/fuzz.wid";

void Measure(const FONTINFO& font, const String& text)
{
    GetTextWidth(font, text, 0);
    FitTextToWidth(font, text, 0, 100);
    const char* fitted = FitTextToWidthBuffer(font, text.c_str(), font.Size * 2, 40);
    if (std::strlen(fitted) >= FIT_TEXT_BUFFER_SIZE)
        __builtin_trap();
    if (text.size() > 3)
        ShortenTextToWidth(font, text, 0, 60);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ContinueAfterFatalReports();
    WriteFuzzFile(DATABASE, data, size);
    WriteFuzzFile(WIDTHS, data, size);
    FONTDBENTRY entries[NUM_FONTS];
    try {
        ReadFontDatabase(FuzzGameRoot() + "/" + DATABASE, entries);
    } catch (const FatalReportEnded&) {
        CloseLeftOpenFile();
        return 0;
    }
    uint8_t widths[FONT_WIDTH_FILE_SIZE] = {};
    try {
        ReadFontWidthFile(FuzzGameRoot() + "/" + WIDTHS, widths);
    } catch (const FatalReportEnded&) {
        CloseLeftOpenFile();
    }
    for (const FONTDBENTRY& entry : entries) {
        FONTINFO font;
        SetFontMetrics(font, entry.Numbers);
        SetFontOutline(font, entry.Outline);
        SetFontWidths(font, widths);
        Measure(font, entry.Texture + " " + entry.Outline);
    }
    return 0;
}
