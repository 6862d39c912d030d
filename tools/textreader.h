#pragma once
// Lines and words of a text with the rules of the text-file reader (textfile.h),
// from a text held in memory or from an open file (the file layer's, or one
// opened through the door of fileopen.h).
//
// A file is read as far as its reader goes and no further: comments and blank
// lines of any length pass without being held, and what follows the last line
// a reader takes is never read, so no size of the whole file bounds a text
// file. The readers of the game's text files take one of these, which lets the
// same reader walk a text in memory (the fuzz targets, the tests) and a file.

#include "bkstring.h"

#include <cstdio>
#include <vector>

class TextReader {
public:
    // A text in memory, which must outlive the reader.
    TextReader(const char* text, int length);
    explicit TextReader(const std::vector<char>& text);
    // A stream from its current position; null reads as an empty text.
    explicit TextReader(std::FILE* stream);

    String Line();
    String Word();
    void SkipLines(int count);
    // True when nothing more can be read (for a stream also after a read error).
    bool AtEnd();
    void Rewind();
    // 1 + the line breaks (CR bytes) before the current position, as the file
    // layer counts lines.
    int LineNumber();

private:
    void Recount();

    const char* text_ = nullptr;
    int length_ = 0;
    int position_ = 0;
    std::FILE* stream_ = nullptr;
    // The CR bytes before countedTo_, so that each byte is counted once.
    long countedTo_ = 0;
    int lineBreaks_ = 0;
};

// A text file opened through the file layer's one slot (mode "r") and read
// with a TextReader; the file is closed again when this goes. The name is
// relative to the current directory; a file that cannot be opened ends the
// program through the file layer's report.
class OpenedTextFile {
public:
    explicit OpenedTextFile(const String& name);
    ~OpenedTextFile();
    OpenedTextFile(const OpenedTextFile&) = delete;
    OpenedTextFile& operator=(const OpenedTextFile&) = delete;

    TextReader& In() { return reader_; }
    // The full name the file layer opened.
    const String& FullName() const { return name_; }

private:
    String name_;
    bool opened_;
    TextReader reader_;
};
