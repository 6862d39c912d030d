#include "carfiles.h"

#include "linereader.h"
#include "nativepath.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

struct BuiltInCar {
    const char* folder;
    const char* displayName;
};

// The cars that come with the game.
const BuiltInCar BUILTIN_CARS[BUILTIN_CAR_COUNT] = {
    {"bandit", "Bandit"},     {"cobra", "Cobra GT"},  {"dart", "Dart"},       {"falcon", "Falcon"},
    {"hammer", "Hammerhead"}, {"jackal", "Jackal"},   {"lynx", "Lynx"},       {"mamba", "Mamba"},
    {"raptor", "Raptor"},     {"stinger", "Stinger"}, {"tornado", "Tornado"}, {"vulcan", "Vulcan"},
};

void TrimBlanksAndTabs(std::string& s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
}

// The texts are C strings in the dialog: they end at a NUL byte and at their limit.
void CutAsCString(std::string& s, size_t limit)
{
    size_t nul = s.find('\0');
    if (nul != std::string::npos)
        s.resize(nul);
    if (s.size() > limit)
        s.resize(limit);
}

bool IsCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

bool NothingThere(const std::string& path)
{
    struct stat st;
    return stat(ResolvePath(path).c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

bool ReadCarName(const std::string& folder, std::string& name, std::string* error)
{
    const std::string path = folder + "carinfo.bca";
    LineReader in;
    std::string problem;
    if (!in.Open(ResolvePath(path), problem)) {
        if (error)
            *error = NothingThere(path) ? "" : problem;
        return false;
    }
    // Lines 1 to 11 and no further; of the name line as much as the name holds.
    for (int line = 1; line < CARINFO_NAME_LINE; ++line)
        in.SkipLine();
    std::string text;
    in.Next(text, CAR_NAME_LIMIT);
    if (in.Failed(problem)) {
        if (error)
            *error = problem;
        return false;
    }
    name = text.substr(0, text.find('#'));
    CutAsCString(name, CAR_NAME_LIMIT);
    TrimBlanksAndTabs(name);
    return true;
}

bool ReadCarVersion(const std::string& folder, std::string& version, std::string& comment, std::string* error)
{
    const std::string path = folder + "version.txt";
    version = "1.0";
    comment = "";
    LineReader in;
    std::string problem;
    if (!in.Open(ResolvePath(path), problem)) {
        if (NothingThere(path))
            return true;
        if (error)
            *error = problem;
        return false;
    }
    int c;
    while ((c = in.Peek()) != EOF && IsCSpace(static_cast<char>(c)))
        in.Get();
    // The whole word, of which the dialog holds its first characters.
    std::string word;
    for (; (c = in.Peek()) != EOF && !IsCSpace(static_cast<char>(c)); in.Get())
        if (word.size() < CAR_VERSION_LIMIT)
            word.push_back(static_cast<char>(c));
    // The line end after the version word: CR LF as the game's files have it,
    // or a lone LF as a file written on this system may (skipping two bytes
    // there would take the comment's first letter with it).
    if (in.Get() != '\n')
        in.Get();
    // The comment as far as the dialog holds it; the rest of the file is not read.
    std::string text;
    while (text.size() < CAR_COMMENT_LIMIT && (c = in.GetText()) != EOF)
        text.push_back(static_cast<char>(c));
    if (in.Failed(problem)) {
        if (error)
            *error = problem;
        return false;
    }
    version = word;
    CutAsCString(version, CAR_VERSION_LIMIT);
    comment = text;
    CutAsCString(comment, CAR_COMMENT_LIMIT);
    TrimBlanksAndTabs(comment);
    return true;
}

bool IsBuiltInCar(std::string& name)
{
    for (const BuiltInCar& car : BUILTIN_CARS) {
        std::string line = std::string("$ID trkdata/cars/") + car.folder + "/carinfo.bca CarInfo.Name";
        if (name == line) {
            name = car.displayName;
            return true;
        }
    }
    return false;
}
