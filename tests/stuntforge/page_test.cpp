// The editor's page driven by scripted input: edits, clamping, adding and
// removing sets, saving (golden bytes), the refusals and the questions, and
// frame output in a game folder the user may not write.

#include "stuntfixture.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "allocationwatch.h"
#include "baseobj.h"
#include "bytesread.h"
#include "checker.h"
#include "controlinterface.h"
#include "engine.h"
#include "inputbox.h"
#include "logfile.h"
#include "polyobj.h"
#include "noisebytes.h"
#include "samplegame.h"
#include "slider.h"
#include "stunt.h"
#include "stuntsets.h"
#include "unprivileged.h"

namespace {

std::string Golden(const std::string& name, const std::string& actual)
{
    const std::string path = std::string(BRAKKON_STUNT_GOLDEN) + "/" + name;
    if (std::getenv("BRAKKON_UPDATE_GOLDEN"))
        std::ofstream(path, std::ios::binary) << actual;
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string ToUpper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A dialog's drawn text (all it draws: never its caption) that refuses a
// save: it says first that the save failed, then why.
bool SaysSaveFailedFirst(const std::string& drawn) { return drawn.rfind("SAVE FAILED! ", 0) == 0; }

std::string Field(BrakkonGUI* gui, const std::string& name)
{
    return static_cast<GUIInputBox*>(gui->GetObject(name))->GetInputText();
}

// A stunt file of n default sets, as the editor writes it.
std::string DefaultSets(int n)
{
    std::vector<SINGLESTUNT> sets(static_cast<size_t>(n));
    for (SINGLESTUNT& s : sets)
        SetDefaultStunt(s);
    return StuntFileBytes(sets.data(), n);
}

}  // namespace

TEST_F(StuntFixture, TheStartTileShowsItsFirstSet)
{
    Start();
    EXPECT_EQ(StuntsInfo.CurrBFLFile, "minijump.bfl");
    EXPECT_EQ(StuntsInfo.CurrBSTFile, "minijump.bst");
    EXPECT_EQ(StuntsInfo.NumSets, 2);
    EXPECT_EQ(StuntsInfo.Modified, 0);
    ASSERT_NE(StuntsInfo.Model, nullptr);
    EXPECT_FLOAT_EQ(TileLength(), 20.0f);
    EXPECT_FLOAT_EQ(TileDepth(), 40.0f);
    EXPECT_EQ(Field(gui, "inpBFLName"), "minijump.bfl");
    EXPECT_EQ(Field(gui, "inpTimeToPass"), "1.5");
    EXPECT_EQ(Field(gui, "inpScore"), "250");
    EXPECT_EQ(Field(gui, "inpScreenText"), "Mini jump");
    EXPECT_EQ(Field(gui, "inpStuntNameID"), "");
    EXPECT_EQ(Field(gui, "inpBox1CenterZ"), "-10.00");
    EXPECT_EQ(Field(gui, "inpBox2CenterY"), "4.00");
    auto* slider = static_cast<GUISlider*>(gui->GetObject("sldBFLStuntSets"));
    EXPECT_EQ(slider->GetMaxValue(), 2.0f);
    EXPECT_EQ(slider->GetValue(), 1.0f);
    EXPECT_TRUE(gui->GetObject("btnLoadBFL")->IsEnabled());
    EXPECT_EQ(static_cast<GUIChecker*>(gui->GetObject("chkBox1"))->GetState(), 1);
}

// The stunt file is read line by line up to its last set: comments of any
// length and gigabytes after the last set (sparse, they take no room) load,
// and the save asks the question of a file the editor reads.
TEST_F(StuntFixture, LongCommentsAndATailAfterTheLastSetLoad)
{
    const std::string comment = "# " + std::string(size_t{5} << 20, '-');
    std::string stunts = SampleMiniJumpStunts();
    stunts.replace(stunts.find("\r\n\r\nNext: 1"), 4, "\r\n" + comment + "\r\n");
    stunts.replace(stunts.find("Mini jump") + 9, 0, " " + comment);
    const std::string path = TilePath("minijump.bst");
    WriteFile(path, stunts);
    const uintmax_t size = stunts.size() + (uintmax_t{5} << 30);
    std::filesystem::resize_file(path, size);
    Start();
    EXPECT_EQ(StuntsInfo.NumSets, 2);
    EXPECT_EQ(Field(gui, "inpScreenText"), "Mini jump");
    EXPECT_EQ(StuntsInfo.Set[1].StuntIdentifier, "minijump_far");
    Activate("btnSaveBFL");
    EXPECT_NE(OpenDialogText().find("ALREADY EXISTS! REALLY OVERWRITE?"), std::string::npos) << OpenDialogText();
    Answer(false);
    EXPECT_EQ(std::filesystem::file_size(path), size);
}

// The set slider of the page has room: a click at its track's left end chooses
// the first of 16 sets, at its right end the last, and in between one between.
TEST_F(StuntFixture, TheSetSliderFollowsTheMouseFromEndToEnd)
{
    Start();
    while (StuntsInfo.NumSets < 16)
        Activate("btnAddStunt");
    ExpectSliderFollowsTheMouse("sldBFLStuntSets", StuntsInfo.CurrSet, 16);
}

TEST_F(StuntFixture, ScriptedEditIsSavedAsItsGoldenBytes)
{
    Start();
    Activate("btnAddStunt");  // a copy of the last set
    ASSERT_EQ(StuntsInfo.NumSets, 3);
    EXPECT_EQ(StuntsInfo.CurrSet, 2);
    EXPECT_EQ(StuntsInfo.Modified, 1);
    Type("inpTimeToPass", "7");  // at most 5.0
    Type("inpScore", "10");      // at least 50
    Type("inpBox1ExtensionY", "4");
    Type("inpBox1CenterY", "-20");  // the bottom stays at -10: -8.0
    Type("inpStuntNameID", "Far_Loop");
    Type("inpPrevStuntNameID", "minijump_far");
    Type("inpScreenText", "Loop jump");
    EXPECT_EQ(Field(gui, "inpTimeToPass"), "5.0");
    EXPECT_EQ(Field(gui, "inpScore"), "50");
    EXPECT_EQ(Field(gui, "inpBox1CenterY"), "-8.00");
    EXPECT_EQ(Field(gui, "inpStuntNameID"), "far_loop");

    // Key 2 edits box 2; Shift and the left button lift it with the mouse.
    Tap("2");
    EXPECT_EQ(StuntsInfo.CurrBox, 1);
    Input->PressKey("Left Shift");
    MoveMouseTo(200, 300);
    SetLeftButton(true);
    Frame();
    MoveMouseTo(200, 259);  // 41 up: 2.05, snapped to 2.0
    Frame();
    EXPECT_FLOAT_EQ(StuntBoxCorners(1)[0].y, 1.0f + 2.05f - 1.5f);
    SetLeftButton(false);
    Frame();
    Input->ReleaseKey("Left Shift");
    EXPECT_FLOAT_EQ(StuntsInfo.Set[2].Center[1].y, 3.0f);

    // The first set goes; the field clamps to the tile's length.
    gui->SelectObject(gui->GetObject("sldBFLStuntSets"));
    Tap("Left");
    Tap("Left");
    EXPECT_EQ(StuntsInfo.CurrSet, 0);
    Activate("btnRemoveStunt");
    ASSERT_EQ(StuntsInfo.NumSets, 2);
    EXPECT_EQ(StuntsInfo.CurrSet, 0);
    Type("inpBox1CenterX", "25");
    EXPECT_EQ(Field(gui, "inpBox1CenterX"), "20.00");

    Activate("btnSaveBFL");  // the file exists: asked first
    EXPECT_NE(OpenDialogText().find("REALLY OVERWRITE?"), std::string::npos);
    Answer(true);
    EXPECT_EQ(gui->GetOpenDialog(), nullptr);
    EXPECT_EQ(StuntsInfo.Modified, 0);
    const std::string saved = ReadFile(TilePath("minijump.bst"));
    EXPECT_EQ(saved, Golden("edited.bst", saved));
}

TEST_F(StuntFixture, TypedValuesAreClampedToTheTile)
{
    Start();
    struct Case {
        const char* Element;
        const char* Typed;
        const char* Shown;
    };
    const Case cases[] = {
        {"inpTimeToPass", "0", "0.1"},        {"inpTimeToPass", "2.25", "2.2"},    {"inpScore", "-5", "50"},
        {"inpScore", "123456", "123456"},     {"inpBox1CenterX", "-3", "0.00"},    {"inpBox1CenterX", "7.5", "7.50"},
        {"inpBox1CenterZ", "3", "0.00"},      {"inpBox1CenterZ", "-50", "-40.00"}, {"inpBox1ExtensionX", "0.1", "0.50"},
        {"inpBox1ExtensionX", "30", "20.00"}, {"inpBox1ExtensionY", "0", "0.50"},  {"inpBox1ExtensionY", "99", "99.00"},
        {"inpBox2ExtensionZ", "41", "40.00"}, {"inpBox2CenterY", "-20", "-9.00"},  {"inpBox2CenterY", "12", "12.00"},
    };
    for (const Case& c : cases) {
        Type(c.Element, c.Typed);
        EXPECT_EQ(Field(gui, c.Element), c.Shown) << c.Element << " " << c.Typed;
    }
}

TEST_F(StuntFixture, AddingStopsAtWhatTheGameReads)
{
    Start();
    while (StuntsInfo.NumSets < MAX_GAME_STUNT_SETS)
        Activate("btnAddStunt");
    EXPECT_EQ(gui->GetOpenDialog(), nullptr);
    Activate("btnAddStunt");
    EXPECT_EQ(StuntsInfo.NumSets, MAX_GAME_STUNT_SETS);
    EXPECT_NE(OpenDialogText().find("TOO MANY STUNTS!"), std::string::npos);
    Tap("Return");
    EXPECT_EQ(gui->GetOpenDialog(), nullptr);
    Activate("btnRemoveStunt");
    Activate("btnAddStunt");
    EXPECT_EQ(StuntsInfo.NumSets, MAX_GAME_STUNT_SETS);
    EXPECT_EQ(gui->GetOpenDialog(), nullptr);
}

TEST_F(StuntFixture, RemovingTheOnlySetShowsTheDefaults)
{
    WriteFile(TilePath("minijump.bst"), DefaultSets(1));
    Start();
    ASSERT_EQ(StuntsInfo.NumSets, 1);
    Activate("btnRemoveStunt");
    EXPECT_EQ(StuntsInfo.NumSets, 0);
    EXPECT_EQ(Field(gui, "inpTimeToPass"), "1.0");
    EXPECT_EQ(Field(gui, "inpScore"), "100");
    EXPECT_EQ(Field(gui, "inpBox2ExtensionZ"), "-");
    EXPECT_FALSE(gui->GetObject("inpBox2ExtensionZ")->IsEnabled());
    EXPECT_FALSE(gui->GetObject("btnRemoveStunt")->IsEnabled());
    EXPECT_FALSE(gui->GetObject("sldBFLStuntSets")->IsEnabled());
    Activate("btnAddStunt");
    EXPECT_EQ(Field(gui, "inpScreenText"), "Stunt!");
    EXPECT_EQ(Field(gui, "inpBox2CenterZ"), "-15.00");
}

TEST_F(StuntFixture, AFileWithMoreSetsThanTheGameReadsLoadsButIsNotSaved)
{
    const std::string many = DefaultSets(63);
    WriteFile(TilePath("minijump.bst"), many);
    Start();
    EXPECT_EQ(StuntsInfo.NumSets, 63);
    Type("inpScore", "999");
    Activate("btnSaveBFL");
    EXPECT_NE(OpenDialogText().find("TOO MANY STUNTS!"), std::string::npos);
    EXPECT_TRUE(SaysSaveFailedFirst(OpenDialogDrawnText())) << OpenDialogDrawnText();
    EXPECT_NE(OpenDialogDrawnText().find("THE GAME READS AT MOST 16 STUNT SETS ON A TILE!"), std::string::npos);
    Tap("Return");
    EXPECT_EQ(StuntsInfo.Modified, 1);
    EXPECT_EQ(ReadFile(TilePath("minijump.bst")), many);
}

TEST_F(StuntFixture, AStuntFileTheEditorCannotReadIsRefusedAndNothingChanges)
{
    Start();
    Type("inpScore", "777");
    const std::string street = ReadFile(TilePath("street.bst"));
    const std::string header = "Brakkon tile's stunt definitions\r\n";
    const std::string noise = NoiseBytes(2000);
    const struct {
        std::string bytes, refusal;
    } cases[] = {
        {header + "64\r\n\r\n", "GIVES 64 STUNT SETS!"},
        {header + "-1" + street.substr(street.find("\r\n", header.size())), "GIVES -1 STUNT SETS!"},
        {header + "two\r\n\r\n", "GIVES NO NUMBER OF STUNT SETS!"},
        // The count as it stands, not as far as an int reaches.
        {header + "4294967297\r\n\r\n", "GIVES 4294967297 STUNT SETS!"},
        {std::string(street).replace(street.find("2.5\t"), 3, "inf"),
         "GIVES THE NUMBER 'INF' IN STUNT SET 1, WHICH IS NOT FINITE! NOTHING WAS LOADED."},
        {noise, "GIVES NO NUMBER OF STUNT SETS!"},
        {street.substr(0, street.size() * 7 / 10), "ENDS INSIDE STUNT SET 2 OF 2!"},
    };
    for (const auto& c : cases) {
        const std::string what = c.bytes.substr(0, 40);
        WriteFile(TilePath("street.bst"), c.bytes);
        Type("inpBFLName", "street.bfl");
        Activate("btnLoadBFL");  // changes are unsaved: asked first
        Answer(true);
        EXPECT_NE(OpenDialogText().find("STUNT FILE REFUSED!"), std::string::npos) << what;
        EXPECT_NE(OpenDialogText().find(c.refusal), std::string::npos) << what << "\n" << OpenDialogText();
        Tap("Return");
        EXPECT_EQ(StuntsInfo.CurrBFLFile, "minijump.bfl");
        EXPECT_EQ(StuntsInfo.NumSets, 2);
        EXPECT_EQ(StuntsInfo.Set[0].Score, 777);
        EXPECT_EQ(StuntsInfo.Modified, 1);
        // A save over the refused file names what it would lose; No keeps it.
        Activate("btnSaveBFL");
        EXPECT_NE(OpenDialogText().find("'STREET.BST' CANNOT BE READ! SAVING REPLACES WHAT IT HOLDS."),
                  std::string::npos)
            << what << "\n" << OpenDialogText();
        Answer(false);
        EXPECT_EQ(ReadFile(TilePath("street.bst")), c.bytes) << what;
    }
    WriteFile(TilePath("street.bst"), street);
    Activate("btnLoadBFL");
    Answer(true);
    EXPECT_EQ(StuntsInfo.CurrBFLFile, "street.bfl");
    EXPECT_EQ(StuntsInfo.NumSets, 2);
    EXPECT_EQ(StuntsInfo.Set[1].PrevStuntIdentifier, "!street_!_0");
    EXPECT_EQ(StuntsInfo.Modified, 0);
    Activate("btnSaveBFL");  // a file the editor reads: the plain question
    EXPECT_NE(OpenDialogText().find("ALREADY EXISTS! REALLY OVERWRITE?"), std::string::npos) << OpenDialogText();
    Answer(false);
}

// A stunt file of one long line without a line end (its rest a hole of zeros)
// is read a line's bound at a time, never held: the line's second piece, read
// for the count, gives no number, and the file is refused as any such file.
TEST_F(StuntFixture, NoLineOfAStuntFileIsHeldWhole)
{
    if (!CanWatchTheHeap())
        GTEST_SKIP() << "the allocations are watched through the address sanitizer's allocator";
    Start();
    const std::string head = "Brakkon tile's stunt definitions";
    ASSERT_TRUE(WriteSparseFile(TilePath("street.bst"), {head.begin(), head.end()}, LONG_LINE_BYTES));
    Type("inpBFLName", "street.bfl");
    EXPECT_LT(WatchTheHeap([&] { Activate("btnLoadBFL"); }).peakLiveBytes, FAR_BELOW_THE_LINE);
    EXPECT_NE(OpenDialogText().find("STUNT FILE REFUSED!"), std::string::npos) << OpenDialogText();
    EXPECT_NE(OpenDialogText().find("GIVES NO NUMBER OF STUNT SETS!"), std::string::npos) << OpenDialogText();
    Tap("Return");
    EXPECT_EQ(StuntsInfo.CurrBFLFile, "minijump.bfl");
    EXPECT_EQ(StuntsInfo.NumSets, 2);
    EXPECT_EQ(std::filesystem::file_size(TilePath("street.bst")), LONG_LINE_BYTES);
}

// The start tile's stunt file refused: the page stays empty, and a save, which
// would delete the file, says so before anything is lost.
TEST_F(StuntFixture, ASaveAfterARefusedStartTileNamesTheLoss)
{
    const std::string minijump = SampleMiniJumpStunts();
    const std::string refused = "Brakkon tile's stunt definitions\r\n-1" +
                                minijump.substr(minijump.find("\r\n", minijump.find("\r\n") + 2));
    WriteFile(TilePath("minijump.bst"), refused);
    Start();
    EXPECT_NE(OpenDialogText().find("GIVES -1 STUNT SETS!"), std::string::npos) << OpenDialogText();
    Tap("Return");
    EXPECT_EQ(StuntsInfo.NumSets, 0);
    EXPECT_EQ(Field(gui, "inpBFLName"), "minijump.bfl");
    // The page shows that there is no set, as after removing the last one.
    for (const char* box : {"inpBox1CenterX", "inpBox2ExtensionZ"}) {
        EXPECT_EQ(Field(gui, box), "-") << box;
        EXPECT_FALSE(gui->GetObject(box)->IsEnabled()) << box;
    }
    for (const char* name : {"inpTimeToPass", "chkBox1", "btnRemoveStunt"})
        EXPECT_FALSE(gui->GetObject(name)->IsEnabled()) << name;
    Activate("btnSaveBFL");
    EXPECT_NE(OpenDialogText().find("'MINIJUMP.BST' CANNOT BE READ! SAVING DELETES IT AND WHAT IT HOLDS."),
              std::string::npos)
        << OpenDialogText();
    Answer(false);
    EXPECT_EQ(ReadFile(TilePath("minijump.bst")), refused);
    // Meant: the answer Yes deletes it.
    Activate("btnSaveBFL");
    Answer(true);
    EXPECT_FALSE(std::filesystem::exists(TilePath("minijump.bst")));
}

TEST_F(StuntFixture, LoadingUnsavedChangesAsksAndAbortKeepsThem)
{
    Start();
    Type("inpScore", "600");
    Activate("btnLoadBFL");
    EXPECT_NE(OpenDialogText().find("ANY CHANGES WILL GET LOST!"), std::string::npos);
    Answer(false);
    EXPECT_EQ(StuntsInfo.Set[0].Score, 600);
    EXPECT_EQ(StuntsInfo.Modified, 1);
    Activate("btnLoadBFL");
    Answer(true);
    EXPECT_EQ(StuntsInfo.Set[0].Score, 250);
    EXPECT_EQ(StuntsInfo.Modified, 0);
}

TEST_F(StuntFixture, TheLoadButtonFollowsTheTypedName)
{
    Start();
    const struct {
        const char* Name;
        bool Enabled;
    } cases[] = {{"street.bfl", true}, {"STREET.BFL", true}, {"nothere.bfl", false}, {"stre", false}, {"", false}};
    for (const auto& c : cases) {
        Type("inpBFLName", c.Name);
        EXPECT_EQ(gui->GetObject("btnLoadBFL")->IsEnabled() != 0, c.Enabled) << c.Name;
    }
}

TEST_F(StuntFixture, SavingUnderANewNameWritesItsLowerCaseStuntFileOnly)
{
    Start();
    Type("inpBFLName", "NewJump.bfl");
    EXPECT_FALSE(gui->GetObject("btnLoadBFL")->IsEnabled());
    Activate("btnSaveBFL");  // no file yet: saved at once
    EXPECT_EQ(gui->GetOpenDialog(), nullptr);
    EXPECT_EQ(ReadFile(TilePath("newjump.bst")), SampleMiniJumpStunts());
    EXPECT_EQ(StuntsInfo.CurrBSTFile, "NewJump.bst");
    EXPECT_FALSE(gui->GetObject("btnLoadBFL")->IsEnabled());  // there is no such tile
    EXPECT_EQ(StuntsInfo.Model->GetP3DFileName(), "minijump.p3d");
}

TEST_F(StuntFixture, ATileNameWithoutItsExtensionIsRefused)
{
    Start();
    Type("inpScore", "300");
    // Even a file of that name is no tile the editor can load or save stunts for.
    WriteFile(TilePath("mytile"), ReadFile(TilePath("minijump.bfl")));
    const auto tileFolder = [this] {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(TilePath("")))
            names.insert(entry.path().filename().string() + " " + ReadFile(entry.path().string()));
        return names;
    };
    const std::set<std::string> before = tileFolder();
    for (const char* name : {"mytile", "MyTile", "my.tile", "mytile."}) {
        Type("inpBFLName", name);
        EXPECT_FALSE(gui->GetObject("btnLoadBFL")->IsEnabled()) << name;
        Activate("btnSaveBFL");
        const std::string shown = OpenDialogText(), drawn = OpenDialogDrawnText();
        EXPECT_NE(shown.find("WRONG TILE NAME!"), std::string::npos) << name << ": " << shown;
        EXPECT_TRUE(SaysSaveFailedFirst(drawn)) << drawn;
        EXPECT_NE(drawn.find("TILE NAME '" + ToUpper(name) + "' HAS NO FILE EXTENSION!"), std::string::npos) << drawn;
        Tap("Return");
        EXPECT_EQ(gui->GetOpenDialog(), nullptr);
    }
    EXPECT_EQ(tileFolder(), before);
    EXPECT_EQ(StuntsInfo.Modified, 1);
    EXPECT_EQ(StuntsInfo.CurrBFLFile, "minijump.bfl");
    EXPECT_EQ(StuntsInfo.CurrBSTFile, "minijump.bst");
}

TEST_F(StuntFixture, ATileWithoutSetsDeletesItsStuntFileOrWritesAnEmptyOne)
{
    Start();
    Activate("btnRemoveStunt");
    Activate("btnRemoveStunt");
    ASSERT_EQ(StuntsInfo.NumSets, 0);
    Activate("btnSaveBFL");
    Answer(true);
    EXPECT_FALSE(std::filesystem::exists(TilePath("minijump.bst")));
    EXPECT_EQ(StuntsInfo.Modified, 0);
    Activate("btnSaveBFL");  // no file now: an empty one is written
    EXPECT_EQ(ReadFile(TilePath("minijump.bst")), "Brakkon tile's stunt definitions\r\n0\r\n\r\n");
}

TEST_F(StuntFixture, AReadOnlyOrUnwritableStuntFileIsReportedAndKept)
{
    Start();
    Type("inpScore", "300");
    const std::string before = ReadFile(TilePath("minijump.bst"));
    chmod(TilePath("minijump.bst").c_str(), 0444);
    Activate("btnSaveBFL");
    Answer(true);
    EXPECT_NE(OpenDialogText().find("SAVE FAILED BECAUSE BST FILE IS READ-ONLY!"), std::string::npos);
    Tap("Return");
    EXPECT_EQ(ReadFile(TilePath("minijump.bst")), before);
    EXPECT_EQ(StuntsInfo.Modified, 1);
    chmod(TilePath("minijump.bst").c_str(), 0644);

    // A folder where the file should be: the write fails whole, and a save
    // without sets does not delete an empty one.
    const auto saveOntoFolder = [this](const std::string& tile, const std::string& folder) {
        std::filesystem::create_directories(TilePath(folder));
        Type("inpBFLName", tile);
        Activate("btnSaveBFL");
        Answer(true);
        EXPECT_NE(OpenDialogText().find("COULD NOT BE WRITTEN: IS A DIRECTORY! NOTHING WAS CHANGED ON DISK."),
                  std::string::npos)
            << tile << ": " << OpenDialogText();
        EXPECT_TRUE(SaysSaveFailedFirst(OpenDialogDrawnText())) << tile << ": " << OpenDialogDrawnText();
        Tap("Return");
        EXPECT_TRUE(std::filesystem::is_directory(TilePath(folder))) << tile;
        EXPECT_EQ(StuntsInfo.CurrBFLFile, "minijump.bfl") << tile;
    };
    saveOntoFolder("blocked.bfl", "blocked.bst/x");
    EXPECT_EQ(StuntsInfo.Modified, 1);

    // A failed save gives the system's reason: from the writer, or from the
    // name that is no file.
    std::filesystem::create_symlink("loop.bst", TilePath("loop.bst"));
    const struct {
        std::string tile, shown;
    } failures[] = {
        {"nofolder/jump.bfl", "'NOFOLDER/JUMP.BST' COULD NOT BE WRITTEN: NO SUCH FILE OR DIRECTORY!"},
        {"loop.bfl", "'LOOP.BST' COULD NOT BE WRITTEN: TOO MANY LEVELS OF SYMBOLIC LINKS!"},
    };
    for (const auto& f : failures) {
        static_cast<GUIInputBox*>(gui->GetObject("inpBFLName"))->SetInputText(f.tile);  // '/' is not typed
        Activate("btnSaveBFL");
        if (OpenDialogText().find("REALLY OVERWRITE?") != std::string::npos)
            Answer(true);
        EXPECT_NE(OpenDialogText().find(f.shown), std::string::npos) << OpenDialogText();
        EXPECT_TRUE(SaysSaveFailedFirst(OpenDialogDrawnText())) << OpenDialogDrawnText();
        Tap("Return");
    }
    EXPECT_TRUE(std::filesystem::is_symlink(TilePath("loop.bst")));
    EXPECT_EQ(StuntsInfo.Modified, 1);
    Activate("btnRemoveStunt");
    Activate("btnRemoveStunt");
    ASSERT_EQ(StuntsInfo.NumSets, 0);
    saveOntoFolder("hollow.bfl", "hollow.bst");
}

TEST_F(StuntFixture, TextsTheFileCouldNotGiveBackAreRefused)
{
    Start();
    const std::string id31(31, 'a');
    Type("inpStuntNameID", id31);
    EXPECT_EQ(StuntsInfo.Set[0].StuntIdentifier, id31);
    // The page file allows 31 characters; a longer text set by hand is refused too.
    static_cast<GUIInputBox*>(gui->GetObject("inpStuntNameID"))->SetMaxChars(60);
    Type("inpStuntNameID", id31 + "bb");
    EXPECT_NE(OpenDialogText().find("TEXT REFUSED!"), std::string::npos);
    Tap("Return");
    EXPECT_EQ(StuntsInfo.Set[0].StuntIdentifier, id31);
    EXPECT_EQ(Field(gui, "inpStuntNameID"), id31);
    for (const char* element : {"inpScreenText", "inpPrevStuntNameID"}) {
        Type(element, "a#b");
        EXPECT_NE(OpenDialogText().find("TEXT REFUSED!"), std::string::npos) << element;
        Tap("Return");
    }
    EXPECT_EQ(StuntsInfo.Set[0].ScreenText, "Mini jump");
    EXPECT_EQ(StuntsInfo.Set[0].PrevStuntIdentifier, "");
}

TEST_F(StuntFixture, EscapeWithoutChangesEnds)
{
    Start();
    Tap("2");
    Tap("Escape");
    EXPECT_EQ(gui->GetOpenDialog(), nullptr);
    EXPECT_EQ(gui->IsShutDownRequested(), 1);
}

TEST_F(StuntFixture, EscapeAsksWhileChangesAreUnsaved)
{
    Start();
    Type("inpScore", "400");
    Tap("Escape");
    EXPECT_EQ(gui->IsShutDownRequested(), 0);
    EXPECT_NE(OpenDialogText().find("QUIT WITHOUT SAVING?"), std::string::npos);
    Answer(false);
    EXPECT_EQ(gui->IsShutDownRequested(), 0);
    Tap("Escape");
    Answer(true);
    EXPECT_EQ(gui->IsShutDownRequested(), 1);
}

TEST_F(StuntFixture, KeysOneAndTwoChooseTheEditedBox)
{
    Start();
    Tap("2");
    EXPECT_EQ(StuntsInfo.CurrBox, 1);
    EXPECT_EQ(static_cast<GUIChecker*>(gui->GetObject("chkBox2"))->GetState(), 1);
    EXPECT_EQ(static_cast<GUIChecker*>(gui->GetObject("chkBox1"))->GetState(), 0);
    Tap("1");
    EXPECT_EQ(StuntsInfo.CurrBox, 0);
    EXPECT_EQ(StuntsInfo.Modified, 0);
}

// Frame output (Ctrl+Shift+F) in a game folder the user may not write: the
// log and the screen say why, frame output is off and the editor goes on with
// its unsaved edits. Without a video folder none can be made; in one the user
// may not write, the first frame cannot be. Root writes anywhere, so the user
// is nobody in a child process.
TEST_F(StuntFixture, FrameOutputInAGameFolderTheUserMayNotWrite)
{
    Start();
    Activate("btnAddStunt");
    const int sets = StuntsInfo.NumSets;
    namespace fs = std::filesystem;
    const std::string top = fs::temp_directory_path().string();
    for (fs::path p = program; p.string().size() > top.size(); p = p.parent_path())
        fs::permissions(p, fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::add);
    const pid_t probe = fork();
    if (probe == 0)
        _exit(LeaveRootOverride() && access(root.c_str(), X_OK) == 0 && access(root.c_str(), W_OK) != 0 ? 0 : 1);
    int status = 0;
    ASSERT_EQ(waitpid(probe, &status, 0), probe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        GTEST_SKIP() << "this process cannot become a user that permission bits stop";
    struct Case {
        const char* what;
        bool folder;       // the game's video folder is there
        bool enterable;    // and the user may enter it
        const char* said;  // the line in the log and on the screen, as a pattern
    };
    const Case cases[] = {
        {"a video folder", true, true, "Couldn't write 'anim0000_00000\\.tga': .*: Permission denied"},
        {"a video folder the user may not enter", true, false,
         "Couldn't enter the folder 'vidoutput': Permission denied"},
        {"no video folder", false, false, "Couldn't create the folder 'vidoutput': Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.folder)
            fs::remove_all(root + "/VidOutput");
        else
            fs::permissions(root + "/VidOutput", c.enterable ? fs::perms(0755) : fs::perms(0744));
        EXPECT_EXIT(
            {
                if (!LeaveRootOverride())
                    _exit(2);
                Input->PressKey("Left Shift");
                Input->PressKey("Left Ctrl");
                Tap("F");
                Input->ReleaseKey("Left Ctrl");
                Input->ReleaseKey("Left Shift");
                Pass();
                // A recording starts in a video folder; none starts without one
                // or in one it cannot enter.
                const bool switched = BKRender->GetFrameOutputMode() == (c.enterable ? 1 : 0);
                Frame();  // the recording's first frame
                const auto last = static_cast<uint16_t>(BKLog->GetNumScreenLines() - 1);
                const std::string shown = BKLog->GetScreenLine(last);
                std::fprintf(stderr, "shown: %s\n", shown.c_str());
                const bool said = BKLog->GetScreenLineColor(last) == ScreenOverlays::OUTPUT_FAILURE_COLOR &&
                                  ReadFile(program + "/" + STUNTFORGE_LOG).find(shown + "\n") != std::string::npos;
                Frame();
                Tap("Right");  // the page answers keys still
                const bool goesOn = BKRender->GetFrameOutputMode() == 0 && StuntsInfo.NumSets == sets &&
                                    StuntsInfo.Modified == 1 && gui->GetOpenDialog() == nullptr;
                _exit(switched && said && goesOn ? 0 : 1);
            },
            testing::ExitedWithCode(0), std::string("shown: ") + c.said + "\n");
    }
}
