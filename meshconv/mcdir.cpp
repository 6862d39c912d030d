#include "mcdir.h"

#include "mcconsole.h"
#include "fileopen.h"
#include "mclog.h"
#include "nativepath.h"

#include <cstdio>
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
// line ends at CR or LF; false at the end of the file.
bool ReadLine(FILE* f, String& line)
{
    line.clear();
    int c = std::fgetc(f);
    if (c == EOF)
        return false;
    bool comment = false;
    while (c != EOF && c != '\r' && c != '\n') {
        if (c == '#')
            comment = true;
        if (!comment && line.size() < kMaxLineLength)
            line += c == '\t' ? ' ' : static_cast<char>(c);
        c = std::fgetc(f);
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
    if (!f && stat("brknpath.ini", &st) != 0)
        EndAfterReport(String("Error!\n") +
                       "File 'brknpath.ini' in supposed Brakkon installation directory could not be found!\n" + "\n" +
                       "File " + kSourceName + ",\nline " + "39" + "\n");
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
    String native = ResolvePath(root);
    if (!native.empty() && native[0] != '/')
        native = (std::filesystem::current_path() / native).lexically_normal();
    if (root.empty() || !IsDirectory(native))
        EndAfterReport(String("Error!\n") + "File " + kSourceName + ", line " + "72" + "\n\n" +
                       "File 'brknpath.ini': The game directory doesn't exist!\n" + "\n" + "Directory" + ": " + root +
                       "\n");
    root_ = native;
    if (BKLog)
        BKLog->WriteToLog("Brakkon directory: " + root_ + "\n\n");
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
