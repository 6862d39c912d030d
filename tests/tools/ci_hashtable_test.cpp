/*
 * Tests a case-sensitive table that maps string keys to integers: hashing and bucket choice,
 * lookups among duplicate keys, shifting within a bucket on removal, listing and clearing keys,
 * the key length bound, and the misuses that end the program. The first constructor argument is
 * the bucket count and the second the entries one bucket holds, as the one-bucket cases show.
 */
#include "ci_hashtable.h"

#include "reportcapture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

TEST(CharIntHashTable, HashAndBuckets)
{
    CharIntHashTable table(313, 10);
    struct Case {
        const char* key;
        uint32_t hash;
        int bucket;
    } cases[] = {{"abc", 1677554u, 187}, {"ABC", 1124178u, 195}, {"", 0u, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(CharIntHashTable::Hash(c.key), c.hash) << c.key;
        // In both nonempty cases the expected bucket is the hash modulo 313, e.g. 1677554 = 313 ×
        // 5359 + 187; the empty key hashes to 0 and lands in bucket 0.
        EXPECT_EQ(table.Bucket(c.key), c.bucket) << c.key;
    }
}

TEST(CharIntHashTable, LookupsAreCaseSensitiveAndFindTheFirstEntry)
{
    CharIntHashTable table(313, 10);
    int object = 0;
    intptr_t pointer = reinterpret_cast<intptr_t>(&object);
    table.AddEntry("car.tga", 1);
    table.AddEntry("wheel", pointer);
    table.AddEntry("car.tga", 2);
    struct Case {
        const char* key;
        intptr_t value;
    } cases[] = {{"car.tga", 1}, {"CAR.TGA", -1}, {"wheel", pointer}, {"whee", -1}, {"", -1}};
    // A missing key gives -1, and the two car.tga entries show that a lookup returns the first one
    // added.
    for (const Case& c : cases)
        EXPECT_EQ(table.GetEntry(c.key), c.value) << c.key;
    // Only the first matching entry goes, so the second car.tga with value 2 becomes the one found
    // and the count drops from 3 to 2.
    table.RemoveEntry("car.tga");
    EXPECT_EQ(table.GetEntry("car.tga"), 2);
    EXPECT_EQ(table.GetNumEntries(), 2);
}

TEST(CharIntHashTable, RemovalShiftsEntriesAndReusesTheSlot)
{
    CharIntHashTable table(1, 3);  // one bucket: positions are visible in WriteContents
    table.AddEntry("a", 1);
    table.AddEntry("b", 2);
    table.AddEntry("c", 3);
    // Removing position 0 moves b and c down one place, so d fills position 2 and no gap is left.
    table.RemoveEntry("a");
    table.AddEntry("d", 4);
    std::ostringstream out;
    table.WriteContents(out);
    EXPECT_EQ(out.str(), "Content of HashTable: \nCode 0 entry#0 = b\nCode 0 entry#1 = c\nCode 0 entry#2 = d\n"
                         "======================= End of Table ===========================\n");
    EXPECT_EQ(table.GetEntry("d"), 4);
}

TEST(CharIntHashTable, AllKeysAndClear)
{
    CharIntHashTable table(7, 4);
    for (const char* k : {"x", "y", "z"})
        table.AddEntry(k, 0);
    const char* keys[8];
    // GetAllKeys returns 1 with room for 8 keys and 0 with room for 2, fewer than the three
    // stored; after Clear nothing is stored, so 8 places suffice again.
    EXPECT_EQ(table.GetAllKeys(keys, 8), 1);
    EXPECT_EQ(table.GetAllKeys(keys, 2), 0);
    table.Clear();
    EXPECT_EQ(table.GetAllKeys(keys, 8), 1);
    for (const char* k : {"x", "y", "z"})
        EXPECT_EQ(table.GetEntry(k), -1);
}

TEST(CharIntHashTable, KeyLengthLimit)
{
    CharIntHashTable table(313, 10);
    // 255 characters is the longest key accepted; a 256-character key trips the assertion in the
    // misuse test below.
    std::string longest(255, 'k');
    table.AddEntry(longest.c_str(), 7);
    EXPECT_EQ(table.GetEntry(longest.c_str()), 7);
}

TEST(CharIntHashTable, MisuseEndsTheProgram)
{
    struct Case {
        const char* what;
        void (*misuse)();
        std::string expected;
    } cases[] = {
        {"full bucket",
         [] {
             CharIntHashTable t(1, 2);
             for (const char* k : {"a", "b", "c"})
                 t.AddEntry(k, 1);
         },
         "Assertion failed!\nnumentries[h]<max_entries\n"},
        {"key of 256 characters",
         [] {
             CharIntHashTable t(313, 10);
             t.AddEntry(std::string(256, 'k').c_str(), 1);
         },
         "Assertion failed!\nsizes[h][numentries[h]]<256\n"},
        {"remove a missing key",
         [] {
             CharIntHashTable t(313, 10);
             t.RemoveEntry("ghost");
         },
         "Cannot Remove item ghost - entry not found!\n"},
    };
    for (const Case& c : cases)
        ExpectFatalReport(c.what, c.misuse, c.expected);
}
