// The engine settings file "vexelfx.cfg" in the game root: display mode, render
// options, screen format and gamma, 68 bytes little-endian.

#include <sys/stat.h>
#include <unistd.h>

#include "bytereader.h"
#include "bytewriter.h"
#include "engine.h"
#include "enginesettingsfile.h"
#include "fatalerror.h"
#include "filesave.h"
#include "logfile.h"
#include "nativepath.h"
#include "path.h"

// A relative name, resolved after ChangeToRoot, so the file lives in the game root.
static const char* const SETTINGS_FILE = "vexelfx.cfg";

namespace {

void ChangeToRoot()
{
    // Without BKDir the current folder stays, and the file is looked for there.
    if (BKDir)
        BKDir->ChangeDir("ROOT");
}

}  // namespace

void RenderEngine::LoadEngineSettings()
{
    WriteLog("Load engine settings... ");
    ChangeToRoot();
    String path = ResolvePath(SETTINGS_FILE);
    // When the file is missing, a normal start keeps the defaults; 3D setup mode writes a new file
    // with driver 0 and the current values.
    if (!PathExists(path)) {
        WriteLog("-> vexelfx.cfg couldn't be found!\n");
        if (StartMode != STARTUP_3DSETUP)
            return;
        WriteLog("3DSetup creates vexelfx.cfg...\n");
        DisplayDriver = 0;
        SaveEngineSettings();
        return;
    }

    std::vector<uint8_t> bytes;
    String error;
    // Reads at most the first 68 bytes. A read failure brings up the missing-file report, and the
    // settings stay unchanged.
    if (!LoadFileHead(path, ENGINE_SETTINGS_FILE_SIZE, bytes, error)) {
        FileMissingError(SETTINGS_FILE);
        return;
    }
    EngineSettingsFile file;
    // A file shorter than 64 bytes leaves every setting at its default.
    if (!ParseEngineSettings(bytes.data(), bytes.size(), file)) {
        WriteLog("-> vexelfx.cfg is too short, the default settings are used!\n");
        return;
    }
    // Driver 0 is always selected; the index stored in the file is ignored.
    SetDisplayDriver(0);
    // A size rejected by the parser keeps the desktop-based configured size, while the depth is
    // always taken from the file.
    if (file.HasModeSize) {
        ConfiguredMode.Width = file.Width;
        ConfiguredMode.Height = file.Height;
    }
    ConfiguredMode.Depth = file.Depth;
    Options = file.Options;
    DisplayMode.RefreshRate = file.DisplayRefreshRate;
    ConfiguredMode.RefreshRate = file.ConfiguredRefreshRate;
    // View range and screen format go through their setters after Options has been copied
    // wholesale.
    SetViewRange(file.Options.ViewRange);
    SetScreenFormat(file.ScreenFormat);
    Gamma = file.Gamma;
    if (file.Corrected)
        WriteLog("-> vexelfx.cfg holds values out of range, they were corrected! ");
    WriteLog("ok\n");
}

// The layout adds up like this: 2 (driver) + 24 (mode twice) + 1 reserved + 1 + 3 pad + 4 view
// range + 10 option bytes + 2 pad + 4 + 1 + 3 pad + 8 rates + 1 format = 64, and the gamma brings
// it to 68.
std::vector<uint8_t> RenderEngine::EngineSettingsBytes() const
{
    ByteWriter out;
    out.I16(DisplayDriver);
    // The configured mode is written twice; the parser reads only the second copy.
    for (int copy = 0; copy < 2; ++copy) {
        out.F32(ConfiguredMode.Width);
        out.F32(ConfiguredMode.Height);
        out.I32(ConfiguredMode.Depth);
    }
    out.U8(0);
    out.U8(Options.TextureQuality);
    out.Zeros(3);
    out.F32(Options.ViewRange);
    out.U8(Options.ParticleMode);
    out.U8(Options.EnvMapMode);
    out.U8(Options.SpecularQuality);
    out.U8(Options.RenderSwitchB);
    out.I8(Options.BestLodLevel);
    out.I8(Options.VegetationMode);
    out.U8(Options.RenderSwitchA);
    out.U8(Options.CoronaOption);
    out.U8(Options.RenderSwitchC);
    out.U8(Options.TextureStatistics);
    out.Zeros(2);
    out.I32(Options.TextureMemory);
    out.U8(Options.PostEffect);
    out.Zeros(3);
    out.F32(DisplayMode.RefreshRate);
    out.F32(ConfiguredMode.RefreshRate);
    out.U8(ScreenFormat);
    out.F32(Gamma);
    return out.Data();
}

bool RenderEngine::SaveEngineSettings()
{
    WriteLog("Save engine settings... \n");
    ChangeToRoot();
    String path = ResolvePath(SETTINGS_FILE);
    if (PathExists(path)) {
        struct stat st;
        // An existing file is first made readable and writable by its owner; if it still cannot be
        // written, the call returns false without a log line.
        if (stat(path.c_str(), &st) == 0)
            chmod(path.c_str(), st.st_mode | S_IRUSR | S_IWUSR);
        if (access(path.c_str(), W_OK) != 0)
            return false;
    }
    // The video mode is queried again before EngineSettingsBytes builds the record.
    QueryVideoMode();
    String error;
    // A failed write is logged with its reason and reported as false.
    if (!SaveFileWhole(path, EngineSettingsBytes(), error)) {
        WriteLog("-> vexelfx.cfg couldn't be written: " + error + "\n");
        return false;
    }
    return true;
}
