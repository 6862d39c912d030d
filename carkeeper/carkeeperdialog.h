#pragma once
// The Car Keeper dialog: lists the cars installed in the game folder, loads a
// car package into the temporary folder and shows it, installs the loaded car
// into a folder of its own, removes installed add-on cars and exports an
// installed car with additional files into a new package.

#include "carkeeperview.h"
#include "carpackage.h"
#include "carregistry.h"

#include <string>
#include <vector>

// The game folder from carkeep.cfg (the file's first line, up to a NUL byte).
// When the file is missing or names no folder, the folder browser asks for it
// and the answer is written to carkeep.cfg (also when the browser was cancelled).
std::string LoadSettings(const std::string& configFile, CarKeeperView& view);

class CarKeeperDialog {
public:
    // gameFolder as read from carkeep.cfg; tempFolder is where loaded packages
    // are unpacked (removed and made again by every load).
    CarKeeperDialog(CarKeeperView& view, const std::string& gameFolder, const std::string& tempFolder);

    // The dialog opens: the list of installed cars is filled.
    void OnInitDialog();
    // A button was clicked or the list selection changed.
    void OnCommand(int control);

    // Rebuilds the list and the registry from the cars folder.
    void FillCarList();

    // "" when carkeep.cfg named no folder and the folder browser was cancelled.
    const std::string& GameFolder() const { return gameFolder_; }
    // Whether the game folder is a folder: without it nothing is installed or removed.
    bool HasGameFolder() const;
    // The game's cars folder, where a link there leads, as the game reads it.
    std::string CarsFolder() const;
    const std::string& TempFolder() const { return tempFolder_; }
    const std::string& PackagePath() const { return packagePath_; }

private:
    void OnLoad();
    void OnPreview();
    void OnImport();
    void OnRemove();
    void OnExport();
    void OnSelectionChanged();

    void ShowError(const std::string& text);
    // Says so and answers true when there is no game folder.
    bool RefuseWithoutGameFolder();
    void ShowPreviewOf(const std::string& folder);
    // The loaded car in the panel, installed or not, with its preview.
    void ShowLoadedCar();
    // The name of the loaded car; false, said so, when its carinfo.bca is missing or cannot be read.
    bool ReadLoadedCarName(std::string& name);
    // The loaded package is gone (its files with it): nothing is loaded, as at start.
    void ForgetLoadedCar();
    // Empties the car's fields (the folder shows "-") and its preview.
    void ClearCarFields();
    bool AskOverwrite(const std::string& target);
    // ExtractCarPackage with the dialog's overwrite question.
    bool ExtractPackage(const std::string& package, const std::string& carBase, const std::string& additionalBase,
                        std::string& error, CarExtraction* done = nullptr);

    CarKeeperView& view_;
    std::string gameFolder_;  // ends with '/'
    std::string tempFolder_;  // ends with '/'
    std::string packagePath_;
    CarRegistry registry_;
    std::vector<int> listIds_;  // the registry id of each list line
};

// The folder name a car is installed under: name and version in lower case
// with blanks, '.', '/' and '\' replaced by '_', as name_(version).
std::string CarFolderName(const std::string& name, const std::string& version);
