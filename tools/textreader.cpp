/*
 * Lets one reader serve a memory text and a stream: each read goes to the stream when one is set,
 * otherwise to the memory readers, which advance position_ in place. LineNumber counts CR bytes
 * lazily between countedTo_ and the current position, starting again from zero after a Rewind or
 * any backward move. OpenedTextFile opens its file through the file layer's slot in its
 * constructor and closes it in its destructor.
 */
#include "textreader.h"

#include "bkfileop.h"
#include "textfile.h"

namespace {

constexpr int CH_CR = 13;

bool OpenInSlot(String& name) { return BKfopen(name, "r") == 0; }

}  // namespace

// A null text or a length of zero or less gives length 0, so every read returns empty and AtEnd is
// true at once.
TextReader::TextReader(const char* text, int length) : text_(text), length_(text && length > 0 ? length : 0) {}

TextReader::TextReader(const std::vector<char>& text) : text_(text.data()), length_(static_cast<int>(text.size())) {}

TextReader::TextReader(std::FILE* stream) : stream_(stream) {}

String TextReader::Line()
{
    if (stream_)
        return ReadLine(stream_);
    return ReadLineFromMemory(text_, position_, length_);
}

String TextReader::Word()
{
    if (stream_)
        return ReadWord(stream_);
    return ReadWordFromMemory(text_, position_, length_);
}

void TextReader::SkipLines(int count)
{
    for (int i = 0; i < count && !AtEnd(); ++i)
        Line();
}

bool TextReader::AtEnd()
{
    if (!stream_)
        return position_ >= length_;
    // Peeks one byte and puts it back, since a stream only finds its end by reading.
    const int c = std::fgetc(stream_);
    if (c == EOF)
        return true;
    std::ungetc(c, stream_);
    return false;
}

void TextReader::Rewind()
{
    position_ = 0;
    if (stream_)
        std::fseek(stream_, 0, SEEK_SET);
    Recount();
}

void TextReader::Recount()
{
    countedTo_ = 0;
    lineBreaks_ = 0;
}

int TextReader::LineNumber()
{
    if (!stream_) {
        if (position_ < countedTo_)
            Recount();
        for (; countedTo_ < position_; ++countedTo_)
            if (text_[countedTo_] == CH_CR)
                ++lineBreaks_;
        return lineBreaks_ + 1;
    }
    // Counts the bytes read since the last count, reading them again from
    // there; a byte put back by the reader comes again from the file.
    const long now = std::ftell(stream_);
    if (now < 0)
        return lineBreaks_ + 1;
    if (now < countedTo_)
        Recount();
    // The uncounted bytes are read again from the file, and the position is restored afterwards so
    // the next read is unaffected.
    std::fseek(stream_, countedTo_, SEEK_SET);
    for (; countedTo_ < now; ++countedTo_) {
        const int c = std::fgetc(stream_);
        if (c == EOF)
            break;
        if (c == CH_CR)
            ++lineBreaks_;
    }
    std::fseek(stream_, now, SEEK_SET);
    return lineBreaks_ + 1;
}

OpenedTextFile::OpenedTextFile(const String& name)
    : name_(name), opened_(OpenInSlot(name_)), reader_(opened_ ? BKGetFilePointer() : nullptr)
{}

OpenedTextFile::~OpenedTextFile()
{
    if (opened_)
        BKfclose();
}
