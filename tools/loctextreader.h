#pragma once
// A localization file held in memory, read word by word and line by line with
// the rules of the text-file reader. The localization readers load a file whole
// through the file layer and walk it here, so every read is bounded by the
// file's end and each reader can tell the end apart from an empty line.

#include "bkstring.h"

#include <vector>

class LocTextReader {
public:
    LocTextReader(const char* text, int length);
    explicit LocTextReader(const std::vector<char>& text);

    String Line();
    String Word();
    void SkipLines(int count);
    bool AtEnd() const { return position_ >= length_; }
    void Rewind() { position_ = 0; }
    // 1 + the line breaks (CR bytes) before the current position, as the file
    // layer counts lines.
    int LineNumber() const;

private:
    const char* text_;
    int length_;
    int position_ = 0;
};

// Loads a file whole through the file layer's slot (opened with mode "r" and
// closed again); name is relative to the current directory.
std::vector<char> LoadLocalizationFile(const String& name);
