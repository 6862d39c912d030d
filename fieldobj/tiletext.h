#pragma once
// Text helpers of the tile readers: the next line or word of the file layer's
// open file as a String, and the runtime's number rules (the leading number of
// a text, 0 when there is none) kept within range.

#include "bkstring.h"

String NextTextLine();
String NextTextWord();
// atoi of the text, held to the int range.
int TextToInt(const String& text);
// atof of the text, held to the float range.
float TextToFloat(const String& text);
// Changes into the folder key and tells whether the file exists there.
bool TileDataFileExists(const char* folderKey, const String& name);
