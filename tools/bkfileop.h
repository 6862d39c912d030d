#pragma once
// The file layer: the one path through which the engine-based programs read
// and write their own files. At most one file is open at a time, in one global
// slot; every misuse (a second open, an operation without an open file, a file
// that cannot be opened) ends the program through the fatal reporters.
// Success is 0; -1 (or "" for the readers) only comes back while a fatal
// report is already in progress.
//
// Only regular files are opened: a folder, a device or a pipe is refused like a
// file that cannot be opened, and the report says what is there ("... is a
// named pipe, not a file"); a file that is not there gets the report's own
// words. Each caller of the whole-file readers states the largest file of its
// kind; a larger one is reported with its name and size before anything is
// read.
//
// Names: a relative name is completed with the current directory into an
// absolute native path ("cwd/name"), '\' becomes '/', and every component is
// found ignoring case (nativepath.h); the caller's String receives that full
// name. Names of 0 or 1 characters stay as they are; a Windows drive-letter
// name ("C:\x.dat") is refused with a fatal error. Files are raw bytes (no
// line-end translation).

#include "bkstring.h"

#include <cstdint>
#include <cstdio>
#include <vector>

// The string operations' limit: at most 16,383 characters plus the NUL.
constexpr int FILE_STRINGBUFFER = 16384;
// The largest file the whole-file readers can take: their sizes are ints. A
// caller's larger bound counts as this one.
constexpr uint64_t FILE_LAYER_MAX_BYTES = INT32_MAX;

extern String FileName;  // full name of the open file, "" when none is open

int BKfopen(String& name, const String& mode);
int BKfclose();
int BKfseek(int32_t offset, int origin);
long BKftell();
std::FILE* BKGetFilePointer();
int BKfread(void* buffer, size_t size, size_t count);
// One NUL-terminated string. A string longer than 16,383 characters or one cut
// off by the end of the file is a fatal error.
int BKfreadstring(String& out);
// The whole file into a new array (release with delete[]); the position is
// kept. maxBytes is the largest file of the caller's kind.
int BKfreadwholefile(uint64_t maxBytes, char*& buffer, int& size);
// The same into text, which then holds the file's bytes and nothing more.
int BKfreadwholefile(uint64_t maxBytes, std::vector<char>& text);
int BKfwrite(const void* buffer, size_t size, size_t count);
int BKwritestring(const String& s, int withoutTerminator);
int BKwritereturn();
int BKfgetc();
int BKfputc(int value);
int BKfeof();
int BKferror();
// Nonzero when nothing more can be read: the end of the file or a read error.
// Read loops stop on this; one that waits for the end alone never stops after
// an error.
int BKfended();
// The next line or word of the open file (textfile.h).
const char* ReadTextLine();
const char* ReadTextWord();
// 1 + the number of CR bytes before the current position.
int GetCurrentLineNumber();

// Outside the slot. The buffer of LoadFileToMemory is a new array (release
// with delete[]); maxBytes is the largest file of the caller's kind.
// SaveMemoryToFile writes the file whole or not at all.
void LoadFileToMemory(const String& name, uint64_t maxBytes, char*& buffer, int& size);
void SaveMemoryToFile(const String& name, const char* const& buffer, int size);
int freadstring(std::FILE* stream, String& out);
int fwritestring(std::FILE* stream, const String& s, int withoutTerminator);
int fwritereturn(std::FILE* stream);
bool IsFileWriteProtected(const String& name);

// The full native name BKfopen opens for a name (see above); drive-letter
// names come back unchanged.
String FullFileName(const String& name);
