#include "mcdir.h"

#include "mcconsole.h"
#include "fileopen.h"
#include "mclog.h"
#include "nativepath.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

BrakkonDirectory* BKDir = nullptr;

namespace {

const char* const kSourceName = "path";
constexpr size_t kMaxLineLength = 2047;

[[noreturn]] void EndAfterReport(const String& report)
{
    Console() << report << std::flush;
    if (KeyWaiting())
        WaitForKey();
    WaitForKey();
    CloseLog();
    EndProcess(-1);
}

// One line as the text reader sees it: tab is blank, "#" starts a comment, the
// line ends at CR or LF; false at the end of the file. A line holds at most
// kMaxLineLength characters of the file, its comment included: the rest of a
// longer line is left for the next read, so a file without line ends is read
// no further than that.
bool ReadLine(FILE* f, String& line)
{
    line.clear();
    int c = std::fgetc(f);
    if (c == EOF)
        return false;
    bool comment = false;
    for (size_t taken = 0; c != EOF && c != '\r' && c != '\n'; c = std::fgetc(f), ++taken) {
        if (taken == kMaxLineLength) {
            std::ungetc(c, f);
            return true;
        }
        if (c == '#')
            comment = true;
        if (!comment)
            line += c == '\t' ? ' ' : static_cast<char>(c);
    }
    if (c == '\r') {
        c = std::fgetc(f);
        if (c != '\n' && c != EOF)
            std::ungetc(c, f);
    }
    return true;
}

String Trimmed(const String& s)
{
    size_t a = s.find_first_not_of(' ');
    if (a == String::npos)
        return "";
    size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

// The line after the named root that says why a root as written can never
// be a folder here; "" for a root that is simply not there.
String WhyNoRoot(const String& root)
{
    if (root.empty())
        return "'brknpath.ini' names no game folder: its second line gives none after an '='\n";
    if (HasDriveLetter(root))
        return "A Windows path cannot be used here: give the folder as this system names it\n";
    return "";
}

}  // namespace

BrakkonDirectory::BrakkonDirectory()
{
    BKDir = this;
    if (BKLog) {
        BKLog->WriteToLog("Create BrakkonDirectory object...\n");
        BKLog->WriteToLog("Read game directory from 'brknpath.txt'...\n");
    }
    String error;
    FILE* f = OpenFileStream("brknpath.ini", "rb", error);
    struct stat st;
    if (!f && stat("brknpath.ini", &st) != 0) {
        // Not there at all, or not to be looked at (a link in a loop, a folder
        // that may not be searched): then the reason stands on a line of its own.
        const int why = errno;
        const String reason = why == ENOENT || why == ENOTDIR
                                  ? ""
                                  : String("Couldn't check 'brknpath.ini': ") + std::strerror(why) + "\n";
        EndAfterReport(String("Error!\n") +
                       "File 'brknpath.ini' in supposed Brakkon installation directory could not be found!\n" + reason +
                       "\n" + "File " + kSourceName + ",\nline " + "39" + "\n");
    }
    // There but no file to read (a pipe would never end the read): the reason.
    if (!f)
        EndAfterReport(String("Error!\n") +
                       "File 'brknpath.ini' in supposed Brakkon installation directory could not be read!\n" + error +
                       "\n\n" + "File " + kSourceName + ",\nline " + "39" + "\n");
    String line;
    ReadLine(f, line);
    String second;
    ReadLine(f, second);
    std::fclose(f);
    size_t eq = second.find('=');
    String root = eq == String::npos ? "" : Trimmed(second.substr(eq + 1));
    if (!root.empty() && (root.back() == '\\' || root.back() == '/') && root.size() > 1)
        root.pop_back();
    // The root is kept as written (upper-casing it would break every root with
    // lower-case letters here); its components are found ignoring case.
    const String missing = String("Error!\n") + "File " + kSourceName + ", line " + "72" + "\n\n" +
                           "File 'brknpath.ini': The game directory doesn't exist!\n" + "\n" + "Directory" + ": " +
                           root + "\n" + WhyNoRoot(root);
    String native;
    String reason;
    if (!FullFolderName(ResolvePath(root), native, reason))
        EndAfterReport(missing + "The current folder cannot be found: " + reason + "\n");
    if (root.empty() || !IsDirectory(native))
        EndAfterReport(missing);
    root_ = native;
    if (BKLog)
        BKLog->WriteToLog("Brakkon directory: " + root_ + "\n\n");
}

bool FullFolderName(const String& name, String& full, String& reason)
{
    full = name;
    if (name.empty() || name[0] == '/')
        return true;
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    if (ec) {
        reason = ec.message();
        return false;
    }
    full = (here / name).lexically_normal();
    return true;
}

int BrakkonDirectory::ChangeDir(const String& key)
{
    bool inRoot = chdir(root_.c_str()) == 0;
    String target = key == "ROOT" ? root_ : ResolvePath(root_ + "/" + key);
    if (!inRoot || !IsDirectory(target) || chdir(target.c_str()) != 0)
        EndAfterReport(String("Error!\n") + "File " + kSourceName + ", line " + "124" + "\n\n" +
                       "Requested subdirectory not found in Brakkon folder!" + "\n" + "directory" + ": " + key + "\n");
    if (BKLog)
        BKLog->WriteToLog("Changing to directory '" + key + "'...\n");
    return 0;
}

String GetPathFromFileName(const String& name)
{
    size_t slash = name.find_last_of('/');
    if (slash == String::npos || slash == 0)
        return "";
    return name.substr(0, slash + 1);
}

String AddDefaultExtension(const String& name, const String& extension)
{
    if (name.size() > 4 && name[name.size() - 4] == '.')
        return name;
    return name + "." + extension;
}
