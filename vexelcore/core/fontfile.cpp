#include "fontfile.h"

#include <cstring>
#include <vector>

#include "bkfileop.h"
#include "enginechecks.h"

void ReadFontDatabase(const String& path, FONTDBENTRY entries[NUM_FONTS])
{
    // The whole database is read first: the font textures are loaded through
    // the file layer too, which keeps one file open at a time.
    std::vector<String> lines;
    String file = path;
    BKfopen(file, "r");
    for (int i = 0; i < FONT_DATABASE_HEADER_LINES + NUM_FONTS && !BKfended(); ++i)
        lines.push_back(ReadTextLine());
    BKfclose();
    lines.resize(FONT_DATABASE_HEADER_LINES + NUM_FONTS);
    for (int n = 0; n < NUM_FONTS; ++n)
        entries[n] = ParseFontDatabaseEntry(lines[FONT_DATABASE_HEADER_LINES + n]);
}

void ReadFontWidthFile(const String& file, uint8_t widths[FONT_WIDTH_FILE_SIZE])
{
    String name = file;  // the file layer gives back the full name, which the report shows
    BKfopen(name, "r");
    char* bytes = nullptr;
    int size = 0;
    BKfreadwholefile(bytes, size);
    BKfclose();
    const bool whole = size == static_cast<int>(FONT_WIDTH_FILE_SIZE);
    std::memset(widths, 0, FONT_WIDTH_FILE_SIZE);
    if (whole)
        std::memcpy(widths, bytes, FONT_WIDTH_FILE_SIZE);
    delete[] bytes;
    if (!whole)
        BKERRORSTRING("Font width file must hold exactly 256 bytes!", "WidthFile", name);
}
