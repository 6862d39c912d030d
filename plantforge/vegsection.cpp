/*
 * Reads and writes the vegetation section of tile text files, where a tile is a head (every byte
 * before the "---" section marker, looked for only within the first TILE_HEAD_SIZE bytes) followed
 * by that section. ReadTileHead keeps the loaded tile's head in TileHead, LoadVegetationSets fills
 * PForgeInfo from the section and follows one SAME_VEGETATION_AS reference, and
 * BuildVegetationSection turns PForgeInfo back into text. WriteTileWithVegetation runs its checks
 * in turn: write protection, a reference to the tile itself or to an unusable tile, other tiles
 * that use this tile's vegetation, and whether the head on disk still matches TileHead. Only then
 * does it write TileHead and the new section as the whole file, so ReadTileHead must have run for
 * the tile before it is saved.
 */
#include "vegsection.h"

#include "bkfileop.h"
#include "fatalerror.h"
#include "helper.h"
#include "logfile.h"
#include "path.h"
#include "platform/bytereader.h"
#include "platform/fileopen.h"
#include "platform/filesave.h"
#include "platform/nativepath.h"
#include "textfile.h"
#include "textreader.h"
#include "tiletext.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <sys/stat.h>

// Editor state shared by the page and this file: the sets, their count, the current set, the
// reference and the loaded tile's name.
PFORGEINFO PForgeInfo;
// The head of the last tile ReadTileHead accepted. It goes in front of every section that is saved
// and is the reference CheckLoadedTileHead compares the disk against.
std::vector<uint8_t> TileHead;

namespace {

constexpr const char* SOURCE_NAME = BKSourceName(__FILE__);
// Every line written gets a CR LF ending, whatever the platform.
constexpr const char* LINE_END = "\r\n";

String LowerLetters(const String& s)
{
    String out = s;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Pads a written value so that its '#' comment starts further right; readers cut the comment and
// ignore the padding.
String Blanks(int n) { return String(static_cast<size_t>(n), ' '); }

void Line(String& out, const String& text)
{
    out += text;
    out += LINE_END;
}

// The open tile ends, or cannot be read on, before its section is complete:
// closed and reported.
void ReportEndsEarly(const String& file)
{
    BKfclose();
    ErrorMessageString(TILE_VEGETATION_ENDS_EARLY, "bfl", file, SOURCE_NAME, __LINE__);
}

// True (after the report) when the open tile has ended before its section is
// complete.
bool EndsEarly(const String& file)
{
    if (!BKfended())
        return false;
    ReportEndsEarly(file);
    return true;
}

// The section marker as the section reader finds it: a line (blanks skipped,
// '#' comment cut) that starts with "---".
bool IsSectionMarker(std::string_view line) { return line.substr(0, 3) == "---"; }

// Where the dashes of the section marker begin: the lines as the section
// reader takes them (blanks skipped, '#' comments cut, the same tokenizer),
// the first one that starts with "---". -1 when none lies within size bytes.
int FindSectionMarker(const char* text, size_t size)
{
    const int length = static_cast<int>(size);
    int position = 0;
    while (position < length) {
        const int lineStart = position;
        if (IsSectionMarker(ReadLineFromMemory(text, position, length))) {
            int dashes = lineStart;
            while (text[dashes] == ' ' || text[dashes] == '\t')
                ++dashes;
            return dashes;
        }
    }
    return -1;
}

// Whether the name a tile gives after SAME_VEGETATION_AS leads to the tile
// file at path as the game finds it (any case, an exact name first, links
// followed), also when that file is yet to be written.
bool LeadsTo(const String& name, const String& path)
{
    const String resolved = FullFileName(name);
    struct stat a, b;
    const bool named = stat(resolved.c_str(), &a) == 0, there = stat(path.c_str(), &b) == 0;
    if (named && there)
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    return !named && !there && SameNameIgnoringCase(resolved, path);
}

bool HasTileExtension(const std::string& name)
{
    // The name must be longer than its four extension characters, so ".bfl" alone does not count.
    // Case is ignored, so "A.BFL" counts.
    return name.size() > 4 && SameNameIgnoringCase(std::string_view(name).substr(name.size() - 4), ".bfl");
}

// The sentence that refuses saving file without sets of its own, naming the
// first tile that uses its vegetation and how many more do.
String UsedAsReferenceText(const String& file, const std::vector<String>& users)
{
    const String tail = " the vegetation of '" + file + "': ";
    if (users.size() == 1)
        return users[0] + " uses" + tail + "it would no longer load";
    return users[0] + " and " + IntToString(static_cast<int>(users.size() - 1)) + " other tile" +
           (users.size() == 2 ? "" : "s") + " use" + tail + "they would no longer load";
}

}  // namespace

// headLength is the offset of the first dash, so the blanks before the marker on its line stay in
// the head. False when no marker lies within the first TILE_HEAD_SIZE bytes.
bool FindTileHead(const uint8_t* data, size_t size, size_t& headLength)
{
    const int at =
        FindSectionMarker(reinterpret_cast<const char*>(data), size < TILE_HEAD_SIZE ? size : TILE_HEAD_SIZE);
    if (at < 0)
        return false;
    headLength = static_cast<size_t>(at);
    return true;
}

// UseReference wins over the sets: it gives SameAs even when NumSets is above 0.
VegSectionForm SectionFormOf(const PFORGEINFO& info)
{
    if (info.UseReference)
        return VegSectionForm::SameAs;
    return info.NumSets == 0 ? VegSectionForm::NoVegetation : VegSectionForm::OwnSets;
}

// Writes the layout that LoadVegetationSets reads back. That is the marker, an empty line, then
// either a keyword (with the reference name after SAME_VEGETATION_AS) or the set count. Each set
// then has an empty line, "Next: n", the file, the probability, the centre, the box and the
// height.
String BuildVegetationSection(const PFORGEINFO& info)
{
    String out;
    Line(out, "------------------- VEGETATION -------------------");
    Line(out, "");
    switch (SectionFormOf(info)) {
    case VegSectionForm::SameAs:
        Line(out, "SAME_VEGETATION_AS");
        Line(out, LowerLetters(info.ReferenceFile));
        Line(out, "");
        return out;
    case VegSectionForm::NoVegetation:
        Line(out, "NO_VEGETATION");
        Line(out, "");
        return out;
    case VegSectionForm::OwnSets: break;
    }
    Line(out, IntToString(info.NumSets));
    Line(out, "");
    for (int i = 0; i < info.NumSets; ++i) {
        const VEGETATIONINSTANCETEMP& s = info.Set[i];
        Line(out, "Next: " + IntToString(i + 1));
        Line(out, s.VegFile + Blanks(18) + "# vegetation file");
        Line(out,
             FloatToStringFormat(s.Probability, "%1.2f") + Blanks(29) + "# probability to set this vegetation at all");
        // Two numbers share one line; the reader takes the first as a word and the second from the
        // rest of the line.
        Line(out, FloatToStringFormat(s.Center.x, "%2.1f") + " " + FloatToStringFormat(s.Center.z, "%2.1f") +
                      Blanks(23) + "# X/Z center position");
        Line(out, FloatToStringFormat(s.Box.x, "%2.1f") + " " + FloatToStringFormat(s.Box.z, "%2.1f") + Blanks(17) +
                      "# X/Z placing extensions");
        // The literal "auto" is read back as YPosAuto set and YPos 0, so a height kept beside auto
        // is not saved.
        Line(out, (s.YPosAuto ? String("auto") : FloatToStringFormat(s.YPos, "%2.1f")) + Blanks(29) +
                      "# Y position on tile (or 'auto')");
        Line(out, "");
    }
    return out;
}

// Resets the sets, then reads up to the first marker line, the line after it and the keyword. A
// SAME_VEGETATION_AS keyword makes the function call itself with reference true, and that call
// refuses a further reference, so the chain is at most one level deep. NumSets rises after each
// complete set, so a file that ends early keeps the sets read before the break.
void LoadVegetationSets(const String& file, bool reference)
{
    PForgeInfo.CurrSet = 0;
    PForgeInfo.NumSets = 0;
    BKDir->ChangeDir("TRKDATA/TILES");
    if (file.empty() || !IsRegularFile(FullFileName(file))) {
        ErrorMessageString(reference ? "Reference bfl-file doesn't exist!" : "Tile object bfl-file doesn't exist!",
                           "bfl", file, SOURCE_NAME, __LINE__);
        return;
    }
    String name = file;
    BKfopen(name, "r");
    for (;;) {
        if (EndsEarly(file))
            return;
        if (IsSectionMarker(NextTextLine()))
            break;
    }
    NextTextLine();  // the empty line after the marker
    if (EndsEarly(file))
        return;
    const String keyword = NextTextLine();
    if (keyword == "NO_VEGETATION") {
        // Only the tile itself clears UseReference. A referenced tile with NO_VEGETATION leaves
        // UseReference at 1 and NumSets at 0.
        if (!reference)
            PForgeInfo.UseReference = 0;
        BKfclose();
        return;
    }
    if (keyword == "SAME_VEGETATION_AS") {
        if (reference) {
            BKfclose();
            ErrorMessageString("Referencing conflict!\nBFL-file references to other BFL that also references to a BFL!",
                               "bfl", file, SOURCE_NAME, __LINE__);
            return;
        }
        PForgeInfo.UseReference = 1;
        PForgeInfo.ReferenceFile = NextTextLine();
        BKfclose();
        // The referenced tile's sets fill PForgeInfo.Set, while UseReference and ReferenceFile
        // still name it.
        LoadVegetationSets(PForgeInfo.ReferenceFile, true);
        return;
    }
    if (!reference)
        PForgeInfo.UseReference = 0;
    // A count outside 1..MAX_EDITOR_VEG_SETS, including text that is not a number if that parses
    // to 0 or less, is reported through AssertFailed and no set is read.
    const int count = TextToBoundedInt(keyword);
    if (count <= 0 || count > MAX_EDITOR_VEG_SETS) {
        BKfclose();
        AssertFailed(count <= 0 ? "PForgeInfo.NumSets > 0" : "PForgeInfo.NumSets < 64", SOURCE_NAME, __LINE__);
        return;
    }
    for (int i = 0; i < count; ++i) {
        VEGETATIONINSTANCETEMP& s = PForgeInfo.Set[i];
        NextTextLine();  // the empty line before the set
        if (EndsEarly(file))
            return;
        if (NextTextWord() != "Next:") {
            BKfclose();
            ErrorMessageString("Error while reading tile info vegetation data!\nFile interpreter expects 'Next:', "
                               "but string could not be found.",
                               "bfl", file, SOURCE_NAME, __LINE__);
            return;
        }
        NextTextLine();  // the set number
        // Cleared first, so that nothing from a set loaded earlier stays in this slot.
        s = VEGETATIONINSTANCETEMP{};
        s.VegFile = NextTextLine();
        s.Probability = TextToBoundedFloat(NextTextLine());
        const float cx = TextToBoundedFloat(NextTextWord());
        const float cz = TextToBoundedFloat(NextTextLine());
        s.Center = BK3DVECTOR(cx, 0, cz);
        const float ex = TextToBoundedFloat(NextTextWord());
        const float ez = TextToBoundedFloat(NextTextLine());
        s.Box = BK3DVECTOR(ex, 0, ez);
        if (EndsEarly(file))
            return;
        const String y = NextTextLine();
        // Also a file cut right after the line before it: the height is missing.
        if (y.empty() && BKfended()) {
            ReportEndsEarly(file);
            return;
        }
        s.YPosAuto = y == "auto" ? 1 : 0;
        s.YPos = s.YPosAuto ? 0.0f : TextToBoundedFloat(y);
        PForgeInfo.NumSets = static_cast<int16_t>(i + 1);
    }
    BKfclose();
}

// Reads only as far as the keyword and the reference name, through its own stream, without
// touching the BKfopen file. The form starts as OwnSets, so a file without a marker, or with a
// count after it, counts as having its own sets. False only when the open fails or a read error
// occurs.
bool ReadTileSection(const String& file, VegSectionForm& form, String& reference, String& error)
{
    BKDir->ChangeDir("TRKDATA/TILES");
    form = VegSectionForm::OwnSets;
    reference.clear();
    const String path = FullFileName(file);
    std::FILE* stream = OpenFileStream(path, "r", error);
    if (!stream)
        return false;
    // As the section reader reads it, line by line: up to the marker, the
    // line after it, the keyword and the name. Nothing after them is read.
    TextReader in(stream);
    bool marked = false;
    while (!marked && !in.AtEnd())
        marked = IsSectionMarker(in.Line());
    if (marked) {
        in.Line();
        const String keyword = in.Line();
        if (keyword == "NO_VEGETATION") {
            form = VegSectionForm::NoVegetation;
        } else if (keyword == "SAME_VEGETATION_AS") {
            form = VegSectionForm::SameAs;
            reference = in.Line();
        }
    }
    // Tested before fclose, since the stream cannot be asked once it is closed.
    const bool failed = std::ferror(stream) != 0;
    std::fclose(stream);
    if (failed) {
        error = path + ": read error";
        return false;
    }
    return true;
}

// Only a tile with its own sets is Usable. A tile that uses a reference itself, or has no
// vegetation, is Refused, and why says which.
ReferenceUse CheckReferenceTile(const String& file, String& why)
{
    VegSectionForm form;
    String reference, error;
    if (!ReadTileSection(file, form, reference, error)) {
        why = "BFL file '" + file + "' cannot be read: " + error;
        return ReferenceUse::Unreadable;
    }
    switch (form) {
    case VegSectionForm::SameAs: why = "BFL file '" + file + "' uses the vegetation of another tile itself!"; break;
    case VegSectionForm::NoVegetation: why = "BFL file '" + file + "' has no vegetation of its own!"; break;
    case VegSectionForm::OwnSets: return ReferenceUse::Usable;
    }
    return ReferenceUse::Refused;
}

// Lists the .bfl files in the tiles folder whose SAME_VEGETATION_AS name leads to file, as LeadsTo
// decides. An unreadable tile is logged and skipped. When the current folder cannot be found, the
// result is an empty list.
std::vector<String> TilesUsingVegetationOf(const String& file)
{
    BKDir->ChangeDir("TRKDATA/TILES");
    const String path = FullFileName(file);
    std::vector<String> users;
    std::error_code ec;
    const std::string folder = std::filesystem::current_path(ec).string();
    if (ec) {
        WriteLog("The tiles were not looked at for a reference to " + file + ": " + ec.message() + "\n");
        return users;
    }
    for (const std::string& entry : ListDirectory(folder)) {
        const String entryPath = folder + "/" + entry;
        // LeadsTo(entry, path) drops the tile itself, even when it is named in another case or
        // reached through a link.
        if (!HasTileExtension(entry) || !IsRegularFile(entryPath) || LeadsTo(entry, path))
            continue;
        VegSectionForm form;
        String reference, error;
        if (!ReadTileSection(entry, form, reference, error)) {
            WriteLog("Tile " + entry + " was not looked at for a reference to " + file + ": " + error + "\n");
            continue;
        }
        if (form == VegSectionForm::SameAs && LeadsTo(reference, path))
            users.push_back(entry);
    }
    return users;
}

// Returns false with an empty error when the file was read but has no marker within its head.
// LoadTileWithVegetation uses that empty error to tell this case from a failed read. TileHead is
// replaced only on success.
bool ReadTileHead(const String& file, String& error)
{
    BKDir->ChangeDir("TRKDATA/TILES");
    error.clear();
    std::vector<uint8_t> bytes;
    if (!LoadFileHead(FullFileName(file), TILE_HEAD_SIZE, bytes, error))
        return false;
    size_t length = 0;
    if (!FindTileHead(bytes.data(), bytes.size(), length))
        return false;
    TileHead.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
    return true;
}

// Kept when file is not the loaded tile, or does not exist yet, because then there is no head to
// compare. Otherwise the head is read again and Changed is returned unless its marker sits at the
// same offset and every byte before it equals TileHead.
LoadedHead CheckLoadedTileHead(const String& file, String& error)
{
    BKDir->ChangeDir("TRKDATA/TILES");
    const String path = FullFileName(file);
    if (PForgeInfo.CurrBFLFile.empty() || FullFileName(PForgeInfo.CurrBFLFile) != path || !PathExists(path))
        return LoadedHead::Kept;
    std::vector<uint8_t> bytes;
    if (!LoadFileHead(path, TILE_HEAD_SIZE, bytes, error))
        return LoadedHead::Unreadable;
    size_t length = 0;
    if (!FindTileHead(bytes.data(), bytes.size(), length) || length != TileHead.size() ||
        !std::equal(TileHead.begin(), TileHead.end(), bytes.begin()))
        return LoadedHead::Changed;
    return LoadedHead::Kept;
}

VegSaveResult WriteTileWithVegetation(const String& file, String& error, ChangedHead changedHead)
{
    BKDir->ChangeDir("TRKDATA/TILES");
    const String path = FullFileName(file);
    // Write protection is only asked about for a file that already exists.
    if (PathExists(path) && IsFileWriteProtected(file))
        return VegSaveResult::ReadOnly;
    // Compares the bare names, ignoring case: a reference "Field.bfl" with file "field.bfl"
    // returns OwnReference.
    if (PForgeInfo.UseReference && SameNameIgnoringCase(PForgeInfo.ReferenceFile, file))
        return VegSaveResult::OwnReference;
    String why;
    if (PForgeInfo.UseReference && CheckReferenceTile(PForgeInfo.ReferenceFile, why) == ReferenceUse::Refused) {
        error = why;
        return VegSaveResult::BadReference;
    }
    // Only a save that leaves the tile without sets of its own can break the tiles that reference
    // it.
    if (SectionFormOf(PForgeInfo) != VegSectionForm::OwnSets) {
        const std::vector<String> users = TilesUsingVegetationOf(file);
        if (!users.empty()) {
            error = UsedAsReferenceText(file, users);
            return VegSaveResult::UsedAsReference;
        }
    }
    switch (CheckLoadedTileHead(file, error)) {
    case LoadedHead::Unreadable: return VegSaveResult::Unreadable;
    case LoadedHead::Changed:
        // With Replace, a changed head is written over with TileHead. The checks above still run
        // again on that second attempt.
        if (changedHead == ChangedHead::Refuse)
            return VegSaveResult::HeadChanged;
        break;
    case LoadedHead::Kept: break;
    }
    const String section = BuildVegetationSection(PForgeInfo);
    // TileHead is copied, not consumed; after a successful save it equals the head on disk, so the
    // next save finds Kept.
    std::vector<uint8_t> bytes(TileHead);
    bytes.insert(bytes.end(), section.begin(), section.end());
    std::string reason;
    if (!SaveFileWhole(path, bytes, reason)) {
        error = reason;
        return VegSaveResult::Failed;
    }
    return VegSaveResult::Saved;
}
