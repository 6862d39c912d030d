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

}  // namespace

bool SaveFileWhole(const std::string& path, const void* data, size_t size, std::string& error)
{
    std::string tmpl = DirectoryOf(path) + "/." + BaseOf(path) + ".tmpXXXXXX";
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
    // Keep the permissions of the file being replaced; a new file gets the usual ones.
    struct stat old;
    mode_t mode = 0644;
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
    return true;
}

bool SaveFileWhole(const std::string& path, const std::vector<uint8_t>& data, std::string& error)
{
    return SaveFileWhole(path, data.data(), data.size(), error);
}
