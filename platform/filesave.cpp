#include "filesave.h"

#include <cerrno>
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

// Writes the bytes to a temporary file beside path and renames it over path;
// with sync, the file and then its folder are synced first.
bool SaveWhole(const std::string& path, const void* data, size_t size, bool sync, std::string& error)
{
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
    if ((sync && fsync(fd) != 0) || close(fd) != 0) {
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
    return !sync || SyncFolder(DirectoryOf(path), error);
}

}  // namespace

bool SaveFileWhole(const std::string& path, const void* data, size_t size, std::string& error)
{
    return SaveWhole(path, data, size, true, error);
}

bool SaveLogWhole(const std::string& path, const void* data, size_t size, std::string& error)
{
    return SaveWhole(path, data, size, false, error);
}

bool SaveFileWhole(const std::string& path, const std::vector<uint8_t>& data, std::string& error)
{
    return SaveFileWhole(path, data.data(), data.size(), error);
}
