#pragma once
// The one door through which the kit opens the files it reads (and the logs
// it writes as it goes): a regular file only. A named pipe, a device, a folder
// or a socket where a file belongs is refused before anything is read or
// written, with a message that names the file and says what it is, and no
// open waits: a pipe's open would wait for its other end, and a device's
// reading may never come to an end. Links are followed, as any open does.
// Whole saves go through WholeFileWriter (filesave.h), which gives the same
// answer for what its target is.

#include <cstdio>
#include <string>

#include <sys/types.h>

// What a node of this mode is, for a message: "a named pipe", "a character
// device", "a block device", "a folder", "a socket"; "" for a regular file.
std::string NodeKindText(mode_t mode);

// The message for name leading to a node of this mode that is no regular
// file: name + " is a named pipe, not a file" and so on.
std::string NotAFileText(const std::string& name, mode_t mode);

// open(2) of the file of exactly this name with flags (and mode for a file it
// creates), refused unless it is a regular file or, for flags that create, no
// file yet. The descriptor is closed on exec and blocks as usual once open.
// -1 with a message in error (the name, then the reason).
int OpenRegularFile(const std::string& path, int flags, mode_t mode, std::string& error);

// The same for reading.
int OpenFileToRead(const std::string& path, std::string& error);

// A buffered stream over such a file, mode as for fopen ("r", "rb", "w",
// "w+", "a" ...); a file it creates gets 0666 less the umask, as with fopen.
// null with a message in error.
std::FILE* OpenFileStream(const std::string& path, const char* mode, std::string& error);
