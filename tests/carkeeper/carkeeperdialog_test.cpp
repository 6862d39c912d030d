#include "carkeeperdialog.h"

#include "allocationwatch.h"
#include "bytereader.h"
#include "bytesread.h"
#include "bytewriter.h"
#include "carfiles.h"
#include "childcheck.h"
#include "devicenode.h"
#include "fakeview.h"
#include "hanglimit.h"
#include "samplegame.h"
#include "scratchdir.h"
#include "smalldisk.h"
#include "unprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class CarKeeperDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteSampleTree(game());
        package = WriteSampleCars(game());
        dialog = std::make_unique<CarKeeperDialog>(view, game(), dir / "temp");
        dialog->OnInitDialog();
    }
    std::string game() const { return dir / "game"; }
    std::string cars() const { return dir / "game/TrkData/Cars/"; }
    std::vector<std::string> Errors() const
    {
        std::vector<std::string> errors;
        for (const ShownMessage& m : view.messages)
            if (m.caption == "Error" && m.kind == MessageKind::Error)
                errors.push_back(m.text);
        return errors;
    }
    void Load(const std::string& path)
    {
        view.files.push_back(std::vector<std::string>{path});
        dialog->OnCommand(IDC_LOAD);
    }
    // Run as root, hands the scratch folder with all it holds to the user
    // nobody, whom InChildWithoutOverride's checks become; another user keeps it.
    void GiveTheFolderToNobody() const
    {
        if (geteuid() != 0)
            return;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir.Path()))
            ASSERT_EQ(lchown(e.path().c_str(), 65534, 65534), 0) << e.path();
        ASSERT_EQ(chown(dir.Path().c_str(), 65534, 65534), 0);
    }
    // Packs the loaded car without its sound, with the files named (below a
    // game folder of their own, each holding its name) as its additional files.
    void PackLoadedCarWith(const std::string& packageFile, const std::vector<std::string>& additionalFiles)
    {
        std::filesystem::remove_all(dir / "car");
        std::filesystem::copy(dir / "temp", dir / "car", std::filesystem::copy_options::recursive);
        std::filesystem::remove_all(dir / "car/Sounds");
        AdditionalFiles additional;
        for (const std::string& name : additionalFiles) {
            dir.Write("other/" + name, name);
            additional.selections.push_back({dir / ("other/" + name)});
        }
        std::string error;
        ASSERT_TRUE(WriteCarPackage(packageFile, dir / "car/", dir / "other/", additional, error)) << error;
    }

    ScratchDir dir;
    std::string package;
    FakeView view;
    std::unique_ptr<CarKeeperDialog> dialog;
};

// Runs check in a child process that has left root's override of permission
// bits, in folder, after asRoot (when given) has run there before it was left;
// the result is what the child found wrong ("" for nothing).
std::string InChildWithoutOverride(const std::string& folder, const std::function<std::string()>& check,
                                   const std::function<std::string()>& asRoot = {})
{
    return FoundInChild([&] {
        if (chdir(folder.c_str()) != 0)
            return "cannot change to " + folder;
        if (const std::string wrong = asRoot ? asRoot() : ""; !wrong.empty())
            return wrong;
        return LeaveRootOverride() ? check() : "cannot become the user nobody";
    });
}

// Every folder, file and link below folder, a line each, sorted: the kind,
// the mode and what it holds (a file's bytes, a link's target), so that a tree
// can be compared before and after an action. What cannot be read is said so.
std::string TreeOf(const std::string& folder)
{
    std::vector<std::string> lines;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string path = it->path().string();
        std::string line = path.substr(folder.size());
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0) {
            lines.push_back(line + " (cannot be looked at)");
            continue;
        }
        char mode[8];
        std::snprintf(mode, sizeof mode, " %04o ", static_cast<unsigned>(st.st_mode & 07777));
        line += mode;
        if (S_ISLNK(st.st_mode)) {
            line += "-> " + std::filesystem::read_symlink(path, ec).string();
        } else if (S_ISDIR(st.st_mode)) {
            line += "folder";
        } else {
            std::FILE* f = std::fopen(path.c_str(), "rb");
            if (!f) {
                line += "(unreadable)";
            } else {
                for (int c; (c = std::fgetc(f)) != EOF;)
                    line += static_cast<char>(c);
                std::fclose(f);
            }
        }
        lines.push_back(line);
    }
    if (ec)
        lines.push_back("(the listing failed: " + ec.message() + ")");
    std::sort(lines.begin(), lines.end());
    std::string tree;
    for (const std::string& line : lines)
        tree += line + "\n";
    return tree;
}

// The lines of one tree (TreeOf) that the other lacks: "- " before those only
// in before, "+ " before those only in after.
std::string TreeChange(const std::string& before, const std::string& after)
{
    const auto lines = [](const std::string& tree) {
        std::vector<std::string> split;
        for (size_t start = 0, end; start < tree.size(); start = end + 1) {
            end = tree.find('\n', start);
            split.push_back(tree.substr(start, end - start));
        }
        std::sort(split.begin(), split.end());
        return split;
    };
    const std::vector<std::string> was = lines(before), is = lines(after);
    std::vector<std::string> gone, come;
    std::set_difference(was.begin(), was.end(), is.begin(), is.end(), std::back_inserter(gone));
    std::set_difference(is.begin(), is.end(), was.begin(), was.end(), std::back_inserter(come));
    std::string change;
    for (const std::string& line : gone)
        change += "- " + line + "\n";
    for (const std::string& line : come)
        change += "+ " + line + "\n";
    return change;
}

// Loads the package as a modder in the current folder would (the game in
// "game", Car Keeper's own folder "prog") and installs it, answering Yes when
// asked about an additional file that is there; what is wrong unless the
// install fails with error, says it was undone, and leaves the game folder as
// it was.
std::string InstallIsUndoneWhole(const std::string& package, const std::string& error)
{
    FakeView view;
    CarKeeperDialog dialog(view, "game", "prog/temp");
    dialog.OnInitDialog();
    view.files.push_back(std::vector<std::string>{package});
    dialog.OnCommand(IDC_LOAD);
    if (!view.messages.empty() || dialog.PackagePath() != package)
        return "the package was not loaded";
    const std::string before = TreeOf("game");
    view.answers = {true};
    dialog.OnCommand(IDC_IMPORT);
    std::string wrong;
    const std::string expected = error + "\nThe install was undone: nothing was installed.";
    if (view.messages.size() != 1 || view.messages[0].text != expected)
        wrong += "message: " + (view.messages.empty() ? "none" : view.messages.back().text) + "\n";
    const std::string after = TreeOf("game");
    if (after != before)
        wrong += "the game folder changed:\n" + TreeChange(before, after);
    return wrong;
}

}  // namespace

TEST(CarFolderName, LowerCaseWithSeparatorsReplaced)
{
    EXPECT_EQ(CarFolderName("Red Wing", "1.2"), "red_wing_(1_2)");
    EXPECT_EQ(CarFolderName("A/B\\C..D", "x y"), "a_b_c__d_(x_y)");
}

TEST_F(CarKeeperDialogTest, ListsInstalledCarsWithDisplayNamesAndVersions)
{
    EXPECT_EQ(view.list, (std::vector<std::string>{"Bandit (1.0)", "Cobra GT (1.1)", "Red Wing (1.2)"}));
    for (int control : {IDC_IMPORT, IDC_PREVIEW, IDC_EXPORT, IDC_REMOVE})
        EXPECT_FALSE(view.Enabled(control));
}

TEST_F(CarKeeperDialogTest, SelectingACarShowsItsFilesAndPreview)
{
    ASSERT_TRUE(view.Select("Red Wing"));
    dialog->OnCommand(IDC_CARLIST);
    EXPECT_EQ(view.Text(IDC_NAME), "Red Wing");
    EXPECT_EQ(view.Text(IDC_VERSION), "1.2");
    EXPECT_EQ(view.Text(IDC_COMMENT), "A light stunt car\nfor the desert tracks.\n");
    EXPECT_EQ(view.Text(IDC_STATUS), "Installed");
    EXPECT_EQ(view.Text(IDC_FOLDER), "red_wing_(1_2)");
    EXPECT_TRUE(view.Enabled(IDC_EXPORT));
    EXPECT_TRUE(view.Enabled(IDC_REMOVE));
    EXPECT_FALSE(view.Enabled(IDC_IMPORT));
    ASSERT_TRUE(view.previewShown);
    EXPECT_EQ(view.preview.width, 32);

    ASSERT_TRUE(view.Select("Bandit"));
    dialog->OnCommand(IDC_CARLIST);
    EXPECT_EQ(view.Text(IDC_NAME), "Bandit");
    EXPECT_EQ(view.Text(IDC_VERSION), "1.0");
    EXPECT_FALSE(view.previewShown);
    EXPECT_TRUE(view.messages.empty());
}

TEST_F(CarKeeperDialogTest, ErrorsBeforeAnythingIsLoadedOrSelected)
{
    struct Case {
        const char* select;
        int control;
        const char* error;
    } cases[] = {
        {nullptr, IDC_PREVIEW, "No new car is loaded. Nothing to import!"},
        {nullptr, IDC_IMPORT, "No new car is loaded. Nothing to import!"},
        {nullptr, IDC_REMOVE, "No vehicle selected!"},
        {nullptr, IDC_EXPORT, "No vehicle selected!"},
        {"Cobra", IDC_REMOVE, "This car is part of the original game and cannot be removed!"},
        {"Cobra", IDC_EXPORT, "This vehicle is part of the original game and cannot be exported!"},
    };
    for (const Case& c : cases) {
        view.messages.clear();
        view.selection = -1;
        if (c.select) {
            ASSERT_TRUE(view.Select(c.select));
        }
        dialog->OnCommand(c.control);
        EXPECT_EQ(Errors(), std::vector<std::string>{c.error}) << c.control;
    }
    EXPECT_TRUE(std::filesystem::exists(cars() + "cobra/carinfo.bca"));
    EXPECT_TRUE(view.questions.empty());
    EXPECT_TRUE(view.fileRequests.empty());
}

TEST_F(CarKeeperDialogTest, LoadShowsThePackageAndImportInstallsIt)
{
    Load(package);
    EXPECT_TRUE(view.messages.empty());
    EXPECT_EQ(view.fileRequests.at(0).filters.at(0).label, "Brakkon Cars(*.bpk)");
    EXPECT_EQ(view.Text(IDC_NAME), "Blue Streak");
    EXPECT_EQ(view.Text(IDC_VERSION), "2.0");
    EXPECT_EQ(view.Text(IDC_COMMENT), "Fast on the straights.\n");
    EXPECT_EQ(view.Text(IDC_STATUS), "Not Installed");
    EXPECT_EQ(view.Text(IDC_FOLDER), "-");
    EXPECT_EQ(view.Text(IDC_PACKAGE), package);
    EXPECT_TRUE(view.Enabled(IDC_IMPORT));
    EXPECT_TRUE(view.Enabled(IDC_PREVIEW));
    ASSERT_TRUE(view.previewShown);
    EXPECT_EQ(view.preview.width, 48);
    EXPECT_TRUE(std::filesystem::exists(dir / "temp/textures/bluestreak.tga"));
    EXPECT_TRUE(std::filesystem::exists(dir / "temp/Sounds/bluestreak/engine.raw"));

    dialog->OnCommand(IDC_IMPORT);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].text, "Blue Streak imported to Brakkon succesfully!");
    EXPECT_EQ(view.messages[0].caption, "Information");
    EXPECT_EQ(view.messages[0].kind, MessageKind::Information);
    const std::string installed = cars() + "blue_streak_(2_0)/";
    const std::string carinfo = dir.Read("game/TrkData/Cars/blue_streak_(2_0)/carinfo.bca");
    EXPECT_NE(carinfo.find("\r\nblue_streak_(2_0).p3d\t# body\r\n"), std::string::npos) << carinfo;
    EXPECT_NE(carinfo.find("\r\nwheel=blue_streak_(2_0).front.p3d\r\n"), std::string::npos) << carinfo;
    EXPECT_NE(carinfo.find("\r\nWheel=tyre.p3d # shared tyre\r\n"), std::string::npos) << carinfo;
    EXPECT_TRUE(std::filesystem::exists(installed + "textures/bluestreak.tga"));
    EXPECT_TRUE(std::filesystem::exists(game() + "/Sounds/bluestreak/engine.raw"));
    EXPECT_EQ(view.list,
              (std::vector<std::string>{"Bandit (1.0)", "Blue Streak (2.0)", "Cobra GT (1.1)", "Red Wing (1.2)"}));
    // The panel shows the car as it now is: installed, in its folder.
    EXPECT_EQ(view.Text(IDC_NAME), "Blue Streak");
    EXPECT_EQ(view.Text(IDC_STATUS), "Installed");
    EXPECT_EQ(view.Text(IDC_FOLDER), "blue_streak_(2_0)");
    dialog->OnCommand(IDC_PREVIEW);
    EXPECT_EQ(view.Text(IDC_STATUS), "Installed");

    // Again: the installed car and the additional file are asked for.
    view.messages.clear();
    view.answers = {true, false};
    dialog->OnCommand(IDC_IMPORT);
    ASSERT_EQ(view.questions.size(), 2u);
    EXPECT_EQ(view.questions[0],
              std::make_pair(std::string("This Car is Installed, overwrite ?"), std::string("Question")));
    EXPECT_EQ(view.questions[1].first, "An additional file to be extracted from the car archive already exists (" +
                                           game() + "/Sounds/bluestreak/engine.raw)! Do you want to overwrite it?");
    EXPECT_EQ(view.questions[1].second, "Car package extraction");
    EXPECT_EQ(view.messages.size(), 1u);

    // No to the first question changes nothing.
    view.messages.clear();
    view.questions.clear();
    std::filesystem::remove(installed + "version.txt");
    dialog->OnCommand(IDC_IMPORT);
    EXPECT_EQ(view.questions.size(), 1u);
    EXPECT_TRUE(view.messages.empty());
    EXPECT_FALSE(std::filesystem::exists(installed + "version.txt"));
}

TEST_F(CarKeeperDialogTest, CancelledOrDamagedLoadKeepsTheLoadedPackage)
{
    Load(package);
    view.files.push_back(std::nullopt);
    dialog->OnCommand(IDC_LOAD);
    dir.Write("bad.bpk", std::string("\x02\x00\x00\x00", 4) + std::string(300, 'x'));
    Load(dir / "bad.bpk");
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].rfind("The car package is damaged: " + (dir / "bad.bpk"), 0), 0u) << Errors()[0];
    EXPECT_EQ(view.Text(IDC_PACKAGE), package);
    EXPECT_EQ(dialog->PackagePath(), package);
    EXPECT_TRUE(std::filesystem::exists(dir / "temp/carinfo.bca"));

    view.messages.clear();
    dialog->OnCommand(IDC_PREVIEW);
    EXPECT_EQ(view.Text(IDC_NAME), "Blue Streak");
    dialog->OnCommand(IDC_IMPORT);
    EXPECT_EQ(view.messages.at(0).text, "Blue Streak imported to Brakkon succesfully!");
}

// A package of two car-folder files that share one block of three bytes,
// written byte by byte as the format stands, past the packer's checks.
std::vector<uint8_t> TwoFilesOfOneBlock(const char* first, const char* second)
{
    ByteWriter w;
    w.I32(2);
    for (const char* name : {first, second}) {
        w.FixedString(name, CARPACKAGE_NAME_SIZE);
        w.U8(CARPACKAGE_CAR_FILE);
        w.Zeros(3);
        w.I32(3);
        w.I32(CARPACKAGE_HEADER_SIZE + 2 * CARPACKAGE_ENTRY_SIZE);
    }
    w.Bytes(reinterpret_cast<const uint8_t*>("abc"), 3);
    return w.Data();
}

TEST_F(CarKeeperDialogTest, APackageThatFailsToExtractKeepsTheLoadedOne)
{
    Load(package);
    // A good directory, but the second file needs a folder where the first one is.
    dir.Write("fails.bpk", TwoFilesOfOneBlock("carinfo.bca", "carinfo.bca\\x.txt"));
    Load(dir / "fails.bpk");
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("in the way"), std::string::npos) << Errors()[0];
    EXPECT_EQ(dialog->PackagePath(), package);
    EXPECT_EQ(view.Text(IDC_PACKAGE), package);
    EXPECT_TRUE(std::filesystem::exists(dir / "temp/textures/bluestreak.tga"));
    view.messages.clear();
    dialog->OnCommand(IDC_IMPORT);
    EXPECT_EQ(view.messages.at(0).text, "Blue Streak imported to Brakkon succesfully!");
}

// A dot-name left in the temporary folder (which a folder's delete keeps)
// stops the unpacked package from taking its place; the package is then
// unpacked there, over the car loaded before. When that fails too, the car
// loaded before is gone with its files, and the dialog no longer offers it.
TEST_F(CarKeeperDialogTest, APackageThatFailsInThePlaceOfTheLoadedOneUnloadsIt)
{
    Load(package);
    ASSERT_TRUE(dialog->PackagePath() == package && view.Enabled(IDC_IMPORT));
    std::filesystem::create_directories(dir / "temp/.x");
    dir.Write("dotted.bpk", TwoFilesOfOneBlock("carinfo.bca", ".x"));
    Load(dir / "dotted.bpk");
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], (dir / "temp/.x") + ": a folder of that name is in the way of the file\n"
                                               "The package was not loaded.\n"
                                               "The car loaded before is no longer loaded.");
    EXPECT_EQ(dialog->PackagePath(), "");
    EXPECT_EQ(view.Text(IDC_PACKAGE), "-");
    EXPECT_EQ(view.Text(IDC_NAME), "");
    EXPECT_FALSE(view.Enabled(IDC_IMPORT));
    EXPECT_FALSE(view.Enabled(IDC_PREVIEW));
    view.messages.clear();
    dialog->OnCommand(IDC_IMPORT);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "No new car is loaded. Nothing to import!");
}

// When carinfo.bca cannot be rewritten after the files were extracted, they
// are taken back like after every other late failure.
TEST_F(CarKeeperDialogTest, AFailedCarInfoRewriteTakesTheFilesBack)
{
    Load(package);
    std::string error;
    dir.Write("nocar/readme.txt", "no car info");
    dir.Write("game/Sounds/extra/new.wav", "new");
    AdditionalFiles additional;
    additional.selections.push_back({game() + "/Sounds/extra/new.wav"});
    ASSERT_TRUE(WriteCarPackage(package, dir / "nocar/", game() + "/", additional, error)) << error;
    std::filesystem::remove_all(game() + "/Sounds/extra");
    dialog->OnCommand(IDC_IMPORT);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], cars() + "blue_streak_(2_0)/carinfo.bca: No such file or directory\n"
                                    "The install was undone: nothing was installed.");
    EXPECT_FALSE(std::filesystem::exists(cars() + "blue_streak_(2_0)"));
    EXPECT_FALSE(std::filesystem::exists(game() + "/Sounds/extra"));
    EXPECT_EQ(view.list.size(), 3u);
}

TEST_F(CarKeeperDialogTest, PackageSpoiledAfterLoadingInstallsNothing)
{
    Load(package);
    // The same file, now with an entry that climbs out of the car folder.
    std::string bytes = dir.Read("game/Tools/CarKeeper/bluestreak.bpk");
    bytes.replace(4 + 272, 12, std::string("..\\..\\x.txt\0", 12));
    dir.Write("game/Tools/CarKeeper/bluestreak.bpk", bytes);
    dialog->OnCommand(IDC_IMPORT);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("leads out of its folder"), std::string::npos) << Errors()[0];
    EXPECT_FALSE(std::filesystem::exists(cars() + "blue_streak_(2_0)"));
    EXPECT_FALSE(std::filesystem::exists(game() + "/Sounds/bluestreak"));
    EXPECT_EQ(view.list.size(), 3u);
}

TEST_F(CarKeeperDialogTest, PackageWithoutCarInfoIsNeitherShownNorInstalled)
{
    std::string error;
    dir.Write("nocar/readme.txt", "no car here");
    ASSERT_TRUE(WriteCarPackage(dir / "nocar.bpk", dir / "nocar/", game() + "/", {}, error)) << error;
    Load(dir / "nocar.bpk");
    EXPECT_EQ(Errors(), std::vector<std::string>{"No \"carinfo.bca\" was found in this package!"});
    view.messages.clear();
    dialog->OnCommand(IDC_IMPORT);
    EXPECT_EQ(Errors(), std::vector<std::string>{"No \"carinfo.bca\" was found in this package!"});
    EXPECT_EQ(view.list.size(), 3u);
    EXPECT_FALSE(std::filesystem::exists(cars() + "_(1_0)"));
}

// Car files past the bound they once had (4 MB) are read as far as Car Keeper
// reads them: an installed car whose carinfo.bca and version.txt go on for 4
// GB (a hole of zeros after their text) is listed and shown; a package whose
// carinfo.bca has a tail of megabytes installs, the tail kept byte for byte
// behind the retargeted lines.
TEST_F(CarKeeperDialogTest, CarFilesPastTheOldBoundAreListedAndInstalled)
{
    constexpr uint64_t HUGE_SIZE = (uint64_t{4} << 30) + 1;
    for (const char* file : {"carinfo.bca", "version.txt"})
        ASSERT_EQ(truncate((cars() + "red_wing_(1_2)/" + file).c_str(), static_cast<off_t>(HUGE_SIZE)), 0) << file;
    dialog->OnInitDialog();
    EXPECT_EQ(view.list, (std::vector<std::string>{"Bandit (1.0)", "Cobra GT (1.1)", "Red Wing (1.2)"}));
    ASSERT_TRUE(view.Select("Red Wing"));
    dialog->OnCommand(IDC_CARLIST);
    EXPECT_EQ(view.Text(IDC_NAME), "Red Wing");
    EXPECT_EQ(view.Text(IDC_VERSION), "1.2");
    EXPECT_EQ(view.Text(IDC_COMMENT), "A light stunt car\nfor the desert tracks.\n");

    // The sample's car with a tail of comment lines, packed anew.
    Load(package);
    std::filesystem::copy(dir / "temp", dir / "big", std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(dir / "big/Sounds");
    std::string tail;
    for (int line = 0; tail.size() <= (size_t{4} << 20); ++line)
        tail += "# tuning note " + std::to_string(line) + " for the desert tracks\r\n";
    const std::string head = dir.Read("big/carinfo.bca");
    dir.Write("big/carinfo.bca", head + tail);
    std::string error;
    ASSERT_TRUE(WriteCarPackage(dir / "big.bpk", dir / "big/", game() + "/", {}, error)) << error;
    Load(dir / "big.bpk");
    dialog->OnCommand(IDC_IMPORT);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    EXPECT_EQ(view.list,
              (std::vector<std::string>{"Bandit (1.0)", "Blue Streak (2.0)", "Cobra GT (1.1)", "Red Wing (1.2)"}));
    const std::string installed = dir.Read("game/TrkData/Cars/blue_streak_(2_0)/carinfo.bca");
    ASSERT_GT(installed.size(), tail.size());
    EXPECT_TRUE(installed.compare(installed.size() - tail.size(), tail.size(), tail) == 0);
    EXPECT_NE(installed.find("\r\nblue_streak_(2_0).p3d\t# body\r\n"), std::string::npos);
}

TEST_F(CarKeeperDialogTest, RemoveDeletesTheCarFolderAndClearsTheFields)
{
    ASSERT_TRUE(view.Select("Red Wing"));
    dialog->OnCommand(IDC_CARLIST);
    dialog->OnCommand(IDC_REMOVE);  // answered No
    EXPECT_TRUE(std::filesystem::exists(cars() + "red_wing_(1_2)/carinfo.bca"));
    ASSERT_EQ(view.questions.size(), 1u);
    EXPECT_EQ(view.questions[0].first, "Do you really want to remove this car? Its car folder will be deleted.");
    EXPECT_EQ(view.questions[0].second, "Uninstall vehicle");

    view.answers = {true};
    dialog->OnCommand(IDC_REMOVE);
    EXPECT_FALSE(std::filesystem::exists(cars() + "red_wing_(1_2)"));
    EXPECT_EQ(view.list, (std::vector<std::string>{"Bandit (1.0)", "Cobra GT (1.1)"}));
    for (int control : {IDC_NAME, IDC_VERSION, IDC_COMMENT, IDC_STATUS})
        EXPECT_EQ(view.Text(control), "");
    EXPECT_EQ(view.Text(IDC_FOLDER), "-");
    EXPECT_FALSE(view.Enabled(IDC_EXPORT));
    EXPECT_FALSE(view.Enabled(IDC_REMOVE));
    EXPECT_FALSE(view.previewShown);
    EXPECT_TRUE(std::filesystem::exists(cars() + "cobra/carinfo.bca"));
}

// A car folder the user may not delete is not shown as removed: the error says
// why and the car stays listed. Root may delete anything, so the remove runs in
// a child process as nobody then.
TEST_F(CarKeeperDialogTest, ACarThatCannotBeDeletedIsReportedAndStaysListed)
{
    const std::string car = cars() + "red_wing_(1_2)";
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    const pid_t child = fork();
    if (child == 0) {
        bool ok = chmod(car.c_str(), 0555) == 0 && chdir(dir.Path().c_str()) == 0 && LeaveRootOverride();
        FakeView other;
        CarKeeperDialog relative(other, "game", "temp");
        relative.OnInitDialog();
        ok = ok && other.Select("Red Wing");
        other.answers = {true};
        relative.OnCommand(IDC_REMOVE);
        ok = ok && other.messages.size() == 1 && other.messages[0].caption == "Error" &&
             other.messages[0].text.rfind("The car folder cannot be deleted: game/TrkData/Cars/red_wing_(1_2)/", 0) ==
                 0 &&
             other.messages[0].text.find("Permission denied") != std::string::npos &&
             other.list == std::vector<std::string>{"Bandit (1.0)", "Cobra GT (1.1)", "Red Wing (1.2)"};
        for (const ShownMessage& m : other.messages)
            if (!ok)
                std::fprintf(stderr, "%s: %s\n", m.caption.c_str(), m.text.c_str());
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    chmod(car.c_str(), 0755);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(std::filesystem::exists(car + "/carinfo.bca"));
}

// A cars folder that the modder keeps elsewhere, behind a link out of the game
// folder, is where the game finds the cars: installs go there and removes
// delete there. A link inside a car folder is removed as a link: the file it
// points to stays.
TEST_F(CarKeeperDialogTest, ACarsFolderKeptElsewhereIsUsedThroughItsLink)
{
    const std::string elsewhere = dir / "other disk/Cars/";
    std::filesystem::create_directories(dir / "other disk");
    std::filesystem::rename(cars(), elsewhere);
    std::filesystem::create_directory_symlink(elsewhere, dir / "game/TrkData/Cars");
    dir.Write("notes.txt", "the modder's notes");
    dialog->FillCarList();
    Load(package);
    dialog->OnCommand(IDC_IMPORT);
    EXPECT_TRUE(Errors().empty()) << Errors().at(0);
    EXPECT_TRUE(std::filesystem::exists(elsewhere + "blue_streak_(2_0)/textures/bluestreak.tga"));
    EXPECT_EQ(view.Text(IDC_STATUS), "Installed");

    std::filesystem::create_symlink(dir / "notes.txt", elsewhere + "blue_streak_(2_0)/notes.txt");
    ASSERT_TRUE(view.Select("Blue Streak"));
    dialog->OnCommand(IDC_CARLIST);
    view.answers = {true};
    dialog->OnCommand(IDC_REMOVE);
    EXPECT_TRUE(Errors().empty()) << Errors().at(0);
    EXPECT_FALSE(std::filesystem::exists(elsewhere + "blue_streak_(2_0)"));
    EXPECT_TRUE(std::filesystem::exists(elsewhere + "red_wing_(1_2)/carinfo.bca"));
    EXPECT_EQ(dir.Read("notes.txt"), "the modder's notes");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "game/TrkData/Cars"));
    EXPECT_EQ(view.list, (std::vector<std::string>{"Bandit (1.0)", "Cobra GT (1.1)", "Red Wing (1.2)"}));
}

// The sample's package installs and removes with the game's Sounds folder
// (and the cars folder) kept on another disk behind links: its files land
// where the links lead, and the links stay.
TEST_F(CarKeeperDialogTest, TheSamplePackageInstallsWithFoldersKeptElsewhere)
{
    const std::vector<std::vector<std::string>> cases = {{"Sounds"}, {"Sounds", "TrkData/Cars"}};
    for (const std::vector<std::string>& linked : cases) {
        ScratchDir disk;
        for (const std::string& folder : linked) {
            const std::string moved = disk / std::filesystem::path(folder).filename().string();
            std::filesystem::rename(game() + "/" + folder, moved);
            std::filesystem::create_directory_symlink(moved, game() + "/" + folder);
        }
        const std::string carsDisk = linked.size() > 1 ? disk / "Cars/" : cars();
        view.messages.clear();
        dialog->FillCarList();
        Load(package);
        dialog->OnCommand(IDC_IMPORT);
        EXPECT_TRUE(Errors().empty()) << Errors().at(0);
        EXPECT_EQ(view.messages.at(0).text, "Blue Streak imported to Brakkon succesfully!");
        EXPECT_EQ(disk.Read("Sounds/bluestreak/engine.raw").size(), 1500u);
        EXPECT_TRUE(std::filesystem::exists(carsDisk + "blue_streak_(2_0)/textures/bluestreak.tga"));
        EXPECT_EQ(view.Text(IDC_STATUS), "Installed");

        ASSERT_TRUE(view.Select("Blue Streak"));
        dialog->OnCommand(IDC_CARLIST);
        view.answers = {true};
        dialog->OnCommand(IDC_REMOVE);
        EXPECT_TRUE(Errors().empty()) << Errors().at(0);
        EXPECT_FALSE(std::filesystem::exists(carsDisk + "blue_streak_(2_0)"));
        EXPECT_EQ(view.list, (std::vector<std::string>{"Bandit (1.0)", "Cobra GT (1.1)", "Red Wing (1.2)"}));
        for (const std::string& folder : linked) {
            EXPECT_TRUE(std::filesystem::is_symlink(game() + "/" + folder)) << folder;
            std::filesystem::remove(game() + "/" + folder);
            std::filesystem::rename(disk / std::filesystem::path(folder).filename().string(), game() + "/" + folder);
        }
        std::filesystem::remove_all(game() + "/Sounds/bluestreak");
    }
}

// A file an install puts in a link's place is a new file, the user's own with
// 0666 less the umask: nothing of the file the link names passes to it, not
// its owner (another user, when root installs) nor its set-id bits. Here a
// reinstall over a car whose carinfo.bca (also rewritten after the copy) and
// whose additional sound are links; the linked files stay as they were.
TEST_F(CarKeeperDialogTest, AFileInALinksPlaceIsTheUsersOwn)
{
    constexpr uid_t NOBODY = 65534;
    Load(package);
    const struct {
        const char* tool;  // the linked file, below the scratch folder
        std::string place;
    } links[] = {
        {"tools/engine", game() + "/Sounds/bluestreak/engine.raw"},
        {"tools/carinfo", cars() + "blue_streak_(2_0)/carinfo.bca"},
    };
    const std::string carinfo = dir.Read("temp/carinfo.bca");
    for (const auto& l : links) {
        dir.Write(l.tool, carinfo);
        if (geteuid() == 0) {
            ASSERT_EQ(chown((dir / l.tool).c_str(), NOBODY, NOBODY), 0);
        }
        ASSERT_EQ(chmod((dir / l.tool).c_str(), 04755), 0);
        std::filesystem::create_directories(std::filesystem::path(l.place).parent_path());
        std::filesystem::create_symlink(dir / l.tool, l.place);
    }
    const mode_t previous = umask(027);
    view.answers = {true, true};
    dialog->OnCommand(IDC_IMPORT);
    umask(previous);
    ASSERT_EQ(view.questions.size(), 2u);
    EXPECT_EQ(view.questions[0].first, "This Car is Installed, overwrite ?");
    EXPECT_EQ(view.messages.at(0).text, "Blue Streak imported to Brakkon succesfully!");
    for (const auto& l : links) {
        struct stat st {};
        ASSERT_EQ(lstat(l.place.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode)) << l.place;
        EXPECT_EQ(st.st_uid, geteuid()) << l.place;
        EXPECT_EQ(st.st_mode & 07777, 0640u) << l.place << std::oct << " " << (st.st_mode & 07777);
        ASSERT_EQ(stat((dir / l.tool).c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, geteuid() == 0 ? NOBODY : geteuid()) << l.tool;
        EXPECT_EQ(st.st_mode & 07777, 04755u) << l.tool;
        EXPECT_EQ(dir.Read(l.tool), carinfo) << l.tool;
    }
    EXPECT_EQ(dir.Read("game/Sounds/bluestreak/engine.raw").size(), 1500u);
    EXPECT_NE(dir.Read("game/TrkData/Cars/blue_streak_(2_0)/carinfo.bca").find("\r\nblue_streak_(2_0).p3d"),
              std::string::npos);
}

// A package whose additional file is named like a game folder that the modder
// keeps elsewhere behind a link (Sounds) is refused as a folder in the way,
// before any question: the link stays and nothing of the car is installed.
TEST_F(CarKeeperDialogTest, AFileNeverTakesTheLinkedSoundsFoldersPlace)
{
    // The sample car, with a file named Sounds as its additional file.
    Load(package);
    PackLoadedCarWith(dir / "sounds.bpk", {"Sounds"});
    ScratchDir disk;
    std::filesystem::rename(game() + "/Sounds", disk / "Sounds");
    std::filesystem::create_directory_symlink(disk / "Sounds", game() + "/Sounds");
    Load(dir / "sounds.bpk");
    ASSERT_TRUE(Errors().empty()) << Errors().at(0);

    view.answers = {true, true};
    dialog->OnCommand(IDC_IMPORT);
    EXPECT_EQ(Errors(),
              std::vector<std::string>{game() + "/Sounds: a symbolic link to a folder is in the way of the file\n"
                                                "The install was undone: nothing was installed."});
    EXPECT_TRUE(view.questions.empty());
    EXPECT_TRUE(std::filesystem::is_symlink(game() + "/Sounds"));
    EXPECT_TRUE(std::filesystem::is_directory(disk / "Sounds/Music"));
    EXPECT_FALSE(std::filesystem::exists(cars() + "blue_streak_(2_0)"));
    EXPECT_EQ(view.list.size(), 3u);
}

// Import asks before it overwrites any file of a folder that is there: files
// of no car get a question of their own that names the folder; No leaves them
// as they are, Yes installs. A folder that holds only what a remove leaves
// (names beginning with ".") is installed into unasked.
TEST_F(CarKeeperDialogTest, ImportAsksBeforeOverwritingFilesOfAFolderThatIsThere)
{
    const std::string folder = cars() + "blue_streak_(2_0)";
    const std::string question = "The folder " + folder + " holds files but no installed Car, overwrite ?";
    const struct {
        const char* what;
        std::vector<std::string> files;
        bool asks;
    } cases[] = {
        {"the modder's texture", {"textures/bluestreak.tga"}, true},
        {"a file of the modder's own", {"notes.txt"}, true},
        {"what a remove leaves", {".notes", "textures/.keep"}, false},
    };
    Load(package);
    const std::string texture = dir.Read("temp/textures/bluestreak.tga");
    for (const auto& c : cases) {
        std::filesystem::remove_all(folder);
        std::filesystem::remove_all(game() + "/Sounds/bluestreak");
        for (const std::string& file : c.files)
            dir.Write("game/TrkData/Cars/blue_streak_(2_0)/" + file, "the modder's");
        for (bool yes : {false, true}) {
            if (!c.asks && !yes)
                continue;
            view.messages.clear();
            view.questions.clear();
            view.answers = {yes};
            dialog->OnCommand(IDC_IMPORT);
            const auto asked = c.asks ? std::vector<std::pair<std::string, std::string>>{{question, "Question"}}
                                      : std::vector<std::pair<std::string, std::string>>{};
            EXPECT_EQ(view.questions, asked) << c.what;
            EXPECT_EQ(std::filesystem::exists(folder + "/carinfo.bca"), yes) << c.what;
            EXPECT_EQ(view.messages.size(), yes ? 1u : 0u) << c.what;
            for (const std::string& file : c.files)
                EXPECT_EQ(dir.Read("game/TrkData/Cars/blue_streak_(2_0)/" + file),
                          yes && file == "textures/bluestreak.tga" ? texture : "the modder's")
                    << c.what << " " << yes;
        }
    }

    // A dot-file is the modder's too where the package would write over it.
    std::string bytes = dir.Read("game/Tools/CarKeeper/bluestreak.bpk");
    const size_t name = bytes.find("preview.bmp");
    ASSERT_LT(name, CARPACKAGE_HEADER_SIZE + 5 * CARPACKAGE_ENTRY_SIZE);
    bytes.replace(name, 11, ".preview.bm");
    dir.Write("dotted.bpk", bytes);
    Load(dir / "dotted.bpk");
    std::filesystem::remove_all(folder);
    dir.Write("game/TrkData/Cars/blue_streak_(2_0)/.preview.bm", "the modder's");
    view.messages.clear();
    view.questions.clear();
    view.answers = {false};
    dialog->OnCommand(IDC_IMPORT);
    EXPECT_EQ(view.questions, (std::vector<std::pair<std::string, std::string>>{{question, "Question"}}));
    EXPECT_EQ(dir.Read("game/TrkData/Cars/blue_streak_(2_0)/.preview.bm"), "the modder's");
    EXPECT_FALSE(std::filesystem::exists(folder + "/carinfo.bca"));
}

// A folder that cannot be made is reported with the system's reason, and the
// message says what came of the action: a load keeps the package loaded
// before, an install leaves nothing behind. Root may write any folder, so the
// actions run in a child process as nobody, in folders it owns but may not write.
TEST_F(CarKeeperDialogTest, AFolderThatCannotBeMadeIsReportedWithItsReason)
{
    std::filesystem::create_directories(dir / "prog");
    ASSERT_NO_FATAL_FAILURE(GiveTheFolderToNobody());
    const std::string found = InChildWithoutOverride(dir.Path(), [] {
        const std::string bpk = "game/Tools/CarKeeper/bluestreak.bpk";
        const struct {
            const char* locked;  // made read-only for the action
            int control;
            const char* error;
        } cases[] = {
            {"game/TrkData/Cars", IDC_IMPORT,
             "game/TrkData/Cars/blue_streak_(2_0)/: the folder cannot be created (Permission denied)\n"
             "Nothing was installed."},
            {"game/Sounds", IDC_IMPORT,
             "game/Sounds/bluestreak/: the folder cannot be created (Permission denied)\n"
             "The install was undone: nothing was installed."},
            {"prog", IDC_LOAD,
             "prog/temp.loading/: the folder cannot be created (Permission denied)\n"
             "The package was not loaded."},
        };
        FakeView view;
        CarKeeperDialog dialog(view, "game", "prog/temp");
        dialog.OnInitDialog();
        view.files.push_back(std::vector<std::string>{bpk});
        dialog.OnCommand(IDC_LOAD);
        std::string wrong;
        for (const auto& c : cases) {
            view.messages.clear();
            view.files.push_back(std::vector<std::string>{bpk});
            chmod(c.locked, 0555);
            dialog.OnCommand(c.control);
            chmod(c.locked, 0755);
            if (view.messages.size() != 1 || view.messages[0].text != c.error || view.messages[0].caption != "Error")
                wrong += std::string(c.locked) + ": " + (view.messages.empty() ? "no message" : view.messages[0].text) +
                         "\n";
            const auto there = [](const char* path) { return access(path, F_OK) == 0; };
            if (there("game/TrkData/Cars/blue_streak_(2_0)") || there("game/Sounds/bluestreak") ||
                there("prog/temp.loading") || dialog.PackagePath() != bpk || !there("prog/temp/carinfo.bca"))
                wrong += std::string(c.locked) + ": the folders are not as they were\n";
        }
        return wrong;
    });
    EXPECT_EQ(found, "");
}

// A file that could not be made leaves nothing behind where it was to go,
// whatever the reason: the undo of the files written before it is whole, and
// says so. A package whose file name is too long for the system is not loaded;
// the package loaded before stays.
TEST_F(CarKeeperDialogTest, AFileThatCouldNotBeMadeLeavesNothingToTakeBack)
{
    Load(package);
    const std::string name(256, 'a');
    dir.Write("long.bpk", TwoFilesOfOneBlock("carinfo.bca", name.c_str()));
    const std::string game = TreeOf(this->game());
    Load(dir / "long.bpk");
    EXPECT_EQ(Errors(), std::vector<std::string>{(dir / "temp.loading/") + name +
                                                 ": File name too long\n"
                                                 "The package was not loaded."});
    EXPECT_EQ(dialog->PackagePath(), package);
    EXPECT_TRUE(std::filesystem::exists(dir / "temp/textures/bluestreak.tga"));
    EXPECT_FALSE(std::filesystem::exists(dir / "temp.loading"));
    EXPECT_EQ(TreeOf(this->game()), game);
}

// An additional file that goes into a game folder the user may not search
// cannot be made there: the car's files written before it are taken back,
// and the message says the install was undone. Root may search any folder,
// so the install runs in a child process as nobody, in folders it owns.
TEST_F(CarKeeperDialogTest, AnInstallStoppedByAFolderThatMayNotBeSearchedIsUndoneWhole)
{
    Load(package);
    PackLoadedCarWith(dir / "locked.bpk", {"Sounds/x/y.raw"});
    std::filesystem::create_directories(game() + "/Sounds/x");
    std::filesystem::create_directories(dir / "prog");
    ASSERT_NO_FATAL_FAILURE(GiveTheFolderToNobody());
    ASSERT_EQ(chmod((game() + "/Sounds/x").c_str(), 0644), 0);
    const std::string found = InChildWithoutOverride(
        dir.Path(), [] { return InstallIsUndoneWhole("locked.bpk", "game/Sounds/x/y.raw: Permission denied"); });
    EXPECT_EQ(found, "");
    EXPECT_FALSE(std::filesystem::exists(cars() + "blue_streak_(2_0)"));
}

// An additional file whose write finds the disk full, where an older file of
// its name stands, is taken back with the car's files written before it: the
// older file is in its place again, whether it was kept aside under a second
// name (the modder's own) or moved aside (another user's, which the system
// lets no one else give a second name where it protects links, as Linux does
// by default), nothing hidden is left, and the message says the install was
// undone. The disk is a small one of the child's own, filled up before the
// install, which runs as nobody.
TEST_F(CarKeeperDialogTest, AnInstallThatFindsTheDiskFullPutsTheOlderFileBack)
{
    if (const std::string why = SmallDiskUnavailable(); !why.empty())
        GTEST_SKIP() << "no small disk can be mounted: " << why;
    constexpr uid_t NOBODY = 65534;
    Load(package);
    PackLoadedCarWith(dir / "full.bpk", {"Sounds/x/y.raw"});
    std::filesystem::create_directories(game() + "/Sounds/x");
    std::filesystem::create_directories(dir / "prog");
    ASSERT_NO_FATAL_FAILURE(GiveTheFolderToNobody());
    const struct {
        const char* what;
        uid_t owner;  // of the older file
    } cases[] = {
        {"the modder's own file", NOBODY},
        {"root's file", 0},
    };
    const std::string older = "game/Sounds/x/y.raw";
    for (const auto& c : cases) {
        // As root in the child: the older file on a disk of its own, then the disk filled.
        const auto fullDisk = [&] {
            if (std::string wrong = MountSmallDisk("game/Sounds/x"); !wrong.empty())
                return wrong;
            std::FILE* f = std::fopen(older.c_str(), "wb");
            const bool made = f && std::fputs("the modder's", f) >= 0;
            if (!f || std::fclose(f) != 0 || !made || chown(older.c_str(), c.owner, c.owner) != 0 ||
                chown("game/Sounds/x", NOBODY, NOBODY) != 0)
                return older + ": the older file cannot be made";
            return FillDisk("game/Sounds/x/full.raw");
        };
        const std::string found = InChildWithoutOverride(
            dir.Path(),
            [&] {
                std::string wrong = InstallIsUndoneWhole("full.bpk", older + ": No space left on device");
                struct stat st {};
                if (lstat(older.c_str(), &st) != 0 || st.st_uid != c.owner)
                    wrong += older + ": not the file that stood there\n";
                return wrong;
            },
            fullDisk);
        EXPECT_EQ(found, "") << c.what;
        EXPECT_FALSE(std::filesystem::exists(cars() + "blue_streak_(2_0)")) << c.what;
    }
}

// When the undo of a failed install cannot take everything back, the message
// says what stays and that the install was stopped; the modder's file that
// was written over comes back all the same.
TEST_F(CarKeeperDialogTest, AnUndoThatLeavesSomethingSaysTheInstallWasStopped)
{
    Load(package);
    PackLoadedCarWith(dir / "two.bpk", {"Sounds/asked.raw", "Sounds/later.raw"});
    Load(dir / "two.bpk");
    ASSERT_TRUE(Errors().empty()) << Errors().at(0);
    dir.Write("game/Sounds/asked.raw", "the modder's");
    dir.Write("disk/folder/keep.wav", "keep");
    const std::string sounds = TreeOf(game() + "/Sounds");
    const std::string texture = cars() + "blue_streak_(2_0)/textures/bluestreak.tga";
    // While the install asks about asked.raw, a link to a folder takes the
    // place of a car file written before it, and a folder that of later.raw.
    view.onQuestion = [&](const std::string&) {
        std::filesystem::remove(texture);
        std::filesystem::create_directory_symlink(dir / "disk/folder", texture);
        dir.Write("game/Sounds/later.raw/keep.wav", "keep");
    };
    view.answers = {true};
    dialog->OnCommand(IDC_IMPORT);
    ASSERT_EQ(view.questions.size(), 1u);
    const std::string message = game() + "/Sounds/later.raw: a folder of that name is in the way of the file\n" +
                                "What had been written could not all be taken back: " + texture +
                                ": a symbolic link to a folder is in the way of the file\n" +
                                "The install was stopped.";
    EXPECT_EQ(Errors(), std::vector<std::string>{message});
    EXPECT_EQ(dir.Read("game/Sounds/asked.raw"), "the modder's");
    EXPECT_EQ(dir.Read("game/Sounds/later.raw/keep.wav"), "keep");
    EXPECT_TRUE(std::filesystem::is_symlink(texture));
    EXPECT_EQ(dir.Read("disk/folder/keep.wav"), "keep");
    EXPECT_FALSE(std::filesystem::exists(cars() + "blue_streak_(2_0)/carinfo.bca"));
    // Nothing more than the folder put there is left in Sounds, no file kept aside.
    std::filesystem::remove_all(game() + "/Sounds/later.raw");
    EXPECT_EQ(TreeOf(game() + "/Sounds"), sounds);
}

// A car is installed when its folder holds its car information file, as the
// list sees it: a removed car's folder that kept a dot-file (remove leaves
// dot-names) holds no car. The loaded package shows as not installed, and
// Import installs into that folder without asking about the car.
TEST_F(CarKeeperDialogTest, AFolderLeftByARemoveHoldsNoInstalledCar)
{
    Load(package);
    dialog->OnCommand(IDC_IMPORT);
    const std::string installed = cars() + "blue_streak_(2_0)/";
    dir.Write("game/TrkData/Cars/blue_streak_(2_0)/.notes", "the modder's notes");
    ASSERT_TRUE(view.Select("Blue Streak"));
    view.answers = {true};
    dialog->OnCommand(IDC_REMOVE);
    ASSERT_TRUE(std::filesystem::exists(installed + ".notes"));
    ASSERT_FALSE(std::filesystem::exists(installed + "carinfo.bca"));

    view.messages.clear();
    view.questions.clear();
    dialog->OnCommand(IDC_PREVIEW);
    EXPECT_EQ(view.Text(IDC_STATUS), "Not Installed");
    EXPECT_EQ(view.Text(IDC_FOLDER), "-");
    dialog->OnCommand(IDC_IMPORT);
    // Only the sound the remove left (additional files stay) is asked for.
    ASSERT_EQ(view.questions.size(), 1u);
    EXPECT_EQ(view.questions[0].second, "Car package extraction");
    EXPECT_EQ(view.messages.at(0).text, "Blue Streak imported to Brakkon succesfully!");
    EXPECT_EQ(view.Text(IDC_STATUS), "Installed");
    EXPECT_EQ(dir.Read("game/TrkData/Cars/blue_streak_(2_0)/.notes"), "the modder's notes");
    EXPECT_TRUE(std::filesystem::exists(installed + "carinfo.bca"));

    // The folder and its car information file found whatever their case, as the list finds them.
    std::filesystem::rename(installed + "carinfo.bca", installed + "CarInfo.BCA");
    std::filesystem::rename(installed, cars() + "Blue_Streak_(2_0)");
    dialog->FillCarList();
    EXPECT_EQ(view.list.size(), 4u);
    dialog->OnCommand(IDC_PREVIEW);
    EXPECT_EQ(view.Text(IDC_STATUS), "Installed");
    EXPECT_EQ(view.Text(IDC_FOLDER), "Blue_Streak_(2_0)");
}

TEST_F(CarKeeperDialogTest, ExportPacksTheCarAndTheFilesChosenInsideTheGameFolder)
{
    dir.Write("game/Sounds/a.wav", "aaa");
    dir.Write("game/Sounds/b.wav", "bbbb");
    dir.Write("outside.wav", "x");
    dir.Write("gamex/c.wav", "x");  // its path begins with the game folder's name, not with the folder
    ASSERT_TRUE(view.Select("Red Wing"));
    const std::string out = dir / "out.bpk";
    view.answers = {true, true, true, true, false};
    view.files = {std::vector<std::string>{out}, std::nullopt, std::vector<std::string>{dir / "outside.wav"},
                  std::vector<std::string>{dir / "gamex/c.wav"},
                  std::vector<std::string>{dir / "game/Sounds/a.wav", dir / "game/Sounds/b.wav"}};
    dialog->OnCommand(IDC_EXPORT);
    EXPECT_EQ(Errors(), std::vector<std::string>(2, "This File cannot be exported with the car!"));
    ASSERT_EQ(view.messages.size(), 3u);
    EXPECT_EQ(view.messages[2].text, "Car exported correctly to " + out);
    EXPECT_EQ(view.messages[2].caption, "Information");
    EXPECT_EQ(view.questions.size(), 5u);
    EXPECT_EQ(view.questions[0].second, "Additional files");
    ASSERT_EQ(view.fileRequests.size(), 5u);
    EXPECT_TRUE(view.fileRequests[0].save);
    EXPECT_EQ(view.fileRequests[0].defaultExtension, "bpk");
    EXPECT_TRUE(view.fileRequests[1].multiSelect);

    CarPackage exported;
    std::string error;
    ASSERT_TRUE(LoadCarPackage(out, exported, error)) << error;
    std::vector<std::string> names;
    for (const CarPackageEntry& e : exported.entries)
        names.push_back(std::to_string(e.kind) + " " + e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"0 carinfo.bca", "0 preview.bmp", "0 textures\\redwing.tga",
                                               "0 version.txt", "1 Sounds\\a.wav", "1 Sounds\\b.wav"}));
}

// A car whose folder went away after the list was filled is not exported:
// the error names the folder, and no package is written.
TEST_F(CarKeeperDialogTest, ExportOfACarWhoseFolderWentAwayWritesNothing)
{
    dir.Write("game/Sounds/a.wav", "aaa");
    ASSERT_TRUE(view.Select("Red Wing"));
    std::filesystem::remove_all(cars() + "red_wing_(1_2)");
    const std::string out = dir / "out.bpk";
    view.answers = {true, false};
    view.files = {std::vector<std::string>{out}, std::vector<std::string>{dir / "game/Sounds/a.wav"}};
    dialog->OnCommand(IDC_EXPORT);
    EXPECT_EQ(Errors(), std::vector<std::string>{"The car cannot be packed: " + cars() +
                                                 "red_wing_(1_2)/: No such file or directory\n"
                                                 "No package was written."});
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(out));
}

// The question stops after 20 selections, even when the user keeps answering Yes.
TEST_F(CarKeeperDialogTest, ExportTakesAtMostTwentySelections)
{
    ASSERT_TRUE(view.Select("Red Wing"));
    const std::string out = dir / "out.bpk";
    view.answers.assign(25, true);
    view.files.push_back(std::vector<std::string>{out});
    for (int i = 0; i < 25; ++i) {
        const std::string sound = "game/Sounds/a" + std::to_string(i) + ".wav";
        dir.Write(sound, "aaa");
        view.files.push_back(std::vector<std::string>{dir / sound});
    }
    dialog->OnCommand(IDC_EXPORT);
    EXPECT_EQ(view.questions.size(), 20u);
    CarPackage exported;
    std::string error;
    ASSERT_TRUE(LoadCarPackage(out, exported, error)) << error;
    EXPECT_EQ(exported.entries.size(), 4u + 20u);
}

// A refused export writes no package, and its message says so: the file chosen
// stays as it was. A link to nothing in the car folder, which a listing shows,
// is named as what it is.
TEST_F(CarKeeperDialogTest, FailedExportIsReportedNotConfirmed)
{
    ASSERT_EQ(mkfifo((dir / "pipe.bpk").c_str(), 0600), 0);
    dir.Write("old.bpk", "an old package");
    const std::string red = cars() + "red_wing_(1_2)/";
    const struct {
        const char* what;
        std::string package;
        bool linkToNothing;  // textures/gone.tga in the car folder
        std::string error;
    } cases[] = {
        {"no such folder", dir / "no/such/folder/out.bpk", false,
         dir / "no/such/folder/out.bpk: No such file or directory"},
        {"a pipe", dir / "pipe.bpk", false, dir / "pipe.bpk is a named pipe, not a file"},
        {"a link to nothing", dir / "old.bpk", true,
         red + "textures/gone.tga is a symbolic link that leads to nothing"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(red + "textures/gone.tga");
        if (c.linkToNothing)
            std::filesystem::create_symlink("lost.tga", red + "textures/gone.tga");
        view.messages.clear();
        ASSERT_TRUE(view.Select("Red Wing"));
        view.files = {std::vector<std::string>{c.package}};
        dialog->OnCommand(IDC_EXPORT);
        EXPECT_EQ(Errors(), std::vector<std::string>{c.error + "\nNo package was written."}) << c.what;
        EXPECT_EQ(view.messages.size(), 1u) << c.what;
    }
    struct stat st {};
    EXPECT_TRUE(lstat((dir / "pipe.bpk").c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
    EXPECT_EQ(dir.Read("old.bpk"), "an old package");
    EXPECT_FALSE(std::filesystem::exists(dir / "no"));
}

// A cancelled folder browser leaves no game folder (or one that is gone): a
// loaded car is not installed anywhere, nothing is removed, and the dialog says why.
TEST(CarKeeperWithoutGameFolder, InstallAndRemoveAreRefused)
{
    for (const char* gameFolder : {"", "gone"}) {
        ScratchDir dir;
        const std::string package = WriteSampleCars(dir / "elsewhere");
        // Relative names would land in the current folder: that is the scratch folder here.
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(dir.Path());
        const std::string folder = *gameFolder ? dir / gameFolder : "";
        FakeView view;
        CarKeeperDialog dialog(view, folder, dir / "temp");
        dialog.OnInitDialog();
        EXPECT_FALSE(dialog.HasGameFolder()) << gameFolder;
        EXPECT_TRUE(view.list.empty());
        view.files.push_back(std::vector<std::string>{package});
        dialog.OnCommand(IDC_LOAD);
        EXPECT_EQ(view.Text(IDC_NAME), "Blue Streak");
        view.answers = {true, true, true};
        for (int control : {IDC_IMPORT, IDC_REMOVE}) {
            view.messages.clear();
            dialog.OnCommand(control);
            ASSERT_EQ(view.messages.size(), 1u) << control;
            EXPECT_EQ(view.messages[0].text, "No Brakkon installation folder was picked! Restart Car Keeper and pick "
                                             "the folder to install or remove cars.");
            EXPECT_EQ(view.messages[0].caption, "Error");
            EXPECT_EQ(view.messages[0].kind, MessageKind::Error);
        }
        EXPECT_TRUE(view.questions.empty());
        std::filesystem::current_path(previous);
        std::vector<std::string> made;
        for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
            made.push_back(e.path().filename().string());
        std::sort(made.begin(), made.end());
        EXPECT_EQ(made, (std::vector<std::string>{"elsewhere", "temp"})) << gameFolder;
        EXPECT_FALSE(std::filesystem::exists("/trkdata"));
    }
}

TEST(LoadSettings, ReadsTheGameFolderOrAsksForIt)
{
    ScratchDir dir;
    dir.Write("Brakkon Game/TrkData/Cars/.keep", "");
    FakeView view;
    dir.Write("carkeep.cfg", dir / "Brakkon Game");
    EXPECT_EQ(LoadSettings(dir / "carkeep.cfg", view), dir / "Brakkon Game");
    EXPECT_TRUE(view.pickerTitles.empty());

    std::filesystem::remove(dir / "carkeep.cfg");
    view.pickedFolder = dir / "Brakkon Game";
    EXPECT_EQ(LoadSettings(dir / "carkeep.cfg", view), dir / "Brakkon Game");
    EXPECT_EQ(view.pickerTitles, std::vector<std::string>{"Please pick Brakkon installation folder!"});
    EXPECT_EQ(dir.Read("carkeep.cfg"), dir / "Brakkon Game");

    // A folder that is gone brings the picker back; cancelling keeps the text.
    dir.Write("carkeep.cfg", dir / "gone");
    view.pickedFolder.reset();
    EXPECT_EQ(LoadSettings(dir / "carkeep.cfg", view), dir / "gone");
    EXPECT_EQ(view.pickerTitles.size(), 2u);
    EXPECT_EQ(dir.Read("carkeep.cfg"), dir / "gone");
}

// A carkeep.cfg that is there but cannot be read (a pipe, a device, a folder)
// is reported by what it is, the folder browser comes up, and the file is
// kept as it is.
TEST(LoadSettings, AnUnreadableFileIsReportedAndKept)
{
    ScratchDir dir;
    dir.Write("Brakkon Game/TrkData/Cars/.keep", "");
    std::vector<NodeInPlace> nodes = PipeAndDeviceNamed(dir.Path(), "carkeep.cfg");
    std::filesystem::create_directories(dir / "folder/carkeep.cfg");
    nodes.push_back({dir / "folder/carkeep.cfg", "a folder"});
    for (const NodeInPlace& node : nodes) {
        FakeView view;
        view.pickedFolder = dir / "Brakkon Game";
        EXPECT_EQ(LoadSettings(node.path, view), dir / "Brakkon Game");
        ASSERT_EQ(view.messages.size(), 1u) << node.path;
        EXPECT_EQ(view.messages[0].text, node.path + " is " + node.kind + ", not a file");
        EXPECT_EQ(view.messages[0].caption, "Error");
        EXPECT_EQ(view.messages[0].kind, MessageKind::Error);
        EXPECT_EQ(view.pickerTitles.size(), 1u);
        struct stat st {};
        EXPECT_TRUE(lstat(node.path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) << node.path;
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir / "folder/carkeep.cfg"));
}

// carkeep.cfg is read for its first line and no further: a file past the bound
// it once had (4 MB; here a hole of zeros or lines after the folder) names its
// folder. A first line longer than any path names none: the folder browser
// asks, and the file is replaced only by a folder picked.
TEST(LoadSettings, OnlyTheFirstLineIsRead)
{
    ScratchDir dir;
    dir.Write("Brakkon Game/TrkData/Cars/.keep", "");
    const std::string game = dir / "Brakkon Game";
    const std::string lines(size_t{5} << 20, '\n');
    const std::string tooLong(PATH_MAX, 'a');
    const struct {
        const char* what;
        std::string head;
        uint64_t size;
        bool asks;
    } cases[] = {
        {"a hole after the folder", game, (uint64_t{4} << 30) + 1, false},
        {"lines after the folder", game + "\r\n" + lines, 0, false},
        {"a first line longer than a path", tooLong + "\r\n" + game, 0, true},
        {"a first line longer than a path, then a hole", tooLong, (uint64_t{4} << 30) + 1, true},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteSparseFile(dir / "carkeep.cfg", {c.head.begin(), c.head.end()},
                                    std::max<uint64_t>(c.size, c.head.size())));
        const uint64_t size = std::filesystem::file_size(dir / "carkeep.cfg");
        FakeView view;
        EXPECT_EQ(LoadSettings(dir / "carkeep.cfg", view), c.asks ? "" : game) << c.what;
        EXPECT_EQ(view.pickerTitles.size(), c.asks ? 1u : 0u) << c.what;
        EXPECT_TRUE(view.messages.empty()) << c.what;
        EXPECT_EQ(std::filesystem::file_size(dir / "carkeep.cfg"), size) << c.what;
        if (c.asks) {
            view.pickedFolder = game;
            EXPECT_EQ(LoadSettings(dir / "carkeep.cfg", view), game) << c.what;
            ASSERT_EQ(std::filesystem::file_size(dir / "carkeep.cfg"), game.size()) << c.what;
            EXPECT_EQ(dir.Read("carkeep.cfg"), game) << c.what;
        }
    }
}

// A carkeep.cfg of one long line without a line end (its rest a hole of
// zeros) is read no further than a path, and never held: the line names no
// folder, the folder browser asks, and the file stays as it is.
TEST(LoadSettings, NoLineIsHeldWhole)
{
    if (!CanWatchTheHeap())
        GTEST_SKIP() << "the allocations are watched through the address sanitizer's allocator";
    ScratchDir dir;
    const std::string tooLong(PATH_MAX, 'a');
    ASSERT_TRUE(WriteSparseFile(dir / "carkeep.cfg", {tooLong.begin(), tooLong.end()}, LONG_LINE_BYTES));
    FakeView view;
    std::string folder = "old";
    EXPECT_LT(WatchTheHeap([&] { folder = LoadSettings(dir / "carkeep.cfg", view); }).peakLiveBytes,
              FAR_BELOW_THE_LINE);
    EXPECT_EQ(folder, "");
    EXPECT_EQ(view.pickerTitles.size(), 1u);
    EXPECT_TRUE(view.messages.empty());
    EXPECT_EQ(std::filesystem::file_size(dir / "carkeep.cfg"), LONG_LINE_BYTES);
}

// A carkeep.cfg that is a link to nothing is a settings file not yet made:
// no error, the folder browser asks, and the answer is saved where the link
// leads (the link stays).
TEST(LoadSettings, ALinkToNothingIsNoFileYet)
{
    ScratchDir dir;
    dir.Write("Brakkon Game/TrkData/Cars/.keep", "");
    std::filesystem::create_directories(dir / "settings");
    std::filesystem::create_symlink(dir / "settings/carkeep.cfg", dir / "carkeep.cfg");
    FakeView view;
    view.pickedFolder = dir / "Brakkon Game";
    EXPECT_EQ(LoadSettings(dir / "carkeep.cfg", view), dir / "Brakkon Game");
    EXPECT_TRUE(view.messages.empty()) << view.messages.at(0).text;
    EXPECT_EQ(view.pickerTitles.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "carkeep.cfg"));
    EXPECT_EQ(dir.Read("settings/carkeep.cfg"), dir / "Brakkon Game");
    EXPECT_EQ(LoadSettings(dir / "carkeep.cfg", view), dir / "Brakkon Game");
    EXPECT_EQ(view.pickerTitles.size(), 1u);
}

TEST(LoadSettings, TheGameFolderEndsAtANulByte)
{
    // The bytes after it would make the program name another folder than the system sees.
    ScratchDir dir;
    dir.Write("Brakkon Game/TrkData/Cars/.keep", "");
    FakeView view;
    dir.Write("carkeep.cfg", dir / "Brakkon Game" + std::string("\0/elsewhere", 11));
    EXPECT_EQ(LoadSettings(dir / "carkeep.cfg", view), dir / "Brakkon Game");
    EXPECT_TRUE(view.pickerTitles.empty());
}
