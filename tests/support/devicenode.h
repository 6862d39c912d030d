#pragma once
// A private character device for the tests of what must refuse a device: made
// with mknod in the test's own scratch folder, never one of the machine's own
// nodes in /dev. It bears the zero device's numbers, so a reader that wrongly
// opened it would meet a stream without end (where the file system lets a
// device be opened at all).

#include <string>

// Only root may make a device: false when it cannot be made, and the caller
// skips that case.
bool MakePrivateDevice(const std::string& path);
