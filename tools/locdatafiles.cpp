// The game's data files that carry visible texts (kit mode): their list from
// locdatafiles.lst, and the readers that collect their texts into a section.

#include "locengine.h"

#include "fatalerror.h"
#include "filename.h"
#include "nativepath.h"
#include "path.h"
#include "textreader.h"

#include <fnmatch.h>

#include <climits>
#include <cstdlib>

namespace {

// Cap on the matched data files, so the count fits the uint16_t NumDataFiles that LoadDataFileList
// stores.
constexpr size_t MAX_DATAFILES = 65535;

// The data files a pattern ("folder/name*.ext") matches under the current directory.
std::vector<String> MatchPattern(const String& pattern)
{
    const String folder = GetPathFromFileName(pattern);
    const String namePattern = GetFileNameFromPath(pattern);
    std::vector<String> names;
    // A pattern without a folder is matched in the current directory. The folder is resolved only
    // for listing; the names returned keep it as the pattern wrote it.
    const String dir = folder.empty() ? String(".") : ResolvePath(folder);
    for (const String& entry : ListDirectory(dir)) {
        // Matching ignores case, so "Name*.EXT" also takes "name01.ext". fnmatch returns nonzero
        // when there is no match.
        if (fnmatch(namePattern.c_str(), entry.c_str(), FNM_CASEFOLD) != 0)
            continue;
        // Entries whose names match but which are directories are left out.
        if (IsDirectory(dir + "/" + entry))
            continue;
        names.push_back(folder + entry);
    }
    return names;
}

// Each entry starts as not localized; a keyword longer than 127 characters is cut by CopyBounded.
void AddEntry(TEXTFILE* file, const String& keyword, const String& text)
{
    TEXTENTRY& entry = file->Keywords.emplace_back();
    CopyBounded(entry.Keyword, keyword);
    entry.Text = text;
    entry.Status = LOCSTATUS_NOTLOCALIZED;
}

// Clearing the keywords lets a reader fill the same TEXTFILE again from scratch. The section is
// named after the path, cut to 127 characters.
void StartFile(TEXTFILE* file, const String& path)
{
    CopyBounded(file->Name, path);
    file->Keywords.clear();
}

// total + count, held at the largest (or smallest) number instead of running over:
// no file holds that many keywords either way.
long AddCount(long total, long count)
{
    long sum = 0;
    // The builtin reports overflow instead of wrapping, and the sign of count gives the direction:
    // LONG_MAX - 1 plus 5 returns LONG_MAX.
    if (__builtin_add_overflow(total, count, &sum))
        return count > 0 ? LONG_MAX : LONG_MIN;
    return sum;
}

}  // namespace

void LocalizationEngine::LoadDataFileList()
{
    // The pattern list is read from LOC, while the patterns themselves are matched from ROOT
    // below.
    BKDir->ChangeDir("LOC");
    std::vector<String> patterns;
    {
        // The inner scope closes the list before the directory changes. Blank lines are not taken
        // as patterns.
        OpenedTextFile list("locdatafiles.lst");
        TextReader& in = list.In();
        while (!in.AtEnd()) {
            const String line = in.Line();
            if (!line.empty())
                patterns.push_back(line);
        }
    }

    BKDir->ChangeDir("ROOT");
    DataFiles.clear();
    for (const String& pattern : patterns)
        for (const String& name : MatchPattern(pattern)) {
            // The break leaves only the inner loop. Later patterns still run, but each one breaks
            // at its first match.
            if (DataFiles.size() >= MAX_DATAFILES)
                break;
            DATAFILE& file = DataFiles.emplace_back();
            CopyBounded(file.Name, name);
            // Names are stored folded through the case table. Every file starts as missing until
            // the check below.
            FoldName(file.Name);
            file.Status = LOCSTATUS_FILEMISSING;
        }
    NumDataFiles = static_cast<uint16_t>(DataFiles.size());

    // A data file counts as localized when a file of the same folded name exists under LOC/<code>.
    BKDir->ChangeDir("LOC/" + String(LanguageCode));
    for (DATAFILE& file : DataFiles)
        if (PathExists(file.Name))
            file.Status = LOCSTATUS_LOCALIZED;
}

uint16_t LocalizationEngine::GetNumDataFiles() const
{
    BKASSERT(LocalKitMode);
    return NumDataFiles;
}

DATAFILE* LocalizationEngine::GetDataFile(uint16_t num)
{
    BKASSERT(LocalKitMode);
    BKASSERT(num < NumDataFiles);
    // An index past the end yields null rather than reading beyond DataFiles.
    return num < NumDataFiles ? &DataFiles[num] : nullptr;
}

int LocalizationEngine::GetDataFileProgress() const
{
    BKASSERT(LocalKitMode);
    // An empty list has nothing left to localize.
    if (NumDataFiles == 0)
        return 100;
    int count = 0;
    for (const DATAFILE& file : DataFiles)
        if (file.Status == LOCSTATUS_LOCALIZED)
            ++count;
    // The percentage is rounded down, so 2 localized files out of 3 give 66.
    return count * 100 / NumDataFiles;
}

void LocalizationEngine::ReadListDataFile(const String& path, TEXTFILE* file)
{
    OpenedTextFile text(path);
    TextReader& in = text.In();
    StartFile(file, path);
    // The first two lines are a header. Each non-blank line after it is one entry; they are
    // counted first so the read below knows when to stop.
    in.SkipLines(2);
    int count = 0;
    while (!in.AtEnd())
        if (!in.Line().empty())
            ++count;
    // After rewinding, the header has to be skipped again.
    in.Rewind();
    in.SkipLines(2);
    for (int i = 0; i < count; ++i) {
        String keyword;
        // Empty words are passed over until a keyword or the end is reached. The rest of that line
        // becomes the entry's text.
        while (keyword.empty() && !in.AtEnd())
            keyword = in.Word();
        if (keyword.empty()) {
            // The entries read so far stay in the file.
            BKERRORSTRING("List data file seems to be corrupted!\n(Reached the end of the file before all "
                          "entries were read!)\n",
                          "file", path);
            return;
        }
        AddEntry(file, keyword, in.Line());
    }
}

void LocalizationEngine::ReadShopDataFile(const String& path, TEXTFILE* file)
{
    OpenedTextFile text(path);
    TextReader& in = text.In();
    StartFile(file, path);
    int articles = 0;
    while (!in.AtEnd())
        if (in.Line() == "Next:")
            ++articles;
    in.Rewind();
    const size_t lastSlash = path.find_last_of('/');
    // For "cars/viper/shop.txt", lastSlash is 10 and folderSlash is 4, giving "viper".
    // "viper/shop.txt" also gives "viper", and a path without a folder gives an empty string.
    const size_t folderSlash =
        lastSlash == String::npos || lastSlash == 0 ? String::npos : path.rfind('/', lastSlash - 1);
    const String carFolder = lastSlash == String::npos     ? String()
                             : folderSlash == String::npos ? path.substr(0, lastSlash)
                                                           : path.substr(folderSlash + 1, lastSlash - folderSlash - 1);
    // n advances only on "Next:" lines, so anything between articles is skipped.
    for (int n = 0; n < articles;) {
        // Each article reads five lines after its "Next:". A "Next:" among those lines is consumed
        // there, so the counted number can run past the end.
        if (in.AtEnd()) {
            BKERRORSTRING("Shop data file seems to be corrupted!\n(Maybe check number of articles specified!)\n",
                          "file", path);
            return;
        }
        if (in.Line() != "Next:")
            continue;
        // The layout after "Next:" is the article keyword, two skipped lines, the name, then the
        // description.
        String article = in.Line();
        in.SkipLines(2);
        const String name = in.Line();
        const String description = in.Line();
        // "*currentcar*" takes the name of the folder holding the file, so each car's shop gets
        // its own keywords.
        if (article == "*currentcar*")
            article = carFolder;
        AddEntry(file, article + ".Name", name);
        AddEntry(file, article + ".Desc", description);
        ++n;
    }
}

void LocalizationEngine::ReadInterfaceDataFile(const String& path, TEXTFILE* file)
{
    OpenedTextFile text(path);
    TextReader& in = text.In();
    StartFile(file, path);
    int elements = 0;
    while (!in.AtEnd())
        if (in.Line() == "Next:")
            ++elements;
    in.Rewind();
    // After each "Next:" comes one skipped line, then a line whose first word is dropped and whose
    // rest is the element name. Then come three skipped lines, a line whose rest after the first
    // word is the caption, and eight more lines.
    for (int n = 0; n < elements;) {
        if (in.AtEnd()) {
            BKERRORSTRING("Interface file seems to be corrupted!\nError during collection of localized strings in "
                          "file!)\n",
                          "file", path);
            return;
        }
        if (in.Line() != "Next:")
            continue;
        in.SkipLines(1);
        in.Word();
        const String element = in.Line();
        in.SkipLines(3);
        in.Word();
        const String caption = in.Line();
        in.SkipLines(8);
        // A caption of "default" adds no entry but still counts as an element read.
        if (caption != "default")
            AddEntry(file, element + ".Caption", caption);
        ++n;
    }
}

void LocalizationEngine::ReadCareerDataFile(const String& path, TEXTFILE* file)
{
    OpenedTextFile text(path);
    TextReader& in = text.In();
    StartFile(file, path);
    // The title and objective are the file's first two lines, keyed by the file's path.
    AddEntry(file, path + ".EventTitle", in.Line());
    AddEntry(file, path + ".MissionObjective", in.Line());
    while (true) {
        // When a marker is missing, the title and objective stay and no briefing entry is added.
        if (in.AtEnd()) {
            BKERRORSTRING("Career race file seems to be corrupted!\nError during parsing event briefing text. "
                          "String \"START_OF_BRIEFING_TEXT\" could not be found!\n",
                          "file", path);
            return;
        }
        if (in.Line() == "START_OF_BRIEFING_TEXT")
            break;
    }
    String briefing;
    while (true) {
        if (in.AtEnd()) {
            BKERRORSTRING("Career race file seems to be corrupted!\nError during parsing event briefing text. "
                          "String \"END_OF_BRIEFING_TEXT\" could not be found!\n",
                          "file", path);
            return;
        }
        const String line = in.Line();
        if (line == "END_OF_BRIEFING_TEXT")
            break;
        // Lines are joined with a "|" after each one, so "A" and "B" give "A|B|".
        briefing += line + "|";
    }
    AddEntry(file, path + ".BriefingText", briefing);
}

void LocalizationEngine::ReadTrackPieceDataFile(const String& path, TEXTFILE* file)
{
    OpenedTextFile text(path);
    TextReader& in = text.In();
    StartFile(file, path);
    in.SkipLines(1);
    // The second line holds the category count; atol gives 0 for text that is not a number.
    long total = std::atol(in.Line().c_str());
    // total adds the category count to the piece count found on the second line after each
    // "Next:". This is the number of entries expected: 2 categories with 3 and 1 pieces give 6.
    while (!in.AtEnd())
        if (in.Line() == "Next:") {
            in.SkipLines(1);
            total = AddCount(total, std::atol(in.Line().c_str()));
        }
    in.Rewind();
    in.SkipLines(2);
    int category = 0;
    // Reading stops once that many entries exist, even if lines are left.
    while (static_cast<long>(file->Keywords.size()) < total) {
        if (in.AtEnd()) {
            BKERRORSTRING("Track piece file seems to be corrupted!\n(Maybe check number of categories and pieces "
                          "specified!)\n",
                          "file", path);
            return;
        }
        if (in.Line() != "Next:")
            continue;
        ++category;
        // Categories are numbered from 1 in file order, and the line after "Next:" is the
        // category's name.
        AddEntry(file, "CategorySet" + IntToString(category), in.Line());
        const long pieces = std::atol(in.Line().c_str());
        // The inner loop also stops at total or at the end, so a piece count larger than what
        // remains cannot run past either.
        for (long p = 0; p < pieces && static_cast<long>(file->Keywords.size()) < total && !in.AtEnd(); ++p) {
            const String line = in.Line();
            // A reader over this line alone keeps the word splitting from running into the next
            // line. The piece keyword is the first word, three words are dropped and the rest is
            // the text.
            TextReader words(line.data(), static_cast<int>(line.size()));
            const String piece = words.Word();
            words.Word();
            words.Word();
            words.Word();
            AddEntry(file, piece + ".TrackPiece", words.Line());
        }
    }
}
