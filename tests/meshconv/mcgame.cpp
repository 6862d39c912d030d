/*
 * Builds a sample game inside a scratch folder and runs the meshconv binary there in a child
 * process, capturing its output. The constructor writes the sample tree, adds a brknpath.ini
 * naming the root when the tree has none, and makes the editor, textures and cars folders. Run
 * feeds standard input from a file, sends standard output and error to files in the scratch
 * folder, waits for the child, then reads both back. Every Run on one game reuses the same three
 * files.
 */
#include "mcgame.h"

#include "hanglimit.h"
#include "nativepath.h"
#include "samplegame.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The folder of that name below the root, made when the sample tree has none.
std::string Folder(const std::string& root, const std::string& key, const std::string& created)
{
    std::string path = ResolvePath(root + "/" + key);
    // An existing folder keeps the spelling the resolved path gives it. Otherwise the created
    // spelling is made along with its parents, for example TrkData/Cars, and that path is
    // returned.
    if (IsDirectory(path))
        return path;
    std::filesystem::create_directories(root + "/" + created);
    return root + "/" + created;
}

}  // namespace

// root_ can be built from dir_ because dir_ is declared first in the class and so is constructed
// first.
ConverterGame::ConverterGame() : root_(dir_ / "game")
{
    SampleGameOptions options;
    options.withLocalization = false;
    options.withModels = false;
    program_ = WriteSampleGame(root_, options);
    // An ini that the sample tree already wrote is left as it is.
    if (!PathExists(root_ + "/brknpath.ini")) {
        std::ofstream ini(root_ + "/brknpath.ini", std::ios::binary);
        ini << "[Brakkon]\r\nPath=" << root_ << "\r\n";
    }
    // These are called only to make sure the three folders exist before any test writes into them.
    Editor();
    Textures();
    Cars();
}

std::string ConverterGame::Editor() const { return Folder(root_, "EDITOR", "Editor"); }
std::string ConverterGame::Textures() const { return Folder(root_, "TEXTURES", "Textures"); }
std::string ConverterGame::Cars() const { return Folder(root_, "trkdata/cars", "TrkData/Cars"); }

ConverterRun ConverterGame::Run(const std::vector<std::string>& args, const std::string& input) const
{
    const std::string in = dir_ / "stdin.txt", out = dir_ / "stdout.txt", err = dir_ / "stderr.txt";
    std::ofstream(in, std::ios::binary) << input;
    std::vector<std::string> words = {MESHCONV_PATH};
    words.insert(words.end(), args.begin(), args.end());
    pid_t pid = fork();
    if (pid == 0) {
        // Kept through the exec: a converter that waits forever ends by the
        // alarm's signal, which no expected exit code matches.
        LimitChildTime();
        // Exit codes 120 and 121 mark a failed chdir and a failed exec, kept apart from the
        // converter's own codes.
        if (chdir(program_.c_str()) != 0)
            _exit(120);
        int fdIn = open(in.c_str(), O_RDONLY);
        int fdOut = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int fdErr = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fdIn, 0);
        dup2(fdOut, 1);
        dup2(fdErr, 2);
        // The argv pointers point into words, which stays alive in the child until execv replaces
        // it.
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(121);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ConverterRun r;
    // A child ended by a signal, such as the time limit's alarm, reports -1 here.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadWholeFile(out);
    r.err = ReadWholeFile(err);
    return r;
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    std::string s = ReadWholeFile(path);
    return std::vector<uint8_t>(s.begin(), s.end());
}
