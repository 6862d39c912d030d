/*
 * Remembers the input file's device and inode from fstat, then tells whether a path, links
 * followed, stats to that same file.
 */
#include "mcinputfile.h"

namespace {

bool known = false;
dev_t inputDevice = 0;
ino_t inputInode = 0;

}  // namespace

void RememberInputFile(const struct stat& read)
{
    known = true;
    inputDevice = read.st_dev;
    inputInode = read.st_ino;
}

bool IsInputFile(const String& path)
{
    struct stat st;
    return known && stat(path.c_str(), &st) == 0 && st.st_dev == inputDevice && st.st_ino == inputInode;
}
