#include "carpackage.h"

#include "bytewriter.h"
#include "filesave.h"
#include "nativepath.h"

#include <climits>
#include <cstdio>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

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

// The folder (base + relative, relative ending in '/'), made when missing. A
// symbolic link is never followed: it could lead out of the game folder.
// followLink: the folder the user chose as the base may be a link.
bool MakeFolder(const std::string& folder, CarExtraction& journal, std::string& error, bool followLink = false)
{
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    struct stat st;
    if ((followLink ? stat(path.c_str(), &st) : lstat(path.c_str(), &st)) == 0) {
        if (S_ISDIR(st.st_mode))
            return true;
        if (S_ISLNK(st.st_mode))
            error = folder + ": a symbolic link is in the way of the folder (links are not followed)";
        else
            error = folder + ": a file of that name is in the way of the folder";
        return false;
    }
    if (mkdir(path.c_str(), 0755) != 0) {
        error = folder + ": the folder cannot be created";
        return false;
    }
    journal.FolderCreated(path);
    return true;
}

// base (ending in '/') + name, each component found whatever its case; the
// folders on the way are made.
bool PrepareTarget(const std::string& base, bool baseMayBeLink, const std::string& nativeName, CarExtraction& journal,
                   std::string& target, std::string& error)
{
    std::string folder = ResolvePath(base);
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    if (!folder.empty() && !MakeFolder(folder, journal, error, baseMayBeLink))
        return false;
    size_t start = 0;
    size_t slash;
    while ((slash = nativeName.find('/', start)) != std::string::npos) {
        std::string part = nativeName.substr(start, slash - start);
        start = slash + 1;
        if (part.empty() || part == ".")
            continue;
        folder = ResolvePath(folder + part) + "/";
        if (!MakeFolder(folder, journal, error))
            return false;
    }
    target = ResolvePath(folder + nativeName.substr(start));
    return true;
}

}  // namespace

void ListFolderFiles(std::vector<CarPackageEntry>& list, const std::string& base, const std::string& relative)
{
    std::string folder = base + NativeSeparators(relative);
    for (const std::string& name : ListDirectory(folder)) {
        if (name[0] == '.')
            continue;
        std::string path = folder + name;
        if (IsRealDirectory(path)) {
            ListFolderFiles(list, base, relative + name + "\\");
            continue;
        }
        struct stat st;
        if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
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

bool BuildCarPackage(const std::string& carFolder, const std::string& gameFolder, const AdditionalFiles& additional,
                     std::vector<uint8_t>& bytes, std::string& error)
{
    std::vector<CarPackageEntry> entries;
    ListFolderFiles(entries, carFolder, "");
    for (const std::vector<std::string>& selection : additional.selections) {
        for (const std::string& path : selection) {
            CarPackageEntry entry;
            entry.name = PackageName(path.substr(std::min(gameFolder.size(), path.size())));
            entry.kind = CARPACKAGE_ADDITIONAL_FILE;
            entries.push_back(entry);
        }
    }

    std::vector<std::vector<uint8_t>> contents(entries.size());
    uint64_t position = CARPACKAGE_HEADER_SIZE + CARPACKAGE_ENTRY_SIZE * entries.size();
    for (size_t i = 0; i < entries.size(); ++i) {
        CarPackageEntry& entry = entries[i];
        std::string problem;
        if (!CheckCarPackageName(entry.name, problem)) {
            error = "The car cannot be packed: " + problem;
            return false;
        }
        std::string source =
            (entry.kind == CARPACKAGE_CAR_FILE ? carFolder : gameFolder) + NativeSeparators(entry.name);
        if (!LoadFileBytes(source, contents[i], error))
            return false;
        entry.size = static_cast<int32_t>(std::min<size_t>(contents[i].size(), std::numeric_limits<int32_t>::max()));
        if (position + contents[i].size() + CARPACKAGE_CHUNK >
            static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
            error = "The car cannot be packed: a car package holds at most 2 GB";
            return false;
        }
        entry.offset = static_cast<int32_t>(position);
        position += CARPACKAGE_CHUNK * (contents[i].size() / CARPACKAGE_CHUNK + 1);
    }

    ByteWriter writer;
    writer.I32(static_cast<int32_t>(entries.size()));
    for (const CarPackageEntry& entry : entries) {
        writer.FixedString(entry.name, CARPACKAGE_NAME_SIZE);
        writer.U8(entry.kind);
        writer.Zeros(3);
        writer.I32(entry.size);
        writer.I32(entry.offset);
    }
    for (const std::vector<uint8_t>& data : contents) {
        writer.Bytes(data.data(), data.size());
        writer.Zeros(CARPACKAGE_CHUNK - data.size() % CARPACKAGE_CHUNK);
    }
    bytes = std::move(writer.Data());
    return true;
}

bool WriteCarPackage(const std::string& packageFile, const std::string& carFolder, const std::string& gameFolder,
                     const AdditionalFiles& additional, std::string& error)
{
    std::vector<uint8_t> bytes;
    if (!BuildCarPackage(carFolder, gameFolder, additional, bytes, error))
        return false;
    return SaveFileWhole(packageFile, bytes, error);
}

std::vector<CarPackageEntry> ReadCarPackageDirectory(ByteReader& reader)
{
    std::vector<CarPackageEntry> entries;
    int32_t count = reader.I32();
    if (count <= 0)
        return entries;
    uint64_t directoryEnd = CARPACKAGE_HEADER_SIZE + CARPACKAGE_ENTRY_SIZE * static_cast<uint64_t>(count);
    if (directoryEnd > reader.Size())
        reader.Fail("the package claims " + std::to_string(count) + " entries, more than the file holds");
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
            static_cast<uint64_t>(entry.offset) + static_cast<uint64_t>(entry.size) > reader.Size()) {
            reader.Seek(start);
            reader.Fail("the data of entry \"" + entry.name + "\" lies outside the file");
        }
        entries.push_back(entry);
    }
    return entries;
}

bool LoadCarPackage(const std::string& packageFile, CarPackage& package, std::string& error)
{
    if (!LoadFileBytes(packageFile, package.bytes, error))
        return false;
    try {
        ByteReader reader(package.bytes, packageFile);
        package.entries = ReadCarPackageDirectory(reader);
    } catch (const FormatError& e) {
        error = std::string("The car package is damaged: ") + e.what();
        return false;
    }
    return true;
}

void CarExtraction::FileWritten(const std::string& path, bool existed, std::vector<uint8_t> old, std::string link)
{
    files_.push_back({path, existed, std::move(old), std::move(link)});
}

void CarExtraction::Undo()
{
    std::string ignored;
    for (auto it = files_.rbegin(); it != files_.rend(); ++it) {
        if (!it->link.empty()) {
            // The link comes back as the link it was.
            unlink(it->path.c_str());
            if (symlink(it->link.c_str(), it->path.c_str()) != 0)
                continue;
        } else if (it->existed) {
            SaveFileWhole(it->path, it->old, ignored, SaveLinks::Replace);
        } else {
            unlink(it->path.c_str());
        }
    }
    for (auto it = folders_.rbegin(); it != folders_.rend(); ++it)
        rmdir(it->c_str());
    Forget();
}

void CarExtraction::Forget()
{
    files_.clear();
    folders_.clear();
}

bool ExtractCarPackage(const std::string& packageFile, const std::string& carBase, const std::string& additionalBase,
                       const OverwriteQuestion& overwrite, std::string& error, CarExtraction* done)
{
    CarPackage package;
    if (!LoadCarPackage(packageFile, package, error))
        return false;
    CarExtraction journal;
    for (const CarPackageEntry& entry : package.entries) {
        const bool additional = entry.kind == CARPACKAGE_ADDITIONAL_FILE;
        const std::string& base = additional ? additionalBase : carBase;
        std::string target;
        if (!PrepareTarget(base, additional, NativeSeparators(entry.name), journal, target, error)) {
            journal.Undo();
            return false;
        }
        struct stat st;
        bool exists = lstat(target.c_str(), &st) == 0;
        if (exists && S_ISDIR(st.st_mode)) {
            error = target + ": a folder of that name is in the way of the file";
            journal.Undo();
            return false;
        }
        if (exists && additional && overwrite && !overwrite(target))
            continue;
        // A linked file is replaced by the extracted one, never written through;
        // an undo puts the link back.
        std::vector<uint8_t> old;
        std::string link;
        if (exists && S_ISLNK(st.st_mode)) {
            std::vector<char> buffer(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
            const ssize_t n = readlink(target.c_str(), buffer.data(), buffer.size() - 1);
            if (n <= 0) {
                error = target + ": the symbolic link cannot be read";
                journal.Undo();
                return false;
            }
            link.assign(buffer.data(), static_cast<size_t>(n));
        } else if (exists) {
            std::string readError;
            if (!LoadFileBytes(target, old, readError)) {
                error = readError;
                journal.Undo();
                return false;
            }
        }
        const uint8_t* data = package.bytes.data() + entry.offset;
        if (!SaveFileWhole(target, data, static_cast<size_t>(entry.size), error, SaveLinks::Replace)) {
            journal.Undo();
            return false;
        }
        journal.FileWritten(target, exists, std::move(old), std::move(link));
    }
    if (done)
        *done = std::move(journal);
    return true;
}
