/*
 * Makes the nodes that tests put where a file is expected: always a named pipe, and a character
 * device where mknod succeeds, each in its own subfolder.
 */
#include "devicenode.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <stdexcept>

namespace {

constexpr unsigned ZERO_DEVICE_MAJOR = 1;
constexpr unsigned ZERO_DEVICE_MINOR = 5;

}  // namespace

bool MakePrivateDevice(const std::string& path)
{
    return mknod(path.c_str(), S_IFCHR | 0666, makedev(ZERO_DEVICE_MAJOR, ZERO_DEVICE_MINOR)) == 0;
}

std::vector<NodeInPlace> PipeAndDeviceNamed(const std::string& folder, const std::string& name)
{
    std::filesystem::create_directories(folder + "/pipe");
    std::filesystem::create_directories(folder + "/device");
    std::vector<NodeInPlace> nodes{{folder + "/pipe/" + name, "a named pipe"}};
    // A pipe that cannot be made throws, while a device that cannot be made is only left out of
    // the list.
    if (mkfifo(nodes[0].path.c_str(), 0600) != 0)
        throw std::runtime_error("cannot make the pipe " + nodes[0].path);
    const std::string device = folder + "/device/" + name;
    if (MakePrivateDevice(device))
        nodes.push_back({device, "a character device"});
    return nodes;
}
