/*
 * Reads binary data within fixed bounds: ByteReader walks a buffer little-endian and throws
 * FormatError, with source and offset, on any read past the end. Over a ByteSource it fetches
 * bytes lazily, asking Present for them before each read and taking the data pointer again
 * afterwards, since growing the held vector can move it. OpenFileSource builds such a source on a
 * descriptor; LoadFileBytes and LoadFileHead read a file into a vector at once.
 */
#include "bytereader.h"
#include "fileopen.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr size_t READ_GROWTH = 65536;  // bytes added when a file grows while it is read

// Reads until count bytes are in or the file ends: the number read (fewer than
// count at the end), -1 on a read error.
ssize_t ReadUpTo(int fd, uint8_t* into, size_t count)
{
    size_t have = 0;
    while (have < count) {
        const ssize_t n = read(fd, into + have, count - have);
        // A read cut short by a signal is retried rather than counted as an error.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        have += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(have);
}

}  // namespace

// An empty source is called data in the message, as in "data, offset 12: ...".
FormatError::FormatError(const std::string& source, size_t offset, const std::string& what)
    : std::runtime_error((source.empty() ? std::string("data") : source) + ", offset " + std::to_string(offset) + ": " +
                         what),
      source_(source), offset_(offset), problem_(what)
{}

ByteSource::ByteSource(uint64_t size, ReadFunction read) : size_(size), read_(std::move(read)) {}

bool ByteSource::Take(size_t end)
{
    if (end <= held_.size())
        return true;
    if (ended_)
        return false;
    // As far again as is held, so that a reader going on takes few reads.
    const uint64_t ahead = std::min(held_.size(), SOURCE_READ_AHEAD);
    // Example: holding 1000 bytes and needing 1200 reads up to 2000, so what is held doubles until
    // the step reaches SOURCE_READ_AHEAD, and never goes past Size().
    const size_t target = static_cast<size_t>(std::min<uint64_t>(size_, std::max<uint64_t>(end, held_.size() + ahead)));
    size_t have = held_.size();
    held_.resize(target);
    while (have < target) {
        const size_t n = read_(held_.data() + have, target - have);
        // A zero read ends the stream for good: later calls that need more return false at once
        // without reading.
        if (n == 0) {
            ended_ = true;
            break;
        }
        have += n;
    }
    held_.resize(have);
    return have >= end;
}

ByteReader::ByteReader(const uint8_t* data, size_t size, std::string source)
    : data_(data), size_(size), source_(std::move(source))
{}

ByteReader::ByteReader(const std::vector<uint8_t>& data, std::string source)
    : ByteReader(data.data(), data.size(), std::move(source))
{}

ByteReader::ByteReader(ByteSource& bytes, std::string source)
    : data_(bytes.Data()), size_(static_cast<size_t>(bytes.Size())), source_(std::move(source)), bytes_(&bytes)
{}

void ByteReader::Fail(const std::string& problem) const { throw FormatError(source_, pos_, problem); }

size_t ByteReader::Present(size_t count)
{
    count = std::min(count, size_ - pos_);
    if (!bytes_)
        return count;
    // The result of Take is not checked; the count returned below tells how much arrived.
    bytes_->Take(pos_ + count);
    data_ = bytes_->Data();
    // pos_ can lie beyond what is held after a Seek, so the inner min keeps the subtraction from
    // wrapping.
    return std::min(count, bytes_->Held() - std::min(bytes_->Held(), pos_));
}

void ByteReader::Need(size_t count)
{
    // The first check is against the declared size; the second catches a stream that ends early,
    // such as a file that shrank after its size was taken.
    if (count > size_ - pos_)
        Fail("unexpected end of data (" + std::to_string(count) + " bytes needed, " + std::to_string(size_ - pos_) +
             " left)");
    if (Present(count) < count)
        Fail("the data ended while it was read (" + std::to_string(count) + " bytes needed)");
}

void ByteReader::Seek(size_t position)
{
    if (position > size_)
        Fail("seek to " + std::to_string(position) + " past the end");
    pos_ = position;
}

void ByteReader::Skip(size_t count)
{
    Need(count);
    pos_ += count;
}

uint8_t ByteReader::U8()
{
    Need(1);
    return data_[pos_++];
}

uint16_t ByteReader::U16()
{
    Need(2);
    // Little-endian: the byte at pos_ is the low half, so bytes 34 12 read as 0x1234.
    uint16_t v = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
}

uint32_t ByteReader::U32()
{
    Need(4);
    uint32_t v = static_cast<uint32_t>(data_[pos_]) | (static_cast<uint32_t>(data_[pos_ + 1]) << 8) |
                 (static_cast<uint32_t>(data_[pos_ + 2]) << 16) | (static_cast<uint32_t>(data_[pos_ + 3]) << 24);
    pos_ += 4;
    return v;
}

float ByteReader::F32()
{
    uint32_t bits = U32();
    float f;
    // The bits are copied rather than cast, reinterpreting them without breaking aliasing rules.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

void ByteReader::Bytes(void* out, size_t count)
{
    Need(count);
    // With count 0, data_ may be null when no byte is held yet, so memcpy is skipped.
    if (count)
        std::memcpy(out, data_ + pos_, count);
    pos_ += count;
}

std::vector<uint8_t> ByteReader::Bytes(size_t count)
{
    Need(count);
    std::vector<uint8_t> out(data_ + pos_, data_ + pos_ + count);
    pos_ += count;
    return out;
}

std::string ByteReader::FixedString(size_t count)
{
    Need(count);
    const char* p = reinterpret_cast<const char*>(data_ + pos_);
    size_t len = strnlen(p, count);
    pos_ += count;
    return std::string(p, len);
}

std::string ByteReader::CString(size_t maxLength)
{
    // maxLength + 1 bytes leave room for the longest text plus its zero byte; the comparison keeps
    // the sum from wrapping when maxLength is the largest size_t.
    const size_t avail = Present(maxLength + 1 < maxLength ? maxLength : maxLength + 1);
    const char* p = reinterpret_cast<const char*>(data_ + pos_);
    size_t len = strnlen(p, avail < maxLength + 1 ? avail : maxLength + 1);
    // Example with maxLength 3: abc followed by a zero byte gives abc and moves 4 bytes; abcd
    // fails here as too long; ab at the end of the data fails below, since len equals avail.
    if (len > maxLength)
        Fail("text longer than " + std::to_string(maxLength) + " characters");
    if (len == avail)
        Fail("text without its terminating zero byte");
    std::string s(p, len);
    pos_ += len + 1;
    return s;
}

std::string TooLargeText(const std::string& path, uint64_t size, uint64_t maxBytes)
{
    return path + " is " + std::to_string(size) + " bytes long, more than the " + std::to_string(maxBytes) +
           " bytes that a file of its kind can be";
}

bool LoadFileBytes(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& out, std::string& error)
{
    out.clear();
    // One look, at what was opened: a regular file, opened without waiting.
    const int fd = OpenFileToRead(path, error);
    if (fd < 0)
        return false;
    struct stat st;
    if (fstat(fd, &st) != 0) {
        close(fd);
        error = path + ": read error";
        return false;
    }
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        close(fd);
        error = TooLargeText(path, static_cast<uint64_t>(st.st_size), maxBytes);
        return false;
    }
    // The size the file has, and one byte more to meet its end, in one read;
    // a file that shrinks or grows meanwhile is read on to its end (or until
    // it is larger than its kind can be).
    out.resize(static_cast<size_t>(st.st_size) + 1);
    size_t have = 0;
    for (;;) {
        const ssize_t n = ReadUpTo(fd, out.data() + have, out.size() - have);
        if (n < 0) {
            close(fd);
            out.clear();
            error = path + ": read error";
            return false;
        }
        have += static_cast<size_t>(n);
        // Checked on each pass, so a growing file is stopped once what was read exceeds maxBytes.
        if (have > maxBytes) {
            close(fd);
            out.clear();
            error = TooLargeText(path, have, maxBytes);
            return false;
        }
        // ReadUpTo stops short only at the end, so a full buffer means the file grew: a 100-byte
        // file read into 101 bytes ends at 100, while one grown to 150 fills all 101 and gets
        // 65536 more.
        if (have < out.size())
            break;  // the end was met
        out.resize(out.size() + READ_GROWTH);
    }
    close(fd);
    out.resize(have);
    return true;
}

bool LoadFileHead(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out, std::string& error)
{
    out.clear();
    const int fd = OpenFileToRead(path, error);
    if (fd < 0)
        return false;
    out.resize(maxBytes);
    const ssize_t have = ReadUpTo(fd, out.data(), maxBytes);
    close(fd);
    if (have < 0) {
        out.clear();
        error = path + ": read error";
        return false;
    }
    out.resize(static_cast<size_t>(have));
    return true;
}

namespace {

// An open descriptor, closed with the last source that reads it.
struct OpenDescriptor {
    explicit OpenDescriptor(int f) : fd(f) {}
    ~OpenDescriptor() { close(fd); }
    OpenDescriptor(const OpenDescriptor&) = delete;
    OpenDescriptor& operator=(const OpenDescriptor&) = delete;
    int fd;
};

}  // namespace

std::unique_ptr<ByteSource> OpenFileSource(const std::string& path, uint64_t maxBytes, std::string& error)
{
    const int fd = OpenFileToRead(path, error);
    if (fd < 0)
        return nullptr;
    // Made before fstat so that an early return also closes the descriptor; the lambda's copy
    // keeps it open for as long as the source lives.
    auto file = std::make_shared<OpenDescriptor>(fd);
    struct stat st;
    if (fstat(fd, &st) != 0) {
        error = path + ": read error";
        return nullptr;
    }
    // The stream is cut at maxBytes, so Take never reads past it, however large the file is.
    const uint64_t size = std::min(static_cast<uint64_t>(st.st_size), maxBytes);
    return std::make_unique<ByteSource>(size, [file](uint8_t* into, size_t count) -> size_t {
        const ssize_t n = ReadUpTo(file->fd, into, count);
        // A read error shows as 0, which the source takes as the end of the stream.
        return n < 0 ? 0 : static_cast<size_t>(n);
    });
}
