/*
 * Wraps the file layer's current-file line and word reads as Strings, and checks for a tile data
 * file after changing folder.
 */
#include "tiletext.h"

#include "bkfileop.h"
#include "path.h"
#include "platform/nativepath.h"

String NextTextLine() { return String(ReadTextLine()); }

String NextTextWord() { return String(ReadTextWord()); }

bool TileDataFileExists(const char* folderKey, const String& name)
{
    // The folder change happens before the name is checked, so it takes effect even for an empty
    // name.
    BKDir->ChangeDir(folderKey);
    return !name.empty() && IsRegularFile(FullFileName(name));
}
