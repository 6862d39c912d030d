// The .plain readers on broken files: each error carries its message, and
// nothing reads past the end of the file.

#include "locfixture.h"
#include "locplainfile.h"

#include "allocationwatch.h"
#include "bytesread.h"
#include "scratchdir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// Every case below builds on this valid master header for language eng with one section, so only
// the lines after it can break the read.
const char* const Header = "Language: eng\nLanguageName: English\nSections: 1\n";

// Runs ReadMasterPlain on the body with line ends made CRLF and returns the thrown LocFileError's
// message. When the error names a value, " | name = value" is appended, for example " | LOCChars =
// XX". An empty result means the read finished without throwing.
String MasterError(const std::string& body)
{
    const std::string text = CrLf(body);
    // The reader is given the buffer and its length, so text must stay alive for the whole read;
    // it does, as both are locals of this call.
    TextReader in(text.data(), static_cast<int>(text.size()));
    std::vector<TEXTFILE> sections;
    PlainHeader header;
    PlainFileStats stats;
    String log;
    try {
        // The name passed is "eng.plain", yet some expected messages name 'loc/eng/eng.plain'. The
        // cases therefore expect both forms.
        ReadMasterPlain(in, "eng.plain", sections, header, stats, log);
    } catch (const LocFileError& error) {
        return error.Message + (error.ValueName.empty() ? "" : " | " + error.ValueName + " = " + error.Value);
    }
    return "";
}

TEST(PlainMasterReader, BrokenFilesGiveTheirErrors)
{
    const std::string h = Header;
    // Builds a ">>>" text block with the given number of content lines, closed by "<<<".
    auto block = [](int lines) {
        std::string text = "TEXT >>>\n";
        for (int i = 0; i < lines; ++i)
            text += "x\n";
        return text + "<<<\n";
    };
    const std::string block15 = block(15);
    const std::string block16 = block(16);
    struct Case {
        std::string Body;
        const char* Error;
    };
    // An empty expected error means the body must load without throwing. A Keys count of 99999999
    // is not rejected on its own; the read fails at the first ID the file lacks.
    const Case cases[] = {
        {"# nothing\n", "Reached end of language file before 'Language:' was found!"},
        {"Language: ger\nLanguageName: x\nSections: 1\n", "Wrong language (not 'eng') defined in 'loc/eng/eng.plain'!"},
        {"Language: eng\n", "Reached end of language file before 'LanguageName:' was found!"},
        {"Language: eng\nLanguageName: English\nSections: 0\n", "Got no Sections defined in 'loc/eng/eng.plain'!"},
        {h + "SECTION: s\nKey: 1\n", "Got no 'Keys:' entry in section in 'loc/eng/eng.plain'!"},
        {h + "SECTION: s\nKeys: 1\n\nIX K\n", "Got no 'ID' entry in section 's' in 'loc/eng/eng.plain' (Line 6)!\n"},
        {h + "SECTION: s\nKeys: 2\n\nID K\n\nTEXT t\n\n",
         "Got no 'ID' entry in section 's' in 'loc/eng/eng.plain' (Line 10)!\n"},
        {h + "SECTION: s\nKeys: 1\n\nID K\n\nTEX t\n", "Got no 'TEXT' entry in section in 'loc/eng/eng.plain'!"},
        {h + "SECTION: s\nKeys: 1\n\nID K\n\n" + block15 + "\n", ""},
        {h + "SECTION: s\nKeys: 1\n\nID K\n\n" + block16,
         "Text block end '<<<' not found for keyword 'K' in file 'eng.plain' entry 's'  (Read 'til line 25).\n"},
        {h + "SECTION: s\nKeys: 1\n\nID K\n\nTEXT >>>\na\nb\n",
         "Hit file end while reading text block entry of keyword 'K' found in file 'eng.plain' entry 's.\n"},
        {h + "SECTION: s\nKeys: 0\n\nSECTION: t\nKeys: 0\n\n",
         "Section count (\"Sections: 1\") in header of 'eng.plain' doesn't match actual number of defined sections "
         "(2)'!"},
        {h + "SECTION: s\nKeys: 99999999\n\nID K\n\nTEXT t\n\n", "Got no 'ID' entry in section 's'"},
    };
    for (const Case& c : cases) {
        const String error = MasterError(c.Body);
        // Only the start of the message is compared, so text the reader adds after the expected
        // part does not fail a case. If the message is shorter than expected, substr keeps all of
        // it and the comparison fails.
        if (*c.Error == '\0')
            EXPECT_EQ(error, "") << c.Body;
        else
            EXPECT_EQ(error.substr(0, std::strlen(c.Error)), c.Error) << c.Body;
    }
}

TEST(PlainMasterReader, TextFormsAndLimits)
{
    // Both lengths are compared only against their first LOC_LINE_SIZE - 1 and LOC_NAME_SIZE - 1
    // characters, which is what the bounded copy keeps.
    const std::string longLine(300, 'x');
    const std::string longName(200, 'n');
    // The section holds four text forms. A bare "TEXT" takes the next line as its text. One line
    // is longer than the line bound. One block is empty. One keyword is as long as the section
    // name, and its text ends in a '#' comment.
    const std::string text = CrLf(std::string(Header) + "SECTION: " + longName + "\nKeys: 4\n\n" +
                                  "ID A\n\nTEXT\nalone on its line\n\n" +  // TEXT alone takes the next line
                                  "ID B\n\nTEXT " + longLine + "\n\n" + "ID C\n\nTEXT >>>\n<<<\n\n" +  // empty block
                                  "ID " + longName + "\n\nTEXT two  words # comment\n\n");
    TextReader in(text.data(), static_cast<int>(text.size()));
    std::vector<TEXTFILE> sections;
    PlainHeader header;
    PlainFileStats stats;
    String log;
    ReadMasterPlain(in, "eng.plain", sections, header, stats, log);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(String(sections[0].Name), longName.substr(0, LOC_NAME_SIZE - 1));
    ASSERT_EQ(sections[0].NumKeywords(), 4);
    EXPECT_EQ(sections[0].Keywords[0].Text, "alone on its line");
    EXPECT_EQ(sections[0].Keywords[1].Text, longLine.substr(0, LOC_LINE_SIZE - 1));
    EXPECT_EQ(sections[0].Keywords[2].Text, "");
    EXPECT_EQ(String(sections[0].Keywords[3].Keyword), longName.substr(0, LOC_NAME_SIZE - 1));
    // The '#' comment and the space before it are dropped, while the double space inside the text
    // is kept.
    EXPECT_EQ(sections[0].Keywords[3].Text, "two  words");
    EXPECT_EQ(stats.Texts, 4);
    // "alone on its line" has 4 words, the run of x's has 1, the empty block has 0 and "two
    // words" has 2. The comment is not counted, and the empty block still counts as one of the 4
    // texts.
    EXPECT_EQ(stats.Words, 4 + 1 + 0 + 2);
}

// Works like MasterError, but it reads into the master sections the caller passes, so a case can
// inspect the translations written into them afterwards. The load state starts at 1, and the last
// argument returns 0 for any pair it is given.
String TranslationError(const std::string& body, std::vector<TEXTFILE>& sections)
{
    const std::string text = CrLf(body);
    TextReader in(text.data(), static_cast<int>(text.size()));
    PlainHeader header;
    TranslationFileStats stats;
    String log;
    uint8_t loadState = 1;
    try {
        ReadTranslationPlain(in, "ger.plain", "ger", sections, header, stats, log, loadState,
                             [](uint16_t, uint16_t) { return 0; });
    } catch (const LocFileError& error) {
        return error.Message + (error.ValueName.empty() ? "" : " | " + error.ValueName + " = " + error.Value);
    }
    return "";
}

TEST(PlainTranslationReader, BrokenFilesGiveTheirErrors)
{
    const std::string h = "Language: ger\nLanguageName: Deutsch\nSections: 1\n";
    struct Case {
        std::string Body;
        const char* Error;
    };
    // "ID X" before any SECTION line is reported with the section named "(unknown)". Two IDs under
    // "Keys: 1" fail at the second one. A second section breaks the count declared in the header,
    // even though its name "old" is not in the master.
    const Case cases[] = {
        {"Language: fra\n", "Wrong language (not 'ger') defined in localized language file 'ger.plain  (Line 1)'!"},
        {"Language: ger\nLanguageName: x\nSections: -1\n", "Got no Sections defined in localized language file'!"},
        {h + "ID X\n", "Found unexpected (unknown). 'ID X' entry in file 'ger.plain (Line 5)'! Make sure "
                       "'Keys:'-count in preceeding section '(unknown)' is correct."},
        {h + "SECTION: s\nKeys: 1\n\nID A\n\nTEXT a\n\nID B\n\nTEXT b\n",
         "Found unexpected s. 'ID B' entry in file 'ger.plain (Line 12)'!"},
        {h + "SECTION: s\nKey: 1\n", "Got no 'Keys:' entry in section 's' in 'ger.plain ()'!"},
        {h + "SECTION: s\nKeys: 2\n\nID A\n\nTEXT a\n\nXX B\n",
         "Didn't find the 2. 'ID' entry in section 's' in file 'ger.plain' (Line 11)! Make sure the counter "
         "(\"Keys: 2\") entry is correct. | LOCChars = XX"},
        {h + "SECTION: s\nKeys: 1\n\nID A\n\nTXT a\n", "'ger.plain' got no 'TEXT' entry in section 's' (Line 9)!"},
        {h + "SECTION: s\nKeys: 0\n\nSECTION: old\nKeys: 1\n\nID Z\n\nTEXT z\n",
         "Error in localization file definition: Section count (\"Sections: 1\") in 'ger.plain' doesn't match "
         "actual number of defined sections (2)'! Fix this issue and try again."},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh master with section "s" holding keyword "A", because the reader
        // writes into it and an earlier case must not carry over.
        std::vector<TEXTFILE> sections(1);
        CopyBounded(sections[0].Name, "s");
        sections[0].Keywords.resize(1);
        CopyBounded(sections[0].Keywords[0].Keyword, "A");
        const String error = TranslationError(c.Body, sections);
        EXPECT_EQ(error.substr(0, std::strlen(c.Error)), c.Error) << c.Body;
    }
}

TEST(PlainTranslationReader, KeywordGivenTwiceKeepsTheLaterText)
{
    std::vector<TEXTFILE> sections(1);
    CopyBounded(sections[0].Name, "s");
    sections[0].Keywords.resize(1);
    CopyBounded(sections[0].Keywords[0].Keyword, "A");
    // "Keys: 2" lists A twice. Both entries match the one master keyword, so the second text
    // overwrites the first.
    EXPECT_EQ(TranslationError("Language: ger\nLanguageName: D\nSections: 1\nSECTION: s\nKeys: 2\n\n"
                               "ID A\n\nTEXT first\n\nID A\n\nTEXT second\n\n",
                               sections),
              "");
    EXPECT_EQ(sections[0].Keywords[0].Translation, "second");
    EXPECT_EQ(sections[0].Keywords[0].Status, LOCSTATUS_LOCALIZED);
    EXPECT_EQ(sections[0].Status, 0);
}

// Lookups find the first of two master keywords of one name, so the
// translation goes there too.
TEST(PlainTranslationReader, AMasterKeywordGivenTwiceIsTranslatedAtTheFirst)
{
    std::vector<TEXTFILE> sections(1);
    CopyBounded(sections[0].Name, "s");
    // The master holds B, A, A. The one translated "A" is written at index 1, the first match, and
    // index 2 is left marked as a missing keyword.
    sections[0].Keywords.resize(3);
    const char* keywords[] = {"B", "A", "A"};
    for (size_t k = 0; k < 3; ++k)
        CopyBounded(sections[0].Keywords[k].Keyword, keywords[k]);
    EXPECT_EQ(TranslationError("Language: ger\nLanguageName: D\nSections: 1\nSECTION: s\nKeys: 1\n\n"
                               "ID A\n\nTEXT eins\n\n",
                               sections),
              "");
    EXPECT_EQ(sections[0].Keywords[1].Translation, "eins");
    EXPECT_FALSE(sections[0].Keywords[2].HasTranslation);
    EXPECT_EQ(sections[0].Keywords[2].Status, LOCSTATUS_KEYWORDMISSING);
}

// An obsolete keyword is skipped by three lines, whatever they hold, and marks
// the load as holding entries the master no longer has.
TEST(PlainTranslationReader, ObsoleteKeywordSkipsThreeLinesAndMarksTheLoad)
{
    std::vector<TEXTFILE> sections(1);
    CopyBounded(sections[0].Name, "s");
    sections[0].Keywords.resize(1);
    CopyBounded(sections[0].Keywords[0].Keyword, "A");
    // OLD is not in the master. It is counted as one of the two declared keys, and the three lines
    // after it are passed over although one of them is a TEXT line. Then ID A is read as usual.
    const std::string text = CrLf("Language: ger\nLanguageName: D\nSections: 1\nSECTION: s\nKeys: 2\n\n"
                                  "ID OLD\nignored words\nTEXT old\nignored too\nID A\n\nTEXT a\n\n");
    TextReader in(text.data(), static_cast<int>(text.size()));
    PlainHeader header;
    TranslationFileStats stats;
    String log;
    uint8_t loadState = 1;
    ReadTranslationPlain(in, "ger.plain", "ger", sections, header, stats, log, loadState,
                         [](uint16_t, uint16_t) { return 0; });
    // The obsolete entry raises the load state from 1 to 2.
    EXPECT_EQ(loadState, 2);
    EXPECT_EQ(stats.ObsoleteKeywords, 1);
    EXPECT_EQ(sections[0].Keywords[0].Translation, "a");
    // The log names OLD by section and by its 1-based line: three header lines, SECTION, Keys and
    // a blank line come before it, so it is the seventh.
    EXPECT_NE(log.find("-  \"OLD\" in Section \"s\" (Line 7).\n"), String::npos) << log;
}

// A section is listed whole under TODO only when every keyword it has is not
// localized; one with a missing keyword lists its unlocalized keywords.
TEST(PlainFiles, TranslationSummaryListsSectionsOrKeywords)
{
    // Builds a section whose keywords are named K0, K1 and so on by index, each with the given
    // status.
    auto section = [](const char* name, int32_t status, std::vector<int32_t> keywords) {
        TEXTFILE s;
        CopyBounded(s.Name, name);
        s.Status = status;
        for (size_t i = 0; i < keywords.size(); ++i) {
            TEXTENTRY& e = s.Keywords.emplace_back();
            CopyBounded(e.Keyword, ("K" + std::to_string(i)).c_str());
            e.Status = keywords[i];
        }
        return s;
    };
    const std::vector<TEXTFILE> sections = {
        section("mixed", 0, {LOCSTATUS_NOTLOCALIZED, LOCSTATUS_KEYWORDMISSING, LOCSTATUS_LOCALIZED}),
        section("todo", 0, {LOCSTATUS_NOTLOCALIZED, LOCSTATUS_NOTLOCALIZED}),
        section("missing", LOCSTATUS_FILEMISSING, {LOCSTATUS_KEYWORDMISSING}),
    };
    EXPECT_EQ(TranslationSummary(sections),
              "\nTODO LIST :  Entries that are not localized, yet.\n" + std::string(49, '-') +
                  "\n-  \"K0\" in Section \"mixed\"\n-  Section \"todo\"\n"
                  "\nINSERT LIST :  Entries that are completely missing.\n" +
                  std::string(51, '-') +
                  "\n-  Keyword \"K1\" in Section \"mixed\"\n-  Section \"missing\"\n"
                  "\nSummary\n---------\n>  Translation progress: 1 of 6  =  16.7% localized.\n\n"
                  ">  Missing (single) keywords: 1\n>  Missing sections: 1\n");
}

TEST(PlainFiles, CountWords)
{
    EXPECT_EQ(LocalizationEngine::CountWords(""), 0);
    // '|', tab and newline separate words just as spaces do.
    EXPECT_EQ(LocalizationEngine::CountWords("one two|three\tfour\nfive"), 5);
    // This string has four space-separated tokens, including a %d format code and a backslash
    // code, but counts only 2, so the count is not a plain split on spaces.
    EXPECT_EQ(LocalizationEngine::CountWords("%d points \\7red  x"), 2);
}

TEST(PlainFilesDeathTest, ReaderErrorsAreFatalWithTheFilesLog)
{
    ScratchDir dir;
    WriteLocFixture(dir.Path());
    dir.Write("Loc/ENG/eng.plain", CrLf(std::string(Header) + "SECTION: s\nKeys: 1\n\nID K\n\nTEX t\n"));
    // The error ends the program with exit code 255, and the reader's log is left beside the
    // .plain file.
    EXPECT_EXIT(LocServices(dir.Path(), "eng"), testing::ExitedWithCode(255),
                testing::HasSubstr("Got no 'TEXT' entry in section in 'loc/eng/eng.plain'!"));
    // The child process wrote the log to disk, so the parent can read it after the exit. The log
    // ends with the last token read, "TEX", which is the word that failed to match TEXT.
    EXPECT_NE(dir.Read("Loc/ENG/eng.plain.log").find("Last read stuff: >TEX<\n"), std::string::npos);
}

// Each localized text file of one long line without a line end is read a
// line's bound at a time, never held, as the engine starts: a language code
// or a case table is taken from the line's start, and a .plain file whose
// header the line holds ends before its next key, which ends the program.
TEST(PlainFilesDeathTest, NoLineIsHeldWhole)
{
    if (!CanWatchTheHeap())
        GTEST_SKIP() << "the allocations are watched through the address sanitizer's allocator";
    // For each case: the language chosen, the file made huge, the bytes at its start, the expected
    // exit code and a message part that must appear.
    const struct {
        const char* language;
        const char* file;
        std::string head;
        int status;
        const char* report;
    } cases[] = {
        {"eng", "Loc/language.ini", "eng", 0, ""},
        {"eng", "Loc/ENG/lowerupper.txt", "a A b B", 0, ""},
        {"ger", "Loc/GER/units.ini", "units", 0, ""},
        {"eng", "Loc/ENG/eng.plain", "Language: eng", 255,
         "Reached end of language file before 'LanguageName:' was found!"},
        {"ger", "Loc/GER/ger.plain", "Language: ger", 255,
         "Reached end of language file before 'LanguageName:' was found!"},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        WriteLocFixture(dir.Path());
        // language.ini picks which language's files the engine opens. In the first case the sparse
        // file then replaces language.ini itself.
        dir.Write("Loc/language.ini", CrLf(std::string(c.language) + "\n"));
        // The file is the head bytes followed by a hole up to LONG_LINE_BYTES in size, so its
        // first line never ends. The ASSERT stops the loop if the file cannot be made.
        ASSERT_TRUE(WriteSparseFile(dir / c.file, {c.head.begin(), c.head.end()}, LONG_LINE_BYTES));
        // The heap watch starts before the engine is built, so every allocation the constructor
        // makes is watched. Reaching std::exit(0) marks a clean start, while the .plain cases end
        // with 255 before that.
        EXPECT_EXIT(
            {
                WatchTheHeapToTheEnd(FAR_BELOW_THE_LINE);
                BKDir = new BrakkonDirectory(dir.Path());
                BKLocalize = new LocalizationEngine();
                std::exit(0);
            },
            testing::ExitedWithCode(c.status), testing::HasSubstr(c.report))
            << c.file;
    }
}

}  // namespace
