#pragma once
// The files of a car folder that Car Keeper reads and rewrites: the car
// information file carinfo.bca (its name line, and on installation the lines
// that name the car's folder), the optional version.txt, and the table of the
// game's own cars. Folders end with '/'; file names inside them are found
// whatever their case.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Lengths of the texts as the dialog holds them (without the terminating NUL).
constexpr size_t CAR_NAME_LIMIT = 259;
constexpr size_t CAR_VERSION_LIMIT = 47;
constexpr size_t CAR_COMMENT_LIMIT = 249;
// The line of carinfo.bca that holds the car's name, and the line whose model
// name is replaced by the car's folder name.
constexpr int CARINFO_NAME_LINE = 11;
constexpr int CARINFO_MODEL_LINE = 17;
constexpr int BUILTIN_CAR_COUNT = 12;

// false when folder + "carinfo.bca" does not exist, or (with the reason in
// error, when given) when it is there but cannot be read; else the name is filled.
bool ReadCarName(const std::string& folder, std::string& name, std::string* error = nullptr);
// Without version.txt (or with a link to nothing in its place): "1.0" and "".
// The same for a version.txt that is there but cannot be read (larger than a
// text file can be, not a file, not readable), and then false with the reason
// in error, when given.
bool ReadCarVersion(const std::string& folder, std::string& version, std::string& comment,
                    std::string* error = nullptr);
// Rewrites folder + "carinfo.bca" for a car folder named newName. The file is
// replaced whole; false with a message in error when it could not be read or
// written (the old file is then untouched).
bool RetargetCarInfo(const std::string& folder, const std::string& newName, std::string& error);
// The text transformation of RetargetCarInfo, on text with '\n' line ends.
std::string RetargetCarInfoText(std::string_view text, const std::string& newName);
// A built-in car's name line becomes its display name (true); else false and
// name unchanged.
bool IsBuiltInCar(std::string& name);

// A text file as the C runtime's text mode reads it: CR LF becomes '\n', in
// the one buffer the file was read into.
struct TextModeFile {
    std::vector<uint8_t> bytes;
    std::string_view Text() const { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }
};
// false with the reason (naming the file) in error when it cannot be read.
bool ReadTextModeFile(const std::string& path, TextModeFile& file, std::string& error);
// true when no file of that name is there: nothing at all, or a symbolic link
// that leads to nothing (where a save through it makes the file). A file that
// is there but cannot be read (a pipe, a link in a loop) is not missing.
bool NothingThere(const std::string& path);
// '\n' written as CR LF, as text mode writes it.
std::string TextModeLineEnds(const std::string& text);
