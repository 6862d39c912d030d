#include "filesave.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fileopen.h"
#include "nativepath.h"

namespace {

std::string DirectoryOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string BaseOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "." + name + ".tmpXXXXXX", the name cut so that the whole stays a valid name.
std::string TemporaryTemplate(const std::string& path)
{
    constexpr const char* SUFFIX = ".tmpXXXXXX";
    const size_t room = SAVE_NAME_MAX - 1 - std::strlen(SUFFIX);
    std::string base = BaseOf(path);
    if (base.size() > room)
        base.resize(room);
    return DirectoryOf(path) + "/." + base + SUFFIX;
}

// The process's file-creation mask, read without changing it.
mode_t CurrentUmask()
{
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, f))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(f);
        if (found)
            return static_cast<mode_t>(mask);
    }
    const mode_t mask = umask(0);  // older kernels: set and put back at once
    umask(mask);
    return mask;
}

// Makes the rename itself durable. Folders that cannot be synced (some file
// systems refuse) are left as they are; only a failing disk is reported.
bool SyncFolder(const std::string& folder, std::string& error)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return true;
    const bool failed = fsync(fd) != 0 && errno == EIO;
    close(fd);
    if (failed)
        error = folder + ": " + std::strerror(EIO);
    return !failed;
}

// Gives the file being written the owner and group of the file it replaces, as
// far as the user may: root both, another user the group when they belong to
// it. false when not even the group could be kept: the file stays the user's
// own, and is saved all the same.
bool KeepOwner(int fd, const struct stat& old)
{
    return fchown(fd, old.st_uid, old.st_gid) == 0 || fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
}

// The file a save through links writes: the file the chain of links at path
// ends in (path itself when it is no link). false for a chain too long to end.
bool FollowLinks(const std::string& path, std::string& target, std::string& error)
{
    target = path;
    for (int links = 0; links <= SAVE_MAX_LINKS; ++links) {
        struct stat st;
        if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true;
        std::string named;
        if (!ReadLinkText(target, static_cast<size_t>(st.st_size), named)) {
            error = path + ": " + std::strerror(errno);
            return false;
        }
        target = named[0] == '/' ? named : DirectoryOf(target) + "/" + named;
    }
    error = path + ": " + std::strerror(ELOOP);
    return false;
}

// A save replaces a file, or makes one where there is none yet; a link is
// replaced when asked to. A pipe, a device or a folder is left as it is:
// renaming over it would lose it (and a device of the machine with it), and so
// is a link that leads to a folder, which stands for the folder. A file that
// the user may not write (write-protected, or on a read-only disk) stays as it
// is too, as an open for writing would leave it: the rename needs only the
// folder's permission. Root, who may write any file, replaces it.
bool MayReplace(const std::string& named, const std::string& target, std::string& error)
{
    struct stat st;
    if (lstat(target.c_str(), &st) != 0)
        return true;
    if (S_ISLNK(st.st_mode)) {
        if (stat(target.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return true;
        error = target + " is a symbolic link to a folder, not a file";
        return false;
    }
    if (S_ISREG(st.st_mode)) {
        if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT)
            return true;
        error = target + ": " + std::strerror(errno);
        return false;
    }
    error = target == named ? NotAFileText(named, st.st_mode)
                            : named + " leads to " + target + ", which is " + NodeKindText(st.st_mode) + ", not a file";
    return false;
}

}  // namespace

bool WholeFileWriter::Open(const std::string& file, std::string& error, SaveLinks links)
{
    Abandon();
    placed_ = false;
    std::string path = file;
    if (links == SaveLinks::WriteThrough && !FollowLinks(file, path, error))
        return false;
    if (!MayReplace(file, path, error))
        return false;
    named_ = file;
    path_ = path;
    std::string tmpl = TemporaryTemplate(path);
    fd_ = mkstemp(tmpl.data());
    if (fd_ < 0)
        return Failed(error);
    temporary_ = tmpl;
    writtenTo_ = 0;
    return true;
}

bool WholeFileWriter::Failed(std::string& error)
{
    error = path_ + ": " + std::strerror(errno);
    Abandon();
    return false;
}

bool WholeFileWriter::Write(const void* data, size_t size, std::string& error)
{
    if (!WriteAt(writtenTo_, data, size, error))
        return false;
    writtenTo_ += size;
    return true;
}

bool WholeFileWriter::WriteAt(uint64_t offset, const void* data, size_t size, std::string& error)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = pwrite(fd_, p, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Failed(error);
        p += n;
        offset += static_cast<uint64_t>(n);
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool WholeFileWriter::Commit(std::string& error, FileSync sync)
{
    // Looked at again: what is there may have changed while the file was written.
    if (!MayReplace(named_, path_, error)) {
        Abandon();
        return false;
    }
    // Keep the owner, group and permissions of the file being replaced: the
    // one the rename takes the place of, never a file a link there names. A
    // new file, and one that takes a link's place, is the user's own, with
    // what the umask leaves. The owner goes first: changing it clears the
    // set-user and set-group bits, which the mode puts back.
    struct stat old;
    mode_t mode = NEW_FILE_MODE & ~CurrentUmask();
    if (lstat(path_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        KeepOwner(fd_, old);
        mode = old.st_mode & 07777;
    }
    fchmod(fd_, mode);
    const int fd = fd_;
    fd_ = -1;
    int problem = sync == FileSync::Durable && fsync(fd) != 0 ? errno : 0;
    if (close(fd) != 0 && problem == 0)
        problem = errno;
    if (problem == 0 && rename(temporary_.c_str(), path_.c_str()) != 0)
        problem = errno;
    if (problem != 0) {
        errno = problem;
        return Failed(error);
    }
    temporary_.clear();
    placed_ = true;
    ForgetFolderListing(path_);
    return sync == FileSync::None || SyncFolder(DirectoryOf(path_), error);
}

void WholeFileWriter::Abandon()
{
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
    if (!temporary_.empty())
        unlink(temporary_.c_str());
    temporary_.clear();
}

bool SaveFileWhole(const std::string& path, const void* data, size_t size, std::string& error, SaveLinks links)
{
    WholeFileWriter file;
    return file.Open(path, error, links) && file.Write(data, size, error) && file.Commit(error);
}

bool SaveFileWhole(const std::string& path, const std::vector<uint8_t>& data, std::string& error, SaveLinks links)
{
    return SaveFileWhole(path, data.data(), data.size(), error, links);
}

bool SaveLogWhole(const std::string& path, const void* data, size_t size, std::string& error)
{
    WholeFileWriter file;
    return file.Open(path, error) && file.Write(data, size, error) && file.Commit(error, FileSync::None);
}
