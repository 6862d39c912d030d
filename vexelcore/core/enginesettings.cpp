// The engine settings file "vexelfx.cfg" in the game root: display mode, render
// options, screen format and gamma, 68 bytes little-endian.

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

#include "bytereader.h"
#include "bytewriter.h"
#include "engine.h"
#include "fatalerror.h"
#include "filesave.h"
#include "logfile.h"
#include "nativepath.h"
#include "path.h"

static const char* const SETTINGS_FILE = "vexelfx.cfg";

// Sizes: the full file, and the file without the gamma field (the shortest
// that is read).
constexpr size_t SETTINGS_FILE_SIZE = 68;
constexpr size_t SETTINGS_FILE_MIN_SIZE = 64;

// A configured width or height the driver can be asked for.
constexpr float MAX_MODE_SIZE = 16384.0f;
constexpr float MAX_REFRESH_RATE = 1000.0f;

namespace {

// Keeps a value read from the file inside its setter's range and notes whether
// it had to be changed.
struct Corrector {
    bool changed = false;

    uint8_t Max(uint8_t v, uint8_t hi)
    {
        if (v <= hi)
            return v;
        changed = true;
        return hi;
    }
    int8_t Range(int8_t v, int8_t lo, int8_t hi)
    {
        if (v >= lo && v <= hi)
            return v;
        changed = true;
        return v < lo ? lo : hi;
    }
    float Range(float v, float lo, float hi, float fallback)
    {
        if (!std::isfinite(v)) {
            changed = true;
            return fallback;
        }
        if (v >= lo && v <= hi)
            return v;
        changed = true;
        return v < lo ? lo : hi;
    }
};

void ChangeToRoot()
{
    if (BKDir)
        BKDir->ChangeDir("ROOT");
}

}  // namespace

void RenderEngine::LoadEngineSettings()
{
    WriteLog("Load engine settings... ");
    ChangeToRoot();
    String path = ResolvePath(SETTINGS_FILE);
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
    if (!LoadFileBytes(path, bytes, error)) {
        FileMissingError(SETTINGS_FILE);
        return;
    }
    if (bytes.size() < SETTINGS_FILE_MIN_SIZE) {
        WriteLog("-> vexelfx.cfg is too short, the default settings are used!\n");
        return;
    }

    ByteReader in(bytes, SETTINGS_FILE);
    Corrector fix;
    in.I16();
    SetDisplayDriver(0);
    in.Skip(12);  // first copies of the configured mode
    float width = in.F32();
    float height = in.F32();
    int32_t depth = in.I32();
    if (std::isfinite(width) && std::isfinite(height) && width >= 1 && height >= 1 && width <= MAX_MODE_SIZE &&
        height <= MAX_MODE_SIZE) {
        ConfiguredMode.Width = width;
        ConfiguredMode.Height = height;
    } else {
        fix.changed = true;
    }
    ConfiguredMode.Depth = depth;
    in.Skip(1);

    Options.TextureQuality = fix.Max(in.U8(), TEX_QUALITY_LOW);
    in.Skip(3);
    float viewRange = in.F32();
    Options.ParticleMode = fix.Max(in.U8(), PARTICLES_NEVER);
    uint8_t envMap = fix.Max(in.U8(), ENVMAP_COMPLEX);
    Options.EnvMapMode = envMap == ENVMAP_SIMPLE ? ENVMAP_COMPLEX : envMap;
    Options.SpecularQuality = fix.Max(in.U8(), SPECULAR_ULTRA);
    Options.RenderSwitchB = fix.Max(in.U8(), 1);
    Options.BestLodLevel = fix.Range(in.I8(), LOD_LEVEL3MAX, LOD_LEVEL0MAX);
    Options.VegetationMode = fix.Range(in.I8(), VEGETATION_NONE, VEGETATION_3D_BEST);
    Options.RenderSwitchA = fix.Max(in.U8(), 1);
    Options.CoronaOption = fix.Max(in.U8(), 1);
    Options.RenderSwitchC = fix.Max(in.U8(), 1);
    Options.TextureStatistics = fix.Max(in.U8(), 1);
    in.Skip(2);
    Options.TextureMemory = in.I32();
    Options.PostEffect = fix.Max(in.U8(), 1);
    in.Skip(3);

    DisplayMode.RefreshRate = fix.Range(in.F32(), 0.0f, MAX_REFRESH_RATE, 0.0f);
    ConfiguredMode.RefreshRate = fix.Range(in.F32(), 0.0f, MAX_REFRESH_RATE, 0.0f);
    if (!(viewRange > 0) || !std::isfinite(viewRange)) {
        fix.changed = true;
        viewRange = DEFAULT_VIEW_RANGE;
    }
    SetViewRange(viewRange);
    SetScreenFormat(fix.Max(in.U8(), SCREEN_WIDE));
    if (bytes.size() >= SETTINGS_FILE_SIZE)
        Gamma = fix.Range(in.F32(), GAMMA_MIN, GAMMA_MAX, DEFAULT_GAMMA);
    else
        Gamma = DEFAULT_GAMMA;
    if (fix.changed)
        WriteLog("-> vexelfx.cfg holds values out of range, they were corrected! ");
    WriteLog("ok\n");
}

std::vector<uint8_t> RenderEngine::EngineSettingsBytes() const
{
    ByteWriter out;
    out.I16(DisplayDriver);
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
        if (stat(path.c_str(), &st) == 0)
            chmod(path.c_str(), st.st_mode | S_IRUSR | S_IWUSR);
        if (access(path.c_str(), W_OK) != 0)
            return false;
    }
    QueryVideoMode();
    String error;
    if (!SaveFileWhole(path, EngineSettingsBytes(), error)) {
        WriteLog("-> vexelfx.cfg couldn't be written: " + error + "\n");
        return false;
    }
    return true;
}
