#pragma once
// Paths from Windows game data: names use '\' and any case. Here '\' becomes '/'
// and each component is found case-insensitively when the exact name does not
// exist (an exact match wins; among several case variants the first in sorted
// order). Listings are sorted by name so results never depend on the file system.
//
// The resolver keeps one listing per folder for the names it has to search
// for. A listing is dropped when the kit writes into its folder (the platform
// layer's file writes call ForgetFolderListing) and read again when a name is
// not found in a listing that may be older than the folder's last change (its
// modification time is not older than the moment the listing was taken).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// '\' turned into '/'.
std::string NativeSeparators(std::string_view name);

// True for a Windows drive-letter name such as "C:\GAME" or "d:/x.dat".
bool HasDriveLetter(std::string_view name);

// True when the two names are equal ignoring ASCII case.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// The name with separators converted and every existing component replaced by
// its name on disk. Components below the first one that does not exist are
// kept as given, so a new file is created with the name as written. A relative
// name stays relative (resolved against the current directory).
std::string ResolvePath(std::string_view name);

// The entries of a directory (without "." and ".."), sorted by name; empty when
// it cannot be read.
std::vector<std::string> ListDirectory(const std::string& directory);

// Drops the cached listings of the folder holding path and of the folders
// above it; called after creating, renaming or deleting path.
void ForgetFolderListing(std::string_view path);

// Folder listings read so far (by ListDirectory and by the resolver's cache).
size_t FolderListingCount();

// Existence tests on the resolved name (links followed by the last two).
bool PathExists(std::string_view name);
bool IsDirectory(std::string_view name);
// True for a regular file only: not a folder, device or pipe, whose reading
// would never come to an end.
bool IsRegularFile(std::string_view name);
// Whether the running user may enter the folder of the resolved name; false
// with the system's reason when not.
bool MayEnterFolder(std::string_view name, std::string& reason);
// The text of the symbolic link of exactly this name (of size bytes, as lstat
// gives it); false with errno set when it cannot be read or is empty.
bool ReadLinkText(const std::string& link, size_t size, std::string& text);

struct FolderListing;

// The names in one folder as the resolver's cache lists them: answers many
// existence questions about one folder (a texture's shading file, animation
// frames, other extensions) with one look at the folder, and none at the
// names. Contains(name) gives what PathExists(folder + "/" + name) gives at the
// time the object is made; names written later are not seen.
class FolderNames {
public:
    explicit FolderNames(std::string_view folder);  // "" is the current folder
    ~FolderNames();
    bool Contains(std::string_view name) const;     // a bare name, any case

private:
    std::shared_ptr<const FolderListing> listing_;
};

// PathExists answered from the cached listing of the name's folder: a look at
// the folder instead of one at each component and at the name, for names that
// often do not exist.
bool ListedPathExists(std::string_view name);
