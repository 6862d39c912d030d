// Loading the English master and the German translation: lookups, status,
// "$ID " references, language-specific files and the status logs.

#include "locfixture.h"

#include "bytereader.h"
#include "scratchdir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include <fstream>
#include <regex>
#include <sstream>

namespace {

// The file is read in binary, so CR LF line ends survive and the golden comparison is byte for
// byte.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The date line of a status log, which changes with every run.
std::string WithoutDate(const std::string& log)
{
    // regex_replace replaces every match, so every " loaded:" line in the log is normalised.
    return std::regex_replace(log, std::regex(" loaded: [^\n]*\n"), " loaded: <date>\n");
}

class LocEngineTest : public testing::Test {
protected:
    void SetUp() override { WriteLocFixture(dir.Path()); }
    ScratchDir dir;
};

TEST_F(LocEngineTest, GermanLookupsGiveTranslationOrEnglish)
{
    LocServices services(dir.Path(), "ger");
    struct Case {
        const char* Section;
        const char* Keyword;
        const char* Expected;
        int32_t Status;
    };
    const Case cases[] = {
        {"gametext/general.txt", "ERROR", "Fehler!", LOCSTATUS_LOCALIZED},
        {"gametext/general.txt", "GREETING", "Hallo %s,||du hast %d Punkte.", LOCSTATUS_LOCALIZED},
        {"gametext/general.txt", "SCORE", "Score: %d of %f", LOCSTATUS_NOTLOCALIZED},  // (TODO:)
        {"gametext/general.txt", "SHOUT",
         "stra\xDF"
         "e",
         LOCSTATUS_KEYWORDMISSING},  // missing
        {"gametext/menu.txt", "START", "\xC4rger", LOCSTATUS_LOCALIZED},
        {"gametext/menu.txt", "QUIT", "Quit", LOCSTATUS_KEYWORDMISSING},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(BKLocalize->GetLocalizedString(c.Section, c.Keyword), c.Expected) << c.Keyword;
        EXPECT_EQ(BKLocalize->GetLocalizedStringById(c.Section, c.Keyword), c.Expected) << c.Keyword;
        EXPECT_EQ(BKLocalize->FindTextFile(c.Section)->FindKeyword(c.Keyword)->Status, c.Status) << c.Keyword;
    }
    EXPECT_EQ(BKLocalize->FindTextFile("gametext/general.txt")->Status, 0);
    // The section has no counterpart in the translation, so its status is LOCSTATUS_FILEMISSING.
    EXPECT_EQ(BKLocalize->FindTextFile("gametext/empty.txt")->Status, LOCSTATUS_FILEMISSING);
    // OLDKEY and oldstuff.txt exist only in the translation, so lookups cannot reach them. QUIT is
    // still found, through its English fallback.
    EXPECT_FALSE(BKLocalize->HasLocalizedString("gametext/general.txt", "OLDKEY"));
    EXPECT_FALSE(BKLocalize->HasLocalizedString("gametext/oldstuff.txt", "X"));
    EXPECT_TRUE(BKLocalize->HasLocalizedString("gametext/menu.txt", "QUIT"));
    EXPECT_EQ(BKLocalize->GetLoadState(), 2);  // obsolete entries
    // Three text files are counted, matching the master's sections, so the obsolete translation
    // section adds none.
    EXPECT_EQ(BKLocalize->NumTextFiles, 3);
    EXPECT_STREQ(BKLocalize->GetLanguage(), "ger");
    EXPECT_STREQ(BKLocalize->LanguageName, "Deutsch");
    EXPECT_EQ(BKLocalize->GetThousandsSeparator(), '.');
    EXPECT_EQ(BKLocalize->GetDecimalSeparator(), ',');
}

TEST_F(LocEngineTest, EnglishReadsItsOwnFilesAsTranslation)
{
    LocServices services(dir.Path(), "eng");
    // For English the master files are also the translation, so SHOUT is localized and the load
    // state is 1 rather than 2.
    EXPECT_STREQ(BKLocalize->GetLocalizedString("gametext/general.txt", "SHOUT"), "stra\xDF"
                                                                                  "e");
    EXPECT_EQ(BKLocalize->FindTextFile("gametext/menu.txt")->FindKeyword("QUIT")->Status, LOCSTATUS_LOCALIZED);
    EXPECT_EQ(BKLocalize->GetLoadState(), 1);
    EXPECT_EQ(BKLocalize->GetThousandsSeparator(), ',');
    EXPECT_EQ(BKLocalize->GetDecimalSeparator(), '.');
}

TEST_F(LocEngineTest, StatusLogsMatchTheGoldenFiles)
{
    {
        // An older, longer summary must not leave its tail behind.
        std::ofstream(dir / "Loc/ENG/eng_summary.log") << std::string(2000, 'x');
        // The block makes the services write their logs on teardown before the files are read
        // below.
        LocServices services(dir.Path(), "ger");
    }
    const std::string golden = GOLDEN_DIR;
    // Only the plain logs carry a date line, so only they go through WithoutDate.
    EXPECT_EQ(WithoutDate(ReadFile(dir / "Loc/ENG/eng.plain.log")), ReadFile(golden + "/eng.plain.log"));
    EXPECT_EQ(ReadFile(dir / "Loc/ENG/eng_summary.log"), ReadFile(golden + "/eng_summary.log"));
    EXPECT_EQ(WithoutDate(ReadFile(dir / "Loc/GER/ger.plain.log")), ReadFile(golden + "/ger.plain.log"));
    EXPECT_EQ(ReadFile(dir / "Loc/GER/ger_summary.log"), ReadFile(golden + "/ger_summary.log"));
}

// Of two sections with one name the first loaded decides every lookup.
TEST_F(LocEngineTest, TheFirstSectionOfANameDecides)
{
    // The second section repeats the first's name. Its key LATE is never found, and the section
    // reports one keyword.
    dir.Write("Loc/ENG/eng.plain", "Language: eng\nLanguageName: English\nSections: 2\n\n"
                                   "SECTION: gametext/twice.txt\nKeys: 1\n\nID FIRST\n\nTEXT one\n\n"
                                   "SECTION: gametext/twice.txt\nKeys: 1\n\nID LATE\n\nTEXT two\n\n");
    LocServices services(dir.Path(), "eng");
    EXPECT_STREQ(BKLocalize->GetLocalizedString("gametext/twice.txt", "FIRST"), "one");
    EXPECT_TRUE(BKLocalize->HasLocalizedString("gametext/twice.txt", "FIRST"));
    EXPECT_FALSE(BKLocalize->HasLocalizedString("gametext/twice.txt", "LATE"));
    EXPECT_EQ(BKLocalize->FindTextFile("gametext/twice.txt")->NumKeywords(), 1);
}

TEST_F(LocEngineTest, ResolvesIdReferences)
{
    LocServices services(dir.Path(), "ger");
    struct Case {
        const char* Text;
        const char* Expected;
    };
    // A reference is "$ID", whitespace, a section, whitespace, then a keyword that ends at
    // whitespace, '#' or a line break. Text that lacks the whitespace after "$ID", or has nothing
    // after it, comes back unchanged.
    const Case cases[] = {
        {"$ID gametext/menu.txt START", "\xC4rger"},
        {"$ID \tgametext/general.txt  ERROR # comment", "Fehler!"},
        {"$ID gametext/general.txt ERROR\nmore", "Fehler!"},
        {"$ID gametext/menu.txt START# comment", "\xC4rger"},
        {"$ID", "$ID"},
        {"$ID ", "$ID "},
        {"$IDgametext/menu.txt START", "$IDgametext/menu.txt START"},
        {"plain text", "plain text"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(BKLocalize->ResolveLocalizedId(c.Text), c.Expected) << c.Text;
        EXPECT_EQ(BKLocalize->ResolveLocalizedId(String(c.Text)), c.Expected) << c.Text;
    }
}

TEST_F(LocEngineTest, FindsLanguageSpecificFiles)
{
    LocServices services(dir.Path(), "ger");
    // units.ini exists in the German folder, so that copy is chosen, written as a lower-case path.
    // fontinfo.dbs exists only in the root, so the root path is returned.
    EXPECT_EQ(BKLocalize->GetLocalizedFilePath(String("units.ini")), "loc/ger/units.ini");
    dir.Write("fontinfo.dbs", "x");
    EXPECT_STREQ(BKLocalize->GetLocalizedFilePath("fontinfo.dbs"), "fontinfo.dbs");
    EXPECT_TRUE(BKLocalize->IsLocalizedFileAvailable("fontinfo.dbs"));
    EXPECT_FALSE(BKLocalize->IsLocalizedFileAvailable("nothere.dbs"));
    EXPECT_EQ(BKDir->GetSubDirectory(), "ROOT");
}

// The fullest section the format allows, 65,535 keys of 127 characters with
// comments in the ignored lines, in a master and a translation that are both
// far larger than any whole-file read of a text would take.
TEST_F(LocEngineTest, TheFullestSectionLoads)
{
    constexpr int KEYS = 65535;
    // Each key is "K" plus its number, padded with '_' to 127 characters.
    const auto key = [](int k) {
        const std::string number = "K" + std::to_string(k);
        return number + std::string(127 - number.size(), '_');
    };
    const auto plain = [&key](const std::string& language, const std::string& text) {
        // A 5000-character comment line and CR LF line ends push the master past
        // MAX_TEXT_FILE_BYTES. The ASSERT below keeps that true before the load is tested.
        std::string file =
            "# " + std::string(5000, '-') + "\r\nLanguage: " + language +
            "\r\nLanguageName: Big\r\nSections: 1\r\n\r\nSECTION: gametext/big.txt\r\nKeys: 65535\r\n\r\n";
        file.reserve(KEYS * 160);
        for (int k = 0; k < KEYS; ++k) {
            const std::string number = std::to_string(k);
            file += "ID " + key(k) + "\r\n# " + number + "\r\nTEXT " + text + number + "\r\n\r\n";
        }
        return file;
    };
    const std::string master = plain("eng", "Text ");
    ASSERT_GT(master.size(), MAX_TEXT_FILE_BYTES);
    dir.Write("Loc/ENG/big.plain", master);
    dir.Write("Loc/GER/big.plain", plain("ger", "Satz "));

    LocServices services(dir.Path(), "ger");
    EXPECT_EQ(BKLocalize->FindTextFile("gametext/big.txt")->NumKeywords(), KEYS);
    // The first and last keys give the German text, while the keyword's Text field holds the
    // English master text.
    EXPECT_STREQ(BKLocalize->GetLocalizedString("gametext/big.txt", key(0).c_str()), "Satz 0");
    EXPECT_STREQ(BKLocalize->GetLocalizedString("gametext/big.txt", key(KEYS - 1).c_str()), "Satz 65534");
    EXPECT_EQ(BKLocalize->FindTextFile("gametext/big.txt")->FindKeyword(key(KEYS - 1).c_str())->Text, "Text 65534");
}

using LocEngineDeathTest = LocEngineTest;

TEST_F(LocEngineDeathTest, MissingEntriesAreFatal)
{
    struct Case {
        std::function<void()> Call;
        const char* Message;
    };
    // These are all fatal: an obsolete keyword, an unknown section, a "$ID" reference with a
    // section but no keyword, a file present in neither folder, and loading the master texts a
    // second time after TextFiles is already set.
    const Case cases[] = {
        {[] { BKLocalize->GetLocalizedString("gametext/general.txt", "OLDKEY"); },
         "Error in localization engine!\nCan't find localized string id!OLDKEYin file/section "
         "'gametext/general.txt'OLDKEY"},
        {[] { BKLocalize->GetLocalizedString("gametext/nothere.txt", "ERROR"); }, "Can't find localized string id!"},
        {[] { BKLocalize->FindTextFile("gametext/nothere.txt"); },
         "Can't find localized file/section!\nsInfo = File/section 'gametext/nothere.txt'"},
        {[] { BKLocalize->ResolveLocalizedId("$ID gametext/menu.txt"); },
         "No valid file/section in id! Either no end-of-line/whitespace or keyword missing?\nid = $ID "
         "gametext/menu.txt"},
        {[] { BKLocalize->ResolveLocalizedId("$ID gametext/menu.txt "); }, "keyword missing?"},
        {[] { BKLocalize->GetLocalizedFilePath("nothere.dbs"); },
         "File not found!\nThis file is required to run the program!\npathandfile = nothere.dbs"},
        {[] { BKLocalize->LoadMasterTexts(); }, "Assertion failed!\nTextFiles == NULL\n"},
    };
    LocServices services(dir.Path(), "ger");
    for (const Case& c : cases)
        EXPECT_EXIT(c.Call(), testing::ExitedWithCode(255), testing::HasSubstr(c.Message));
}

TEST_F(LocEngineDeathTest, MissingLanguageFileIsFatal)
{
    // language.ini is removed after LocServices has written it, so the next engine constructed
    // cannot learn the language and exits.
    EXPECT_EXIT(
        {
            LocServices services(dir.Path(), "ger");
            std::remove((dir / "Loc/language.ini").c_str());
            delete BKLocalize;
            BKLocalize = new LocalizationEngine();
        },
        testing::ExitedWithCode(255),
        testing::HasSubstr("Couldn't find 'language.ini' to find out the users language!"));
}

TEST_F(LocEngineDeathTest, TranslationWithoutMainFileIsFatal)
{
    // The GER folder keeps a .plain file, but not the one named after the language.
    std::rename((dir / "Loc/GER/ger.plain").c_str(), (dir / "Loc/GER/other.plain").c_str());
    EXPECT_EXIT(LocServices(dir.Path(), "ger"), testing::ExitedWithCode(255),
                testing::HasSubstr("Main language file for language 'ger' ('ger.plain') missing!"));
}

}  // namespace
