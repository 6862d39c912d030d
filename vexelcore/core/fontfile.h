#pragma once
// The font files through the file layer: the database "fontinfo.dbs" (two
// header lines, then one line per font) and a font's ".wid" width file. They
// need no engine; LoadFontDatabase takes what they read.

#include <cstdint>

#include "font.h"

constexpr int FONT_DATABASE_HEADER_LINES = 2;

// The entries of fonts 0 to NUM_FONTS - 1. A font line that names no texture
// (empty, or missing where the database ends early) and a line too long to
// read whole are fatal reports naming the database.
void ReadFontDatabase(const String& path, FONTDBENTRY entries[NUM_FONTS]);

// The width file's first 256 bytes (nothing after them is read); a shorter
// file is a fatal report, and widths are then all 0.
void ReadFontWidthFile(const String& file, uint8_t widths[FONT_WIDTH_FILE_SIZE]);
