#pragma once
// What passes between the program and the head tracker's client library: the
// library's file name, its signature texts and the sizes of its records.

#include <cstddef>

// The library's file in its folder.
constexpr const char* NPCLIENT_LIBRARY = "NPClient.so";
// The texts a genuine client library returns from NP_GetSignature.
constexpr const char* NPCLIENT_SIGNATURE1 = "Brakkon head tracker client";
constexpr const char* NPCLIENT_SIGNATURE2 = "Signature of the tracker software, version 1";
constexpr size_t NPCLIENT_SIGNATURE_TEXT = 200;
constexpr size_t NPCLIENT_DATA_RECORD = 68;
