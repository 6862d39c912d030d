#pragma once
// A small file system of a test's own, to fill up: a tmpfs of a few pages,
// mounted in a mount namespace that the calling process makes for itself, so
// that no other process sees it and it goes away with the process, however
// that ends. Only a child process (childcheck.h) mounts one; only root may.

#include <cstddef>
#include <string>

// Room enough for a few small files before it is full.
constexpr size_t SMALL_DISK_BYTES = 64 * 1024;

// Mounts a tmpfs of SMALL_DISK_BYTES, its root folder root's with mode 0755,
// at folder (which must be there) for this process and those it starts; ""
// when it stands, else why it cannot be mounted.
std::string MountSmallDisk(const std::string& folder);

// Why no small disk can be mounted here (not root, or mounts refused), found
// by a child process that tries: the caller skips then. "" when it can.
std::string SmallDiskUnavailable();

// Writes file until the file system that holds it has no room left for a
// byte; "" when it is full, else what went wrong.
std::string FillDisk(const std::string& file);
