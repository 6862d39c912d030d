/*
 * Binds the head tracker's client library at run time and offers each of its entry points as an
 * NP_ function. Library and Entries are file-wide state shared by every call. LoadNPClient closes
 * any earlier library, opens the new one and binds only NP_GetSignature; it binds the remaining
 * entries only after both signature texts match. UnloadNPClient closes the library and clears
 * every slot. Each wrapper gets its entry through Bound and answers NP_NOT_BOUND when no library
 * is open or the slot is null, so a wrapper called before loading fails without calling anything.
 */
#include "npclient.h"

#include "sharedlibrary.h"
#include "usersettings.h"

#include <cstring>

namespace {

void* Library = nullptr;

// Each value indexes both ENTRY_NAMES and Entries, so all three must stay in the same order.
enum Entry {
    E_GetSignature,
    E_RegisterWindowHandle,
    E_UnregisterWindowHandle,
    E_RegisterProgramProfileID,
    E_QueryVersion,
    E_RequestData,
    E_GetData,
    E_StartCursor,
    E_StopCursor,
    E_ReCenter,
    E_StartDataTransmission,
    E_StopDataTransmission,
    NUM_ENTRIES
};

const char* const ENTRY_NAMES[NUM_ENTRIES] = {"NP_GetSignature",
                                              "NP_RegisterWindowHandle",
                                              "NP_UnregisterWindowHandle",
                                              "NP_RegisterProgramProfileID",
                                              "NP_QueryVersion",
                                              "NP_RequestData",
                                              "NP_GetData",
                                              "NP_StartCursor",
                                              "NP_StopCursor",
                                              "NP_ReCenter",
                                              "NP_StartDataTransmission",
                                              "NP_StopDataTransmission"};

void* Entries[NUM_ENTRIES] = {};

// Answers null whenever no library is open, even if a slot still holds an address. F must match
// the entry's real signature, because the address is simply cast to it.
template <typename F>
F* Bound(Entry e)
{
    return Library ? reinterpret_cast<F*>(Entries[e]) : nullptr;
}

}  // namespace

bool GetNPClientPath(String& folder)
{
    std::string value;
    if (!ReadUserSetting("paths", "npclient", value))
        return false;
    folder = value;
    return true;
}

uint8_t LoadNPClient(const String& folder, String& problem)
{
    // An empty folder leaves only the bare file name for OpenSharedLibrary to resolve; the folder
    // "trackers" gives "trackers/NPClient.so".
    const String file = folder.empty() ? String(NPCLIENT_LIBRARY) : folder + "/" + NPCLIENT_LIBRARY;
    // Unloading first clears the slots of any earlier library. If the signature check then fails,
    // only NP_GetSignature stays bound, and every other wrapper answers 4.
    UnloadNPClient();
    problem.clear();
    Library = OpenSharedLibrary(file, problem);
    if (!Library)
        return NP_NOT_BOUND;
    Entries[E_GetSignature] = FindLibraryEntry(Library, ENTRY_NAMES[E_GetSignature]);
    // The library writes two texts of NPCLIENT_SIGNATURE_TEXT bytes each, one after the other.
    char signature[2 * NPCLIENT_SIGNATURE_TEXT] = {};
    if (NP_GetSignature(signature) != 0)
        return NP_NOT_BOUND;
    // A terminator at the end of each half keeps strcmp inside its 200 bytes, even if the library
    // fills them completely.
    signature[NPCLIENT_SIGNATURE_TEXT - 1] = '\0';
    signature[2 * NPCLIENT_SIGNATURE_TEXT - 1] = '\0';
    if (std::strcmp(signature, NPCLIENT_SIGNATURE1) != 0 ||
        std::strcmp(signature + NPCLIENT_SIGNATURE_TEXT, NPCLIENT_SIGNATURE2) != 0)
        return NP_NOT_BOUND;
    // A name the library lacks leaves its slot null, and that one wrapper answers 4.
    for (int e = E_RegisterWindowHandle; e < NUM_ENTRIES; ++e)
        Entries[e] = FindLibraryEntry(Library, ENTRY_NAMES[e]);
    return NP_OK;
}

void UnloadNPClient()
{
    if (Library)
        CloseSharedLibrary(Library);
    Library = nullptr;
    for (void*& e : Entries)
        e = nullptr;
}

int NP_GetSignature(char signature[2 * NPCLIENT_SIGNATURE_TEXT])
{
    auto f = Bound<int(char*)>(E_GetSignature);
    return f ? f(signature) : NP_NOT_BOUND;
}
int NP_RegisterWindowHandle(void* window)
{
    auto f = Bound<int(void*)>(E_RegisterWindowHandle);
    return f ? f(window) : NP_NOT_BOUND;
}
int NP_UnregisterWindowHandle()
{
    auto f = Bound<int()>(E_UnregisterWindowHandle);
    return f ? f() : NP_NOT_BOUND;
}
int NP_RegisterProgramProfileID(uint16_t id)
{
    auto f = Bound<int(uint16_t)>(E_RegisterProgramProfileID);
    return f ? f(id) : NP_NOT_BOUND;
}
int NP_QueryVersion(uint16_t* version)
{
    auto f = Bound<int(uint16_t*)>(E_QueryVersion);
    return f ? f(version) : NP_NOT_BOUND;
}
int NP_RequestData(uint16_t fields)
{
    auto f = Bound<int(uint16_t)>(E_RequestData);
    return f ? f(fields) : NP_NOT_BOUND;
}
int NP_GetData(uint8_t record[NPCLIENT_DATA_RECORD])
{
    auto f = Bound<int(uint8_t*)>(E_GetData);
    return f ? f(record) : NP_NOT_BOUND;
}
int NP_StartCursor()
{
    auto f = Bound<int()>(E_StartCursor);
    return f ? f() : NP_NOT_BOUND;
}
int NP_StopCursor()
{
    auto f = Bound<int()>(E_StopCursor);
    return f ? f() : NP_NOT_BOUND;
}
int NP_ReCenter()
{
    auto f = Bound<int()>(E_ReCenter);
    return f ? f() : NP_NOT_BOUND;
}
int NP_StartDataTransmission()
{
    auto f = Bound<int()>(E_StartDataTransmission);
    return f ? f() : NP_NOT_BOUND;
}
int NP_StopDataTransmission()
{
    auto f = Bound<int()>(E_StopDataTransmission);
    return f ? f() : NP_NOT_BOUND;
}
