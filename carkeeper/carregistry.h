#pragma once
// The installed cars Car Keeper lists: one entry per car folder, found by the id
// that the list shows as item data.

#include "ptrlist.h"

#include <string>

struct CarRegistryEntry {
    int id;
    unsigned char builtIn;  // 1 for one of the game's own cars
    std::string folder;     // full path of the car folder, ending in '/'
};

class CarRegistry {
public:
    CarRegistry() = default;
    ~CarRegistry() { Clear(); }
    CarRegistry(const CarRegistry&) = delete;
    CarRegistry& operator=(const CarRegistry&) = delete;

    // Appends an entry; returns its id.
    int Add(const std::string& folder, bool builtIn);
    // The entry's folder, or null when the id is unknown.
    const std::string* GetFolder(int id);
    // The entry's flag, or 0 when the id is unknown.
    int IsBuiltIn(int id);
    // Frees the entry; an unknown id changes nothing.
    void Remove(int id);
    // Frees every entry; ids start at 1 again.
    void Clear();

    int GetCount() const { return list.GetCount(); }

private:
    CarRegistryEntry* Find(int id);

    PtrList list;
    int nextId = 1;
};
