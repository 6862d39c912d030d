// mksample ends with its message and status 1 when a file or folder it writes
// cannot be written; what is in the file's place stays as it was.

#include "hanglimit.h"
#include "scratchdir.h"
#include "unprivileged.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace {

struct MksampleRun {
    int status = -1;  // the exit status; -1 when it ended by a signal (the alarm)
    std::string err;
};

// mksample on folder, in a child that the alarm ends should it wait; as a
// user that permission bits stop when asked.
MksampleRun RunMksample(const ScratchDir& dir, const std::string& folder, bool asUser = false)
{
    const std::string errFile = dir / "stderr.txt";
    const pid_t pid = fork();
    if (pid == 0) {
        LimitChildTime();  // kept through the exec
        const int fd = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || dup2(fd, 2) < 0)
            _exit(120);
        if (asUser && !LeaveRootOverride())
            _exit(122);
        execl(MKSAMPLE_PATH, MKSAMPLE_PATH, folder.c_str(), static_cast<char*>(nullptr));
        _exit(121);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    MksampleRun r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    r.err = s.str();
    return r;
}

TEST(Mksample, FileThatCannotBeWrittenEndsTheRun)
{
    struct Case {
        const char* what;
        mode_t type;
        const char* kind;
    };
    const Case cases[] = {
        {"named pipe", S_IFIFO, "a named pipe"},
        {"folder", S_IFDIR, "a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        const std::string game = dir / "game";
        const std::string plain = game + "/Loc/Eng/eng.plain";
        std::filesystem::create_directories(game + "/Loc/Eng");
        if (c.type == S_IFIFO)
            ASSERT_EQ(mkfifo(plain.c_str(), 0600), 0);
        else
            dir.Write("game/Loc/Eng/eng.plain/kept.txt", "kept");
        const MksampleRun r = RunMksample(dir, game);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "mksample: " + plain + " is " + c.kind + ", not a file\n");
        struct stat st {};
        ASSERT_EQ(lstat(plain.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, c.type);
        if (c.type == S_IFDIR) {
            EXPECT_EQ(dir.Read("game/Loc/Eng/eng.plain/kept.txt"), "kept");
        }
    }
}

// A folder it cannot make ends the run with the folder's name and the reason.
TEST(Mksample, FolderThatCannotBeMadeEndsTheRun)
{
    struct Case {
        const char* what;
        const char* file;  // a file below the scratch folder where a folder goes
        bool asUser;       // the scratch folder is root's, and permission bits hold
        const char* folder;
        const char* reason;
    };
    const Case cases[] = {
        {"a file in place of the game folder", "game", false, "game", "Not a directory"},
        {"a file in place of one of its folders", "game/Textures", false, "game/Textures", "Not a directory"},
        {"a folder the user may not write", nullptr, true, "game", "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        if (c.file)
            dir.Write(c.file, "a file");
        namespace fs = std::filesystem;
        const std::string top = fs::temp_directory_path().string();
        for (fs::path p = dir.Path(); p.string().size() > top.size(); p = p.parent_path())
            fs::permissions(p, fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::add);
        dir.Write("stderr.txt", "");  // the run's message goes there
        if (c.asUser)
            fs::permissions(dir.Path(), fs::perms::owner_write, fs::perm_options::remove);
        const MksampleRun r = RunMksample(dir, dir / "game", c.asUser);
        fs::permissions(dir.Path(), fs::perms::owner_write, fs::perm_options::add);
        if (r.status == 122) {
            std::fprintf(stderr, "skipped: %s (no user that permission bits stop)\n", c.what);
            continue;
        }
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "mksample: " + (dir / c.folder) + ": " + c.reason + "\n");
    }
}

}  // namespace
