#include "carfiles.h"

#include "bytereader.h"
#include "filesave.h"
#include "nativepath.h"

#include <cctype>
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

// A text file of the car folder or Car Keeper's own, read whole within the
// bound of its kind.
bool LoadTextBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& error)
{
    return LoadFileBytes(ResolvePath(path), MAX_TEXT_FILE_BYTES, bytes, error);
}

// Text mode reads the CR of a CR LF not at all.
bool IsCrOfCrLf(const std::vector<uint8_t>& bytes, size_t i)
{
    return bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
}

// At most limit characters of the bytes from byte from on, as text mode reads them.
std::string TextModeText(const std::vector<uint8_t>& bytes, size_t from, size_t limit)
{
    std::string text;
    for (size_t i = from; i < bytes.size() && text.size() < limit; ++i)
        if (!IsCrOfCrLf(bytes, i))
            text.push_back(static_cast<char>(bytes[i]));
    return text;
}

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

bool ReadTextModeFile(const std::string& path, TextModeFile& file, std::string& error)
{
    std::vector<uint8_t>& bytes = file.bytes;
    if (!LoadTextBytes(path, bytes, error))
        return false;
    size_t kept = 0;
    for (size_t i = 0; i < bytes.size(); ++i)
        if (!IsCrOfCrLf(bytes, i))
            bytes[kept++] = bytes[i];
    bytes.resize(kept);
    return true;
}

bool NothingThere(const std::string& path)
{
    struct stat st;
    return stat(ResolvePath(path).c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

std::string TextModeLineEnds(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

bool ReadCarName(const std::string& folder, std::string& name, std::string* error)
{
    const std::string path = folder + "carinfo.bca";
    TextModeFile file;
    std::string problem;
    if (!ReadTextModeFile(path, file, problem)) {
        if (error)
            *error = NothingThere(path) ? "" : problem;
        return false;
    }
    name.clear();
    int line = 1;
    bool useful = true;
    for (char c : file.Text()) {
        if (c == '\n') {
            if (++line > CARINFO_NAME_LINE)
                break;
            useful = true;
            continue;
        }
        if (c == '#')
            useful = false;
        if (useful && line == CARINFO_NAME_LINE)
            name.push_back(c);
    }
    CutAsCString(name, CAR_NAME_LIMIT);
    TrimBlanksAndTabs(name);
    return true;
}

bool ReadCarVersion(const std::string& folder, std::string& version, std::string& comment, std::string* error)
{
    const std::string path = folder + "version.txt";
    std::vector<uint8_t> bytes;
    std::string problem;
    if (!LoadTextBytes(path, bytes, problem)) {
        version = "1.0";
        comment = "";
        if (NothingThere(path))
            return true;
        if (error)
            *error = problem;
        return false;
    }
    size_t pos = 0;
    while (pos < bytes.size() && IsCSpace(static_cast<char>(bytes[pos])))
        ++pos;
    version.clear();
    while (pos < bytes.size() && !IsCSpace(static_cast<char>(bytes[pos])))
        version.push_back(static_cast<char>(bytes[pos++]));
    CutAsCString(version, CAR_VERSION_LIMIT);
    // The line end after the version word: CR LF as the game's files have it,
    // or a lone LF as a file written on this system may (skipping two bytes
    // there would take the comment's first letter with it).
    pos += pos < bytes.size() && bytes[pos] == '\n' ? 1 : 2;
    comment = TextModeText(bytes, pos, CAR_COMMENT_LIMIT);
    CutAsCString(comment, CAR_COMMENT_LIMIT);
    TrimBlanksAndTabs(comment);
    return true;
}

std::string RetargetCarInfoText(std::string_view text, const std::string& newName)
{
    std::string out;
    out.reserve(text.size() + 64);
    int line = 0;
    bool writing = true;
    bool inserted = false;
    std::string word;
    size_t i = 0;

    // One character by the copying rules; emit is false for a character already written.
    auto handle = [&](char c, bool emit) {
        if (c == '\n') {
            ++line;
            word.clear();
            inserted = false;
            writing = true;
            if (emit)
                out.push_back(c);
        } else if (c == ' ' || c == '\t' || c == '\r') {
            word.clear();
            if (writing && emit)
                out.push_back(c);
        } else if (c == '.') {
            writing = true;
            if (emit)
                out.push_back(c);
        } else {
            word.push_back(c);
            if (writing && emit)
                out.push_back(c);
        }
        if (line == CARINFO_MODEL_LINE - 1 && !inserted) {
            out += newName;
            writing = false;
            inserted = true;
        }
    };

    while (i < text.size()) {
        handle(text[i++], true);
        std::string lower = word;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower != "wheel=")
            continue;
        // The wheel model's value up to and including its terminator.
        size_t start = i;
        while (i < text.size()) {
            char c = text[i++];
            if (c == ' ' || c == '\t' || c == '\n' || c == '#')
                break;
        }
        const std::string value(text.substr(start, i - start));
        size_t dots = 0;
        for (char c : value)
            dots += c == '.' ? 1 : 0;
        if (dots == 2)
            out += newName + value.substr(value.find('.'));
        else
            out += value;
        word.clear();
        if (!value.empty())
            handle(value.back(), false);
    }
    return out;
}

bool RetargetCarInfo(const std::string& folder, const std::string& newName, std::string& error)
{
    const std::string path = ResolvePath(folder + "carinfo.bca");
    TextModeFile file;
    if (!ReadTextModeFile(path, file, error))
        return false;
    const std::string out = TextModeLineEnds(RetargetCarInfoText(file.Text(), newName));
    return SaveFileWhole(path, out.data(), out.size(), error, SaveLinks::Replace);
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
