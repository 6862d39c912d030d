#pragma once
// Car packages (.bpk): every file of one car folder below the game's
// trkdata/cars folder, plus additional files from elsewhere in the game folder.
//
//   int32 N, then N directory entries of 272 bytes, then the data blocks in
//   entry order. An entry: name (260 bytes, NUL-terminated, '\' as separator),
//   kind (1 byte: 0 car-folder file, 1 additional file relative to the game
//   folder), 3 zero bytes, int32 size, int32 absolute offset of the data.
//   Each file occupies 1024 * (size / 1024 + 1) bytes; the padding means nothing.
//
// Packages come from anywhere: the reader checks every count, name and range
// before anything is written, names that would leave their base folder are
// refused, and files are written whole. No file is held in memory as a whole:
// data is copied between the files in chunks of CARPACKAGE_CHUNK bytes.

#include "bytereader.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

constexpr size_t CARPACKAGE_HEADER_SIZE = 4;
constexpr size_t CARPACKAGE_ENTRY_SIZE = 272;
constexpr size_t CARPACKAGE_NAME_SIZE = 260;
constexpr size_t CARPACKAGE_CHUNK = 1024;
// Selections of additional files one export can take.
constexpr int ADDITIONAL_FILES_MAX = 20;

enum CarPackageKind : uint8_t {
    CARPACKAGE_CAR_FILE = 0,        // name relative to the car folder
    CARPACKAGE_ADDITIONAL_FILE = 1  // name relative to the game folder
};

struct CarPackageEntry {
    std::string name;  // with '\' as separator
    uint8_t kind = CARPACKAGE_CAR_FILE;
    int32_t size = 0;
    int32_t offset = 0;
};

// The additional files of a new package: one list of full paths per file
// selection, in selection order.
struct AdditionalFiles {
    std::vector<std::vector<std::string>> selections;
};

// The checked directory of a package file.
struct CarPackage {
    std::vector<CarPackageEntry> entries;
};

// Appends a car-folder entry for every file below base + relative (relative
// ends with '\' or is empty), recursing into sub-folders; names starting with
// "." are skipped. Whatever else than a folder stands there (a link, a pipe)
// is listed as a file, for the packer to read or refuse. Listings are sorted
// by name.
void ListFolderFiles(std::vector<CarPackageEntry>& list, const std::string& base, const std::string& relative);

// true when name is a relative path that stays below its base folder; else
// false with the reason in problem.
bool CheckCarPackageName(const std::string& name, std::string& problem);

// Packs the car folder and the additional files into the package file, which
// is written whole or not at all. Folders end with '/'. A file picked twice is
// packed once; a link to a file is packed as the file. false with a message,
// before anything is written, when a file cannot be read (a link to nothing or
// to a folder, a pipe), the files do not fit a package's 32-bit sizes and
// offsets, a name does not fit the format, or two files differ only in the
// case of their names (an install would keep one of them).
bool WriteCarPackage(const std::string& packageFile, const std::string& carFolder, const std::string& gameFolder,
                     const AdditionalFiles& additional, std::string& error);

// The checked directory of a package of packageSize bytes, read from the
// package's first bytes (its header and directory); throws FormatError. It
// names each file once: entries whose names differ only in case or in their
// separators are one file, which takes the first entry's place and name and
// the last entry's data (a later entry is written over an earlier one).
std::vector<CarPackageEntry> ReadCarPackageDirectory(ByteReader& reader, uint64_t packageSize);
// Reads and checks the directory of a package file; false with a message when
// the package cannot be used.
bool LoadCarPackage(const std::string& packageFile, CarPackage& package, std::string& error);

// Asked for an additional file that already exists: true overwrites it.
using OverwriteQuestion = std::function<bool(const std::string& target)>;

// What stood at the place of a file an extraction wrote: a file kept aside
// under a hidden name, or a symbolic link with its owner and group.
struct FormerFile {
    std::string kept;  // "" for none
    std::string link;  // the link's target, "" for none
    uid_t linkOwner = static_cast<uid_t>(-1);
    gid_t linkGroup = static_cast<gid_t>(-1);
};

// What an extraction has changed (files written, with what stood there
// before, and folders made), so that a failure can undo it. A file that was
// replaced stays on disk under a hidden name beside it until the extraction
// is undone (it comes back) or kept (Forget, or the journal's end, removes it).
class CarExtraction {
public:
    CarExtraction() = default;
    CarExtraction(CarExtraction&& other) noexcept;
    CarExtraction& operator=(CarExtraction&& other) noexcept;
    ~CarExtraction() { Forget(); }

    void FolderCreated(const std::string& folder) { folders_.push_back(folder); }
    // A file made at path, or one kept aside for it whose write then failed.
    void FileWritten(const std::string& path, FormerFile former);
    // Puts back what stood there before (files, links) and removes the folders
    // made. A link made again gets its owner and group back as far as the user
    // may give them (root both, another user the group when they belong to it),
    // as a save does for the file it replaces. false when something could not
    // be put back or removed (a link to a folder now in a file's place stays,
    // and a file kept aside that cannot come back stays under its hidden name),
    // with a sentence that says what in problem.
    bool Undo(std::string* problem = nullptr);
    // false when the last Undo left something behind.
    bool UndoneWhole() const { return undoneWhole_; }
    // Keeps what was written: the replaced files are removed.
    void Forget();

private:
    struct WrittenFile {
        std::string path;
        FormerFile former;
    };
    std::vector<WrittenFile> files_;
    std::vector<std::string> folders_;
    bool undoneWhole_ = true;
};

// Writes every entry below the base folder of its kind (both end with '/'),
// creating intermediate folders; car-folder files are overwritten, additional
// files only when overwrite says yes. A folder on the way to an additional
// file may be a symbolic link (the game's Sounds or TrkData kept on another
// disk): the file goes where the link leads. The car base and its sub-folders
// are the car's own: a link there is refused. A link at a file's own place is
// replaced, never written through, unless it leads to a folder: that is a
// folder in the way of the file, as a folder there is, and refused before any
// question. Either every file is written or, on a failure, everything written
// so far is undone; false with a message then (which says what could not be
// taken back, if anything). done, when given, receives what was changed, so
// that a later failure of the caller can undo it too; after a failure it holds
// nothing to undo, and its UndoneWhole tells whether the undo was whole.
bool ExtractCarPackage(const std::string& packageFile, const std::string& carBase, const std::string& additionalBase,
                       const OverwriteQuestion& overwrite, std::string& error, CarExtraction* done = nullptr);
