#pragma once
// Text helpers of the tile readers: the next line or word of the file layer's
// open file as a String; their numbers are read bounded (textnumber.h).

#include "bkstring.h"
#include "textnumber.h"

String NextTextLine();
String NextTextWord();
// Changes into the folder key and tells whether a file of that name is there
// (a folder or a device of that name is none).
bool TileDataFileExists(const char* folderKey, const String& name);
