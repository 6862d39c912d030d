/*
 * Reads a file through one buffer of LINE_READER_BUFFER bytes, which Fill refills whenever Peek
 * finds it used up. Get, GetText, SkipLine and Next all consume bytes through Peek and position_.
 * bufferStart_ plus position_ is the file offset, which lets Seek move within the held bytes
 * without a read and lets Next put back a character that does not fit. Before a successful Open,
 * fd_ is negative and every read gives EOF.
 */
#include "linereader.h"

#include "fileopen.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

LineReader::~LineReader()
{
    if (fd_ >= 0)
        close(fd_);
}

// Reopening resets every offset and flag, so one reader can be reused; when the open fails fd_
// stays negative and reads give EOF.
bool LineReader::Open(const std::string& path, std::string& error)
{
    if (fd_ >= 0)
        close(fd_);
    bufferStart_ = 0;
    held_ = position_ = 0;
    ended_ = failed_ = cut_ = false;
    fd_ = OpenFileToRead(path, error);
    if (fd_ < 0)
        return false;
    path_ = path;
    buffer_.resize(LINE_READER_BUFFER);
    return true;
}

bool LineReader::Fill()
{
    if (ended_ || fd_ < 0)
        return false;
    for (;;) {
        // An interrupted read is retried; zero bytes or an error ends the file, and an error also
        // sets failed_.
        const ssize_t n = read(fd_, buffer_.data(), buffer_.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ended_ = true;
            failed_ = failed_ || n < 0;
            return false;
        }
        // The old buffer was fully consumed, so the new one starts held_ bytes further into the
        // file.
        bufferStart_ += held_;
        held_ = static_cast<size_t>(n);
        position_ = 0;
        return true;
    }
}

int LineReader::Peek()
{
    if (position_ == held_ && !Fill())
        return EOF;
    return buffer_[position_];
}

int LineReader::Get()
{
    const int c = Peek();
    if (c != EOF)
        ++position_;
    return c;
}

int LineReader::GetText()
{
    const int c = Get();
    // A lone CR is returned as '\r'.
    if (c == '\r' && Peek() == '\n')
        return Get();
    return c;
}

void LineReader::SkipLine()
{
    while (Peek() != EOF) {
        const uint8_t* from = buffer_.data() + position_;
        // memchr searches the held bytes at once; without a newline the whole buffer is passed and
        // Peek refills it.
        const void* end = std::memchr(from, '\n', held_ - position_);
        if (end) {
            position_ += static_cast<const uint8_t*>(end) - from + 1;
            return;
        }
        position_ = held_;
    }
}

bool LineReader::Next(std::string& line, size_t most)
{
    line.clear();
    cut_ = false;
    if (Peek() == EOF)
        return false;
    for (;;) {
        // The offset before each character lets an over-long line be put back: with most 3 and
        // "abcd\n", line holds "abc", Seek returns to 'd' and Cut is true. A line of exactly most
        // characters is not cut, because its end is checked first.
        const uint64_t at = Tell();
        const int c = GetText();
        if (c == EOF || c == '\n')
            return true;
        if (line.size() == most) {
            Seek(at);
            cut_ = true;
            return true;
        }
        line.push_back(static_cast<char>(c));
    }
}

void LineReader::Seek(uint64_t offset)
{
    // An offset inside the held bytes, or one past the last, only moves position_; anything else
    // needs lseek and an empty buffer.
    if (offset >= bufferStart_ && offset - bufferStart_ <= held_) {
        position_ = static_cast<size_t>(offset - bufferStart_);
        return;
    }
    if (fd_ < 0 || failed_)
        return;
    if (lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) {
        ended_ = failed_ = true;
        return;
    }
    bufferStart_ = offset;
    held_ = position_ = 0;
    ended_ = false;
}

bool LineReader::Failed(std::string& error) const
{
    if (failed_)
        error = path_ + ": read error";
    return failed_;
}
