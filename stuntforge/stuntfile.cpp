// Loading and saving the stunt file of the tile being edited.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "bkfileop.h"
#include "brakkongui.h"
#include "fatalerror.h"
#include "filename.h"
#include "fileopen.h"
#include "filesave.h"
#include "inputbox.h"
#include "nativepath.h"
#include "path.h"
#include "saveerror.h"
#include "stunt.h"
#include "stuntsets.h"

// Shown both when Add refuses a new set and when a save is refused for holding too many sets.
const char* const TOO_MANY_SETS_TEXT =
    "The game reads at most 16 stunt sets on a tile! Remove stunt sets until there are 16 or fewer.";

namespace {

constexpr const char* SOURCE_NAME = BKSourceName(__FILE__);
constexpr const char* TILE_FOLDER = "TRKDATA/TILES";

// Read from the input box at each call, so a save uses the name typed there even if that tile was
// never loaded.
String TileNameOfPage() { return static_cast<GUIInputBox*>(StuntGUI->GetObject("inpBFLName"))->GetInputText(); }

// A text of the file as a refusal shows it: cut short enough for the dialog.
String Shown(const String& text)
{
    constexpr size_t SHOWN = 24;
    // A 30-character text shows as its first 24 characters plus "..."; texts of 24 characters or
    // fewer pass unchanged.
    return text.size() <= SHOWN ? text : text.substr(0, SHOWN) + "...";
}

void RefuseStuntFile(const String& stuntFile, const String& why)
{
    ShowStuntMessage("Stunt file refused!", "The BST file '" + stuntFile + "' " + why);
}

// A save that wrote nothing, with the system's reason ("Read-only file system").
void ReportFailedSave(const String& stuntFile, const String& reason)
{
    // The lower-case name matches the name SaveStuntSets writes the file under.
    RefuseStuntSave("Save failed!", "The BST file '" + StringToLower(stuntFile) + "' could not be written: " + reason +
                                        "! Nothing was changed on disk.");
}

// Why a name that exists is no file to save over: a folder, something else,
// or what following its links gives (a chain that never ends).
String NotAFileReason(const String& path)
{
    std::error_code error;
    // status follows symbolic links, so a chain of links that never ends comes back as an error.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error)
        return error.message();
    // A folder gives the system's text for EISDIR; devices, sockets and the like give the fixed
    // text.
    return std::filesystem::is_directory(status) ? std::strerror(EISDIR) : "Not a regular file";
}

// Whether the editor reads the existing file at the full path as it would load it.
bool EditorReads(const String& path)
{
    std::string error;
    std::FILE* stream = OpenFileStream(path, "r", error);
    // A file that cannot be opened counts as unread, so OverwriteQuestion warns of the loss.
    if (!stream)
        return false;
    TextReader in(stream);
    const bool reads = ReadStuntFile(in).Status == STUNTFILEREAD::OK;
    std::fclose(stream);
    return reads;
}

}  // namespace

bool LoadStuntSets(const String& stuntFile)
{
    BKDir->ChangeDir(TILE_FOLDER);
    const String path = FullFileName(stuntFile);
    // A missing stunt file, or a folder of that name, means the tile has no sets yet: this is a
    // successful load of zero sets.
    if (!IsRegularFile(path)) {
        StuntsInfo.CurrSet = 0;
        StuntsInfo.NumSets = 0;
        return true;
    }
    STUNTFILEREAD read;
    {
        OpenedTextFile file(stuntFile);
        read = ReadStuntFile(file.In());
    }
    // Every refusal returns before StuntsInfo is touched, so the sets being edited stay as they
    // were.
    switch (read.Status) {
    case STUNTFILEREAD::BAD_COUNT:
        RefuseStuntFile(stuntFile, "gives " + Shown(read.CountText) + " stunt sets! A stunt file holds 0 to 63 sets.");
        return false;
    case STUNTFILEREAD::NO_COUNT:
        RefuseStuntFile(stuntFile, "gives no number of stunt sets! A stunt file holds 0 to 63 sets.");
        return false;
    case STUNTFILEREAD::ENDS_EARLY:
        // SetIndex counts from 0 and is shown from 1: a cut in the second of 3 sets reads "stunt
        // set 2 of 3".
        RefuseStuntFile(stuntFile, "ends inside stunt set " + IntToString(read.SetIndex + 1) + " of " +
                                       IntToString(read.Count) + "! Nothing was loaded.");
        return false;
    case STUNTFILEREAD::NOT_FINITE:
        RefuseStuntFile(stuntFile, "gives the number '" + Shown(read.Number) + "' in stunt set " +
                                       IntToString(read.SetIndex + 1) + ", which is not finite! Nothing was loaded.");
        return false;
    case STUNTFILEREAD::NO_NEXT:
        // These two refusals go through ErrorMessageString instead of the page's info dialog.
        ErrorMessageString("Error while reading stunt sets!\nFile interpreter expects 'Next:', but string could not be "
                           "found.",
                           "bst", stuntFile, SOURCE_NAME, __LINE__);
        return false;
    case STUNTFILEREAD::LONG_IDENTIFIER:
        ErrorMessageString("Stunt identifiers in tile objects should be 31 characters max!\nIf you used "
                           "'auto'-assignent for identifiers shorten the filename of the .bfl file\n",
                           "StuntsInfo.Set[i].StuntIdentifier", read.Identifier, SOURCE_NAME, __LINE__);
        return false;
    case STUNTFILEREAD::OK: break;
    }
    // read.Sets has fewer than MAX_EDITOR_STUNT_SETS entries, the reader's bound on the count; the
    // first set becomes current.
    StuntsInfo.CurrSet = 0;
    StuntsInfo.NumSets = static_cast<int16_t>(read.Sets.size());
    for (size_t i = 0; i < read.Sets.size(); ++i)
        StuntsInfo.Set[i] = read.Sets[i];
    return true;
}

String OverwriteQuestion(const String& stuntFile)
{
    BKDir->ChangeDir(TILE_FOLDER);
    // With zero sets a save deletes the file instead of replacing it, so the warning for an
    // unreadable file names which of the two happens.
    if (EditorReads(FullFileName(stuntFile)))
        return "Bst-stunt set file '" + stuntFile + "' for tile already exists! Really overwrite?";
    // Short enough for the question's four lines.
    return "'" + stuntFile + "' cannot be read! Saving " +
           (StuntsInfo.NumSets == 0 ? "deletes it and what it holds." : "replaces what it holds.") +
           " Really overwrite?";
}

void SaveStuntSets(GUIBaseObject*, int8_t msg)
{
    // Called directly with MSG_DLG_ELEMENT2 or as the overwrite question's callback; any other
    // message of that dialog saves nothing.
    if (msg != MSG_DLG_ELEMENT2)
        return;
    BKDir->ChangeDir(TILE_FOLDER);
    const String tile = TileNameOfPage();
    const String stunt = StuntFileOfTileName(tile);
    if (stunt.empty()) {
        RefuseStuntSave("Save failed!", "The tile name needs an extension, such as 'jump.bfl'!");
        return;
    }
    // OnAdd stops at the game's limit, but a loaded file is bounded only by the reader's limit, so
    // the count is checked again before writing.
    if (StuntsInfo.NumSets > MAX_GAME_STUNT_SETS) {
        RefuseStuntSave(TOO_MANY_SETS_CAPTION, TOO_MANY_SETS_TEXT);
        return;
    }
    const String existing = FullFileName(stunt);
    const bool exists = PathExists(existing);
    // A write-protected file is left alone, also when zero sets would delete it.
    if (exists && IsFileWriteProtected(existing)) {
        StuntGUI->OpenInfoDialog("File read-only!", "Save failed because BST file is read-only!", "OK", nullptr);
        return;
    }
    // A folder of that name is neither deleted nor replaced.
    if (exists && !IsRegularFile(existing)) {
        ReportFailedSave(stunt, NotAFileReason(existing));
        return;
    }
    // Zero sets delete an existing file; with no file on disk the else branch still writes one
    // that gives a count of 0 and no sets.
    if (StuntsInfo.NumSets == 0 && exists) {
        std::error_code error;
        std::filesystem::remove(existing, error);
        if (error) {
            RefuseStuntSave("Save failed!", "The BST file '" + stunt + "' could not be deleted!");
            return;
        }
    } else {
        const String bytes = StuntFileBytes(StuntsInfo.Set, StuntsInfo.NumSets);
        std::string error;
        // The whole text goes in one call; its error text becomes the reason shown.
        if (!SaveFileWhole(FullFileName(StringToLower(stunt)), bytes.data(), bytes.size(), error)) {
            ReportFailedSave(stunt, SaveErrorReason(error));
            return;
        }
    }
    // Only a save that changed the disk records the names and clears Modified, so after a failed
    // one the load and quit warnings still come.
    StuntsInfo.CurrBFLFile = tile;
    StuntsInfo.CurrBSTFile = stunt;
    StuntsInfo.Modified = 0;
    UpdateLoadButton();
}
