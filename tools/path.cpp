#include "path.h"

#include "bkfileop.h"
#include "fatalerror.h"
#include "logfile.h"
#include "nativepath.h"

#include <unistd.h>

#include <climits>

#include <filesystem>

BrakkonDirectory* BKDir = nullptr;

namespace {

const char* const PATH_FILE = "brknpath.ini";

// The native folder of a key below the root ("ROOT" is the root itself).
String FolderOfKey(const String& root, const String& key)
{
    if (key == "ROOT")
        return ResolvePath(root);
    return ResolvePath(NativeSeparators(root + "/" + key));
}

// The current directory as the system names it (links resolved); "" when it
// has none (removed) or its name is too long.
String CurrentFolder()
{
    char name[PATH_MAX];
    return getcwd(name, sizeof name) ? String(name) : String();
}

// The text of INSTALLDIRNOTFOUND when the localization can give it.
String InstallDirNotFoundText()
{
    String text;
    if (LocalizedTextHook && LocalizedTextHook("gametext/errors.txt", "INSTALLDIRNOTFOUND", text))
        return text;
    return "The game directory could not be found!";
}

// A root given relative (".", "..", "../Game") is taken against the current
// folder once, at start: every later folder change starts from the root. ""
// when the current folder has no name (it was removed): the log says why and
// the root is then not found.
String AbsoluteRoot(const String& root)
{
    if (root.empty() || root[0] == '/')
        return root;
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (error) {
        WriteLog("Couldn't name the current folder: " + error.message() + "\n");
        return "";
    }
    String absolute = (current / NativeSeparators(root)).lexically_normal().string();
    if (absolute.size() > 1 && absolute.back() == '/')
        absolute.pop_back();
    return absolute;
}

// The line a refused root of "brknpath.ini" adds to the report: what the file
// gives (as written, and as taken from the current folder when that differs)
// and why it cannot be the game folder.
String UnusableRootDetail(const String& given, const String& root)
{
    const String named = String("'") + PATH_FILE + "' names ";
    if (given.empty())
        return named + "no game folder: its second line gives none after an '='";
    const String folder = named + "the game folder '" + given + "'";
    if (HasDriveLetter(given))
        return folder + ", a Windows path, which cannot be used here: give the folder as this system names it";
    if (root.empty())
        return folder + " relative to the current folder, which cannot be named";
    const String where = root == given ? folder : folder + " (" + root + ")";
    return where + (PathExists(root) ? ", which is not a folder" : ", which does not exist");
}

}  // namespace

String RootFromPathLine(const String& line)
{
    size_t equals = line.find('=');
    if (equals == String::npos)
        return "";
    String root = line.substr(equals + 1);
    if (!root.empty() && root.back() == '\\')
        root.pop_back();
    return root;
}

BrakkonDirectory::BrakkonDirectory()
{
    WriteLog("Create BrakkonDirectory object...\n");
    WriteLog("Read game directory from 'brknpath.txt'...\n");
    if (!PathExists(PATH_FILE)) {
        FileMissingError(PATH_FILE);
        return;
    }
    String name = PATH_FILE;
    BKfopen(name, "r");
    ReadTextLine();
    const String given = RootFromPathLine(ReadTextLine());
    RootDirectory = AbsoluteRoot(given);
    SubDirectory = "ROOT";
    BKfclose();
    if (RootDirectory.empty() || !IsDirectory(RootDirectory)) {
        FileMissingError(PATH_FILE, UnusableRootDetail(given, RootDirectory));
        return;
    }
    WriteLog("Brakkon directory: " + RootDirectory + "\n\n");
}

BrakkonDirectory::BrakkonDirectory(const String& root)
{
    WriteLog("Create BrakkonDirectory object...\n");
    WriteLog("Use parameter string for game directory...\n");
    RootDirectory = AbsoluteRoot(root);
    SubDirectory = "ROOT";
    if (RootDirectory.empty() || !IsDirectory(RootDirectory)) {
        BKERRORSTRING(InstallDirNotFoundText(), "RootDirectory", RootDirectory.empty() ? root : RootDirectory);
        return;
    }
    WriteLog("Brakkon directory: " + RootDirectory + "\n\n");
}

BrakkonDirectory::~BrakkonDirectory() { WriteLog("\nBrakkonDirectory object deleted\n"); }

bool BrakkonDirectory::StillInFolderOf(const String& key) const
{
    // The current directory may have been changed by other means since, or its
    // folder moved away, or removed and made again: after each of these the
    // system names the current directory otherwise than when it was entered
    // (or not at all). One look instead of one at "." and one at the folder.
    return key == SubDirectory && !EnteredFolder.empty() && CurrentFolder() == EnteredFolder;
}

int BrakkonDirectory::ChangeDir(const String& key)
{
    if (StillInFolderOf(key))
        return 0;
    SubDirectory = key;
    EnteredFolder.clear();
    String folder = FolderOfKey(RootDirectory, key);
    if (key != "ROOT" && !IsDirectory(folder)) {
        BKERRORSTRING("Demanded sub directory not found in game directory!", "SubDirectory", key);
        return 0;
    }
    // As before, only the existence test reports: a folder that cannot be
    // entered is left to the open that follows, which names the file.
    if (chdir(folder.c_str()) != 0)
        return 0;
    EnteredFolder = CurrentFolder();
    return 0;
}
