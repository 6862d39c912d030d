#pragma once
// RenderEngine: the one engine object of every engine-based program, behind the
// global BKRender while it exists. It owns the display state, the render
// options, the camera, the view matrices and the frame clock; every device
// operation goes through the render driver (handle.h).

#include <cstdint>
#include <vector>

#include "bkstring.h"
#include "bbmmanag.h"
#include "camera.h"
#include "enginestart.h"
#include "fonttext.h"
#include "lighting.h"
#include "handle.h"
#include "matrix.h"
#include "renderoptions.h"
#include "rendermisc.h"
#include "renderstates.h"
#include "screenlog.h"
#include "vector.h"
#include "videomode.h"
#include "windowmessages.h"
#include "windowtext.h"

constexpr uint8_t STARTUP_NORMAL = 0;
constexpr uint8_t STARTUP_3DSETUP = 1;

// Frame clock.
constexpr int NUM_FRAME_TIMES = 15;
constexpr float START_FRAME_TIME = 0.05f;
constexpr int16_t START_FRAME_RATE = 20;
constexpr float ZERO_READING_FRAME_TIME = 0.025f;
constexpr float MAX_FRAME_TIME = 0.1f;         // what readers of the frame time get at most
constexpr float MAX_FORCED_FRAME_TIME = 0.5f;  // SetFrameTime

// View and depth.
constexpr float DEFAULT_DEPTH_NEAR = 0.3f;
constexpr float DEFAULT_DEPTH_FAR = 1000.0f;
constexpr float PROJECTION_NEAR = 0.1f;
constexpr float FAR_BEYOND_VIEW_RANGE = 200.0f;
constexpr float VIEW_X_SCALE = 0.85f;
constexpr float START_FOG_DISTANCE = 500.0f;
constexpr float MIN_FAR_RANGE = 600.0f;
constexpr float MAX_FAR_RANGE = 900.0f;
constexpr float NO_FOG_START = 10000000.0f;
constexpr float NO_FOG_END = 100000000.0f;

// Gamma ramp: three channels of 256 entries.
constexpr int GAMMA_RAMP_ENTRIES = 256;
constexpr int GAMMA_RAMP_SIZE = 3 * GAMMA_RAMP_ENTRIES;

// Fog values of the active lighting set-up: two fogs blended by the sun.
struct FOGBLOCK {
    int32_t Reserved1 = 0;
    float Amount1 = 0;
    uint32_t Color1 = 0x96AAB4;
    int32_t Reserved2 = 0;
    float Amount2 = 0;
    uint32_t Color2 = 0x96AAB4;
};

// The 32-byte mesh vertex (x, y, z first).
struct BK3DVERTEX {
    float x, y, z;
    float nx, ny, nz;
    uint32_t Shade;
    uint32_t Extra;
};
static_assert(sizeof(BK3DVERTEX) == 32);

// The renderer's 40-byte pre-transformed vertex: screen x, y, depth and 1/w first.
struct Vertex3D {
    float x, y, z, rhw;
    uint32_t Diffuse;
    uint32_t Specular;
    float Rest[4];
};
static_assert(sizeof(Vertex3D) == 40);

#include "renderpoly.h"

// The view cone the world's render pass fills each frame from the camera.
struct VIEWCONE {
    BK3DVECTOR Direction{0, 0, 1};
    BK3DVECTOR ApexBase{0, 0, 0};
    float CosSquared = 0;
    BK3DVECTOR ApexOffset{0, 0, 0};
};

class RenderEngine : public TextureManager,
                     public RendererState,
                     public Renderer2D,
                     public FontRenderer,
                     public LightingSetup,
                     public ScreenOverlays,
                     public EngineEffects,
                     public PolygonRenderer {
public:
    // Constructs the members (display defaults, desktop mode as configured
    // mode, camera); the device start-up sequence runs in the callers' order.
    RenderEngine(void* instance, int showCommand, const String& title, uint8_t startMode);
    ~RenderEngine();
    RenderEngine(const RenderEngine&) = delete;
    RenderEngine& operator=(const RenderEngine&) = delete;

    // The device start-up of the engine (driver, settings, display, effects,
    // standard textures, default lighting); the destructor shuts it down again.
    void StartEngine();
    void StopEngine();
    bool EngineStarted = false;
    void InitDevice();

    // Display modes and window.
    void StartDisplay();
    void ShutdownDevice();
    bool ApplyVideoMode();
    bool ToggleFullscreen();
    VIDEOMODE* QueryVideoMode();
    // The programs' per-frame display query (after PresentFrame): runs
    // QueryVideoMode and returns the current video-mode record.
    VIDEOMODE* GetVideoMode() { return QueryVideoMode(); }
    bool NeedsDisplayReset();
    void SetVideoMode(float width, float height, int32_t depth, float refreshRate);
    VIDEOMODE GetConfiguredVideoMode() const { return ConfiguredMode; }
    void SetDisplayDriver(int16_t index);
    int16_t GetDisplayDriver() const { return DisplayDriver; }
    void SetViewCentre(float x, float y);
    void SetWindowTitle(int showCommand, const String& title);
    WindowHandle GetWindowHandle() const { return Window; }
    void* GetInstance() const { return Instance; }
    uint8_t IsWindowActive() const { return WindowActive; }
    void SetWindowActive(uint8_t state);
    bool IsFullscreen() const { return Fullscreen != 0; }

    // Engine settings file.
    void LoadEngineSettings();
    bool SaveEngineSettings();
    // The 68 bytes SaveEngineSettings writes.
    std::vector<uint8_t> EngineSettingsBytes() const;

    // Render options.
    void SetDefaultRenderOptions();
    void ActivateRenderSettings();
    uint8_t GetTextureQuality() const { return Options.TextureQuality; }
    void SetTextureQuality(uint8_t texqual);
    float GetViewRange() const { return Options.ViewRange; }
    void SetViewRange(float range);
    // A switch of the engine, 0 unless a program sets it (no program of the
    // kit does): while it is 1 the track neither writes nor keeps vertex
    // shadow files.
    uint8_t ReducedMode = 0;
    uint8_t GetParticleMode() const { return Options.ParticleMode; }
    void SetParticleMode(uint8_t use);
    uint8_t GetEnvMapMode() const { return Options.EnvMapMode; }
    void SetEnvMapMode(uint8_t use);
    uint8_t GetSpecularQuality() const { return Options.SpecularQuality; }
    void SetSpecularQuality(uint8_t qual);
    uint8_t GetRenderSwitchB() const { return Options.RenderSwitchB; }
    void SetRenderSwitchB(uint8_t state);
    int8_t GetBestLodLevel() const { return Options.BestLodLevel; }
    void SetBestLodLevel(int8_t best);
    int8_t GetVegetationMode() const { return Options.VegetationMode; }
    void SetVegetationMode(int8_t use);
    uint8_t GetRenderSwitchA() const { return Options.RenderSwitchA; }
    void SetRenderSwitchA(uint8_t state);
    uint8_t GetCoronaOption() const { return Options.CoronaOption; }
    void SetCoronaOption(uint8_t state);
    uint8_t GetRenderSwitchC() const { return static_cast<uint8_t>(1 - Options.RenderSwitchC); }
    void SetRenderSwitchC(uint8_t state);
    uint8_t GetTextureStatistics() const { return Options.TextureStatistics; }
    void SetTextureStatistics(uint8_t state);
    int32_t GetTextureMemory() const { return Options.TextureMemory; }
    bool IsPostEffectOn() const { return Options.PostEffect != 0; }
    void SetPostEffect(uint8_t on);
    float GetGamma() const { return Gamma; }
    void SetGamma(float gamma);
    uint8_t GetScreenFormat() const { return ScreenFormat; }
    void SetScreenFormat(uint8_t format);
    const RENDEROPTIONS& GetRenderOptions() const { return Options; }

    // Gamma ramp and colour correction of the active colour map.
    void SetGammaRamp();
    uint32_t GammaCorrectColor(uint32_t color) const;

    // Frame clock.
    void UpdateFrameTime();
    float GetFrameTime() const;
    int16_t GetFrameRate() const { return FrameRate; }
    void SetFrameTime(float seconds);

    // View set-up and projection.
    void SetupView();
    void SetDepthRange(float nearValue, float farLimit);
    void SetFarDistance(const BK3DVECTOR& point, float range);
    void SetupFog();
    uint8_t IsSphereVisible(const BK3DVECTOR& centre, float radius, const float* distSq, uint8_t flag) const;
    void ProjectVertices(int16_t n, const BK3DVERTEX* in, Vertex3D* out, const float* object);
    // The same into the renderer's vertex records, white and without specular
    // light, ready for RenderPolygons.
    void ProjectScreenVertices(int16_t n, const BK3DVERTEX* in, DUALTEXVERTEX* out, const float* object);
    void ProjectFourPoints(const BK3DVECTOR in[4], Vertex3D out[4], const float* object);
    void GetViewMatrix(float* out) const { MatrixCopy(out, ViewMatrix); }
    void GetProjectionMatrix(float* out) const { MatrixCopy(out, ProjectionMatrix); }
    void GetScreenMatrix(float* out) const { MatrixCopy(out, ScreenMatrix); }
    void GetViewProjectionMatrix(float* out) const { MatrixCopy(out, ViewProjScreen); }
    BK3DVECTOR GetSunDirection() const { return SunDirection; }

    // Members, in the engine's order.
    WindowHandle Window = nullptr;
    void* Instance = nullptr;
    String Title;
    uint8_t WindowActive = 1;
    uint8_t StartMode = STARTUP_NORMAL;
    String ModelFolderKey;
    String TextureFolderKey;
    // The folder keys the P3D reader and the texture loader change into before
    // opening relative names.
    String GetModelFolderKey() const { return ModelFolderKey; }
    void SetModelFolderKey(const String& key) { ModelFolderKey = key; }
    String GetTextureFolderKey() const { return TextureFolderKey; }
    void SetTextureFolderKey(const String& key) { TextureFolderKey = key; }
    int16_t DisplayDriver = -1;
    uint8_t Fullscreen = 0;
    uint8_t FullscreenBeforeDeactivation = 0;
    VIDEOMODE DisplayMode;
    VIDEOMODE ConfiguredMode;
    VIDEOMODE* CurrVMode = nullptr;
    uint8_t ScreenFormat = SCREEN_NORMAL;
    float AspectFactor = ASPECT_NORMAL;
    uint8_t ColorTables[6][256];  // forward red, green, blue, then inverse
    uint8_t SavedColorTables[6][256];
    float ViewCentre[2] = {DEFAULT_VIEW_CENTRE_X, DEFAULT_VIEW_CENTRE_Y};
    float DepthRange[2] = {DEFAULT_DEPTH_NEAR, DEFAULT_DEPTH_FAR};
    RENDEROPTIONS Options;
    float Gamma = DEFAULT_GAMMA;
    FOGBLOCK FogBlock;
    BK3DVECTOR SunDirection;  // normalised direction in which sunlight travels
    BK3DMATRIX ViewMatrix;
    BK3DMATRIX ProjectionMatrix;
    BK3DMATRIX ScreenMatrix;
    BK3DMATRIX ViewProjScreen;
    BK3DMATRIX ObjectViewProjScreen;  // scratch: object x ViewProjScreen
    DriverRenderTarget* PostEffectTarget = nullptr;
    uint8_t SceneInProgress = 0;
    uint32_t DefaultColor = 0xFFFFFF;
    float ViewRangeSquared = DEFAULT_VIEW_RANGE * DEFAULT_VIEW_RANGE;
    float FogDistance = START_FOG_DISTANCE;
    BK3DCAMERA Camera;
    float FrameTime = START_FRAME_TIME;
    int16_t FrameRate = START_FRAME_RATE;
    float FrameTimes[NUM_FRAME_TIMES];
    int16_t FrameTimeIndex = 0;
};

extern RenderEngine* BKRender;
// Creates the engine behind BKRender and starts it.
RenderEngine* StartRenderEngine(void* instance, int showCommand, const String& title, uint8_t startMode);
// 1 from the end of the engine's construction until the start of its shutdown.
extern uint8_t EngineRunning;

// The desktop mode, set by the program before it creates the engine: the
// full-screen mode until the settings file replaces it.
extern int32_t DesktopWidth;
extern int32_t DesktopHeight;
extern int32_t DesktopDepth;
extern int32_t DesktopRefreshRate;
// The refresh rate until a desktop reports one, and for a desktop that reports
// none (virtual and remote displays): a rate of 0 would ask the driver for a
// window instead of full screen.
constexpr int32_t DEFAULT_DESKTOP_REFRESH_RATE = 60;

// The matrices the renderer hands the driver for polygon batches.
extern BK3DMATRIX DriverViewMatrix;
extern BK3DMATRIX DriverProjectionMatrix;
extern uint32_t FogColor;
extern float FogStart;
extern float FogEnd;
extern VIEWCONE ViewCone;

// Fills the view cone from the camera (the world's render pass, each frame).
void SetViewConeFromCamera(const BK3DCAMERA& camera);

// The list of full-screen modes of the driver, rebuilt at each call.
DDRAWDRIVER* EnumVideoModes();
int16_t GetDisplayDriverCount();
// Fatal "Null Pointer passed!" when p is null.
bool CheckPointer(const void* p);
// The window rectangle whose client area is width x height, keeping left and top.
WINDOWRECT WindowRectForClientSize(WindowHandle window, int width, int height);
// The engine's window callback: close, activation and Ctrl+Shift+F11.
intptr_t EngineWindowCallback(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam);
// The fatal reporters' display reset: back to the window when full screen.
void EngineDisplayReset();

// Bytes of all loaded texture pictures: set by the texture manager while it
// exists; switching the texture statistics on recounts through it.
extern int32_t (*TextureMemoryCounter)();

// Whether a controller input is held: set by the controller interface while it
// exists (null without one); the window callback's Ctrl+Shift+F11 asks it.
extern bool (*EngineInputDownHook)(uint16_t input);

// Installs the engine's steps of the fatal reports (display reset, engine
// shutdown); the engine calls it when it starts running and removes them when
// it shuts down.
void InstallEngineFatalHooks();
void RemoveEngineFatalHooks();
