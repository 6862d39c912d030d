#pragma once
// Private nodes for the tests of what must refuse a node that is no file: a
// character device made with mknod in the test's own scratch folder, never
// one of the machine's own nodes in /dev. It bears the zero device's numbers,
// so a reader that wrongly opened it would meet a stream without end (where
// the file system lets a device be opened at all).

#include <string>
#include <vector>

// Only root may make a device: false when it cannot be made, and the caller
// skips that case.
bool MakePrivateDevice(const std::string& path);

// A node that stands where a file of some name belongs, and what a refusal
// calls it.
struct NodeInPlace {
    std::string path;
    std::string kind;  // "a named pipe", "a character device"
};

// folder/pipe/<name>, a named pipe, and folder/device/<name>, a private device
// (left out where no device can be made); their folders are made as needed.
std::vector<NodeInPlace> PipeAndDeviceNamed(const std::string& folder, const std::string& name);
