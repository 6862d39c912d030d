#pragma once
// The text of an editor's dialog that refuses a save. A dialog draws its text
// alone, never its caption, so the text itself says first that nothing was
// saved, on a line of its own, and then why.

#include "bkstring.h"

constexpr const char* SAVE_FAILED_LINE = "Save failed!";

inline String SaveRefusedText(const String& reason) { return String(SAVE_FAILED_LINE) + "|" + reason; }
