#pragma once
// The files of a car folder that Car Keeper reads and rewrites: the car
// information file carinfo.bca (its name line, and on installation the lines
// that name the car's folder), the optional version.txt, and the table of the
// game's own cars. Folders end with '/'; file names inside them are found
// whatever their case. Each file is read as far as its reader goes, never
// held whole, so its length bounds nothing.

#include <cstddef>
#include <string>
#include <string_view>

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
// error, when given) when it is there but cannot be read; else the name is
// filled. Lines 1 to 11 are read, of the name line no more than the name holds.
bool ReadCarName(const std::string& folder, std::string& name, std::string* error = nullptr);
// Without version.txt (or with a link to nothing in its place): "1.0" and "".
// The same for a version.txt that is there but cannot be read (not a file,
// not readable), and then false with the reason in error, when given. The
// version word and the comment's first CAR_COMMENT_LIMIT characters are read.
bool ReadCarVersion(const std::string& folder, std::string& version, std::string& comment,
                    std::string* error = nullptr);
// Rewrites folder + "carinfo.bca" for a car folder named newName, with CR LF
// line ends. The file streams through to its end and is replaced whole; false
// with a message in error when it could not be read or written, or when it is
// a symbolic link (the old file, or the link, is then untouched).
bool RetargetCarInfo(const std::string& folder, const std::string& newName, std::string& error);
// The text transformation of RetargetCarInfo, on text with '\n' line ends.
std::string RetargetCarInfoText(std::string_view text, const std::string& newName);
// A built-in car's name line becomes its display name (true); else false and
// name unchanged.
bool IsBuiltInCar(std::string& name);

// true when no file of that name is there: nothing at all, or a symbolic link
// that leads to nothing (where a save through it makes the file). A file that
// is there but cannot be read (a pipe, a link in a loop) is not missing.
bool NothingThere(const std::string& path);
