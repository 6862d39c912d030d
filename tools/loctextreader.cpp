/*
 * Walks an in-memory localization text by passing position_ to the shared line and word readers.
 * text_ points into the caller's buffer, so a vector from LoadLocalizationFile must outlive any
 * reader built on it.
 */
#include "loctextreader.h"

#include "bkfileop.h"
#include "bytereader.h"
#include "textfile.h"

// A negative length is clamped to 0, so AtEnd is true at once.
LocTextReader::LocTextReader(const char* text, int length) : text_(text), length_(length < 0 ? 0 : length) {}

LocTextReader::LocTextReader(const std::vector<char>& text) : text_(text.data()), length_(static_cast<int>(text.size()))
{}

String LocTextReader::Line() { return ReadLineFromMemory(text_, position_, length_); }

String LocTextReader::Word() { return ReadWordFromMemory(text_, position_, length_); }

void LocTextReader::SkipLines(int count)
{
    for (int i = 0; i < count && !AtEnd(); ++i)
        ReadLineFromMemory(text_, position_, length_);
}

int LocTextReader::LineNumber() const
{
    int line = 1;
    for (int i = 0; i < position_; ++i)
        if (text_[i] == '\r')
            ++line;
    return line;
}

std::vector<char> LoadLocalizationFile(const String& name)
{
    String fileName = name;
    BKfopen(fileName, "r");
    std::vector<char> text;
    BKfreadwholefile(MAX_TEXT_FILE_BYTES, text);
    BKfclose();
    return text;
}
