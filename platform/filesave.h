#pragma once
// Files the tools write are written whole or not at all: the bytes go to a
// temporary file beside the target, which is synced and renamed over it once
// complete; then the folder is synced so that the rename lasts too. A replaced
// file keeps its mode, a new one gets 0666 less the umask.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <sys/types.h>

// The longest file name (NAME_MAX); the temporary name is cut to fit it.
constexpr size_t SAVE_NAME_MAX = 255;
// A new file's mode before the umask takes its part.
constexpr mode_t NEW_FILE_MODE = 0666;

// false with a message in error when the file could not be written; the old
// file, if any, is then untouched.
bool SaveFileWhole(const std::string& path, const void* data, size_t size, std::string& error);
bool SaveFileWhole(const std::string& path, const std::vector<uint8_t>& data, std::string& error);

// A log file, replaced whole in the same way but without the syncs: it is
// written anew at every start, and syncing it would cost each start a wait for
// the disk.
bool SaveLogWhole(const std::string& path, const void* data, size_t size, std::string& error);
