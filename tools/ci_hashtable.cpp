/*
 * Keeps a fixed-size map from strings to pointer-sized values in flat arrays sized once in the
 * constructor. Entry e of bucket b sits at index b * max_entries + e in keys, sizes and values,
 * and numentries holds each bucket's fill. Bucket picks a key's bucket, Find scans that bucket in
 * order, and GetEntry, AddEntry and RemoveEntry build on the two. Each key pointer points at its
 * own CIHASH_KEYSLOT-byte slot of keyslots, and removal moves pointers rather than text. total
 * counts entries over all buckets, and GetAllKeys checks it against the buckets.
 */
#include "ci_hashtable.h"

#include "fatalerror.h"

#include <cstring>

// Zero or negative arguments become 1, so no array is empty.
CharIntHashTable::CharIntHashTable(int buckets, int maxEntries)
    : numbuckets(buckets > 0 ? buckets : 1), max_entries(maxEntries > 0 ? maxEntries : 1)
{
    // Every bucket gets all max_entries places up front; for example, 4 buckets of 8 entries give
    // 32 places and 32 * 256 = 8192 bytes of key slots.
    size_t entries = static_cast<size_t>(numbuckets) * static_cast<size_t>(max_entries);
    keys.reset(new char*[entries]);
    sizes.reset(new int[entries]());
    values.reset(new intptr_t[entries]());
    numentries.reset(new int[numbuckets]());
    keyslots.reset(new char[entries * CIHASH_KEYSLOT]());
    // Key slots are one contiguous block, and each place starts pointing at its own 256-byte slice
    // of it.
    for (size_t i = 0; i < entries; ++i)
        keys[i] = keyslots.get() + i * CIHASH_KEYSLOT;
}

CharIntHashTable::~CharIntHashTable() = default;

uint32_t CharIntHashTable::Hash(const char* key)
{
    uint32_t h = 0;
    // Bytes are read as unsigned, so characters above 127 add 128 to 255 rather than a negative
    // amount; "ab" gives 97 * 131 + 98 = 12805, which is bucket 5 of 16.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(key); *p; ++p)
        h = h * 131u + *p;
    return h;
}

int CharIntHashTable::Find(int bucket, const char* key, int length) const
{
    for (int i = 0; i < numentries[bucket]; ++i) {
        int at = Index(bucket, i);
        // The length is compared before the bytes, so "ab" does not match a stored "abc" although
        // they share a prefix.
        if (sizes[at] == length && std::memcmp(keys[at], key, length) == 0)
            return i;
    }
    return -1;
}

intptr_t CharIntHashTable::GetEntry(const char* key) const
{
    int h = Bucket(key);
    // An empty bucket answers -1 without scanning it.
    if (numentries[h] == 0)
        return -1;
    int entry = Find(h, key, static_cast<int>(std::strlen(key)));
    return entry < 0 ? -1 : values[Index(h, entry)];
}

void CharIntHashTable::AddEntry(const char* key, intptr_t value)
{
    int h = Bucket(key);
    // clang-format off: the report shows the condition as written
    BKASSERT(numentries[h]<max_entries);
    // clang-format on
    if (numentries[h] >= max_entries)
        return;
    size_t length = std::strlen(key);
    // The new entry goes right after the bucket's last one; with max_entries 8, the fourth entry
    // of bucket 2 is index 19.
    int at = Index(h, numentries[h]);
    sizes[at] = length < CIHASH_KEYSLOT ? static_cast<int>(length) : CIHASH_KEYSLOT;
    BKASSERT_TEXT(sizes[at] < CIHASH_KEYSLOT, "sizes[h][numentries[h]]<256");
    if (length >= CIHASH_KEYSLOT)
        return;
    // Copies the NUL as well, so the slot holds a complete C string.
    std::memcpy(keys[at], key, length + 1);
    values[at] = value;
    // The bucket count and total are raised only after the key and value are stored.
    ++numentries[h];
    ++total;
}

void CharIntHashTable::RemoveEntry(const char* key)
{
    int h = Bucket(key);
    int entry = Find(h, key, static_cast<int>(std::strlen(key)));
    if (entry < 0) {
        BKERROR(String("Cannot Remove item ") + key + " - entry not found!");
        return;
    }
    // The removed entry's slot pointer is kept and parked at the freed last place, so the bucket
    // still owns exactly max_entries distinct slots.
    char* freedSlot = keys[Index(h, entry)];
    int last = numentries[h] - 1;
    // Later entries shift down one place in key, value and size, which keeps each bucket in
    // insertion order; removing A from A, B, C leaves B, C.
    for (int i = entry; i < last; ++i) {
        values[Index(h, i)] = values[Index(h, i + 1)];
        keys[Index(h, i)] = keys[Index(h, i + 1)];
        sizes[Index(h, i)] = sizes[Index(h, i + 1)];
    }
    keys[Index(h, last)] = freedSlot;
    --numentries[h];
    --total;
}

void CharIntHashTable::Clear()
{
    // Only the counts are reset; slots keep their old text and are overwritten by later AddEntry
    // calls.
    for (int i = 0; i < numbuckets; ++i)
        numentries[i] = 0;
    total = 0;
}

unsigned char CharIntHashTable::GetAllKeys(const char** out, int n) const
{
    int copied = 0;
    for (int b = 0; b < numbuckets; ++b)
        for (int i = 0; i < numentries[b]; ++i) {
            // When out fills up, the result is still 1 if the table held exactly n entries.
            if (copied >= n)
                return copied == total ? 1 : 0;
            // The pointers refer to the table's own slots, so a later AddEntry into a reused slot
            // changes the text they show.
            out[copied++] = keys[Index(b, i)];
        }
    if (copied < total) {
        BKERROR("alledged number of entries does not match sum of individual entries!");
        return 0;
    }
    return copied == total ? 1 : 0;
}

void CharIntHashTable::WriteContents(std::ostream& out) const
{
    out << "Content of HashTable: " << std::endl;
    for (int b = 0; b < numbuckets; ++b)
        for (int i = 0; i < numentries[b]; ++i)
            out << "Code " << b << " entry#" << i << " = " << keys[Index(b, i)] << std::endl;
    out << "======================= End of Table ===========================" << std::endl;
}
