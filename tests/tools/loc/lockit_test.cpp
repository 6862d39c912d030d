// The localization kit's mode: data file list and readers, translations,
// progress and the export file.

#include "locfixture.h"

#include "logfile.h"
#include "scratchdir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include <filesystem>
#include <functional>

namespace {

class LocKitTest : public testing::Test {
protected:
    void SetUp() override
    {
        WriteLocFixture(dir.Path());
        dir.Write("Loc/locdatafiles.lst", CrLf("Intrface\\*.bgf\n\nGametext\\cars.lst\nnothing\\*.x\n"));
        dir.Write("Intrface/Main.BGF", "x");
        dir.Write("Intrface/options.bgf", "x");
        std::filesystem::create_directories(dir / "Intrface/sub.bgf");
        dir.Write("Intrface/readme.txt", "x");
        dir.Write("Gametext/cars.lst", "x");
        dir.Write("Loc/GER/intrface/MAIN.bgf", "x");
    }
    void Open()
    {
        BKDir = new BrakkonDirectory(dir.Path());
        BKLocalize = new LocalizationEngine("ger");
    }
    void TearDown() override
    {
        delete BKLocalize;
        BKLocalize = nullptr;
        delete BKDir;
        BKDir = nullptr;
    }
    ScratchDir dir;
};

TEST_F(LocKitTest, ListsDataFilesAndTheirLocalizedCopies)
{
    Open();
    EXPECT_TRUE(BKLocalize->LocalKitMode);
    ASSERT_EQ(BKLocalize->GetNumDataFiles(), 3);
    struct Case {
        const char* Name;
        int32_t Status;
    };
    const Case cases[] = {{"intrface\\main.bgf", 0}, {"intrface\\options.bgf", 4}, {"gametext\\cars.lst", 4}};
    for (uint16_t i = 0; i < 3; ++i) {
        EXPECT_STREQ(BKLocalize->GetDataFile(i)->Name, cases[i].Name);
        EXPECT_EQ(BKLocalize->GetDataFile(i)->Status, cases[i].Status);
    }
    EXPECT_EQ(BKLocalize->GetDataFileProgress(), 33);
}

TEST_F(LocKitTest, TranslationsAndProgress)
{
    Open();
    EXPECT_EQ(BKLocalize->GetNumTextFiles(), 3);
    TEXTFILE* general = BKLocalize->GetTextFileByName("gametext/general.txt");
    EXPECT_EQ(general, BKLocalize->GetTextFile(0));
    EXPECT_EQ(BKLocalize->GetTranslationProgress(0), 60);   // 3 of 5
    EXPECT_EQ(BKLocalize->GetTranslationProgress(2), 100);  // no keys
    BKLocalize->SetTranslation("gametext/general.txt", "SHOUT",
                               "Stra\xDF"
                               "e!");
    EXPECT_EQ(general->FindKeyword("SHOUT")->Status, LOCSTATUS_LOCALIZED);
    EXPECT_EQ(BKLocalize->GetTranslationProgress(0), 80);
    BKLocalize->SetTranslation("gametext/general.txt", "ERROR", "");
    EXPECT_EQ(general->FindKeyword("ERROR")->Status, LOCSTATUS_NOTLOCALIZED);
    EXPECT_EQ(BKLocalize->GetTranslationProgress(0), 60);
    EXPECT_EQ(BKLocalize->GetTranslation(String("gametext/general.txt"), String("SHOUT")), "Stra\xDF"
                                                                                           "e!");
    EXPECT_STREQ(BKLocalize->GetTranslation("gametext/menu.txt", "QUIT"), "");  // never translated
    EXPECT_EQ(BKLocalize->CheckTranslation(String("gametext/menu.txt"), String("START")), 0);
    BKLocalize->SetTranslation("gametext/general.txt", "GREETING", std::string(12000, 'a').c_str());
    EXPECT_EQ(general->FindKeyword("GREETING")->Translation.size(), LOC_OUTPUT_SIZE - 1);
}

TEST_F(LocKitTest, WritesTheExportFile)
{
    Open();
    BKLocalize->SetLanguage("german-language-name");
    BKLocalize->SetTranslation("gametext/general.txt", "ERROR", "");
    BKLocalize->WritePlainText();
    const std::string expected =
        "# Brakkon localized plain text (Do not edit by hand! Use localiziation toolkit!)\n"
        "# " +
        std::string(81, '-') +
        "\n"
        "\ngerman-language\n\n"
        "Num: 3\nXXXX\n"
        "FILE gametext/general.txt\n4\n"
        "ERROR Error!\nGREETING Hello %s,||you have %d points.\nSCORE Score: %d of %f\nPOINTS %d points\n"
        "SHOUT stra\xDF"
        "e\n\n"
        "FILE gametext/menu.txt\n1\nSTART Start\nQUIT Quit\n\n"
        "FILE gametext/empty.txt\n0\n\n";
    EXPECT_EQ(dir.Read("Loc/GER/ger.plain"), expected);
}

// A language folder that cannot be made is logged with the reason; the
// export then fails as any failed write of it does.
TEST_F(LocKitTest, ALanguageFolderThatCannotBeMadeIsLogged)
{
    Open();
    std::filesystem::remove_all(dir / "Loc/GER");
    dir.Write("Loc/GER", "a file where the folder goes");
    EXPECT_EXIT(
        {
            BKLog = new LogFile(dir / "kit.log");
            BKLocalize->WritePlainText();
        },
        testing::ExitedWithCode(255),
        "Couldn't create the folder 'ger': File exists\n(.|\n)*Couldn't write the localized plain text file!\n"
        "[^\n]*ger\\.plain: Not a directory\n");
}

TEST_F(LocKitTest, DataFileReaders)
{
    dir.Write("Trkdata/Cars/mycar/shop.txt", CrLf("# shop\nNext:\n*currentcar*\nprice 100\nx\nMy Car\nA fast car\n"
                                                  "Next:\nspoiler\nprice 5\nx\nSpoiler\nGoes on the back\n"));
    dir.Write("page.bgf", CrLf("Next:\nType Button\nName OkButton\na\nb\nc\nCaption Ok, go\n1\n2\n3\n4\n5\n6\n7\n8\n"
                               "Next:\nType Label\nName Title\na\nb\nc\nCaption default\n1\n2\n3\n4\n5\n6\n7\n8\n"));
    dir.Write("race1.txt",
              CrLf("Title line\nObjective line\njunk\nSTART_OF_BRIEFING_TEXT\na\nb\nEND_OF_BRIEFING_TEXT\n"));
    dir.Write("pieces.txt", CrLf("# categories\n2\nNext:\nRoads\n2\nroad1 a b c Straight road\nroad2 a b c Curve\n"
                                 "Next:\nJumps\n1\njump1 a b c Big jump\n"));
    dir.Write("names.lst", CrLf("# list\n# header\nCAR1 Red car\n# comment\n\nCAR2   Blue car\n"));
    Open();
    BKDir->ChangeDir("ROOT");
    struct Case {
        std::function<void(TEXTFILE*)> Read;
        std::vector<std::pair<std::string, std::string>> Entries;
    };
    const Case cases[] = {
        {[](TEXTFILE* f) { BKLocalize->ReadShopDataFile("trkdata/cars/mycar/shop.txt", f); },
         {{"mycar.Name", "My Car"},
          {"mycar.Desc", "A fast car"},
          {"spoiler.Name", "Spoiler"},
          {"spoiler.Desc", "Goes on the back"}}},
        {[](TEXTFILE* f) { BKLocalize->ReadInterfaceDataFile("page.bgf", f); }, {{"OkButton.Caption", "Ok, go"}}},
        {[](TEXTFILE* f) { BKLocalize->ReadCareerDataFile("race1.txt", f); },
         {{"race1.txt.EventTitle", "Title line"},
          {"race1.txt.MissionObjective", "Objective line"},
          {"race1.txt.BriefingText", "a|b|"}}},
        {[](TEXTFILE* f) { BKLocalize->ReadTrackPieceDataFile("pieces.txt", f); },
         {{"CategorySet1", "Roads"},
          {"road1.TrackPiece", "Straight road"},
          {"road2.TrackPiece", "Curve"},
          {"CategorySet2", "Jumps"},
          {"jump1.TrackPiece", "Big jump"}}},
        {[](TEXTFILE* f) { BKLocalize->ReadListDataFile("names.lst", f); },
         {{"CAR1", "Red car"}, {"CAR2", "Blue car"}}},
    };
    for (const Case& c : cases) {
        TEXTFILE file;
        c.Read(&file);
        ASSERT_EQ(file.NumKeywords(), c.Entries.size()) << file.Name;
        for (size_t i = 0; i < c.Entries.size(); ++i) {
            EXPECT_EQ(file.Keywords[i].Keyword, c.Entries[i].first);
            EXPECT_EQ(file.Keywords[i].Text, c.Entries[i].second);
            EXPECT_EQ(file.Keywords[i].Status, LOCSTATUS_NOTLOCALIZED);
            EXPECT_FALSE(file.Keywords[i].HasTranslation);
        }
    }
}

using LocKitDeathTest = LocKitTest;

TEST_F(LocKitDeathTest, CorruptDataFilesAndMisuseAreFatal)
{
    dir.Write("pieces.txt", CrLf("# categories\n3\nNext:\nRoads\n1\nroad1 a b c Straight road\n"));
    // Counts at the largest number: their sum is still more than the file holds.
    dir.Write("huge.txt", CrLf("# categories\n9223372036854775807\nNext:\nRoads\n9223372036854775807\n"
                               "road1 a b c Straight road\n"));
    dir.Write("race1.txt", CrLf("Title\nObjective\nSTART_OF_BRIEFING_TEXT\na\n"));
    dir.Write("race2.txt", CrLf("Title\nObjective\n"));
    dir.Write("names.lst", CrLf("#\n#\nA text\n"));
    Open();
    BKDir->ChangeDir("ROOT");
    struct Case {
        std::function<void()> Call;
        const char* Message;
    };
    TEXTFILE file;
    const Case cases[] = {
        {[&] { BKLocalize->ReadTrackPieceDataFile("pieces.txt", &file); }, "Track piece file seems to be corrupted!"},
        {[&] { BKLocalize->ReadTrackPieceDataFile("huge.txt", &file); }, "Track piece file seems to be corrupted!"},
        {[&] { BKLocalize->ReadCareerDataFile("race1.txt", &file); }, "\"END_OF_BRIEFING_TEXT\" could not be found!"},
        {[&] { BKLocalize->ReadCareerDataFile("race2.txt", &file); }, "\"START_OF_BRIEFING_TEXT\" could not be found!"},
        {[&] { BKLocalize->GetTextFile(3); }, "num < NumTextFiles"},
        {[&] { BKLocalize->GetDataFile(3); }, "num < NumDataFiles"},
        {[&] { BKLocalize->GetTextFileByName("nothere"); },
         "Requested file with localization text could not be found in lists!\n\nfile = nothere"},
        {[&] { BKLocalize->SetTranslation("gametext/general.txt", "NOPE", "x"); }, "Shouldnt land here!"},
        {[&] { BKLocalize->GetTranslation("gametext/nothere.txt", "ERROR"); }, "Shouldnt land here!"},
        {[&] { BKLocalize->LoadUnits(); }, "!LocalKitMode"},
    };
    for (const Case& c : cases)
        EXPECT_EXIT(c.Call(), testing::ExitedWithCode(255), testing::HasSubstr(c.Message));
}

}  // namespace
