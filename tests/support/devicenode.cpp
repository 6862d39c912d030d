#include "devicenode.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

constexpr unsigned ZERO_DEVICE_MAJOR = 1;
constexpr unsigned ZERO_DEVICE_MINOR = 5;

}  // namespace

bool MakePrivateDevice(const std::string& path)
{
    return mknod(path.c_str(), S_IFCHR | 0666, makedev(ZERO_DEVICE_MAJOR, ZERO_DEVICE_MINOR)) == 0;
}
