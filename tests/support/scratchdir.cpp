#include "scratchdir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Names the program's folder for the processes it starts.
const char* const PROGRAM_FOLDER_VARIABLE = "BRAKKON_TEST_SCRATCH";

std::string MakeFolder(const fs::path& parent, const std::string& prefix)
{
    std::string tmpl = (parent / (prefix + "XXXXXX")).string();
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("cannot create scratch folder below " + parent.string());
    return tmpl;
}

// The folder that holds every scratch folder of the program: the one a parent
// process named, or one of this process's own, removed when it ends.
const std::string& ProgramFolder()
{
    // Kept to the end of the process: the folder is removed after the statics go.
    static const std::string* folder = [] {
        if (const char* inherited = std::getenv(PROGRAM_FOLDER_VARIABLE); inherited && fs::is_directory(inherited))
            return new std::string(inherited);
        static const pid_t owner = getpid();
        auto* own = new std::string(MakeFolder(fs::temp_directory_path(), "brakkon-tests-"));
        setenv(PROGRAM_FOLDER_VARIABLE, own->c_str(), 1);
        std::atexit([] {
            if (getpid() != owner)  // a forked child leaves it to the program
                return;
            std::error_code ec;
            fs::remove_all(ProgramFolder(), ec);
        });
        return own;
    }();
    return *folder;
}

}  // namespace

ScratchDir::ScratchDir() : path_(MakeFolder(ProgramFolder(), "brakkon-test-")) {}

ScratchDir::~ScratchDir()
{
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void ScratchDir::Write(const std::string& relative, const std::string& content) const
{
    fs::path p = fs::path(path_) / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
}

void ScratchDir::Write(const std::string& relative, const std::vector<uint8_t>& content) const
{
    Write(relative, std::string(content.begin(), content.end()));
}

std::string ScratchDir::Read(const std::string& relative) const
{
    std::ifstream in(fs::path(path_) / relative, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool ScratchDir::Exists(const std::string& relative) const { return fs::exists(fs::path(path_) / relative); }
