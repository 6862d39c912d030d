#include "carkeeperdialog.h"

#include <cstdio>

#include "carfiles.h"
#include "filesave.h"
#include "foldertree.h"
#include "linereader.h"
#include "nativepath.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The most of carkeep.cfg's first line that is read: the longest path the
// system takes (without its NUL). A longer line names no folder.
constexpr size_t CARKEEP_CFG_FOLDER_MOST = PATH_MAX - 1;

const char* const TEXT_NOTHING_LOADED = "No new car is loaded. Nothing to import!";
const char* const STAGING_SUFFIX = ".loading";
const char* const TEXT_NO_CARINFO = "No \"carinfo.bca\" was found in this package!";
const char* const TEXT_NO_SELECTION = "No vehicle selected!";
const char* const TEXT_REMOVE_BUILTIN = "This car is part of the original game and cannot be removed!";
const char* const TEXT_EXPORT_BUILTIN = "This vehicle is part of the original game and cannot be exported!";
const char* const TEXT_OUTSIDE_GAME = "This File cannot be exported with the car!";
const char* const TEXT_NO_GAME_FOLDER =
    "No Brakkon installation folder was picked! Restart Car Keeper and pick the folder to install or remove cars.";
const char* const TEXT_CAR_INSTALLED_QUESTION = "This Car is Installed, overwrite ?";
const char* const TEXT_NOT_LOADED = "The package was not loaded.";
const char* const TEXT_LOADED_CAR_GONE = "The car loaded before is no longer loaded.";
const char* const TEXT_NOTHING_INSTALLED = "Nothing was installed.";
const char* const TEXT_INSTALL_UNDONE = "The install was undone: nothing was installed.";
const char* const TEXT_INSTALL_STOPPED = "The install was stopped.";
const char* const TEXT_NO_PACKAGE_WRITTEN = "No package was written.";
const char* const TEXT_ADDITIONAL_QUESTION =
    "Do you like to add any additional files to the car package that are not contained in the car's folder? "
    "Press YES to add more files. Press NO to close file selection and create the package.";

// The folder ending in one '/'; no folder ("") stays none.
std::string WithSlash(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (!folder.empty() && folder != "/")
        folder += '/';
    return folder;
}

bool IsFolder(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Whether a folder of the cars folder (ending in '/') holds an installed car:
// the rule of the car list, which shows a car whose car information file can
// be read. A folder without one (a removed car's folder that kept a dot-file)
// holds none. name receives the name line.
bool HoldsCar(const std::string& folder, std::string& name)
{
    return IsFolder(ResolvePath(folder)) && ReadCarName(folder, name);
}

// Whether an install of the package into a folder (ending in '/') could
// overwrite a file of the modder's there: the folder holds files (but for the
// names beginning with "." that a remove leaves), or a car file of the
// package stands there already, a dot-file too.
bool InstallMeetsFiles(const std::string& folder, const std::string& package)
{
    const std::string found = ResolvePath(folder);
    if (!IsFolder(found))
        return false;
    std::vector<CarPackageEntry> files;
    ListFolderFiles(files, found + "/", "");
    if (!files.empty())
        return true;
    // A package that cannot be read is refused by the extraction that follows.
    CarPackage loaded;
    std::string error;
    if (!LoadCarPackage(package, loaded, error))
        return false;
    struct stat st;
    for (const CarPackageEntry& entry : loaded.entries)
        if (entry.kind == CARPACKAGE_CAR_FILE &&
            lstat(ResolvePath(found + "/" + NativeSeparators(entry.name)).c_str(), &st) == 0)
            return true;
    return false;
}

// The question before an install into a folder that holds files but no car.
std::string FolderHoldsFilesQuestion(const std::string& folder)
{
    return "The folder " + folder + " holds files but no installed Car, overwrite ?";
}

// The last name of a path, without the '/' after it.
std::string LastComponent(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path.substr(path.find_last_of('/') + 1);
}

// The folder and the folders on the way to it, made when missing; false with
// the first that cannot be made and the system's reason in error.
bool MakeFolders(const std::string& folder, std::string& error)
{
    std::string path;
    for (size_t i = 0; i < folder.size(); ++i) {
        path.push_back(folder[i]);
        if ((folder[i] == '/' || i + 1 == folder.size()) && path != "/" && !IsFolder(path) &&
            mkdir(path.c_str(), 0755) != 0) {
            error = path + ": the folder cannot be created (" + std::strerror(errno) + ")";
            return false;
        }
    }
    return true;
}

}  // namespace

std::string LoadSettings(const std::string& configFile, CarKeeperView& view)
{
    std::string folder;
    std::string error;
    LineReader config;
    const bool haveConfig = config.Open(ResolvePath(configFile), error);
    // The first line, ending at a NUL byte like the name the system sees: the
    // bytes after one would name another folder to the program than to the
    // system. No more of it is read than a path can be long.
    bool tooLong = false;
    if (haveConfig) {
        config.Next(folder, CARKEEP_CFG_FOLDER_MOST);
        const size_t nul = folder.find('\0');
        tooLong = nul == std::string::npos && config.Cut();
        folder = tooLong ? "" : folder.substr(0, nul);
    }
    // One that is there but cannot be read is said so and kept as it is.
    const bool unreadable = (!haveConfig && !NothingThere(configFile)) || config.Failed(error);
    if (unreadable) {
        view.ShowMessage(error, "Error", MessageKind::Error);
        folder.clear();
    }
    if (unreadable || folder.empty() || !IsDirectory(folder)) {
        const bool picked = view.PickFolder("Please pick Brakkon installation folder!", folder);
        // A first line too long for a folder is kept unless a folder replaces it.
        if (!unreadable && (picked || !tooLong))
            SaveFileWhole(configFile, folder.data(), folder.size(), error);
    }
    return folder;
}

std::string CarFolderName(const std::string& name, const std::string& version)
{
    auto clean = [](std::string s) {
        for (char& c : s) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (c == ' ' || c == '.' || c == '/' || c == '\\')
                c = '_';
        }
        return s;
    };
    return clean(name) + "_(" + clean(version) + ")";
}

CarKeeperDialog::CarKeeperDialog(CarKeeperView& view, const std::string& gameFolder, const std::string& tempFolder)
    : view_(view), gameFolder_(WithSlash(gameFolder)), tempFolder_(WithSlash(tempFolder))
{}

bool CarKeeperDialog::HasGameFolder() const { return !gameFolder_.empty() && IsFolder(gameFolder_); }

bool CarKeeperDialog::RefuseWithoutGameFolder()
{
    if (HasGameFolder())
        return false;
    ShowError(TEXT_NO_GAME_FOLDER);
    return true;
}

std::string CarKeeperDialog::CarsFolder() const { return ResolvePath(gameFolder_ + "trkdata/cars") + "/"; }

void CarKeeperDialog::OnInitDialog() { FillCarList(); }

void CarKeeperDialog::OnCommand(int control)
{
    switch (control) {
    case IDC_LOAD: OnLoad(); break;
    case IDC_PREVIEW: OnPreview(); break;
    case IDC_IMPORT: OnImport(); break;
    case IDC_REMOVE: OnRemove(); break;
    case IDC_EXPORT: OnExport(); break;
    case IDC_CARLIST: OnSelectionChanged(); break;
    default: break;
    }
}

void CarKeeperDialog::ShowError(const std::string& text) { view_.ShowMessage(text, "Error", MessageKind::Error); }

void CarKeeperDialog::FillCarList()
{
    view_.ResetList();
    registry_.Clear();
    listIds_.clear();
    if (!HasGameFolder())
        return;
    std::string cars = CarsFolder();
    for (const std::string& entry : ListDirectory(cars)) {
        std::string folder = cars + entry + "/";
        std::string name, version, comment;
        if (!HoldsCar(folder, name))
            continue;
        bool builtIn = IsBuiltInCar(name);
        ReadCarVersion(folder, version, comment);
        view_.AddListItem(name + " (" + version + ")");
        listIds_.push_back(registry_.Add(folder, builtIn));
    }
}

void CarKeeperDialog::ShowPreviewOf(const std::string& folder)
{
    PreviewImage image;
    view_.ShowPreview(LoadPreviewBitmap(folder + "preview.bmp", image) ? &image : nullptr);
}

void CarKeeperDialog::ShowLoadedCar()
{
    std::string name, version, comment, error;
    ReadCarName(tempFolder_, name);
    if (!ReadCarVersion(tempFolder_, version, comment, &error))
        ShowError(error);
    // Installed when the folder an import makes for it holds the car, as the car list sees it.
    const std::string installed = HasGameFolder() ? CarsFolder() + CarFolderName(name, version) : "";
    std::string installedName;
    const bool isInstalled = !installed.empty() && HoldsCar(installed + "/", installedName);
    view_.SetControlText(IDC_NAME, name);
    view_.SetControlText(IDC_STATUS, isInstalled ? "Installed" : "Not Installed");
    view_.SetControlText(IDC_VERSION, version);
    view_.SetControlText(IDC_COMMENT, comment);
    view_.SetControlText(IDC_FOLDER, isInstalled ? LastComponent(ResolvePath(installed)) : "-");
    ShowPreviewOf(tempFolder_);
}

bool CarKeeperDialog::ReadLoadedCarName(std::string& name)
{
    std::string error;
    if (ReadCarName(tempFolder_, name, &error))
        return true;
    ShowError(error.empty() ? TEXT_NO_CARINFO : error);
    return false;
}

bool CarKeeperDialog::AskOverwrite(const std::string& target)
{
    return view_.AskYesNo("An additional file to be extracted from the car archive already exists (" + target +
                              ")! Do you want to overwrite it?",
                          "Car package extraction");
}

bool CarKeeperDialog::ExtractPackage(const std::string& package, const std::string& carBase,
                                     const std::string& additionalBase, std::string& error, CarExtraction* done)
{
    return ExtractCarPackage(
        package, carBase, additionalBase, [this](const std::string& target) { return AskOverwrite(target); }, error,
        done);
}

void CarKeeperDialog::OnLoad()
{
    FileDialogRequest request;
    request.initialName = "*.bpk";
    request.filters = {{"Brakkon Cars(*.bpk)", "*.bpk"}, {"All files(*.*)", "*.*"}};
    request.defaultExtension = "bpk";
    std::vector<std::string> paths;
    if (!view_.ChooseFile(request, paths) || paths.empty())
        return;

    // A package that cannot be used leaves the loaded one as it is.
    CarPackage package;
    std::string error;
    if (!LoadCarPackage(paths[0], package, error)) {
        ShowError(error);
        return;
    }
    // Unpacked beside the loaded one first: a package that fails to extract
    // leaves the loaded one in place.
    const std::string temp = tempFolder_.substr(0, tempFolder_.size() - 1);
    const std::string staging = temp + STAGING_SUFFIX + "/";
    DeleteFolderTree(staging);
    if (!MakeFolders(staging, error) || !ExtractPackage(paths[0], staging, staging, error)) {
        DeleteFolderTree(staging);
        ShowError(error + "\n" + TEXT_NOT_LOADED);
        return;
    }
    DeleteFolderTree(tempFolder_);
    if (std::rename(staging.substr(0, staging.size() - 1).c_str(), temp.c_str()) != 0) {
        DeleteFolderTree(staging);
        // The car loaded before was deleted with the temporary folder.
        if (!MakeFolders(tempFolder_, error) || !ExtractPackage(paths[0], tempFolder_, tempFolder_, error)) {
            ForgetLoadedCar();
            ShowError(error + "\n" + TEXT_NOT_LOADED + "\n" + TEXT_LOADED_CAR_GONE);
            return;
        }
    }
    packagePath_ = paths[0];
    view_.SetControlText(IDC_PACKAGE, packagePath_);

    std::string name;
    if (!ReadLoadedCarName(name))
        return;
    ShowLoadedCar();
    view_.EnableControl(IDC_IMPORT, true);
    view_.EnableControl(IDC_PREVIEW, true);
}

void CarKeeperDialog::ForgetLoadedCar()
{
    packagePath_.clear();
    view_.SetControlText(IDC_PACKAGE, "-");
    ClearCarFields();
    view_.EnableControl(IDC_IMPORT, false);
    view_.EnableControl(IDC_PREVIEW, false);
}

void CarKeeperDialog::ClearCarFields()
{
    for (int control : {IDC_NAME, IDC_VERSION, IDC_COMMENT, IDC_STATUS})
        view_.SetControlText(control, "");
    view_.SetControlText(IDC_FOLDER, "-");
    view_.ShowPreview(nullptr);
}

void CarKeeperDialog::OnPreview()
{
    if (packagePath_.empty()) {
        ShowError(TEXT_NOTHING_LOADED);
        return;
    }
    std::string name;
    if (!ReadCarName(tempFolder_, name))
        return;
    ShowLoadedCar();
}

void CarKeeperDialog::OnImport()
{
    if (RefuseWithoutGameFolder())
        return;
    if (packagePath_.empty()) {
        ShowError(TEXT_NOTHING_LOADED);
        return;
    }
    std::string name, version, comment, error;
    if (!ReadLoadedCarName(name))
        return;
    // A version that cannot be read would name the car's folder wrongly.
    if (!ReadCarVersion(tempFolder_, version, comment, &error)) {
        ShowError(error);
        return;
    }
    std::string folderName = CarFolderName(name, version);
    std::string cars = CarsFolder();
    std::string target = cars + folderName + "/";
    bool created = false;
    // No file of a folder that is there is overwritten unasked: the car's
    // files, or files of no car. A folder that holds only what a remove left
    // of a car (names beginning with "."), none of which the package
    // writes, is taken as it is.
    std::string installedName;
    if (HoldsCar(target, installedName)) {
        if (!view_.AskYesNo(TEXT_CAR_INSTALLED_QUESTION, "Question"))
            return;
    } else if (InstallMeetsFiles(target, packagePath_) &&
               !view_.AskYesNo(FolderHoldsFilesQuestion(ResolvePath(cars + folderName)), "Question")) {
        return;
    }
    if (PathExists(cars + folderName)) {
        target = ResolvePath(cars + folderName) + "/";
    } else {
        if (!MakeFolders(target, error)) {
            ShowError(error + "\n" + TEXT_NOTHING_INSTALLED);
            return;
        }
        created = true;
    }
    CarExtraction extraction;
    if (!ExtractPackage(packagePath_, target, gameFolder_, error, &extraction)) {
        if (created)
            rmdir(target.c_str());
        ShowError(error + "\n" + (extraction.UndoneWhole() ? TEXT_INSTALL_UNDONE : TEXT_INSTALL_STOPPED));
        return;
    }
    if (!RetargetCarInfo(target, folderName, error)) {
        // Like every other late failure: nothing of the car stays behind.
        std::string problem;
        const bool undone = extraction.Undo(&problem);
        if (created)
            rmdir(target.c_str());
        ShowError(error + "\n" + (undone ? TEXT_INSTALL_UNDONE : problem + "\n" + TEXT_INSTALL_STOPPED));
    } else {
        ReadCarName(target, name);
        view_.ShowMessage(name + " imported to Brakkon succesfully!", "Information", MessageKind::Information);
    }
    FillCarList();
    // The panel shows the loaded car as it now is.
    ShowLoadedCar();
}

void CarKeeperDialog::OnRemove()
{
    if (RefuseWithoutGameFolder())
        return;
    int line = view_.ListSelection();
    if (line < 0 || line >= static_cast<int>(listIds_.size())) {
        ShowError(TEXT_NO_SELECTION);
        return;
    }
    int id = listIds_[line];
    if (registry_.IsBuiltIn(id)) {
        ShowError(TEXT_REMOVE_BUILTIN);
        return;
    }
    if (!view_.AskYesNo("Do you really want to remove this car? Its car folder will be deleted.", "Uninstall vehicle"))
        return;
    // A car that could not be deleted (a folder the user may not write) is
    // not shown as removed: the list shows what is left of it.
    std::string problem;
    if (const std::string* folder = registry_.GetFolder(id); folder && !DeleteFolderTree(*folder, &problem)) {
        ShowError("The car folder cannot be deleted: " + problem);
        FillCarList();
        return;
    }
    view_.DeleteListItem(line);
    listIds_.erase(listIds_.begin() + line);
    registry_.Remove(id);
    ClearCarFields();
    view_.EnableControl(IDC_EXPORT, false);
    view_.EnableControl(IDC_REMOVE, false);
}

void CarKeeperDialog::OnExport()
{
    int line = view_.ListSelection();
    if (line < 0 || line >= static_cast<int>(listIds_.size())) {
        ShowError(TEXT_NO_SELECTION);
        return;
    }
    int id = listIds_[line];
    if (registry_.IsBuiltIn(id)) {
        ShowError(TEXT_EXPORT_BUILTIN);
        return;
    }
    FileDialogRequest save;
    save.save = true;
    save.initialName = "*.bpk";
    save.filters = {{"Brakkon Cars (*.bpk)", "*.bpk"}, {"All files (*.*)", "*.*"}};
    save.defaultExtension = "bpk";
    std::vector<std::string> paths;
    if (!view_.ChooseFile(save, paths) || paths.empty())
        return;
    std::string packageName = paths[0];

    AdditionalFiles additional;
    FileDialogRequest pick;
    pick.multiSelect = true;
    pick.filters = {{"All Files (*.*)", "*.*"}};
    while (static_cast<int>(additional.selections.size()) < ADDITIONAL_FILES_MAX) {
        if (!view_.AskYesNo(TEXT_ADDITIONAL_QUESTION, "Additional files"))
            break;
        std::vector<std::string> files;
        if (!view_.ChooseFile(pick, files) || files.empty())
            continue;
        bool inside = true;
        for (const std::string& file : files)
            inside = inside && file.compare(0, gameFolder_.size(), gameFolder_) == 0;
        if (!inside) {
            ShowError(TEXT_OUTSIDE_GAME);
            continue;
        }
        additional.selections.push_back(files);
    }

    const std::string* folder = registry_.GetFolder(id);
    std::string error;
    // Every refusal comes before the package is written: the file chosen stays as it was.
    if (!folder || !WriteCarPackage(packageName, *folder, gameFolder_, additional, error)) {
        ShowError(error + "\n" + TEXT_NO_PACKAGE_WRITTEN);
        return;
    }
    view_.ShowMessage("Car exported correctly to " + packageName, "Information", MessageKind::Information);
}

void CarKeeperDialog::OnSelectionChanged()
{
    int line = view_.ListSelection();
    if (line < 0 || line >= static_cast<int>(listIds_.size()))
        return;
    const std::string* found = registry_.GetFolder(listIds_[line]);
    if (!found)
        return;
    std::string folder = *found;
    std::string name, version, comment, error;
    ReadCarName(folder, name);
    IsBuiltInCar(name);
    const bool versionRead = ReadCarVersion(folder, version, comment, &error);
    view_.SetControlText(IDC_NAME, name);
    view_.SetControlText(IDC_VERSION, version);
    view_.SetControlText(IDC_COMMENT, comment);
    view_.SetControlText(IDC_STATUS, "Installed");
    view_.SetControlText(IDC_FOLDER, LastComponent(folder));
    view_.EnableControl(IDC_EXPORT, true);
    view_.EnableControl(IDC_REMOVE, true);
    ShowPreviewOf(folder);
    if (!versionRead)
        ShowError(error);
}
