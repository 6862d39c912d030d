#include "fileopen.h"

#include "hanglimit.h"
#include "scratchdir.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

// Streams open on files only, in every mode; whatever else stands at the name
// is refused by what it is, and nothing waits (the cases run in a child that
// would hang on the pipe without the check).
TEST(OpenFileStream, FilesOnlyAndNothingWaits)
{
    ScratchDir d;
    d.Write("file.txt", "text");
    std::filesystem::create_directories(d / "folder");
    ASSERT_EQ(mkfifo((d / "pipe").c_str(), 0600), 0);
    const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, (d / "socket").c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const struct {
        const char* name;
        const char* mode;
        const char* result;  // after the scratch folder's path; "" for a stream
    } cases[] = {
        {"file.txt", "r", ""},
        {"file.txt", "a+", ""},
        {"new.txt", "w", ""},
        {"missing.txt", "r", "/missing.txt: No such file or directory"},
        {"pipe", "r", "/pipe is a named pipe, not a file"},
        {"pipe", "w", "/pipe is a named pipe, not a file"},
        {"pipe", "a", "/pipe is a named pipe, not a file"},
        {"folder", "r", "/folder is a folder, not a file"},
        {"folder", "w", "/folder is a folder, not a file"},
        {"socket", "r+", "/socket is a socket, not a file"},
    };
    for (const auto& c : cases) {
        const std::string expected = *c.result ? d.Path() + c.result : "";
        EXPECT_EXIT(
            {
                LimitChildTime();
                std::string error;
                std::FILE* f = OpenFileStream(d / c.name, c.mode, error);
                std::fputs(error.c_str(), stderr);
                std::_Exit((f != nullptr) == expected.empty() && error == expected ? 0 : 1);
            },
            testing::ExitedWithCode(0), "")
            << c.name << " " << c.mode;
    }
    close(listening);
    EXPECT_EQ(d.Read("file.txt"), "text");
    EXPECT_TRUE(std::filesystem::is_fifo(d / "pipe"));
}
