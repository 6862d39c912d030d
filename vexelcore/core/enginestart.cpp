// Engine object start-up and shutdown: binds the driver, starts the device,
// reads the settings, sets the display, loads the effects and, in normal start
// mode, the standard textures and the default lighting.

#include "enginestart.h"

#include "engine.h"
#include "enginechecks.h"
#include "locengine.h"
#include "logfile.h"
#include "nativepath.h"
#include "path.h"
#include "rendrv/init.h"

namespace {

// Backslashes in the shader name are turned into native separators, and the name is resolved from
// the current folder, which StartEngine sets to the root. StartEngine treats a null result as a
// failed effect.
DriverEffect* CreateEffect(const char* file)
{
    return RenderDriver->CreateEffect(ResolvePath(NativeSeparators(file)).c_str(), "");
}

void ReleaseEffect(DriverEffect*& effect)
{
    // The pointer is cleared after the release, so a second call does nothing.
    if (effect)
        effect->Release();
    effect = nullptr;
}

// Installed as TextureMemoryCounter once the engine has started; it reports 0 while no engine
// exists.
int32_t CountTextureMemory() { return BKRender ? static_cast<int32_t>(BKRender->GetTotalTextureMemory()) : 0; }

}  // namespace

// A ring buffer: Tail is the next slot to write and Head the oldest entry. With a capacity of 4, a
// push at Tail 3 wraps Tail to 0.
void EngineQueue::QueuePush(uint32_t value)
{
    BKASSERT_TEXT(NumEntries < QUEUE_CAPACITY, "NumEntries<QUEUE_CAPACITY");
    Entries[Tail] = value;
    Tail = (Tail + 1) % QUEUE_CAPACITY;
    NumEntries += 1;
}

// Discards the front entry without returning it, so read it with QueueFront first.
void EngineQueue::QueuePop()
{
    BKASSERT_TEXT(NumEntries > 0, "NumEntries>0");
    Head = (Head + 1) % QUEUE_CAPACITY;
    NumEntries -= 1;
}

uint32_t EngineQueue::QueueFront() const
{
    BKASSERT_TEXT(NumEntries > 0, "NumEntries>0");
    return Entries[Head];
}

RenderEngine* StartRenderEngine(void* instance, int showCommand, const String& title, uint8_t startMode)
{
    // BKRender is set before StartEngine runs, so code reached during start-up through the global
    // finds the engine.
    BKRender = new RenderEngine(instance, showCommand, title, startMode);
    BKRender->StartEngine();
    return BKRender;
}

void RenderEngine::InitDevice()
{
    // The display starts before the render options, texture list and render buffers are set up.
    StartDisplay();
    SetDefaultRenderOptions();
    WriteLog("Initialise DirectX...\n");
    InitTextureList();
    InitRenderBuffers();
}

void RenderEngine::StartEngine()
{
    WriteLog("Initialise VexelFX-Engine...\n");
    Window = nullptr;
    Window = LoadRenderDriver("rendrv.dll", Instance, EngineWindowCallback);
    if (StartMode == STARTUP_3DSETUP)
        WriteLog("Start up in 3D setup mode...\n");
    InitDevice();
    // The settings are loaded after InitDevice's defaults, so the file's values replace them. The
    // screen format and gamma ramp are then applied with the loaded values.
    LoadEngineSettings();
    ResetStateLog();
    SetScreenFormat(ScreenFormat);
    SetGammaRamp();
    QueryVideoMode();
    SetWindowTitle(0, Title);

    // Needs BKDir, from CreateGameServices, because the shader paths are relative to the game
    // root.
    BKDir->ChangeDir("ROOT");
    PostEffect = CreateEffect("shader\\postfx.fx");
    SpecularEffect = CreateEffect("shader\\specular.fx");
    DiffuseEffect = CreateEffect("shader\\diffuse.fx");
    DiffuseStaticEffect = CreateEffect("shader\\diffuseStatic.fx");
    SpecularStaticEffect = CreateEffect("shader\\specularStatic_2_0.fx");
    // The static specular shader falls back from the 2_0 version to 1_1 and then to 0_0, stopping
    // at the first one that loads.
    if (!SpecularStaticEffect)
        SpecularStaticEffect = CreateEffect("shader\\specularStatic_1_1.fx");
    if (!SpecularStaticEffect)
        SpecularStaticEffect = CreateEffect("shader\\specularStatic_0_0.fx");
    EnvMapEffect = CreateEffect("shader\\envmap.fx");
    EnvMapAlphaEffect = CreateEffect("shader\\envmapalpha.fx");
    ChromeEffect = CreateEffect("shader\\chrome.fx");
    ProjectorEffect = CreateEffect("shader\\projector_map.fx");
    // Only these four effects are required; the other effects may stay null without an error.
    if (!SpecularEffect || !DiffuseEffect || !SpecularStaticEffect || !DiffuseStaticEffect) {
        if (BKLocalize && BKLocalize->HasLocalizedString("gametext/errors.txt", "SHADERERROR"))
            BKERROR(BKLocalize->GetLocalizedString("gametext/errors.txt", "SHADERERROR"));
        else
            BKERROR("Failed to create shaders on current hardware!");
    }
    // 3D setup mode skips the standard textures, the default lighting and the activation of the
    // render settings.
    if (StartMode == STARTUP_NORMAL) {
        LoadStandardTextures();
        SetDefaultAmbience();
        ActivateRenderSettings();
    }
    // The clock restarts at 0.05 s and 20 frames per second in the two slots UpdateFrameTime uses.
    FrameTime = START_FRAME_TIME;
    FrameRate = START_FRAME_RATE;
    FrameTimeIndex = 0;
    FrameTimes[0] = FrameTimes[1] = START_FRAME_TIME;
    // The running flag, fatal hooks and texture counter are set only after every earlier step has
    // finished.
    EngineRunning = 1;
    EngineStarted = true;
    InstallEngineFatalHooks();
    TextureMemoryCounter = CountTextureMemory;
    WriteLog("VexelFX-Engine initialised\n\n");
}

void RenderEngine::StopEngine()
{
    ReleaseEffect(SpecularEffect);
    ReleaseEffect(DiffuseEffect);
    ReleaseEffect(DiffuseStaticEffect);
    ReleaseEffect(SpecularStaticEffect);
    ReleaseEffect(ProjectorEffect);
    ReleaseEffect(PostEffect);
    ReleaseEffect(EnvMapEffect);
    ReleaseEffect(EnvMapAlphaEffect);
    ReleaseEffect(ChromeEffect);
    if (PostEffectTarget)
        PostEffectTarget->Release();
    PostEffectTarget = nullptr;
    if (SkyBoxBuffer)
        SkyBoxBuffer->Release();
    SkyBoxBuffer = nullptr;
    WriteLog("\nShut down VexelFX-Engine...\n");
    // EngineRunning drops and the fatal hooks are removed after the effects and targets are
    // released, and before textures and the device go.
    EngineRunning = 0;
    RemoveEngineFatalHooks();
    // Standard textures are freed only in normal mode, matching the start-up that loaded them.
    if (StartMode == STARTUP_NORMAL)
        FreeStandardTextures();
    ReleaseAllTextures();
    // The render device shuts down only after every texture has been released.
    ShutdownRenderDevice();
    ShutdownDevice();
    EngineStarted = false;
}
