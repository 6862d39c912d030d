/*
 * Reads the start of a shading file: the size from fstat (0 when fstat fails) caps the buffer at
 * SHADING_FILE_READ_BYTES, and the buffer then shrinks to the bytes fread returned.
 */
#include "shadingfile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "bkfileop.h"

bool ReadShadingFileText(const String& file, std::vector<char>& text)
{
    text.clear();
    String path = file;
    if (BKfopen(path, "r") != 0)
        return false;
    std::FILE* f = BKGetFilePointer();
    struct stat st;
    const uint64_t size = fstat(fileno(f), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
    text.resize(static_cast<size_t>(std::min(size, SHADING_FILE_READ_BYTES)));
    text.resize(std::fread(text.data(), 1, text.size(), f));
    BKfclose();
    return true;
}
