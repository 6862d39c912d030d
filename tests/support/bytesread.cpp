/*
 * Scans the key/value pairs of /proc/self/io up to the rchar key for the bytes read so far, and
 * makes sparse files by writing a head and then extending it with truncate.
 */
#include "bytesread.h"

#include <fstream>
#include <string>
#include <unistd.h>

bool BytesReadSoFar(uint64_t& count)
{
    std::ifstream io("/proc/self/io");
    for (std::string key; io >> key >> count;)
        if (key == "rchar:")
            return true;
    return false;
}

bool WriteSparseFile(const std::string& path, const std::vector<uint8_t>& head, uint64_t size)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
    return truncate(path.c_str(), static_cast<off_t>(size)) == 0;
}
