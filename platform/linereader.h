#pragma once
// A text file read through the door (OpenFileToRead: a regular file, opened
// without waiting) from its start, as far as its reader goes: a byte or a
// character at a time, or a line at a time of which only as much is held as
// the reader asks for. What a reader passes over is read past and never held,
// and nothing after the last byte it takes is read, so no size of the whole
// file bounds what can be read of it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The bytes read from the file at a time.
constexpr size_t LINE_READER_BUFFER = 65536;

class LineReader {
public:
    LineReader() = default;
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // false with the reason in error (the name, then why) when the file cannot
    // be opened: not there, no file (a pipe, a device, a folder), not readable.
    bool Open(const std::string& path, std::string& error);

    // The next byte (0 to 255), or EOF at the end of the file.
    int Get();
    int Peek();
    // The next character as text mode reads it: a CR LF comes as one '\n'.
    int GetText();
    // The next line as text mode reads it, without its line end: at most most
    // characters of it in line (each reader names the bound of its kind). The
    // rest of a longer one is left unread, for SkipLine to pass over or the
    // reader to take on; Cut() then tells. false, with line empty, when the
    // file has ended.
    bool Next(std::string& line, size_t most);
    // Whether the line Next gave goes on past what it holds.
    bool Cut() const { return cut_; }
    // Reads past the rest of the current line and its end.
    void SkipLine();

    // The offset of the next byte, and going back (or on) to one.
    uint64_t Tell() const { return bufferStart_ + position_; }
    void Seek(uint64_t offset);

    // true when a read failed, which ended the file early for this reader;
    // error then names the file ("<file>: read error").
    bool Failed(std::string& error) const;

private:
    // Reads the bytes after those held; false at the end of the file.
    bool Fill();

    std::string path_;
    int fd_ = -1;
    std::vector<uint8_t> buffer_;
    uint64_t bufferStart_ = 0;  // the file offset of buffer_[0]
    size_t held_ = 0;           // bytes of buffer_ read from the file
    size_t position_ = 0;       // the next byte in buffer_
    bool ended_ = false;
    bool failed_ = false;
    bool cut_ = false;
};
