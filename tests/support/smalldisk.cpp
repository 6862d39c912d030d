#include "smalldisk.h"

#include "childcheck.h"
#include "scratchdir.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

std::string MountSmallDisk(const std::string& folder)
{
    if (unshare(CLONE_NEWNS) != 0)
        return std::string("no mount namespace of its own: ") + std::strerror(errno);
    // Under a shared root a mount would reach the system's own namespace too.
    if (mount("none", "/", "none", MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("the mounts cannot be made private: ") + std::strerror(errno);
    const std::string options = "size=" + std::to_string(SMALL_DISK_BYTES) + ",mode=0755";
    if (mount("smalldisk", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
        return folder + ": no tmpfs can be mounted there: " + std::strerror(errno);
    return "";
}

std::string SmallDiskUnavailable()
{
    const ScratchDir dir;
    int status = 0;
    const std::string why = FoundInChild([&dir] { return MountSmallDisk(dir.Path()); }, &status);
    // A child that ended otherwise than with its reason met a fault, no refusal:
    // the test that then runs meets it too, and fails.
    return status == 1 ? why : "";
}

std::string FillDisk(const std::string& file)
{
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return file + ": " + std::strerror(errno);
    // Pieces that every page size is a whole number of: the last page fills up too.
    static const char piece[4096] = {};
    ssize_t n = 0;
    do
        n = write(fd, piece, sizeof piece);
    while (n > 0 || (n < 0 && errno == EINTR));
    const int problem = errno;
    close(fd);
    return problem == ENOSPC ? "" : file + ": " + std::strerror(problem);
}
