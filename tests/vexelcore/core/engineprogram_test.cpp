// The start every engine program shares: the log in the program's folder, the
// game root two folders up with its brknpath.ini, and the fatal report with
// the reasons when the file is not found there.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engineprogram.h"
#include "logfile.h"
#include "messagebox.h"
#include "scratchdir.h"
#include "unprivileged.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* NO_ROOT = "No game root here!";
constexpr const char* SOURCE = "startup.cpp";
constexpr int LINE = 140;

class GameRootTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::error_code gone;  // an earlier test may have left a folder since removed
        previousFolder = fs::current_path(gone).string();
        MakeGame("Game");
        SetMessageBoxHandler([](const std::string& text, const std::string& caption) {
            std::fprintf(stderr, "%s\n%s\n", caption.c_str(), text.c_str());
        });
    }
    void TearDown() override
    {
        SetMessageBoxHandler(nullptr);
        delete BKLog;
        BKLog = nullptr;
        std::error_code gone;
        if (!previousFolder.empty())
            fs::current_path(previousFolder, gone);
    }
    // A game folder of this name with brknpath.ini and the program two folders below.
    void MakeGame(const std::string& name)
    {
        game = dir / name;
        program = game + "/Tools/ModKit/";
        fs::create_directories(program);
        dir.Write(name + "/brknpath.ini", "[Brakkon]\r\nGamePath=" + game + "\r\n");
    }
    void Open() const { OpenLogAndGameRoot(program, "start.log", "-- Start --\n\n", NO_ROOT, SOURCE, LINE); }
    // Whether a child can become a user that permission bits stop, and then
    // still reach the scratch folder.
    bool CanLeaveRootOverride() const
    {
        const std::string top = fs::temp_directory_path().string();
        for (fs::path p = dir.Path(); p.string().size() > top.size(); p = p.parent_path())
            fs::permissions(p, fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::add);
        const pid_t probe = fork();
        if (probe == 0)
            _exit(LeaveRootOverride() && access(game.c_str(), X_OK) == 0 ? 0 : 1);
        int status = 0;
        return waitpid(probe, &status, 0) == probe && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    ScratchDir dir;
    std::string game;
    std::string program;
    std::string previousFolder;
};

}  // namespace

TEST_F(GameRootTest, TheLogGoesBesideTheProgramAndTheRootIsTwoFoldersUp)
{
    Open();
    EXPECT_EQ(fs::current_path(), fs::path(game));
    std::ifstream in(program + "start.log");
    std::stringstream log;
    log << in.rdbuf();
    EXPECT_NE(log.str().find("-- Start --\n\n"), std::string::npos);
}

// Where brknpath.ini is not found, the report says so in the program's own
// words and then, each on a line of its own, why: a folder that could not be
// entered, a look at the file that failed. A plain missing file has no reason.
TEST_F(GameRootTest, WithoutTheFileTheReportGivesTheReasons)
{
    struct Case {
        const char* what;
        bool asUser;  // permission bits must hold
        void (*prepare)(const std::string& game, const std::string& program, std::string& start);
        std::string reasons;  // the lines after the text, as a pattern; PROGRAM stands for the program's folder
    };
    const Case cases[] = {
        {"missing", false,
         [](const std::string& game, const std::string&, std::string&) { fs::remove(game + "/brknpath.ini"); }, ""},
        {"a link to itself", false,
         [](const std::string& game, const std::string&, std::string&) {
             fs::remove(game + "/brknpath.ini");
             fs::create_symlink("brknpath.ini", game + "/brknpath.ini");
         },
         "\nCouldn't check 'brknpath.ini': Too many levels of symbolic links"},
        {"a link into a folder the user may not search", true,
         [](const std::string& game, const std::string&, std::string&) {
             fs::create_directory(game + "/locked");
             fs::rename(game + "/brknpath.ini", game + "/locked/brknpath.ini");
             fs::create_symlink("locked/brknpath.ini", game + "/brknpath.ini");
             fs::permissions(game + "/locked", fs::perms::owner_all);
         },
         "\nCouldn't check 'brknpath.ini': Permission denied"},
        {"a program folder the user may not enter", true,
         [](const std::string& game, const std::string& program, std::string& start) {
             // Started from elsewhere: two folders up from there is no game.
             start = fs::path(game).parent_path().string() + "/Elsewhere/a/b";
             fs::create_directories(start);
             fs::permissions(program, fs::perms::owner_read | fs::perms::owner_write);
         },
         "\nCouldn't change into the folder 'PROGRAM': Permission denied"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeGame("Game" + std::to_string(++n));
        std::string start = dir.Path();
        c.prepare(game, program, start);
        std::string reasons = c.reasons;
        if (const size_t at = reasons.find("PROGRAM"); at != std::string::npos)
            reasons.replace(at, 7, program);
        if (c.asUser && !CanLeaveRootOverride()) {
            std::fprintf(stderr, "skipped: %s (no user that permission bits stop)\n", c.what);
            fs::permissions(program, fs::perms::owner_all, fs::perm_options::add);
            continue;
        }
        EXPECT_EXIT(
            {
                if ((c.asUser && !LeaveRootOverride()) || chdir(start.c_str()) != 0)
                    _exit(2);
                Open();
                _exit(0);
            },
            testing::ExitedWithCode(255),
            std::string("Error!\n") + NO_ROOT + reasons +
                "\n\\(this message was produced in:\nfile startup\\.cpp, line 140\\)");
        fs::permissions(program, fs::perms::owner_all, fs::perm_options::add);  // for the scratch folder's removal
    }
}
