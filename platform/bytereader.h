#pragma once
// One bounded reader for every binary format: little-endian values over a byte
// buffer with a position. A read past the end is an error, never garbage.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class FormatError : public std::runtime_error {
public:
    FormatError(const std::string& source, size_t offset, const std::string& what);
    const std::string& Source() const { return source_; }
    size_t Offset() const { return offset_; }
    const std::string& Problem() const { return problem_; }

private:
    std::string source_;
    size_t offset_;
    std::string problem_;
};

// The most a ByteSource reads ahead of what its reader needs.
constexpr size_t SOURCE_READ_AHEAD = size_t{16} << 20;

// The bytes of a stream of known size, read from it only as far as a reader
// has come: a ByteReader over a source takes a file's head before its body and
// never more of the body than its own reads reach (reading ahead by what it
// holds, at most SOURCE_READ_AHEAD), so a file that turns out wrong in its
// first bytes costs those bytes, however large it is.
class ByteSource {
public:
    // read(into, count) reads the stream's next bytes, at most count, and gives
    // how many it read; 0 when the stream has ended (or cannot be read).
    using ReadFunction = std::function<size_t(uint8_t* into, size_t count)>;
    ByteSource(uint64_t size, ReadFunction read);

    uint64_t Size() const { return size_; }
    // Makes the first end bytes (end <= Size()) present in Data(); false when
    // the stream ended before them.
    bool Take(size_t end);
    const uint8_t* Data() const { return held_.data(); }
    size_t Held() const { return held_.size(); }

private:
    uint64_t size_;
    ReadFunction read_;
    std::vector<uint8_t> held_;
    bool ended_ = false;
};

class ByteReader {
public:
    // source names the data in error messages (usually the file name).
    ByteReader(const uint8_t* data, size_t size, std::string source = "");
    explicit ByteReader(const std::vector<uint8_t>& data, std::string source = "");
    // The bytes of bytes, taken from it as the reads need them: Size() and
    // Remaining() count the whole stream, Data() holds what was read so far
    // (valid until the next read).
    explicit ByteReader(ByteSource& bytes, std::string source = "");

    size_t Position() const { return pos_; }
    size_t Size() const { return size_; }
    size_t Remaining() const { return size_ - pos_; }
    bool AtEnd() const { return pos_ >= size_; }
    const std::string& Source() const { return source_; }
    const uint8_t* Data() const { return data_; }

    void Seek(size_t position);
    void Skip(size_t count);
    // Makes sure count more bytes are there from the position on (in Data()
    // for a reader over a source); a FormatError when the data ends first.
    void Need(size_t count);

    uint8_t U8();
    int8_t I8() { return static_cast<int8_t>(U8()); }
    uint16_t U16();
    int16_t I16() { return static_cast<int16_t>(U16()); }
    uint32_t U32();
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32();
    void Bytes(void* out, size_t count);
    std::vector<uint8_t> Bytes(size_t count);

    // count bytes; the text ends at the first NUL inside them.
    std::string FixedString(size_t count);
    // Bytes up to and including a NUL; longer than maxLength characters or no NUL before
    // the end is an error.
    std::string CString(size_t maxLength);

    // Throws a FormatError at the current position.
    [[noreturn]] void Fail(const std::string& problem) const;

private:
    // Up to count bytes from the position on made present; how many there are.
    size_t Present(size_t count);

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    std::string source_;
    ByteSource* bytes_ = nullptr;
};

// How much of a small text file a reader that takes it into memory looks at:
// the shading files' readers take their words from this much of the file's
// start and pass over the rest. Real ones are a few kilobytes. Text files read
// line by line (the engine's textreader.h, linereader.h) and settings read for
// their head only (LoadFileHead) need no such figure.
constexpr uint64_t MAX_TEXT_FILE_BYTES = uint64_t{4} << 20;

// The text for a file of size bytes that is larger than maxBytes, the most a file
// of its kind can be: the name and both sizes.
std::string TooLargeText(const std::string& path, uint64_t size, uint64_t maxBytes);

// Reads a whole file of at most maxBytes into memory; false with a message in
// error when it cannot. A larger file is refused before anything is read (and
// one that grows past maxBytes while it is read is refused too).
bool LoadFileBytes(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& out, std::string& error);

// Reads the first maxBytes of a file (all of a shorter one) for a format whose
// reader takes no more than that from its start: what follows is never read,
// however long the file is. false with a message in error when it cannot.
bool LoadFileHead(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out, std::string& error);

// Opens a file as LoadFileBytes does (a regular file, opened without waiting)
// for a reader that reads it only as far as it goes, for files whose head
// tells what follows; the source keeps the file open. Its first maxBytes
// bytes are the stream: a reader that would go further meets the end there.
// Null with a message in error when the file cannot be opened.
std::unique_ptr<ByteSource> OpenFileSource(const std::string& path, uint64_t maxBytes, std::string& error);
