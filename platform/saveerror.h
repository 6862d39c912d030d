#pragma once
// The parts of a failed save's error text, which the savers give as the file's
// name, ": " and the system's reason ("Read-only file system"), for messages
// that name the file in their own words.

#include <string>

// The reason: the text after the last ": " (the whole text when there is none).
std::string SaveErrorReason(const std::string& error);
// The system's error number whose text the reason is; 0 when it is none (a
// refusal of the savers' own).
int SaveErrorNumber(const std::string& error);
