/*
 * Keeps heap-allocated car entries in a PtrList and deletes them itself on Remove and Clear; every
 * lookup goes through Find, which moves the list's cursor to the entry it returns.
 */
#include "carregistry.h"

int CarRegistry::Add(const std::string& folder, bool builtIn)
{
    CarRegistryEntry* entry = new CarRegistryEntry{nextId, static_cast<unsigned char>(builtIn ? 1 : 0), folder};
    list.Add(entry);
    // Returns the id before incrementing, so ids run 1, 2, 3 and are not reused until Clear.
    return nextId++;
}

CarRegistryEntry* CarRegistry::Find(int id)
{
    // The current entry is tried first, so repeated lookups of one id skip the walk.
    auto* current = static_cast<CarRegistryEntry*>(list.GetCurrent());
    if (current && current->id == id)
        return current;
    if (!list.First())
        return nullptr;
    do {
        auto* entry = static_cast<CarRegistryEntry*>(list.GetCurrent());
        if (entry->id == id)
            return entry;
    } while (list.Next());
    return nullptr;
}

const std::string* CarRegistry::GetFolder(int id)
{
    CarRegistryEntry* entry = Find(id);
    return entry ? &entry->folder : nullptr;
}

int CarRegistry::IsBuiltIn(int id)
{
    CarRegistryEntry* entry = Find(id);
    return entry ? entry->builtIn : 0;
}

void CarRegistry::Remove(int id)
{
    CarRegistryEntry* entry = Find(id);
    if (!entry)
        return;
    // Find has left the list's cursor on this entry, which RemoveCurrent then drops.
    delete entry;
    list.RemoveCurrent();
}

void CarRegistry::Clear()
{
    if (list.First()) {
        do
            delete static_cast<CarRegistryEntry*>(list.GetCurrent());
        while (list.Next());
    }
    list.RemoveAll();
    nextId = 1;
}
