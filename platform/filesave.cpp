#include "filesave.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The file a save through links writes: the file the chain of links at path
// ends in (path itself when it is no link). false for a chain too long to end.
bool FollowLinks(const std::string& path, std::string& target, std::string& error)
{
    target = path;
    for (int links = 0; links <= SAVE_MAX_LINKS; ++links) {
        struct stat st;
        if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true;
        std::vector<char> buffer(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        const ssize_t n = readlink(target.c_str(), buffer.data(), buffer.size() - 1);
        if (n <= 0) {
            error = path + ": " + std::strerror(n < 0 ? errno : ENOENT);
            return false;
        }
        const std::string named(buffer.data(), static_cast<size_t>(n));
        target = named[0] == '/' ? named : DirectoryOf(target) + "/" + named;
    }
    error = path + ": " + std::strerror(ELOOP);
    return false;
}

}  // namespace

bool SaveFileWhole(const std::string& file, const void* data, size_t size, std::string& error, SaveLinks links)
{
    std::string path = file;
    if (links == SaveLinks::WriteThrough && !FollowLinks(file, path, error))
        return false;
    std::string tmpl = TemporaryTemplate(path);
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    const char* p = static_cast<const char*>(data);
    size_t left = size;
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = path + ": " + std::strerror(errno);
            close(fd);
            unlink(name.data());
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // Keep the permissions of the file being replaced; a new file gets what the umask leaves.
    struct stat old;
    mode_t mode = NEW_FILE_MODE & ~CurrentUmask();
    if (stat(path.c_str(), &old) == 0)
        mode = old.st_mode & 07777;
    fchmod(fd, mode);
    if (fsync(fd) != 0 || close(fd) != 0) {
        error = path + ": " + std::strerror(errno);
        unlink(name.data());
        return false;
    }
    if (rename(name.data(), path.c_str()) != 0) {
        error = path + ": " + std::strerror(errno);
        unlink(name.data());
        return false;
    }
    ForgetFolderListing(path);
    return SyncFolder(DirectoryOf(path), error);
}

bool SaveFileWhole(const std::string& path, const std::vector<uint8_t>& data, std::string& error, SaveLinks links)
{
    return SaveFileWhole(path, data.data(), data.size(), error, links);
}
