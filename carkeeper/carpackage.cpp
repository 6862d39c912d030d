#include "carpackage.h"

#include "bytewriter.h"
#include "fileopen.h"
#include "filesave.h"
#include "nativepath.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A car package's offsets and sizes are signed 32-bit numbers, and so are the
// file positions a reader compares with them while it reads a file's chunks:
// the whole package, the padding of its last block too, stays within them.
constexpr uint64_t CARPACKAGE_MAX_SIZE = std::numeric_limits<int32_t>::max();

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<FILE, FileCloser>;

// size bytes at offset of the file called name; false with a message when the
// file does not hold them.
bool ReadAt(FILE* file, uint64_t offset, uint8_t* data, size_t size, const std::string& name, std::string& error)
{
    if (size == 0)
        return true;
    if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0 || std::fread(data, 1, size, file) != size) {
        error = name + (std::ferror(file) ? ": read error" : ": the file ends before the data it announces");
        return false;
    }
    return true;
}

// The data of a package entry, copied chunk by chunk into target, which is
// written whole or not at all. placed tells whether the file now stands at
// target, also after a failure (a folder sync that failed once it was there).
bool CopyEntry(FILE* package, const CarPackageEntry& entry, const std::string& packageFile, const std::string& target,
               std::string& error, bool& placed)
{
    // An install never writes through a link: the link is replaced.
    WholeFileWriter out;
    placed = false;
    if (!out.Open(target, error, SaveLinks::Replace))
        return false;
    uint8_t chunk[CARPACKAGE_CHUNK];
    uint64_t offset = static_cast<uint64_t>(entry.offset);
    uint64_t left = static_cast<uint64_t>(entry.size);
    while (left > 0) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(left, CARPACKAGE_CHUNK));
        if (!ReadAt(package, offset, chunk, n, packageFile, error) || !out.Write(chunk, n, error))
            return false;
        offset += n;
        left -= n;
    }
    const bool committed = out.Commit(error);
    placed = out.Placed();
    return committed;
}

// Keeps the file at path under a hidden name beside it, so that an undo can
// put it back: a second name of the file, or the file itself moved there
// where a folder takes no second names.
bool KeepAside(const std::string& path, std::string& kept, std::string& error)
{
    constexpr const char* SUFFIX = ".keptXXXXXX";
    const size_t slash = path.find_last_of('/');
    std::string base = path.substr(slash + 1);
    base.resize(std::min(base.size(), SAVE_NAME_MAX - 1 - std::strlen(SUFFIX)));
    const std::string pattern = path.substr(0, slash + 1) + "." + base + SUFFIX;
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string name = pattern;
        const int fd = mkstemp(name.data());
        if (fd < 0)
            break;
        close(fd);
        unlink(name.c_str());
        if (link(path.c_str(), name.c_str()) == 0 || (errno != EEXIST && rename(path.c_str(), name.c_str()) == 0)) {
            kept = name;
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    error = path + ": the file there cannot be kept for an undo (" + std::strerror(errno) + ")";
    return false;
}

// A link made again gets the owner and group of the link it stands for, as
// far as the user may give them: root both, another user the group when they
// belong to it (else the link stays the user's own).
void GiveLinkOwner(const std::string& link, uid_t owner, gid_t group)
{
    if (lchown(link.c_str(), owner, group) != 0)
        lchown(link.c_str(), static_cast<uid_t>(-1), group);
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The file an entry names as the game sees it: its kind, and its name's
// folders and file in lower case, whatever separators stand between them.
std::string EntryFile(const CarPackageEntry& entry)
{
    std::string file(1, static_cast<char>('0' + entry.kind));
    for (char c : entry.name) {
        if (IsSeparator(c)) {
            if (file.back() != '/')
                file += '/';
        } else {
            file += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
    }
    return file;
}

// The first entry that names the file an earlier entry names (later) and that
// earlier entry; false when every entry names a file of its own.
bool FindTwiceNamed(const std::vector<CarPackageEntry>& entries, size_t& later, size_t& earlier)
{
    std::map<std::string, size_t> named;
    for (later = 0; later < entries.size(); ++later) {
        const auto [found, fresh] = named.emplace(EntryFile(entries[later]), later);
        if (!fresh) {
            earlier = found->second;
            return true;
        }
    }
    return false;
}

// One entry per file, where the first entry of the file stood and under its
// name, holding the data of the file's last entry: what extracting every
// entry in order leaves on a file system that takes names of any case for
// one (a later entry written over the earlier, the first name kept).
std::vector<CarPackageEntry> OneEntryPerFile(const std::vector<CarPackageEntry>& entries)
{
    std::vector<CarPackageEntry> files;
    std::map<std::string, size_t> named;
    for (const CarPackageEntry& entry : entries) {
        const auto [found, fresh] = named.emplace(EntryFile(entry), files.size());
        if (fresh) {
            files.push_back(entry);
        } else {
            files[found->second].size = entry.size;
            files[found->second].offset = entry.offset;
        }
    }
    return files;
}

// A stream to read the file from, opened without waiting: a pipe or a device
// in its place is refused.
FileHandle OpenToRead(const std::string& path, std::string& error)
{
    return FileHandle(OpenFileStream(path, "rb", error));
}

std::string PackageName(const std::string& nativeName)
{
    std::string name = nativeName;
    for (char& c : name)
        if (c == '/')
            c = '\\';
    return name;
}

bool IsRealDirectory(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A symbolic link that leads to a folder stands for the folder: no file takes
// its place, and no undo deletes it.
bool IsLinkToFolder(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Whether the folders on the way to a file are taken where their links lead.
enum class FolderLinks {
    // Folders of the game (Sounds, TrkData ...) that the modder keeps
    // elsewhere: the link is the folder.
    Follow,
    // The car's own folder and its sub-folders, which an install makes and
    // a remove deletes: a link there is refused.
    Refuse
};

// The folder (ending in '/'), made when missing.
bool MakeFolder(const std::string& folder, FolderLinks links, CarExtraction& journal, std::string& error)
{
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    struct stat st;
    if (lstat(path.c_str(), &st) == 0) {
        const bool link = S_ISLNK(st.st_mode);
        if (link && links == FolderLinks::Refuse) {
            error = folder + ": a symbolic link is in the way of the folder (links are not followed)";
            return false;
        }
        if (link && stat(path.c_str(), &st) != 0) {
            error = folder + ": the symbolic link leads to no folder (" + std::strerror(errno) + ")";
            return false;
        }
        if (S_ISDIR(st.st_mode))
            return true;
        error = folder + ": a file of that name is in the way of the folder";
        return false;
    }
    if (mkdir(path.c_str(), 0755) != 0) {
        error = folder + ": the folder cannot be created (" + std::strerror(errno) + ")";
        return false;
    }
    journal.FolderCreated(path);
    return true;
}

// base (ending in '/') + name, each component found whatever its case; the
// folders on the way are made, the base among them.
bool PrepareTarget(const std::string& base, FolderLinks links, const std::string& nativeName, CarExtraction& journal,
                   std::string& target, std::string& error)
{
    std::string folder = ResolvePath(base);
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    if (!folder.empty() && !MakeFolder(folder, links, journal, error))
        return false;
    size_t start = 0;
    size_t slash;
    while ((slash = nativeName.find('/', start)) != std::string::npos) {
        std::string part = nativeName.substr(start, slash - start);
        start = slash + 1;
        if (part.empty() || part == ".")
            continue;
        folder = ResolvePath(folder + part) + "/";
        if (!MakeFolder(folder, links, journal, error))
            return false;
    }
    target = ResolvePath(folder + nativeName.substr(start));
    return true;
}

std::string TooLargeForPackageText(const std::string& source, uint64_t size)
{
    return "The car cannot be packed: a car package holds at most 2 GB, and " + source + " is " + std::to_string(size) +
           " bytes long";
}

// The size of a file to be packed; false with a message naming it when it
// cannot be read (not there, a link to nothing or in a loop, a pipe, a device,
// not permitted).
bool SourceSize(const std::string& source, uint64_t& size, std::string& error)
{
    struct stat st;
    if (lstat(source.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        const bool leads = stat(source.c_str(), &st) == 0;
        // What a listing shows is there: the reason is the link's, not a missing file.
        if (!leads && errno == ENOENT) {
            error = source + " is a symbolic link that leads to nothing";
            return false;
        }
        if (leads && S_ISDIR(st.st_mode)) {
            error = source + " is a symbolic link to a folder, which is not packed (links to folders are not followed)";
            return false;
        }
    }
    const int fd = OpenFileToRead(source, error);
    if (fd < 0)
        return false;
    const bool measured = fstat(fd, &st) == 0;
    if (!measured)
        error = source + ": " + std::strerror(errno);
    close(fd);
    size = static_cast<uint64_t>(st.st_size);
    return measured;
}

}  // namespace

void ListFolderFiles(std::vector<CarPackageEntry>& list, const std::string& base, const std::string& relative)
{
    std::string folder = base + NativeSeparators(relative);
    for (const std::string& name : ListDirectory(folder)) {
        if (name[0] == '.')
            continue;
        if (IsRealDirectory(folder + name)) {
            ListFolderFiles(list, base, relative + name + "\\");
            continue;
        }
        // Whatever else stands there is the car's file: one that cannot be
        // packed is refused by the packer, never left out.
        CarPackageEntry entry;
        entry.name = relative + name;
        entry.kind = CARPACKAGE_CAR_FILE;
        list.push_back(entry);
    }
}

bool CheckCarPackageName(const std::string& name, std::string& problem)
{
    if (name.empty()) {
        problem = "an entry has an empty name";
        return false;
    }
    if (name.size() >= CARPACKAGE_NAME_SIZE) {
        problem =
            "the name \"" + name + "\" is longer than " + std::to_string(CARPACKAGE_NAME_SIZE - 1) + " characters";
        return false;
    }
    if (IsSeparator(name[0]) || HasDriveLetter(name)) {
        problem = "the name \"" + name + "\" is not relative to its folder";
        return false;
    }
    if (IsSeparator(name.back())) {
        problem = "the name \"" + name + "\" names a folder, not a file";
        return false;
    }
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = start;
        while (end < name.size() && !IsSeparator(name[end]))
            ++end;
        if (name.compare(start, end - start, "..") == 0) {
            problem = "the name \"" + name + "\" leads out of its folder";
            return false;
        }
        if (name.compare(start, end - start, ".") == 0) {
            problem = "the name \"" + name + "\" names its own folder, not a file";
            return false;
        }
        start = end + 1;
    }
    return true;
}

bool WriteCarPackage(const std::string& packageFile, const std::string& carFolder, const std::string& gameFolder,
                     const AdditionalFiles& additional, std::string& error)
{
    // A car folder removed since the list was filled packs nothing of the car:
    // no package, rather than one of the additional files alone.
    struct stat folder {};
    const int missing = stat(carFolder.c_str(), &folder) != 0 ? errno : S_ISDIR(folder.st_mode) ? 0 : ENOTDIR;
    if (missing) {
        error = "The car cannot be packed: " + carFolder + ": " + std::strerror(missing);
        return false;
    }
    std::vector<CarPackageEntry> entries;
    ListFolderFiles(entries, carFolder, "");
    for (const std::vector<std::string>& selection : additional.selections) {
        for (const std::string& path : selection) {
            CarPackageEntry entry;
            entry.name = PackageName(path.substr(std::min(gameFolder.size(), path.size())));
            entry.kind = CARPACKAGE_ADDITIONAL_FILE;
            // A file picked again is packed once.
            if (std::none_of(entries.begin(), entries.end(), [&entry](const CarPackageEntry& e) {
                    return e.kind == entry.kind && e.name == entry.name;
                }))
                entries.push_back(entry);
        }
    }
    for (const CarPackageEntry& entry : entries) {
        std::string problem;
        if (!CheckCarPackageName(entry.name, problem)) {
            error = "The car cannot be packed: " + problem;
            return false;
        }
    }
    // Names that differ only in case would be installed as one file: the
    // package would lose one of them without a word.
    size_t later = 0, earlier = 0;
    if (FindTwiceNamed(entries, later, earlier)) {
        error = "The car cannot be packed: \"" + entries[earlier].name + "\" and \"" + entries[later].name +
                "\" differ only in case, and the game takes them for one file";
        return false;
    }

    // Every file is looked at before anything is written: one that cannot be
    // read, or that the package's 32-bit sizes and offsets cannot hold, is
    // refused by its name.
    uint64_t end = CARPACKAGE_HEADER_SIZE + CARPACKAGE_ENTRY_SIZE * entries.size();
    for (const CarPackageEntry& entry : entries) {
        const std::string source =
            (entry.kind == CARPACKAGE_CAR_FILE ? carFolder : gameFolder) + NativeSeparators(entry.name);
        uint64_t size = 0;
        if (!SourceSize(source, size, error))
            return false;
        end += CARPACKAGE_CHUNK * (size / CARPACKAGE_CHUNK + 1);
        if (end > CARPACKAGE_MAX_SIZE) {
            error = TooLargeForPackageText(source, size);
            return false;
        }
    }

    // The data blocks first, each file read to its end; the directory, which
    // holds their sizes, goes in front of them at the end.
    WholeFileWriter package;
    if (!package.Open(packageFile, error))
        return false;
    uint64_t position = CARPACKAGE_HEADER_SIZE + CARPACKAGE_ENTRY_SIZE * entries.size();
    for (CarPackageEntry& entry : entries) {
        const std::string source =
            (entry.kind == CARPACKAGE_CAR_FILE ? carFolder : gameFolder) + NativeSeparators(entry.name);
        const FileHandle in = OpenToRead(source, error);
        if (!in)
            return false;
        entry.offset = static_cast<int32_t>(position);
        uint64_t size = 0;
        uint8_t chunk[CARPACKAGE_CHUNK];
        size_t n;
        do {
            n = std::fread(chunk, 1, CARPACKAGE_CHUNK, in.get());
            if (n < CARPACKAGE_CHUNK && std::ferror(in.get())) {
                error = source + ": read error";
                return false;
            }
            std::fill(chunk + n, chunk + CARPACKAGE_CHUNK, 0);
            // A file that has grown since it was measured.
            if (position + CARPACKAGE_CHUNK > CARPACKAGE_MAX_SIZE) {
                struct stat st {};
                fstat(fileno(in.get()), &st);
                error = TooLargeForPackageText(source, static_cast<uint64_t>(st.st_size));
                return false;
            }
            if (!package.WriteAt(position, chunk, CARPACKAGE_CHUNK, error))
                return false;
            position += CARPACKAGE_CHUNK;
            size += n;
        } while (n == CARPACKAGE_CHUNK);
        entry.size = static_cast<int32_t>(size);
    }

    ByteWriter directory;
    directory.I32(static_cast<int32_t>(entries.size()));
    for (const CarPackageEntry& entry : entries) {
        directory.FixedString(entry.name, CARPACKAGE_NAME_SIZE);
        directory.U8(entry.kind);
        directory.Zeros(3);
        directory.I32(entry.size);
        directory.I32(entry.offset);
    }
    return package.WriteAt(0, directory.Data().data(), directory.Data().size(), error) && package.Commit(error);
}

std::vector<CarPackageEntry> ReadCarPackageDirectory(ByteReader& reader, uint64_t packageSize)
{
    std::vector<CarPackageEntry> entries;
    int32_t count = reader.I32();
    if (count <= 0)
        return entries;
    uint64_t directoryEnd = CARPACKAGE_HEADER_SIZE + CARPACKAGE_ENTRY_SIZE * static_cast<uint64_t>(count);
    if (directoryEnd > packageSize)
        reader.Fail("the package claims " + std::to_string(count) + " entries, more than the file holds");
    if (directoryEnd > reader.Size())
        reader.Fail("the directory is cut short");
    entries.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        size_t start = reader.Position();
        CarPackageEntry entry;
        bool terminated = false;
        for (size_t k = 0; k < CARPACKAGE_NAME_SIZE && !terminated; ++k)
            terminated = reader.Data()[start + k] == 0;
        if (!terminated)
            reader.Fail("the name of entry " + std::to_string(i + 1) + " is not terminated");
        entry.name = reader.FixedString(CARPACKAGE_NAME_SIZE);
        entry.kind = reader.U8();
        reader.Skip(3);
        entry.size = reader.I32();
        entry.offset = reader.I32();
        std::string problem;
        if (!CheckCarPackageName(entry.name, problem)) {
            reader.Seek(start);
            reader.Fail("entry " + std::to_string(i + 1) + " is refused: " + problem);
        }
        if (entry.kind != CARPACKAGE_CAR_FILE && entry.kind != CARPACKAGE_ADDITIONAL_FILE) {
            reader.Seek(start);
            reader.Fail("entry \"" + entry.name + "\" has the unknown kind " + std::to_string(entry.kind));
        }
        if (entry.size < 0 || entry.offset < 0 ||
            static_cast<uint64_t>(entry.offset) + static_cast<uint64_t>(entry.size) > packageSize) {
            reader.Seek(start);
            reader.Fail("the data of entry \"" + entry.name + "\" lies outside the file");
        }
        entries.push_back(entry);
    }
    // A file picked in two of the export's dialogs is in the package twice.
    return OneEntryPerFile(entries);
}

bool LoadCarPackage(const std::string& packageFile, CarPackage& package, std::string& error)
{
    package.entries.clear();
    const FileHandle file = OpenToRead(packageFile, error);
    if (!file)
        return false;
    struct stat st;
    if (fstat(fileno(file.get()), &st) != 0) {
        error = packageFile + ": " + std::strerror(errno);
        return false;
    }
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    // The header, then the directory it announces when the file holds it.
    std::vector<uint8_t> head(std::min<uint64_t>(size, CARPACKAGE_HEADER_SIZE));
    if (!ReadAt(file.get(), 0, head.data(), head.size(), packageFile, error))
        return false;
    try {
        if (head.size() == CARPACKAGE_HEADER_SIZE) {
            ByteReader header(head, packageFile);
            const int32_t count = header.I32();
            const uint64_t directoryEnd =
                CARPACKAGE_HEADER_SIZE + CARPACKAGE_ENTRY_SIZE * static_cast<uint64_t>(std::max(count, 0));
            if (directoryEnd <= size) {
                head.resize(directoryEnd);
                if (!ReadAt(file.get(), CARPACKAGE_HEADER_SIZE, head.data() + CARPACKAGE_HEADER_SIZE,
                            head.size() - CARPACKAGE_HEADER_SIZE, packageFile, error))
                    return false;
            }
        }
        ByteReader reader(head, packageFile);
        package.entries = ReadCarPackageDirectory(reader, size);
    } catch (const FormatError& e) {
        error = std::string("The car package is damaged: ") + e.what();
        return false;
    }
    return true;
}

CarExtraction::CarExtraction(CarExtraction&& other) noexcept
    : files_(std::move(other.files_)), folders_(std::move(other.folders_)), undoneWhole_(other.undoneWhole_)
{
    other.files_.clear();
    other.folders_.clear();
}

CarExtraction& CarExtraction::operator=(CarExtraction&& other) noexcept
{
    if (this != &other) {
        Forget();
        files_ = std::move(other.files_);
        folders_ = std::move(other.folders_);
        undoneWhole_ = other.undoneWhole_;
        other.files_.clear();
        other.folders_.clear();
    }
    return *this;
}

void CarExtraction::FileWritten(const std::string& path, FormerFile former)
{
    files_.push_back({path, std::move(former)});
}

bool CarExtraction::Undo(std::string* problem)
{
    std::string first;
    auto failed = [&first](const std::string& reason) {
        if (first.empty())
            first = reason;
    };
    auto check = [&failed](bool done, const std::string& path) {
        if (!done && errno != ENOENT)
            failed(path + ": " + std::strerror(errno));
    };
    for (auto it = files_.rbegin(); it != files_.rend(); ++it) {
        if (IsLinkToFolder(it->path)) {
            // What stands there now is no file of the install's: it stays, and
            // so does the file kept aside for this place.
            failed(it->path + ": a symbolic link to a folder is in the way of the file");
        } else if (!it->former.link.empty()) {
            // The link comes back as the link it was, and whose it was.
            check(unlink(it->path.c_str()) == 0, it->path);
            if (symlink(it->former.link.c_str(), it->path.c_str()) != 0)
                failed(it->path + ": " + std::strerror(errno));
            else
                GiveLinkOwner(it->path, it->former.linkOwner, it->former.linkGroup);
        } else if (!it->former.kept.empty()) {
            const std::string& kept = it->former.kept;
            if (rename(kept.c_str(), it->path.c_str()) == 0) {
                // Still there when the file was never replaced (two names of one file).
                unlink(kept.c_str());
            } else {
                // The file that stood there stays under its hidden name.
                failed(it->path + ": " + std::strerror(errno) + " (the old file is kept as " + kept + ")");
            }
        } else {
            check(unlink(it->path.c_str()) == 0, it->path);
        }
        ForgetFolderListing(it->path);
    }
    for (auto it = folders_.rbegin(); it != folders_.rend(); ++it) {
        check(rmdir(it->c_str()) == 0, *it);
        ForgetFolderListing(*it);
    }
    files_.clear();
    folders_.clear();
    undoneWhole_ = first.empty();
    if (problem && !first.empty())
        *problem = "What had been written could not all be taken back: " + first;
    return undoneWhole_;
}

void CarExtraction::Forget()
{
    for (const WrittenFile& file : files_)
        if (!file.former.kept.empty())
            unlink(file.former.kept.c_str());
    files_.clear();
    folders_.clear();
}

bool ExtractCarPackage(const std::string& packageFile, const std::string& carBase, const std::string& additionalBase,
                       const OverwriteQuestion& overwrite, std::string& error, CarExtraction* done)
{
    CarPackage package;
    if (!LoadCarPackage(packageFile, package, error))
        return false;
    const FileHandle in = OpenToRead(packageFile, error);
    if (!in)
        return false;
    CarExtraction journal;
    auto fail = [&]() {
        std::string problem;
        if (!journal.Undo(&problem))
            error += "\n" + problem;
        if (done)
            *done = std::move(journal);
        return false;
    };
    for (const CarPackageEntry& entry : package.entries) {
        const bool additional = entry.kind == CARPACKAGE_ADDITIONAL_FILE;
        const std::string& base = additional ? additionalBase : carBase;
        std::string target;
        if (!PrepareTarget(base, additional ? FolderLinks::Follow : FolderLinks::Refuse, NativeSeparators(entry.name),
                           journal, target, error))
            return fail();
        struct stat st;
        bool exists = lstat(target.c_str(), &st) == 0;
        if (exists && S_ISDIR(st.st_mode)) {
            error = target + ": a folder of that name is in the way of the file";
            return fail();
        }
        if (exists && IsLinkToFolder(target)) {
            error = target + ": a symbolic link to a folder is in the way of the file";
            return fail();
        }
        // A pipe or a device there is left as it is, before any question.
        if (exists && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
            error = NotAFileText(target, st.st_mode);
            return fail();
        }
        if (exists && additional && overwrite && !overwrite(target))
            continue;
        // A linked file is replaced by the extracted one, never written through;
        // an undo puts the link back. A file is kept aside for an undo.
        FormerFile former;
        if (exists && S_ISLNK(st.st_mode)) {
            if (!ReadLinkText(target, static_cast<size_t>(st.st_size), former.link)) {
                error = target + ": the symbolic link cannot be read";
                return fail();
            }
            former.linkOwner = st.st_uid;
            former.linkGroup = st.st_gid;
        } else if (exists && !KeepAside(target, former.kept, error)) {
            return fail();
        }
        // A place where no file was made is nothing to take back, whatever
        // kept the file from being made there: a link there is still the link.
        // A file kept aside always comes back.
        bool placed = false;
        const bool copied = CopyEntry(in.get(), entry, packageFile, target, error, placed);
        if (placed || !former.kept.empty())
            journal.FileWritten(target, std::move(former));
        if (!copied)
            return fail();
    }
    if (done)
        *done = std::move(journal);
    return true;
}
