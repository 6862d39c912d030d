#include "fontfile.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "bkfileop.h"
#include "enginechecks.h"
#include "textfile.h"

void ReadFontDatabase(const String& path, FONTDBENTRY entries[NUM_FONTS])
{
    // The whole database is read first: the font textures are loaded through
    // the file layer too, which keeps one file open at a time.
    std::vector<String> lines;
    String file = path;  // the file layer gives back the full name, which the reports show
    BKfopen(file, "r");
    int cutLine = 0;
    for (int i = 0; i < FONT_DATABASE_HEADER_LINES + NUM_FONTS && !BKfended(); ++i) {
        lines.push_back(ReadTextLine());
        if (LastTextReadWasCut() && cutLine == 0)
            cutLine = i + 1;
    }
    BKfclose();
    // The rest of a line too long to read whole would be taken as the next font.
    if (cutLine != 0) {
        BKERRORSTRING("Error in font database!\nLine " + IntToString(cutLine) + " is too long (" +
                          IntToString(TEXT_MAXLINE) + " characters or more)!",
                      "FontDatabase", file);
        return;
    }
    lines.resize(FONT_DATABASE_HEADER_LINES + NUM_FONTS);
    for (int n = 0; n < NUM_FONTS; ++n) {
        entries[n] = ParseFontDatabaseEntry(lines[FONT_DATABASE_HEADER_LINES + n]);
        // Without a texture the font would load the textures folder itself.
        if (entries[n].Texture.empty()) {
            BKERRORSTRING("Error in font database!\nThe line of font " + IntToString(n) + " (line " +
                              IntToString(FONT_DATABASE_HEADER_LINES + n + 1) +
                              ") names no font texture: it is empty or missing!",
                          "FontDatabase", file);
            return;
        }
    }
}

void ReadFontWidthFile(const String& file, uint8_t widths[FONT_WIDTH_FILE_SIZE])
{
    String name = file;  // the file layer gives back the full name, which the report shows
    std::memset(widths, 0, FONT_WIDTH_FILE_SIZE);
    if (BKfopen(name, "r") != 0)
        return;
    // The widths are the first 256 bytes; what may follow them is not read.
    const size_t got = std::fread(widths, 1, FONT_WIDTH_FILE_SIZE, BKGetFilePointer());
    BKfclose();
    if (got < FONT_WIDTH_FILE_SIZE) {
        std::memset(widths, 0, FONT_WIDTH_FILE_SIZE);
        BKERRORSTRING("Font width file must hold at least 256 bytes!", "WidthFile", name);
    }
}
