#pragma once
// Files the tools write are written whole or not at all: the bytes go to a
// temporary file beside the target, which is synced and renamed over it once
// complete; then the folder is synced so that the rename lasts too. A replaced
// file keeps its mode, and its owner and group as far as the user may give
// them (root both, another user the group when they belong to it); a new one
// is the user's own and gets 0666 less the umask.
//
// A symbolic link is saved through: the target is the file the link names (link
// after link; a relative link counts from its own folder), and the temporary
// file and the rename are in that file's folder, so the link stays a link. Car
// Keeper's installs, which never write through a link, replace the link instead:
// the file that takes its place is a new file, which takes nothing (owner,
// group, mode) from the file the link named.
//
// Only a file is replaced: a save whose name leads to a named pipe, a device,
// a folder or a socket is refused (the message names the file and says what
// is there) and nothing is written or renamed. A link that leads to a folder
// is a folder in the way too: it is never replaced. So is a file that the user
// may not write ("<file>: Permission denied"), as an open for writing would
// refuse it; root, who may write any file, is not refused.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <sys/types.h>

// The longest file name (NAME_MAX); the temporary name is cut to fit it.
constexpr size_t SAVE_NAME_MAX = 255;
// A new file's mode before the umask takes its part.
constexpr mode_t NEW_FILE_MODE = 0666;

// Links followed before a save gives up (the system's own limit for a path).
constexpr int SAVE_MAX_LINKS = 40;

enum class SaveLinks { WriteThrough, Replace };

// Durable: the file and then its folder are synced before the save counts as
// done. None: no syncs, for files written anew at every start (logs), whose
// syncs would make each start wait for the disk.
enum class FileSync { Durable, None };

// A file written piece by piece, whole or not at all like SaveFileWhole: Open
// makes the temporary file beside path, Write appends to it and WriteAt writes
// at a position (a gap reads as zeros), Commit puts it in place of path. A
// writer dropped before Commit removes its temporary file; path stays as it was.
class WholeFileWriter {
public:
    WholeFileWriter() = default;
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;
    ~WholeFileWriter() { Abandon(); }

    // Each returns false with a message in error; the writer is abandoned then.
    // Open follows links to the file they name unless told to replace them.
    bool Open(const std::string& path, std::string& error, SaveLinks links = SaveLinks::WriteThrough);
    // Write goes on after the previous Write (WriteAt does not move it).
    bool Write(const void* data, size_t size, std::string& error);
    bool WriteAt(uint64_t offset, const void* data, size_t size, std::string& error);
    bool Commit(std::string& error, FileSync sync = FileSync::Durable);
    // Removes the temporary file; path stays as it was.
    void Abandon();
    // true once Commit has put the file in the place of path, also when the
    // sync of its folder failed after that.
    bool Placed() const { return placed_; }

private:
    bool Failed(std::string& error);

    std::string named_;  // the name Open was given
    std::string path_;   // the file it leads to (named_ itself when links are replaced)
    std::string temporary_;
    int fd_ = -1;
    uint64_t writtenTo_ = 0;  // where the next Write goes
    bool placed_ = false;
};

// false with a message in error when the file could not be written; the old
// file, if any, is then untouched.
bool SaveFileWhole(const std::string& path, const void* data, size_t size, std::string& error,
                   SaveLinks links = SaveLinks::WriteThrough);
bool SaveFileWhole(const std::string& path, const std::vector<uint8_t>& data, std::string& error,
                   SaveLinks links = SaveLinks::WriteThrough);

// A log file, replaced whole in the same way but without the syncs.
bool SaveLogWhole(const std::string& path, const void* data, size_t size, std::string& error);
