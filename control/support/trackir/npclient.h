#pragma once
// The head tracker's client library, loaded at run time from the folder the
// user's settings name ([paths] npclient) and proved genuine by its two
// signature texts. Each entry point is called through a wrapper that answers
// 4 while the entry is not bound.

#include "bkstring.h"

#include <cstdint>

#include "npclientrecords.h"
constexpr uint16_t NPCLIENT_PROFILE_ID = 0x2B0B;
constexpr uint16_t NPCLIENT_DATA_FIELDS = 6;
constexpr uint8_t NP_OK = 0;
constexpr uint8_t NP_NOT_BOUND = 4;
constexpr uint8_t NP_NO_NEW_DATA = 5;

// The folder of the client library; false when the settings name none.
bool GetNPClientPath(String& folder);
// 0 loaded, 4 not; problem says why the library could not be loaded (a pipe,
// device or folder in its place counts as no library), "" when it was.
uint8_t LoadNPClient(const String& folder, String& problem);
void UnloadNPClient();

int NP_GetSignature(char signature[2 * NPCLIENT_SIGNATURE_TEXT]);
int NP_RegisterWindowHandle(void* window);
int NP_UnregisterWindowHandle();
int NP_RegisterProgramProfileID(uint16_t id);
int NP_QueryVersion(uint16_t* version);
int NP_RequestData(uint16_t fields);
int NP_GetData(uint8_t record[NPCLIENT_DATA_RECORD]);
int NP_StartCursor();
int NP_StopCursor();
int NP_ReCenter();
int NP_StartDataTransmission();
int NP_StopDataTransmission();
