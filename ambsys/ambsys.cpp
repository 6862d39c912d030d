/*
 * Builds the list of times of day at construction. It lists the .amb files of TEXTURES/AMBIENCE,
 * reads each one into an entry in listing order, and replaces a display name wherever
 * gametext/settings.txt has the lower-cased file name. ChooseAmbience hands a chosen entry's
 * set-up to the renderer, or asks for the renderer's default. Current holds the chosen name, and
 * the index and lookup methods compare it against the file names. The localization and the
 * renderer must exist before construction.
 */
#include "ambsys.h"

#include "fatalerror.h"
#include "fileopen.h"
#include "locengine.h"
#include "logfile.h"
#include "nativepath.h"
#include "path.h"

#include <ctime>

namespace {

bool IsAmbienceFile(const std::string& name)
{
    // Requires more than the four characters, so a file named just ".amb" is left out; the
    // extension is matched in any case, and directories are skipped.
    return name.size() > 4 && SameNameIgnoringCase(name.substr(name.size() - 4), ".amb") && !IsDirectory(name);
}

}  // namespace

AmbienceSystem::AmbienceSystem()
{
    if (!(BKLocalize != nullptr))
        AssertFailed("BKLocalize != NULL", BKSourceName(__FILE__), __LINE__);
    if (!(BKRender != nullptr))
        AssertFailed("BKRender != NULL", BKSourceName(__FILE__), __LINE__);
    WriteLog("Load ambience system...\n");
    BKDir->ChangeDir("TEXTURES/AMBIENCE");
    std::vector<std::string> files;
    for (const std::string& entry : ListDirectory("."))
        if (IsAmbienceFile(entry))
            files.push_back(entry);
    if (files.empty())
        ErrorMessage("Error in ambience system!\nNo times of day files found in folder 'textures\\ambience'!",
                     BKSourceName(__FILE__), __LINE__);
    // Entries is sized before reading so that each file fills its own slot by index.
    Entries.resize(files.size());
    NumAmbiences = static_cast<int16_t>(files.size());
    for (size_t i = 0; i < files.size(); ++i)
        ReadAmbienceFile(files[i], Entries[i]);
    for (AMBIENCE_ENTRY& entry : Entries) {
        const String key = StringToLower(entry.FileName);
        if (BKLocalize->HasLocalizedString("gametext/settings.txt", key.c_str()))
            entry.DisplayName = BKLocalize->GetLocalizedString("gametext/settings.txt", key.c_str());
    }
    // Current already holds "DEFAULT", so this call returns at its first check without calling the
    // renderer.
    ChooseAmbience("DEFAULT");
    WriteLog("AmbienceSystem created: ");
    WriteLogNumber(NumAmbiences);
    WriteLog(" times of day available\n\n");
}

AmbienceSystem::~AmbienceSystem()
{
    if (BKRender)
        BKRender->SetDefaultAmbience();
    Entries.clear();
    WriteLog("AmbienceSystem shut down\n");
}

void AmbienceSystem::ReadAmbienceFile(const String& fileName, AMBIENCE_ENTRY& entry)
{
    // The directory is set on every read because the name is resolved relative to it.
    BKDir->ChangeDir("TEXTURES/AMBIENCE");
    entry.FileName = fileName;
    std::string error;
    std::FILE* stream = OpenFileStream(ResolvePath(fileName), "r", error);
    if (!stream) {
        // A missing file is reported, and its entry keeps only its file name.
        FileMissingError(fileName);
        return;
    }
    TextReader in(stream);
    ReadAmbienceText(in, entry);
    std::fclose(stream);
}

void AmbienceSystem::ChooseAmbience(const String& requested)
{
    String name = requested;
    // Asking again for the current name does nothing, so the set-up is not re-applied.
    if (name == Current)
        return;
    Current = name;
    WriteLog("Choosing ambience '" + name + "'\n");
    if (name == "DEFAULT") {
        BKRender->SetDefaultAmbience();
        return;
    }
    if (name == "RANDOM") {
        // Index = current time in seconds modulo the count: time 1000003 with 4 entries gives
        // entry 3. Current takes the picked file name, so a later "RANDOM" picks again.
        const AMBIENCE_ENTRY& pick = Entries[static_cast<size_t>(std::time(nullptr) % NumAmbiences)];
        name = pick.FileName;
        Current = name;
    }
    // File names must match exactly as strings; when none does, the error is reported and Current
    // keeps the unmatched name.
    for (const AMBIENCE_ENTRY& e : Entries)
        if (e.FileName == name) {
            BKRender->ApplyLightingSetup(e.Lighting, e.SetupValues, e.Gamma, e.Fog, e.Specular, e.LastPair, e.SkyName,
                                         e.GammaTexture);
            return;
        }
    ErrorMessageString("Error in ambience system!\nThe preferred time of day isnt available!", "file", name,
                       BKSourceName(__FILE__), __LINE__);
}

int16_t AmbienceSystem::GetCurrentAmbienceIndex() const
{
    for (size_t i = 0; i < Entries.size(); ++i)
        if (Entries[i].FileName == Current)
            return static_cast<int16_t>(i);
    // Reached when Current is not a file name, as with "DEFAULT"; the result is then -1.
    ErrorMessage("Error in ambience system!\nYou probably requested the ambience number for 'DEFAULT'.",
                 BKSourceName(__FILE__), __LINE__);
    return -1;
}

bool AmbienceSystem::IsAmbienceAvailable(const String& name) const
{
    if (name == "DEFAULT" || name == "RANDOM")
        return true;
    for (const AMBIENCE_ENTRY& e : Entries)
        if (e.FileName == name)
            return true;
    return false;
}

const AMBIENCE_ENTRY& AmbienceSystem::GetAmbience(int16_t amb) const
{
    if (!(amb >= 0 && amb < NumAmbiences))
        AssertFailed("amb >= 0 && amb < NumAmbiences", BKSourceName(__FILE__), __LINE__);
    // at() throws std::out_of_range if the index is still bad after the assert.
    return Entries.at(static_cast<size_t>(amb));
}
