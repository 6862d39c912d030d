/*
 * Parses the master and translated .plain text files into the engine's TEXTFILE sections and
 * reports every structural error by throwing LocFileError through Fail. ReadMasterPlain must run
 * first on the same vector: it appends each section with status LOCSTATUS_FILEMISSING and each
 * keyword with LOCSTATUS_KEYWORDMISSING, counting texts and words. ReadTranslationPlain then looks
 * sections up by name and keywords through a lazily built KeywordIndex per section, clearing those
 * statuses and storing translations. TranslationSummary turns the resulting statuses into report
 * text.
 */
#include "locplainfile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace {

[[noreturn]] void Fail(const String& message, const String& name = "", const String& value = "")
{
    // Every reader error leaves through here as a non-assertion LocFileError; an empty name marks
    // a plain message.
    throw LocFileError{message, name, value, false};
}

// A copied line holds at most LOC_LINE_SIZE - 1 characters.
String Bounded(const String& text, size_t size) { return text.substr(0, size - 1); }

// Skips words up to `word`; false when the end of the file comes first.
bool SeekWord(TextReader& in, const char* word)
{
    // Compares whole words, so 'SECTION:x' does not match 'SECTION:'; every word skipped is
    // consumed.
    while (!in.AtEnd())
        if (in.Word() == word)
            return true;
    return false;
}

void ReadHeader(TextReader& in, PlainHeader& header)
{
    // Both labels are searched in order, so anything before them is skipped and each value is the
    // rest of the label's line.
    if (!SeekWord(in, "Language:"))
        Fail("Reached end of language file before 'Language:' was found!");
    CopyBounded(header.Language, in.Line());
    if (!SeekWord(in, "LanguageName:"))
        Fail("Reached end of language file before 'LanguageName:' was found!");
    CopyBounded(header.LanguageName, in.Line());
}

// The declared section count after the header (one word skipped before it).
int ReadSectionCount(TextReader& in, String& declared)
{
    // The word before the count is read and discarded unchecked; atoi gives 0 for a count that is
    // not a number.
    in.Word();
    declared = in.Word();
    return std::atoi(declared.c_str());
}

// The text of a TEXT entry: the rest of its line, or a block of at most
// LOC_MAX_BLOCK_LINES lines between ">>>" and "<<<" joined with '|'.
String ReadText(TextReader& in, const String& keyword, const String& file, const String& section)
{
    const String first = in.Line();
    // Only a line that is exactly >>> opens a block; any other first line, even an empty one, is
    // the whole text.
    if (first != ">>>")
        return Bounded(first, LOC_LINE_SIZE);
    String text;
    for (int lines = 0;; ++lines) {
        if (in.AtEnd())
            Fail("Hit file end while reading text block entry of keyword '" + keyword + "' found in file '" + file +
                 "' entry '" + section + ".\n");
        const String line = in.Line();
        if (line == "<<<")
            break;
        // The bound is checked before a line is added, so at most LOC_MAX_BLOCK_LINES lines are
        // joined; lines a, b and then <<< give a|b.
        if (lines == LOC_MAX_BLOCK_LINES)
            Fail("Text block end '<<<' not found for keyword '" + keyword + "' in file '" + file + "' entry '" +
                 section + "'  (Read 'til line " + IntToString(in.LineNumber() - 1) + ").\n");
        if (lines > 0)
            text += '|';
        // Each line is cut separately, so a joined block can be longer than one line's bound.
        text += Bounded(line, LOC_LINE_SIZE);
    }
    return text;
}

// The master keywords of one section by name, each name to its first keyword,
// made when a translation first meets the section: a section may hold 65,535.
class KeywordIndex {
public:
    size_t Find(const TEXTFILE& section, const String& keyword)
    {
        // The index is built on the first call, so each instance must always be passed the same
        // section; its keys view the Keyword arrays, which stay in place because the translation
        // reader never adds entries.
        if (!made_) {
            for (size_t k = 0; k < section.Keywords.size(); ++k)
                index_.emplace(std::string_view(section.Keywords[k].Keyword), k);
            made_ = true;
        }
        const auto found = index_.find(std::string_view(keyword));
        // A name not in the section returns Keywords.size(), which callers test as not found.
        return found == index_.end() ? section.Keywords.size() : found->second;
    }

private:
    bool made_ = false;
    std::unordered_map<std::string_view, size_t> index_;
};

// A count of keywords as written after "Keys:"; counts outside 0..65535 are cut to that range.
int KeyCount(const String& text)
{
    const long count = std::strtol(text.c_str(), nullptr, 10);
    // strtol reads a leading number and stops at other text: 'abc' gives 0, '-4' gives 0 and
    // '70000' gives 65535.
    return count < 0 ? 0 : (count > 65535 ? 65535 : static_cast<int>(count));
}

}  // namespace

TEXTENTRY* TEXTFILE::FindKeyword(const char* keyword)
{
    for (TEXTENTRY& entry : Keywords)
        if (std::strcmp(entry.Keyword, keyword) == 0)
            return &entry;
    return nullptr;
}

void ReadMasterPlain(TextReader& in, const String& file, std::vector<TEXTFILE>& sections, PlainHeader& header,
                     PlainFileStats& stats, String& log)
{
    ReadHeader(in, header);
    if (std::strcmp(header.Language, "eng") != 0)
        Fail("Wrong language (not 'eng') defined in 'loc/eng/eng.plain'!");
    String declared;
    const int declaredCount = ReadSectionCount(in, declared);
    // A missing or non-numeric count reads as 0 and fails here.
    if (declaredCount < 1)
        Fail("Got no Sections defined in 'loc/eng/eng.plain'!");

    while (SeekWord(in, "SECTION:")) {
        const String name = Bounded(in.Line(), LOC_NAME_SIZE);
        // The Keys: label must be the first word after the section name line.
        if (in.Word() != "Keys:")
            Fail("Got no 'Keys:' entry in section in 'loc/eng/eng.plain'!");
        const int count = KeyCount(in.Line());
        in.SkipLines(1);
        // The limit compares with LOC_MAX_TEXTFILES; this one failure is marked as an assertion,
        // so the engine reports it through AssertFailed.
        if (sections.size() >= static_cast<size_t>(LOC_MAX_TEXTFILES - 1) + 1)
            throw LocFileError{"NumTextFiles < 512", "", "", true};
        TEXTFILE& section = sections.emplace_back();
        CopyBounded(section.Name, name);
        // These missing statuses are defaults the translation reader overwrites; whatever it does
        // not match stays in the summary's insert list.
        section.Status = LOCSTATUS_FILEMISSING;
        ++stats.Sections;
        if (count == 0)
            log += "Warning: Section '" + name + "' has no keys defined!\n";
        // Exactly count keywords are read; a count larger than the file's keywords shows up as a
        // missing ID word and fails.
        for (int k = 0; k < count; ++k) {
            if (in.Word() != "ID")
                Fail("Got no 'ID' entry in section '" + name + "' in 'loc/eng/eng.plain' (Line " +
                     IntToString(in.LineNumber() - 1) + ")!\n");
            const String keyword = Bounded(in.Line(), LOC_NAME_SIZE);
            in.SkipLines(1);
            const String word = in.Word();
            if (word != "TEXT") {
                // The unexpected word goes to the log before the throw, so the log written with
                // the error shows it.
                log += "Last read stuff: >" + word + "<\n";
                Fail("Got no 'TEXT' entry in section in 'loc/eng/eng.plain'!");
            }
            const String text = ReadText(in, keyword, file, name);
            in.SkipLines(1);
            TEXTENTRY& entry = section.Keywords.emplace_back();
            CopyBounded(entry.Keyword, keyword);
            entry.Text = text;
            entry.Status = LOCSTATUS_KEYWORDMISSING;
            ++stats.Texts;
            stats.Words += LocalizationEngine::CountWords(text);
        }
    }
    // The declared count is compared only at the end, against stats.Sections, so it also counts
    // whatever stats held on entry.
    if (declaredCount != stats.Sections)
        Fail("Section count (\"Sections: " + declared + "\") in header of '" + file +
             "' doesn't match actual number of defined sections (" + IntToString(stats.Sections) + ")'!");
}

void ReadTranslationPlain(TextReader& in, const String& file, const char* code, std::vector<TEXTFILE>& sections,
                          PlainHeader& header, TranslationFileStats& stats, String& log, uint8_t& loadState,
                          const std::function<int(uint16_t, uint16_t)>& check)
{
    // Unlike the master header, the language here must equal the code passed in, and this is
    // checked before LanguageName is sought.
    if (!SeekWord(in, "Language:"))
        Fail("Reached end of language file before 'Language:' was found!");
    CopyBounded(header.Language, in.Line());
    if (std::strcmp(header.Language, code) != 0)
        Fail("Wrong language (not '" + String(code) + "') defined in localized language file '" + file + "  (Line " +
             IntToString(in.LineNumber() - 1) + ")'!");
    if (!SeekWord(in, "LanguageName:"))
        Fail("Reached end of language file before 'LanguageName:' was found!");
    CopyBounded(header.LanguageName, in.Line());
    String declared;
    const int declaredCount = ReadSectionCount(in, declared);
    if (declaredCount < 1)
        Fail("Got no Sections defined in localized language file'!");

    // One lazily built index per master section, at the same position as in sections.
    std::vector<KeywordIndex> keywordIndexes(sections.size());
    int sectionsRead = 0;
    String lastSection = "(unknown)";
    bool skippingObsolete = false;
    // Each pass scans words to the next SECTION: label; the loop ends at the file end.
    while (true) {
        bool found = false;
        while (!in.AtEnd()) {
            const String word = in.Word();
            if (word == "SECTION:") {
                found = true;
                break;
            }
            // An ID between sections means the previous section held more keys than its Keys:
            // count, except after an obsolete section, whose entries are skipped word by word.
            if (word == "ID" && !skippingObsolete) {
                const String keyword = in.Word();
                Fail("Found unexpected " + lastSection + ". 'ID " + keyword + "' entry in file '" + file + " (Line " +
                     IntToString(in.LineNumber()) + ")'! Make sure 'Keys:'-count in preceeding section '" +
                     lastSection + "' is correct.");
            }
        }
        if (!found)
            break;
        skippingObsolete = false;
        const String name = Bounded(in.Line(), LOC_NAME_SIZE);
        // Counted before matching, so obsolete sections also count toward the declared total
        // checked at the end.
        ++sectionsRead;

        size_t fileid = 0;
        while (fileid < sections.size() && name != sections[fileid].Name)
            ++fileid;
        if (fileid == sections.size()) {
            log += "-  Section \"" + name + "\" (Line " + IntToString(in.LineNumber() - 1) + ").\n";
            // loadState becomes 2 whenever an obsolete section or keyword appears.
            loadState = 2;
            ++stats.ObsoleteSections;
            skippingObsolete = true;
            continue;
        }
        TEXTFILE& section = sections[fileid];
        // Status 0 replaces LOCSTATUS_FILEMISSING, so the section leaves the insert list even if
        // none of its keywords match.
        section.Status = 0;
        lastSection = name;
        if (in.Word() != "Keys:")
            Fail("Got no 'Keys:' entry in section '" + name + "' in '" + file + " ()'!");
        const String countText = in.Line();
        const int count = KeyCount(countText);
        in.SkipLines(1);
        for (int n = 0; n < count; ++n) {
            const String word = in.Word();
            if (word != "ID")
                Fail("Didn't find the " + IntToString(n + 1) + ". 'ID' entry in section '" + name + "' in file '" +
                         file + "' (Line " + IntToString(in.LineNumber()) +
                         ")! Make sure the counter (\"Keys: " + countText + "\") entry is correct.",
                     "LOCChars", word);
            const String keyword = Bounded(in.Line(), LOC_NAME_SIZE);
            const size_t keywordnum = keywordIndexes[fileid].Find(section, keyword);
            // A keyword absent from the master is logged as obsolete, and the next three lines are
            // skipped without being read as an entry.
            if (keywordnum == section.Keywords.size()) {
                log += "-  \"" + keyword + "\" in Section \"" + name + "\" (Line " + IntToString(in.LineNumber() - 1) +
                       ").\n";
                loadState = 2;
                ++stats.ObsoleteKeywords;
                in.SkipLines(3);
                continue;
            }
            in.SkipLines(1);
            if (in.Word() != "TEXT")
                Fail("'" + file + "' got no 'TEXT' entry in section '" + name + "' (Line " +
                     IntToString(in.LineNumber()) + ")!");
            const String text = ReadText(in, keyword, file, name);
            TEXTENTRY& entry = section.Keywords[keywordnum];
            entry.Translation = text;
            entry.HasTranslation = true;
            entry.Status = text.find("(TODO:)") != String::npos
                               ? LOCSTATUS_NOTLOCALIZED
                               : check(static_cast<uint16_t>(fileid), static_cast<uint16_t>(keywordnum));
            in.SkipLines(1);
        }
    }
    if (declaredCount != sectionsRead)
        Fail("Error in localization file definition: Section count (\"Sections: " + declared + "\") in '" + file +
             "' doesn't match actual number of defined sections (" + IntToString(sectionsRead) +
             ")'! Fix this issue and try again.");
}

String TranslationSummary(const std::vector<TEXTFILE>& sections)
{
    String text = "\nTODO LIST :  Entries that are not localized, yet.\n" + String(49, '-') + "\n";
    int localized = 0;
    int total = 0;
    for (const TEXTFILE& section : sections) {
        bool allNotLocalized = true;
        for (const TEXTENTRY& entry : section.Keywords) {
            if (entry.Status != LOCSTATUS_NOTLOCALIZED)
                allNotLocalized = false;
            if (entry.Status == LOCSTATUS_LOCALIZED)
                ++localized;
            ++total;
        }
        // A section whose keywords all have NOT-LOCALIZED status, including a section with no
        // keywords, is listed once as a whole instead of keyword by keyword.
        if (allNotLocalized) {
            text += "-  Section \"" + String(section.Name) + "\"\n";
            continue;
        }
        for (const TEXTENTRY& entry : section.Keywords)
            if (entry.Status == LOCSTATUS_NOTLOCALIZED)
                text += "-  \"" + String(entry.Keyword) + "\" in Section \"" + section.Name + "\"\n";
    }
    text += "\nINSERT LIST :  Entries that are completely missing.\n" + String(51, '-') + "\n";
    int missingKeywords = 0;
    int missingSections = 0;
    for (const TEXTFILE& section : sections) {
        // A section still marked missing is listed alone, and its keywords are not counted as
        // missing keywords.
        if (section.Status == LOCSTATUS_FILEMISSING) {
            text += "-  Section \"" + String(section.Name) + "\"\n";
            ++missingSections;
            continue;
        }
        for (const TEXTENTRY& entry : section.Keywords)
            if (entry.Status == LOCSTATUS_KEYWORDMISSING) {
                text += "-  Keyword \"" + String(entry.Keyword) + "\" in Section \"" + section.Name + "\"\n";
                ++missingKeywords;
            }
    }
    // Nothing to translate counts as complete.
    const float percent = total > 0 ? static_cast<float>(localized * 100) / static_cast<float>(total) : 100.0f;
    char number[32];
    // %4.3g keeps three significant digits: 1 of 3 localized prints 33.3, and 2 of 2 prints 100
    // padded to four characters.
    std::snprintf(number, sizeof number, "%4.3g", static_cast<double>(percent));
    text += "\nSummary\n---------\n>  Translation progress: " + IntToString(localized) + " of " + IntToString(total) +
            "  =  " + number + "% localized.\n\n";
    text += ">  Missing (single) keywords: " + IntToString(missingKeywords) + "\n";
    text += ">  Missing sections: " + IntToString(missingSections) + "\n";
    return text;
}

int LocalizationEngine::CountWords(const String& text)
{
    int count = 0;
    size_t i = 0;
    while (i < text.size()) {
        // Separators are space, '|', tab and newline; the NUL test is needed because strchr also
        // matches the terminating NUL of the set.
        while (i < text.size() && std::strchr(" |\t\n", text[i]) && text[i] != '\0')
            ++i;
        if (i >= text.size())
            break;
        // A word that starts with a backslash or % is skipped but not counted: 'Hello %s|world'
        // gives 2.
        if (text[i] != '\\' && text[i] != '%')
            ++count;
        while (i < text.size() && !(std::strchr(" |\t\n", text[i]) && text[i] != '\0'))
            ++i;
    }
    return count;
}
