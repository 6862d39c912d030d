#pragma once
// CharIntHashTable: a fixed string-to-value map. A fixed number of buckets,
// each with room for max_entries entries, and a key slot of CIHASH_KEYSLOT
// characters per entry; all memory is taken in the constructor. Keys compare
// case-sensitively (callers fold names to one case first where they want).
// Values are pointer-sized, so callers may keep object pointers in them.
// -1 means "not in the table" and is therefore not usable as a value.
//
// Hash: h = h * 131 + byte (32-bit, wrapping) over the key's bytes; the bucket
// is h modulo the bucket count. A full bucket is a hard limit: adding to it is
// an assertion failure.

#include <cstdint>
#include <memory>
#include <ostream>

constexpr int CIHASH_KEYSLOT = 256;  // 255 characters and the NUL

class CharIntHashTable {
public:
    CharIntHashTable(int buckets, int maxEntries);
    ~CharIntHashTable();
    CharIntHashTable(const CharIntHashTable&) = delete;
    CharIntHashTable& operator=(const CharIntHashTable&) = delete;

    // The value of the first entry of the key, -1 when there is none.
    intptr_t GetEntry(const char* key) const;
    // Appends the key to its bucket; a key already present gets a second entry.
    void AddEntry(const char* key, intptr_t value);
    // Removes the first entry of the key; a missing key ends the program.
    void RemoveEntry(const char* key);
    void Clear();
    // Copies at most n pointers to the table's own keys, bucket by bucket;
    // 1 when the number copied equals the table's total, else 0.
    unsigned char GetAllKeys(const char** keys, int n) const;
    void WriteContents(std::ostream& out) const;

    int GetNumEntries() const { return total; }
    static uint32_t Hash(const char* key);
    int Bucket(const char* key) const { return static_cast<int>(Hash(key) % static_cast<uint32_t>(numbuckets)); }

private:
    // Position of the key's first entry in its bucket, -1 when there is none.
    int Find(int bucket, const char* key, int length) const;
    int Index(int bucket, int entry) const { return bucket * max_entries + entry; }

    std::unique_ptr<char*[]> keys;
    std::unique_ptr<int[]> sizes;
    int numbuckets;
    std::unique_ptr<intptr_t[]> values;
    std::unique_ptr<int[]> numentries;
    int max_entries;
    int total = 0;
    std::unique_ptr<char[]> keyslots;
};
