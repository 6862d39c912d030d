/*
 * Keeps the single open file in file-scope state (FileOpened, FilePointer and the exported
 * FileName), which BKfopen sets and BKfclose resets. Each slot operation first checks FileOpened
 * through NO_FILE_CHECK. Every name is turned into a full native path by FullFileName before it is
 * opened. OpenFile reduces a failed open to an empty reason for a missing file, or else to the
 * open layer's message. The whole-file readers note the position, measure the file with fstat
 * against the caller's bound, read, zero any shortfall and seek back, while the stream and name
 * functions at the end work beside the slot without touching it.
 */
#include "bkfileop.h"

#include "bytereader.h"
#include "fatalerror.h"
#include "fileopen.h"
#include "filesave.h"
#include "nativepath.h"
#include "textfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

String FileName;

namespace {

unsigned char FileOpened = 0;
std::FILE* FilePointer = nullptr;
// Shared by every string read, slot or stream, so the 16,383-character limit is the same for both.
char StringBuffer[FILE_STRINGBUFFER];

String CurrentDirectory()
{
    // Starts at 4096 bytes and doubles on any getcwd failure; if a 2 MiB buffer still fails, "."
    // is returned.
    std::vector<char> buffer(4096);
    while (!getcwd(buffer.data(), buffer.size())) {
        if (buffer.size() > (1u << 20))
            return ".";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

// Reads one NUL-terminated string with the bound of the string buffer. The
// returned text is empty on success, else the reason.
String ReadBoundedString(std::FILE* stream, String& out)
{
    out.clear();
    int n = 0;
    for (;;) {
        int c = std::fgetc(stream);
        if (c == EOF)
            return "The file ends inside a string!";
        if (c == 0)
            break;
        // n is 16383 here only after 16,383 characters, so the NUL still fits at
        // StringBuffer[16383]; a 16,384th character is the error.
        if (n == FILE_STRINGBUFFER - 1)
            return "String longer than 16383 characters!";
        StringBuffer[n++] = static_cast<char>(c);
    }
    StringBuffer[n] = 0;
    out.assign(StringBuffer, n);
    return "";
}

// The characters of s and, unless withoutTerminator, the NUL, in one write
// (c_str() holds the NUL, so no copy and no length limit are needed).
int WriteString(std::FILE* stream, const String& s, int withoutTerminator)
{
    // size() + 1 also writes the NUL that c_str() ends with.
    std::fwrite(s.c_str(), 1, withoutTerminator ? s.size() : s.size() + 1, stream);
    return 0;
}

// The open of the file layer: regular files only, null otherwise (a folder
// opens here and its reading sets the error indicator but never the end; a
// pipe's open waits for its other end). The reason of a failure: "" when there
// is no file of that name (the reports say so in their own words), else what
// the open found ("... is a named pipe, not a file", "...: Permission denied").
std::FILE* OpenFile(const String& path, const char* mode, String& reason)
{
    String error;
    std::FILE* f = OpenFileStream(path, mode, error);
    struct stat st;
    // errno is read right after the failed stat; a name that exists but cannot be opened keeps the
    // layer's message.
    const bool missing = !f && stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
    reason = f || missing ? "" : error;
    return f;
}

// The size of an open file of at most maxBytes (and at most what the layer's
// int sizes hold): "" then, else the problem (a larger file is named with its
// size).
String FileSize(std::FILE* f, const String& name, uint64_t maxBytes, int& size)
{
    struct stat st;
    if (fstat(fileno(f), &st) != 0)
        return "Cannot read the file stats. Permission denied!";
    // A 3000-byte file with maxBytes 2048, for example, is reported as too large before anything
    // is read.
    const uint64_t bound = std::min(maxBytes, FILE_LAYER_MAX_BYTES);
    if (static_cast<uint64_t>(st.st_size) > bound)
        return TooLargeText(name, static_cast<uint64_t>(st.st_size), bound);
    size = static_cast<int>(st.st_size);
    return "";
}

}  // namespace

// Returns -1 from the enclosing function after the report, so it fits only functions returning
// int.
#define NO_FILE_CHECK(operation)                                                                                       \
    if (!FileOpened) {                                                                                                 \
        BKERROR("Error at " operation "() in a file!\nNo file opened!");                                               \
        return -1;                                                                                                     \
    }

String FullFileName(const String& name)
{
    // Short names and drive-letter names come back unresolved; "a" stays "a".
    if (name.size() < 2 || HasDriveLetter(name))
        return name;
    String native = NativeSeparators(name);
    // After separator conversion, a name without a leading '/' is relative: data\x.dat becomes cwd
    // + "/data/x.dat" before ResolvePath.
    if (native[0] != '/')
        native = CurrentDirectory() + "/" + native;
    return ResolvePath(native);
}

int BKfopen(String& name, const String& mode)
{
    // Checked first, since FullFileName would hand a drive-letter name back unchanged.
    if (HasDriveLetter(name)) {
        BKERRORSTRING("Error while opening file!\nA name with a drive letter cannot be opened; name files "
                      "relative to the game folder!",
                      "filename", name);
        return -1;
    }
    // The caller's name becomes the full name even when the open below fails.
    name = FullFileName(name);
    // A second open is refused and the first file stays open.
    if (FileOpened) {
        BKERRORSTRING("Error while opening file!\nBKFileOperations can only open one file at the same time!\n",
                      "\"opened: \" + FileName + \", new: \" + filename", "opened: " + FileName + ", new: " + name);
        return -1;
    }
    BKASSERT(FilePointer == NULL);
    String reason;
    FilePointer = OpenFile(name, mode.c_str(), reason);
    if (!FilePointer) {
        // An empty reason means there is no file of that name, which gets the generic text.
        BKERRORSTRING(reason.empty() ? "Error while opening file!\nFile pointer remains NULL! Probably the file "
                                       "doesn't exist or the file attributes are set wrong!"
                                     : "Error while opening file!\n" + reason,
                      "filename", name);
        return -1;
    }
    // Set only after a successful open, so a failed BKfopen leaves the slot empty.
    FileName = name;
    FileOpened = 1;
    return 0;
}

int BKfclose()
{
    if (!FileOpened) {
        BKERROR("Error while closing file!\nTried to close an already closed file!");
        return -1;
    }
    std::fclose(FilePointer);
    FilePointer = nullptr;
    FileName = "";
    FileOpened = 0;
    return 0;
}

int BKfseek(int32_t offset, int origin)
{
    NO_FILE_CHECK("BKfseek");
    std::fseek(FilePointer, offset, origin);
    return 0;
}

long BKftell()
{
    NO_FILE_CHECK("BKftell");
    return std::ftell(FilePointer);
}

std::FILE* BKGetFilePointer() { return FilePointer; }

int BKfread(void* buffer, size_t size, size_t count)
{
    NO_FILE_CHECK("BKfread");
    // A short read is not reported here; BKfeof, BKferror or BKfended show it afterwards.
    std::fread(buffer, size, count, FilePointer);
    return 0;
}

int BKfreadstring(String& out)
{
    // Cleared before the check so that out is empty on every failure.
    out.clear();
    NO_FILE_CHECK("BKfreadstring");
    String problem = ReadBoundedString(FilePointer, out);
    if (!problem.empty()) {
        BKERRORSTRING("Error at BKfreadstring() in a file!\n" + problem, "FileName", FileName);
        out.clear();
        return -1;
    }
    return 0;
}

namespace {

// The open file's size for a whole read from its start, within maxBytes; -1
// after the report. The position to go back to after the read is kept in
// position.
int WholeFileSize(uint64_t maxBytes, long& position)
{
    // Saved before the seek to the start; ReadWholeInto seeks back to it after reading.
    position = std::ftell(FilePointer);
    std::fseek(FilePointer, 0, SEEK_SET);
    int fileSize = 0;
    if (const String problem = FileSize(FilePointer, FileName, maxBytes, fileSize); !problem.empty()) {
        BKERRORSTRING("Error at BKfreadwholefile() in a file!\n" + problem, "FileName", FileName);
        return -1;
    }
    return fileSize;
}

// Reads size bytes into room; what the file no longer holds reads as zeros.
void ReadWholeInto(char* room, int size, long position)
{
    // A file that shrank or a read error leaves zeros: with size 100 and 60 bytes read, bytes 60
    // to 99 are zeroed.
    const size_t got = std::fread(room, 1, static_cast<size_t>(size), FilePointer);
    if (got < static_cast<size_t>(size))
        std::fill(room + got, room + size, 0);
    std::fseek(FilePointer, position, SEEK_SET);
}

}  // namespace

int BKfreadwholefile(uint64_t maxBytes, char*& buffer, int& size)
{
    buffer = nullptr;
    size = 0;
    NO_FILE_CHECK("BKfreadwholefile");
    long position = 0;
    const int fileSize = WholeFileSize(maxBytes, position);
    if (fileSize < 0)
        return -1;
    size = fileSize;
    // At least one byte, so an empty file still yields an array for delete[].
    buffer = new char[size > 0 ? size : 1];
    ReadWholeInto(buffer, size, position);
    return 0;
}

int BKfreadwholefile(uint64_t maxBytes, std::vector<char>& text)
{
    text.clear();
    NO_FILE_CHECK("BKfreadwholefile");
    long position = 0;
    const int fileSize = WholeFileSize(maxBytes, position);
    if (fileSize < 0)
        return -1;
    // Sized to the file exactly; an empty file leaves text empty.
    text.resize(static_cast<size_t>(fileSize));
    ReadWholeInto(text.data(), fileSize, position);
    return 0;
}

int BKfwrite(const void* buffer, size_t size, size_t count)
{
    NO_FILE_CHECK("BKfwrite");
    std::fwrite(buffer, size, count, FilePointer);
    return 0;
}

int BKwritestring(const String& s, int withoutTerminator)
{
    NO_FILE_CHECK("BKwritestring");
    return WriteString(FilePointer, s, withoutTerminator);
}

int BKwritereturn()
{
    NO_FILE_CHECK("BKwritereturn");
    return fwritereturn(FilePointer);
}

// Not checked through NO_FILE_CHECK: without an open file these return -1 or EOF and report
// nothing.
int BKfgetc() { return FilePointer ? std::fgetc(FilePointer) : -1; }

int BKfputc(int value) { return FilePointer ? std::fputc(value, FilePointer) : EOF; }

int BKfeof()
{
    NO_FILE_CHECK("BKfeof");
    return std::feof(FilePointer);
}

int BKferror()
{
    NO_FILE_CHECK("BKferror");
    return std::ferror(FilePointer);
}

int BKfended()
{
    NO_FILE_CHECK("BKfended");
    return std::feof(FilePointer) || std::ferror(FilePointer);
}

const char* ReadTextLine()
{
    if (!FileOpened) {
        BKERROR("Error at ReadTextLine() in a file!\nNo file opened!");
        return "";
    }
    return ReadLine(FilePointer);
}

const char* ReadTextWord()
{
    if (!FileOpened) {
        BKERROR("Error at ReadTextLine() in a file!\nNo file opened!");
        return "";
    }
    return ReadWord(FilePointer);
}

int GetCurrentLineNumber()
{
    NO_FILE_CHECK("BKfseek");
    // Rescans from the start, counting CR bytes up to the old position; the fgetc calls leave the
    // stream back there, which the check below confirms. Position 6 after "a\r\nb\r\n" gives 3,
    // and an LF-only file always gives 1.
    long before = std::ftell(FilePointer);
    std::fseek(FilePointer, 0, SEEK_SET);
    int count = 0;
    for (long i = 0; i < before; ++i) {
        int c = std::fgetc(FilePointer);
        if (c == EOF)
            break;
        if (c == 13)
            ++count;
    }
    long now = std::ftell(FilePointer);
    if (now != before) {
        BKERRORSTRING("Wrong filepos :", "sInfo", "Now: " + IntToString(now) + ", Before: " + IntToString(before));
        return -1;
    }
    return count + 1;
}

void LoadFileToMemory(const String& name, uint64_t maxBytes, char*& buffer, int& size)
{
    buffer = nullptr;
    size = 0;
    String path = FullFileName(name);
    String reason;
    // A drive-letter name is never opened and gets the report with an empty reason.
    std::FILE* f = HasDriveLetter(name) ? nullptr : OpenFile(path, "r", reason);
    if (!f) {
        BKERRORSTRING("File in LoadFileToMemory() could not be opened!\n" + reason, "file", name);
        return;
    }
    int fileSize = 0;
    if (const String problem = FileSize(f, path, maxBytes, fileSize); !problem.empty()) {
        // The stream is closed before the report.
        std::fclose(f);
        BKERRORSTRING("Error at LoadFileToMemory() in a file!\n" + problem, "FileName", name);
        return;
    }
    size = fileSize;
    buffer = new char[size > 0 ? size : 1];
    size_t got = std::fread(buffer, 1, size, f);
    if (got < static_cast<size_t>(size))
        std::fill(buffer + got, buffer + size, 0);
    std::fclose(f);
}

void SaveMemoryToFile(const String& name, const char* const& buffer, int size)
{
    String error;
    // A drive-letter name or a negative size is reported without a save attempt, with an empty
    // error text.
    if (HasDriveLetter(name) || size < 0 ||
        !SaveFileWhole(FullFileName(name), buffer, static_cast<size_t>(size), error))
        BKERRORSTRING("File in SaveMemoryToFile() could not be opened!\n" + error, "file", name);
}

int freadstring(std::FILE* stream, String& out)
{
    out.clear();
    if (!stream) {
        BKERROR("Error at freadstring() in a file!\nFile pointer is NULL!");
        return -1;
    }
    String problem = ReadBoundedString(stream, out);
    if (!problem.empty()) {
        BKERROR("Error at freadstring() in a file!\n" + problem);
        out.clear();
        return -1;
    }
    return 0;
}

int fwritestring(std::FILE* stream, const String& s, int withoutTerminator)
{
    if (!stream) {
        BKERROR("Error at fwritestring() in a file!\nFile pointer is NULL!");
        return -1;
    }
    return WriteString(stream, s, withoutTerminator);
}

int fwritereturn(std::FILE* stream)
{
    // Writes CR then LF as raw bytes, matching the CR counting in GetCurrentLineNumber.
    static const char CRLF[2] = {13, 10};
    std::fwrite(CRLF, 1, 2, stream);
    return 0;
}

bool IsFileWriteProtected(const String& name)
{
    String path = FullFileName(name);
    struct stat st;
    // A name that cannot be stat'ed counts as not protected; only the owner's write bit is
    // checked.
    if (stat(path.c_str(), &st) != 0)
        return false;
    return (st.st_mode & S_IWUSR) == 0;
}
