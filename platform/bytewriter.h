#pragma once
// The twin of ByteReader: builds little-endian bytes in memory; SaveFileWhole
// (filesave.h) then writes them in one piece.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ByteWriter {
public:
    void U8(uint8_t v) { bytes_.push_back(v); }
    void I8(int8_t v) { U8(static_cast<uint8_t>(v)); }
    void U16(uint16_t v);
    void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
    void U32(uint32_t v);
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float v);
    void Bytes(const void* data, size_t count);
    // The text and one NUL byte.
    void CString(const std::string& s);
    // Exactly count bytes: the text cut or padded with NUL bytes.
    void FixedString(const std::string& s, size_t count);
    void Zeros(size_t count) { bytes_.insert(bytes_.end(), count, 0); }

    // Overwrites 4 bytes at an earlier position (sizes known only after the body).
    void PatchU32(size_t position, uint32_t v);

    size_t Size() const { return bytes_.size(); }
    const std::vector<uint8_t>& Data() const { return bytes_; }
    std::vector<uint8_t>& Data() { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};
