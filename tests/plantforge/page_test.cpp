// The vegetation page driven by scripted input: loading the sample tiles,
// editing sets through the elements with their clamps, the questions before
// loss, saving with golden bytes, and mouse edits of the placing area.

#include "plantfixture.h"

#include "brakkongui.h"
#include "controlinterface.h"
#include "engine.h"
#include "inputbox.h"
#include "listbox.h"
#include "polyobj.h"
#include "slider.h"
#include "textlines.h"
#include "vegdisplay.h"
#include "vegeditor.h"
#include "vegsection.h"
#include "world.h"
#include "unprivileged.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string Field(const std::string& value, int blanks, const std::string& comment)
{
    return value + std::string(static_cast<size_t>(blanks), ' ') + comment;
}

std::string BoxText(BrakkonGUI* gui, const char* name)
{
    return static_cast<GUIInputBox*>(gui->GetObject(name))->GetInputText();
}

std::string WithoutBlanks(std::string s)
{
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

class PlantPage : public PlantFixture {
protected:
    // A Shift drag of the left mouse button by dx pixels while the camera looks
    // along -z: the current set's area is sized across the view.
    void ShiftDragAlongMinusZ(int dx)
    {
        VegView.ViewYaw = 128;
        VegView.ViewPitch = 0;
        MoveMouseTo(300, 200);
        UpdateStep();
        BKRender->Camera.StoreCameraSnapshot();
        Input->PressKey("Left Shift");
        SetLeftButton(true);
        UpdateStep();
        MoveMouseTo(300 + dx, 200);
        UpdateStep();
        Input->ReleaseKey("Left Shift");
        SetLeftButton(false);
        UpdateStep();
    }

    // Every file of the tiles folder by name, with its bytes.
    std::map<std::string, std::string> TileFiles() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(TilePath("")))
            if (entry.is_regular_file())
                files[entry.path().filename().string()] = ReadFile(entry.path().string());
        return files;
    }

    // The open dialog's text holds the words (its lines are wrapped).
    bool DialogSays(const std::string& words) const
    {
        return WithoutBlanks(OpenDialogText()).find(WithoutBlanks(words)) != std::string::npos;
    }

    // The open dialog refuses a save in its text, which is all it draws: the
    // text begins by saying that the save failed, and holds the words.
    bool RefusalSays(const std::string& words) const
    {
        const std::string text = WithoutBlanks(OpenDialogDrawnText());
        return text.rfind(WithoutBlanks("Save failed!"), 0) == 0 &&
               text.find(WithoutBlanks(words)) != std::string::npos;
    }
};

TEST_F(PlantPage, TheStartTileLoadsWithTheVegetationFilesListed)
{
    Start("street.bfl");
    ASSERT_NE(PForgeInfo.Model, nullptr);
    EXPECT_EQ(BKWorld->FindObject("temppolyobject"), static_cast<BK3DOBJECT*>(PForgeInfo.Model));
    EXPECT_EQ(PForgeInfo.NumSets, 2);
    EXPECT_EQ(PForgeInfo.Changed, 0);
    ASSERT_EQ(NumVegFiles, 2);
    EXPECT_EQ(VegFiles[0].VegName, "fern.veg");  // sorted listing, lower case
    EXPECT_EQ(VegFiles[1].VegName, "shrub.veg");
    EXPECT_EQ(VegPage.VegFileList->GetSelectedText(), "shrub.veg");
    EXPECT_NE(VegPage.VegFileQuickInfo->GetText().find("shrub.veg Vegetation Info:||"), std::string::npos);
    // The model lies with its corner at the origin: x 0..length, z -depth..0.
    UpdateStep();
    EXPECT_NEAR(PForgeInfo.Model->Position.x, TileLength() / 2, 1e-4);
    EXPECT_NEAR(PForgeInfo.Model->Position.z, -TileDepth() / 2, 1e-4);
}

// A folder named like a vegetation file is no vegetation file, also after the
// files before it in the listing were read.
// The set slider of the page has room: a click at its track's left end chooses
// the first of 16 sets, at its right end the last, and in between one between.
TEST_F(PlantPage, TheSetSliderFollowsTheMouseFromEndToEnd)
{
    Start("street.bfl");
    while (PForgeInfo.NumSets < 16)
        Activate("btnAddDecoObj");
    ExpectSliderFollowsTheMouse("sldBFLVegSets", PForgeInfo.CurrSet, 16);
}

// A folder or a pipe named like a vegetation file is no vegetation file, also
// after the files before it in the listing were read.
TEST_F(PlantPage, FoldersAndPipesInTheVegetationFolderAreNotListed)
{
    for (const char* folder : {"a.veg", "moss.veg"})
        std::filesystem::create_directories(root + "/TrkData/Vegetat/" + folder);
    ASSERT_EQ(mkfifo((root + "/TrkData/Vegetat/pipe.veg").c_str(), 0600), 0);
    Start("street.bfl");
    ASSERT_EQ(NumVegFiles, 2);
    EXPECT_EQ(VegFiles[0].VegName, "fern.veg");
    EXPECT_EQ(VegFiles[1].VegName, "shrub.veg");
}

// A vegetation file whose name no tile could hold is left out of the list.
TEST_F(PlantPage, VegetationFilesWhoseNamesATileCannotHoldAreNotListed)
{
    const std::string folder = root + "/TrkData/Vegetat/";
    for (const std::string& name : {std::string("a#b.veg"), std::string(60, 'g') + ".veg"})
        std::filesystem::copy_file(folder + "fern.veg", folder + name);
    Start("street.bfl");
    ASSERT_EQ(NumVegFiles, 2);
    EXPECT_EQ(VegFiles[0].VegName, "fern.veg");
    EXPECT_EQ(VegFiles[1].VegName, "shrub.veg");
}

TEST_F(PlantPage, ValueFieldsClampWhatIsTyped)
{
    Start("street.bfl");
    const struct {
        const char* box;
        const char* typed;
        const char* shown;
    } cases[] = {
        {"inpProbability", "0.01", "0.05"}, {"inpProbability", "abc", "0.05"}, {"inpProbability", "3", "1.00"},
        {"inpCenterZ", "5", "0.00"},        {"inpBoxZ", "0.3", "0.30"},        {"inpBoxZ", "0.01", "0.05"},
        {"inpCenterX", "-1", "0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        Type(c.box, c.typed);
        EXPECT_EQ(BoxText(gui, c.box), c.shown);
    }
    Activate("chkYPosAuto");  // the first set's height was auto
    Type("inpYPos", "-5");
    EXPECT_EQ(BoxText(gui, "inpYPos"), "-2.00");
    Type("inpYPos", "100");
    EXPECT_EQ(BoxText(gui, "inpYPos"), "100.00");
    Type("inpCenterZ", "-500");
    EXPECT_FLOAT_EQ(PForgeInfo.Set[0].Center.z, -TileDepth());
    EXPECT_EQ(PForgeInfo.Changed, 1);
}

TEST_F(PlantPage, AddingEditingAndSavingWritesTheSectionAroundTheHead)
{
    Start("field.bfl");
    const std::string before = ReadFile(TilePath("field.bfl"));
    EXPECT_EQ(PForgeInfo.NumSets, 0);
    Activate("btnAddDecoObj");
    ASSERT_EQ(PForgeInfo.NumSets, 1);
    EXPECT_EQ(PForgeInfo.Set[0].VegFile, "fern.veg");  // the list's selection
    Type("inpProbability", "0.5");
    Activate("chkYPosAuto");
    Type("inpBFLName", "mine.bfl");
    Activate("btnSaveBFL");  // a new name: no question
    EXPECT_EQ(gui->GetOpenDialog(), nullptr);
    EXPECT_EQ(PForgeInfo.Changed, 0);
    const size_t head = before.find("-------------------");
    ASSERT_NE(head, std::string::npos);
    EXPECT_EQ(ReadFile(TilePath("mine.bfl")),
              before.substr(0, head) + Lines({"------------------- VEGETATION -------------------", "", "1", "",
                                              "Next: 1", Field("fern.veg", 18, "# vegetation file"),
                                              Field("0.50", 29, "# probability to set this vegetation at all"),
                                              Field("10.0 -10.0", 23, "# X/Z center position"),
                                              Field("20.0 20.0", 17, "# X/Z placing extensions"),
                                              Field("auto", 29, "# Y position on tile (or 'auto')"), ""}));
    EXPECT_EQ(ReadFile(TilePath("field.bfl")), before);
}

TEST_F(PlantPage, SavingOntoAnExistingTileAsksAndNoKeepsIt)
{
    Start("street.bfl");
    const std::string before = ReadFile(TilePath("street.bfl"));
    Type("inpProbability", "0.2");
    Activate("btnSaveBFL");
    EXPECT_TRUE(DialogSays("already exists! Really overwrite?")) << OpenDialogText();
    Answer(false);
    EXPECT_EQ(ReadFile(TilePath("street.bfl")), before);
    Activate("btnSaveBFL");
    Answer(true);
    EXPECT_NE(ReadFile(TilePath("street.bfl")), before);
    EXPECT_EQ(PForgeInfo.Changed, 0);
}

// The tile's head edited in a text editor after loading: the save asks again,
// naming the loss, and No keeps the edited file.
TEST_F(PlantPage, SavingOverAHeadChangedOnDiskNamesTheLoss)
{
    Start("street.bfl");
    const std::string loaded = ReadFile(TilePath("street.bfl"));
    std::string edited = loaded;
    edited.replace(edited.find("Sample street"), 13, "Edited street");
    WriteFile(TilePath("street.bfl"), edited);
    Type("inpProbability", "0.2");
    Activate("btnSaveBFL");
    Answer(true);  // it exists: overwrite
    EXPECT_TRUE(DialogSays("'street.bfl' was changed on disk before its vegetation! Saving loses that change. Really "
                           "overwrite?"))
        << OpenDialogText();
    Answer(false);
    EXPECT_EQ(ReadFile(TilePath("street.bfl")), edited);
    EXPECT_EQ(PForgeInfo.Changed, 1);
    Activate("btnSaveBFL");
    Answer(true);
    Answer(true);
    const std::string saved = ReadFile(TilePath("street.bfl"));
    const size_t head = loaded.find(VEGETATION_MARKER);
    EXPECT_EQ(saved.substr(0, head), loaded.substr(0, head));
    EXPECT_NE(saved, loaded);  // the new probability
    EXPECT_EQ(PForgeInfo.Changed, 0);
    EXPECT_EQ(gui->GetOpenDialog(), nullptr);
}

TEST_F(PlantPage, LoadingOverChangesAsksFirst)
{
    Start("street.bfl");
    Activate("btnRemoveDecoObj");
    EXPECT_EQ(PForgeInfo.NumSets, 1);
    Type("inpBFLName", "field.bfl");
    Activate("btnLoadBFL");
    EXPECT_TRUE(DialogSays("Any changes will get lost!")) << OpenDialogText();
    Answer(false);
    EXPECT_EQ(PForgeInfo.NumSets, 1);
    Activate("btnLoadBFL");
    Answer(true);
    EXPECT_EQ(PForgeInfo.CurrBFLFile, "field.bfl");
    EXPECT_EQ(PForgeInfo.NumSets, 0);
}

// A tile the editor cannot load is refused and the shown tile stays; its name
// goes back into the name field, so that the next save is not written over
// the refused tile.
TEST_F(PlantPage, ARefusedTileIsNotOverwrittenByTheNextSave)
{
    Start("street.bfl");
    const std::string street = ReadFile(TilePath("street.bfl"));
    const std::string refused = Lines({"Brakkon tile object", "Long tile", "street.p3d", std::string(16100, 'x'),
                                       "------------------- VEGETATION -------------------", "", "NO_VEGETATION", ""});
    WriteFile(TilePath("long.bfl"), refused);
    Type("inpProbability", "0.3");
    Type("inpBFLName", "long.bfl");
    Activate("btnLoadBFL");
    Answer(true);  // changes are unsaved: Continue
    EXPECT_TRUE(DialogSays("has no VEGETATION section within its first 16000 bytes")) << OpenDialogText();
    Answer(true);
    EXPECT_EQ(PForgeInfo.CurrBFLFile, "street.bfl");
    EXPECT_EQ(BoxText(gui, "inpBFLName"), "street.bfl");
    Activate("btnSaveBFL");
    EXPECT_TRUE(DialogSays("BFL file 'street.bfl' already exists!")) << OpenDialogText();
    Answer(true);
    EXPECT_EQ(ReadFile(TilePath("long.bfl")), refused);
    EXPECT_NE(ReadFile(TilePath("street.bfl")), street);
    EXPECT_EQ(PForgeInfo.Changed, 0);
}

// A pipe named as the start tile is no tile: the editor ends saying the tile
// file is missing, not that a tile it could not read lacks its section.
TEST_F(PlantPage, AStartTileThatIsNoFileIsMissing)
{
    ASSERT_EQ(mkfifo(TilePath("pipe.bfl").c_str(), 0600), 0);
    EXPECT_EXIT(Start("pipe.bfl"), testing::ExitedWithCode(255),
                "A tile object bfl-file doesn't exist!\nPForgeInfo.CurrBFLFile = pipe.bfl");
}

TEST_F(PlantPage, ATileThatDoesNotExistDisablesLoading)
{
    Start("street.bfl");
    Type("inpBFLName", "nothere.bfl");
    EXPECT_FALSE(VegPage.LoadBFL->IsEnabled());
    Type("inpBFLName", "field.bfl");
    EXPECT_TRUE(VegPage.LoadBFL->IsEnabled());
}

TEST_F(PlantPage, AReferenceShowsTheOtherTilesSetsReadOnly)
{
    Start("crossing.bfl");
    EXPECT_EQ(PForgeInfo.UseReference, 1);
    EXPECT_EQ(PForgeInfo.NumSets, 2);
    EXPECT_FALSE(VegPage.Probability->IsEnabled());
    EXPECT_FALSE(VegPage.AddDecoObj->IsEnabled());
    EXPECT_TRUE(VegPage.VegSets->IsEnabled());
    // Unchecking keeps the referenced sets as the tile's own.
    Activate("chkReferenceVegetation");
    EXPECT_EQ(PForgeInfo.UseReference, 0);
    EXPECT_EQ(PForgeInfo.NumSets, 2);
    EXPECT_TRUE(VegPage.Probability->IsEnabled());
}

TEST_F(PlantPage, ReferencingWithSetsAsksAndAbortKeepsThem)
{
    Start("street.bfl");
    Activate("chkReferenceVegetation");
    EXPECT_TRUE(DialogSays("reference link")) << OpenDialogText();
    Answer(false);
    EXPECT_EQ(PForgeInfo.UseReference, 0);
    EXPECT_EQ(PForgeInfo.NumSets, 2);
}

// A tile that uses another tile's vegetation itself (the sample's crossing.bfl)
// or has none (field.bfl) is refused as a reference, whether typed while
// referencing or ticked, with a dialog naming it; the page goes on with what
// it showed.
TEST_F(PlantPage, ATileWithoutSetsOfItsOwnIsRefusedAsAReference)
{
    const struct {
        const char* tile;
        const char* says;
    } cases[] = {
        {"crossing.bfl", "BFL file 'crossing.bfl' uses the vegetation of another tile itself!"},
        {"field.bfl", "BFL file 'field.bfl' has no vegetation of its own!"},
    };
    Start("street.bfl");
    Activate("chkReferenceVegetation");  // the reference field holds street.bfl
    Answer(true);
    ASSERT_EQ(PForgeInfo.UseReference, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tile);
        Type("inpReferenceFile", c.tile);
        EXPECT_TRUE(DialogSays("Referencing conflict!") && DialogSays(c.says)) << OpenDialogText();
        Answer(true);
        EXPECT_EQ(PForgeInfo.UseReference, 1);
        EXPECT_EQ(PForgeInfo.ReferenceFile, "street.bfl");
        EXPECT_EQ(VegPage.ReferenceFile->GetInputText(), "street.bfl");
        EXPECT_EQ(PForgeInfo.NumSets, 2);
    }
    Activate("chkReferenceVegetation");  // back to own sets
    ASSERT_EQ(PForgeInfo.UseReference, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tile);
        VegPage.ReferenceFile->SetInputText(c.tile);
        Activate("chkReferenceVegetation");
        Answer(true);
        EXPECT_TRUE(DialogSays(c.says)) << OpenDialogText();
        Answer(true);
        EXPECT_EQ(PForgeInfo.UseReference, 0);
        EXPECT_EQ(PForgeInfo.NumSets, 2);
    }
}

// A save that would leave a tile that no longer loads is refused naming the
// tile; no tile changes and the page keeps what it shows. The street, whose
// vegetation the crossing uses, saved as a reference or without sets; a tile
// saved as a reference to one without vegetation.
TEST_F(PlantPage, ASaveThatWouldBreakATileIsRefusedNamingIt)
{
    Start("field.bfl");
    WriteFile(TilePath("lane.bfl"), ReadFile(TilePath("street.bfl")));  // a tile with sets
    std::string onField = ReadFile(TilePath("crossing.bfl"));
    onField.replace(onField.rfind("street.bfl"), 10, "field.bfl");
    WriteFile(TilePath("onfield.bfl"), onField);  // as saved before this check
    const std::map<std::string, std::string> tiles = TileFiles();
    const std::string breaksCrossing = "crossing.bfl uses the vegetation of 'street.bfl': it would no longer load";
    const struct {
        const char* tile;
        std::function<void()> edit;
        std::string says;
    } cases[] = {
        {"street.bfl",
         [&] {
             Activate("chkReferenceVegetation");
             Answer(true);  // Continue
             Type("inpReferenceFile", "lane.bfl");
             ASSERT_EQ(PForgeInfo.ReferenceFile, "lane.bfl");
         },
         breaksCrossing},
        {"street.bfl",
         [&] {
             Activate("btnRemoveDecoObj");
             Activate("btnRemoveDecoObj");
             ASSERT_EQ(PForgeInfo.NumSets, 0);
         },
         breaksCrossing},
        {"onfield.bfl", [] {}, "BFL file 'field.bfl' has no vegetation of its own!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        Type("inpBFLName", c.tile);
        Activate("btnLoadBFL");
        if (PForgeInfo.Changed)
            Answer(true);  // the last case's changes: Continue
        c.edit();
        const PFORGEINFO shown = PForgeInfo;
        Activate("btnSaveBFL");
        Answer(true);  // overwrite
        EXPECT_TRUE(RefusalSays(c.says)) << OpenDialogText();
        Answer(true);
        EXPECT_EQ(gui->GetOpenDialog(), nullptr);
        EXPECT_EQ(TileFiles(), tiles);
        EXPECT_EQ(PForgeInfo.CurrBFLFile, shown.CurrBFLFile);
        EXPECT_EQ(PForgeInfo.UseReference, shown.UseReference);
        EXPECT_EQ(PForgeInfo.ReferenceFile, shown.ReferenceFile);
        EXPECT_EQ(PForgeInfo.NumSets, shown.NumSets);
        EXPECT_EQ(PForgeInfo.Changed, shown.Changed);
    }
}

// A tile of gigabytes loads as the game's tile loader takes it: what follows
// its section is never read. Saving over the loaded tile once it grew on disk
// writes its head and the new section, and nothing of what followed.
TEST_F(PlantPage, ATileOfGigabytesLoadsAndSavesWithoutItsTail)
{
    constexpr uint64_t FOUR_GB_AND_ONE = (uint64_t{4} << 30) + 1;
    Start("street.bfl");
    const std::string street = ReadFile(TilePath("street.bfl"));
    const std::string head = street.substr(0, street.find("-------------------"));
    WriteFile(TilePath("big.bfl"), street);
    ASSERT_EQ(truncate(TilePath("big.bfl").c_str(), FOUR_GB_AND_ONE), 0);
    Type("inpProbability", "0.2");
    Type("inpBFLName", "big.bfl");
    Activate("btnLoadBFL");
    Answer(true);  // changes are unsaved: Continue
    EXPECT_EQ(gui->GetOpenDialog(), nullptr) << OpenDialogText();
    EXPECT_EQ(PForgeInfo.CurrBFLFile, "big.bfl");
    EXPECT_EQ(PForgeInfo.NumSets, 2);
    EXPECT_FLOAT_EQ(PForgeInfo.Set[0].Probability, 1.0f);

    Type("inpBFLName", "street.bfl");
    Activate("btnLoadBFL");
    ASSERT_EQ(PForgeInfo.CurrBFLFile, "street.bfl");
    Type("inpProbability", "0.2");
    ASSERT_EQ(truncate(TilePath("street.bfl").c_str(), FOUR_GB_AND_ONE), 0);
    Activate("btnSaveBFL");
    Answer(true);  // overwrite
    EXPECT_EQ(gui->GetOpenDialog(), nullptr) << OpenDialogText();
    EXPECT_EQ(ReadFile(TilePath("street.bfl")), head + BuildVegetationSection(PForgeInfo));
    EXPECT_FLOAT_EQ(PForgeInfo.Set[0].Probability, 0.2f);
    EXPECT_EQ(PForgeInfo.Changed, 0);
}

// A tile the user may not read is refused as one that cannot be read, with
// the reason the read gives, not as one without its section. Root reads
// any file, so the load runs as nobody in a child process.
TEST_F(PlantPage, ATileTheUserMayNotReadIsRefusedWithTheReason)
{
    Start("street.bfl");
    const std::string locked = TilePath("locked.bfl");
    WriteFile(locked, ReadFile(TilePath("field.bfl")));
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    // The folders down to the tiles are searchable for others.
    const std::string top = std::filesystem::temp_directory_path().string();
    namespace fs = std::filesystem;
    for (fs::path p = TilePath(""); p.string().size() > top.size(); p = p.parent_path())
        fs::permissions(p, fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::add);
    const pid_t probe = fork();
    if (probe == 0) {
        const bool stopped =
            LeaveRootOverride() && access(TilePath("").c_str(), X_OK) == 0 && access(locked.c_str(), R_OK) != 0;
        _exit(stopped ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(probe, &status, 0), probe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        GTEST_SKIP() << "this process cannot become a user that permission bits stop";
    EXPECT_EXIT(
        {
            if (!LeaveRootOverride())
                _exit(2);
            Type("inpBFLName", "locked.bfl");
            Activate("btnLoadBFL");
            const bool said = DialogSays("Load failed!") &&
                              DialogSays("BFL file 'locked.bfl' cannot be read: " + locked + ": Permission denied");
            std::fprintf(stderr, "%s\n", OpenDialogText().c_str());
            _exit(said && PForgeInfo.CurrBFLFile == "street.bfl" ? 0 : 1);
        },
        testing::ExitedWithCode(0), "CANNOT BE READ");
}

// A tile that names itself as its reference has no vegetation the game or
// the editor could read: the save is refused and the tile kept.
TEST_F(PlantPage, ATileIsNotSavedAsItsOwnReference)
{
    Start("street.bfl");
    const std::string before = ReadFile(TilePath("street.bfl"));
    Activate("chkReferenceVegetation");  // the reference field holds street.bfl
    Answer(true);
    ASSERT_EQ(PForgeInfo.UseReference, 1);
    for (const char* name : {"street.bfl", "Street.BFL"}) {
        SCOPED_TRACE(name);
        Type("inpBFLName", name);
        Activate("btnSaveBFL");
        Answer(true);  // overwrite
        EXPECT_TRUE(RefusalSays("'" + std::string(name) + "' can't use its own vegetation")) << OpenDialogText();
        Answer(true);
        EXPECT_EQ(ReadFile(TilePath("street.bfl")), before);
        EXPECT_EQ(PForgeInfo.Changed, 1);
    }
    Type("inpBFLName", "mine.bfl");  // another tile may refer to it
    Activate("btnSaveBFL");
    EXPECT_EQ(gui->GetOpenDialog(), nullptr);
    EXPECT_NE(ReadFile(TilePath("mine.bfl")).find(Lines({"SAME_VEGETATION_AS", "street.bfl", ""})), std::string::npos);
}

// A save that cannot be written says so in one sentence: the tile's name, then
// the reason (an empty name has no path to name), never an empty ": " part;
// the tile is not marked saved.
TEST_F(PlantPage, AFailedSaveNamesTheTileAndItsReasonOnce)
{
    Start("street.bfl");
    Activate("btnAddDecoObj");
    std::filesystem::create_directory(TilePath("folder.bfl"));  // a folder where the tile would go
    struct Case {
        const char* name;
        const char* says;
    };
    for (const Case& c : {Case{"", "BFL file '' could not be written: the tile has no file name!"},
                          Case{"folder.bfl", "BFL file 'folder.bfl' could not be written: /"}}) {
        SCOPED_TRACE(c.name);
        Type("inpBFLName", c.name);
        Activate("btnSaveBFL");
        if (DialogSays("Really overwrite?"))
            Answer(true);
        const std::string text = OpenDialogText();
        EXPECT_TRUE(RefusalSays(c.says)) << text;
        EXPECT_EQ(text.find(": :"), std::string::npos) << text;
        Answer(true);
        EXPECT_EQ(gui->GetOpenDialog(), nullptr);
        EXPECT_EQ(PForgeInfo.Changed, 1);
    }
}

TEST_F(PlantPage, NamesWithACommentSignAreRefused)
{
    Start("crossing.bfl");  // a reference: its name can be edited
    VegPage.ReferenceFile->SetInputText("a#b.bfl");
    OnReferenceFile(VegPage.ReferenceFile, MSG_ACTIVATE);
    EXPECT_TRUE(DialogSays("must not contain '#'")) << OpenDialogText();
    EXPECT_EQ(PForgeInfo.ReferenceFile, "street.bfl");
}

TEST_F(PlantPage, TheSetTableStopsAtWhatTheReaderReadsBack)
{
    Start("field.bfl");
    for (int i = 0; i < MAX_EDITOR_VEG_SETS; ++i)
        AddVegSet(nullptr, MSG_ACTIVATE);
    EXPECT_EQ(PForgeInfo.NumSets, MAX_EDITOR_VEG_SETS);
    EXPECT_FALSE(VegPage.AddDecoObj->IsEnabled());
    AddVegSet(nullptr, MSG_ACTIVATE);
    EXPECT_EQ(PForgeInfo.NumSets, MAX_EDITOR_VEG_SETS);
    EXPECT_TRUE(DialogSays("at most 63 vegetation sets")) << OpenDialogText();
}

TEST_F(PlantPage, ACtrlDragMovesTheAreaAndMarksTheTileChanged)
{
    Start("street.bfl");
    const float x0 = PForgeInfo.Set[0].Center.x;
    MoveMouseTo(300, 200);
    UpdateStep();
    Input->PressKey("Left Ctrl");
    SetLeftButton(true);
    UpdateStep();  // the edit starts
    MoveMouseTo(340, 200);
    UpdateStep();
    EXPECT_EQ(PForgeInfo.Set[0].Center.x, x0);  // pending only
    Input->ReleaseKey("Left Ctrl");
    SetLeftButton(false);
    UpdateStep();  // the edit ends
    EXPECT_FALSE(AreaDrag.DraggingArea);
    EXPECT_NE(PForgeInfo.Set[0].Center.x, x0);
    EXPECT_EQ(PForgeInfo.Changed, 1);
}

TEST_F(PlantPage, AShiftDragCannotShrinkTheAreaBelowItsLeast)
{
    Start("street.bfl");
    ShiftDragAlongMinusZ(40);
    EXPECT_NEAR(PForgeInfo.Set[0].Box.x, 0.05f, 1e-5);
}

// Sizing snaps to whole units, but never to no area at all; and an area the
// tile file gave no width can still be sized (no infinite or undefined width
// reaches the file).
TEST_F(PlantPage, AShiftDragNeverLeavesTheAreaWithoutWidth)
{
    Start("street.bfl");  // the first set's area is 4 wide and 16 deep
    ShiftDragAlongMinusZ(31);  // 4 x 0.225 = 0.9
    EXPECT_FLOAT_EQ(PForgeInfo.Set[0].Box.x, 1.0f);
    PForgeInfo.Set[0].Box.x = 0;  // as a tile file may give it
    ShiftDragAlongMinusZ(-40);  // doubled from the least width, 0.05
    EXPECT_TRUE(std::isfinite(PForgeInfo.Set[0].Center.x));
    EXPECT_NEAR(PForgeInfo.Set[0].Box.x, 0.1f, 1e-5);
}

}  // namespace
