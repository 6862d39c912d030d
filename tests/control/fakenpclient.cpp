// A head-tracker client library for the tests: it answers with the genuine
// signature texts (or wrong ones), a version, and frames the test sets
// through FakeNP_SetFrame. Built in variants by compile definitions.

#include "npclientrecords.h"

#include <cstdint>
#include <cstring>

namespace {
uint16_t Status = 0, Frame = 0;
float Value1 = 0, Value2 = 0;
}  // namespace

extern "C" {

void FakeNP_SetFrame(uint16_t status, uint16_t frame, float value1, float value2)
{
    Status = status;
    Frame = frame;
    Value1 = value1;
    Value2 = value2;
}

int NP_GetSignature(char* signature)
{
#ifdef FAKE_WRONG_SIGNATURE
    std::strcpy(signature, "Some other library");
#else
    std::strcpy(signature, NPCLIENT_SIGNATURE1);
#endif
    std::strcpy(signature + NPCLIENT_SIGNATURE_TEXT, NPCLIENT_SIGNATURE2);
    return 0;
}
int NP_RegisterWindowHandle(void*) { return 0; }
int NP_UnregisterWindowHandle() { return 0; }
int NP_RegisterProgramProfileID(uint16_t) { return 0; }
int NP_QueryVersion(uint16_t* version)
{
    *version = 0x0403;
    return 0;
}
int NP_RequestData(uint16_t) { return 0; }
int NP_GetData(uint8_t* record)
{
    std::memset(record, 0, NPCLIENT_DATA_RECORD);
    std::memcpy(record, &Status, 2);
    std::memcpy(record + 2, &Frame, 2);
    std::memcpy(record + 12, &Value1, 4);
    std::memcpy(record + 16, &Value2, 4);
    return 0;
}
int NP_StartCursor() { return 0; }
#ifndef FAKE_NO_STOPCURSOR
int NP_StopCursor() { return 0; }
#endif
int NP_ReCenter() { return 0; }
int NP_StartDataTransmission() { return 0; }
int NP_StopDataTransmission() { return 0; }
}
