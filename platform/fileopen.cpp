/*
 * Opens a path only when it names a regular file. OpenRegularFile checks the node with stat before
 * opening, opens without waiting, checks the descriptor again with fstat, and only then lets it
 * block. OpenFileToRead calls it for reading. OpenFileStream first turns an fopen mode into open
 * flags through StreamFlags and wraps the descriptor in a stream. NodeKindText and NotAFileText
 * build the refusal message.
 */
#include "fileopen.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The open flags of an fopen mode.
int StreamFlags(const char* mode)
{
    const bool update = std::strchr(mode, '+') != nullptr;
    int flags = 0;
    // "wb" gives O_CREAT|O_TRUNC|O_WRONLY; "a+" gives O_CREAT|O_APPEND|O_RDWR; "r" gives O_RDONLY
    // alone.
    switch (mode[0]) {
    case 'w': flags = O_CREAT | O_TRUNC; break;
    case 'a': flags = O_CREAT | O_APPEND; break;
    default: break;
    }
    if (update)
        flags |= O_RDWR;
    else
        flags |= mode[0] == 'r' ? O_RDONLY : O_WRONLY;
    if (std::strchr(mode, 'x'))
        flags |= O_EXCL;
    return flags;
}

bool Refused(const std::string& path, mode_t mode, std::string& error)
{
    if (S_ISREG(mode))
        return false;
    error = NotAFileText(path, mode);
    return true;
}

}  // namespace

std::string NodeKindText(mode_t mode)
{
    if (S_ISREG(mode))
        return "";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISSOCK(mode))
        return "a socket";
    return "something else";
}

std::string NotAFileText(const std::string& name, mode_t mode)
{
    return name + " is " + NodeKindText(mode) + ", not a file";
}

int OpenRegularFile(const std::string& path, int flags, mode_t mode, std::string& error)
{
    // Looked at before the open, since opening a device may already do
    // something; and the open itself never waits, for what is opened may have
    // changed since (a pipe opened for writing without a reader then fails).
    struct stat st;
    // When stat fails (no file there yet), open runs anyway and either creates the file or reports
    // its own error.
    if (stat(path.c_str(), &st) == 0 && Refused(path, st.st_mode, error))
        return -1;
    const int fd = open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return -1;
    }
    if (fstat(fd, &st) != 0) {
        error = path + ": " + std::strerror(errno);
        close(fd);
        return -1;
    }
    if (Refused(path, st.st_mode, error)) {
        close(fd);
        return -1;
    }
    // O_NONBLOCK was needed only for the open; the returned descriptor blocks again on reads and
    // writes.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int OpenFileToRead(const std::string& path, std::string& error) { return OpenRegularFile(path, O_RDONLY, 0, error); }

std::FILE* OpenFileStream(const std::string& path, const char* mode, std::string& error)
{
    const int fd = OpenRegularFile(path, StreamFlags(mode), 0666, error);
    if (fd < 0)
        return nullptr;
    std::FILE* f = fdopen(fd, mode);
    // The stream did not take the descriptor, so it is closed here.
    if (!f) {
        error = path + ": " + std::strerror(errno);
        close(fd);
    }
    return f;
}
