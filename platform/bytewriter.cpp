/*
 * Appends values to a growing byte vector in little-endian order, low byte first. Floats go out as
 * their raw 32-bit pattern. PatchU32 overwrites a 4-byte field already written, for a size known
 * only after the bytes that follow it.
 */
#include "bytewriter.h"

#include <cstring>
#include <stdexcept>

void ByteWriter::U16(uint16_t v)
{
    bytes_.push_back(static_cast<uint8_t>(v));
    bytes_.push_back(static_cast<uint8_t>(v >> 8));
}

void ByteWriter::U32(uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void ByteWriter::F32(float v)
{
    uint32_t bits;
    // memcpy copies the float's bit pattern unchanged, so it goes out through U32 like any
    // integer.
    std::memcpy(&bits, &v, sizeof bits);
    U32(bits);
}

void ByteWriter::Bytes(const void* data, size_t count)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + count);
}

void ByteWriter::CString(const std::string& s)
{
    Bytes(s.data(), s.size());
    U8(0);
}

void ByteWriter::FixedString(const std::string& s, size_t count)
{
    size_t n = s.size() < count ? s.size() : count;
    Bytes(s.data(), n);
    // "ab" with count 4 gives 'a','b',0,0; text longer than count is cut and gets no NUL.
    Zeros(count - n);
}

void ByteWriter::PatchU32(size_t position, uint32_t v)
{
    if (position + 4 > bytes_.size())
        throw std::out_of_range("ByteWriter::PatchU32 past the end");
    for (int i = 0; i < 4; ++i)
        bytes_[position + i] = static_cast<uint8_t>(v >> (8 * i));
}
