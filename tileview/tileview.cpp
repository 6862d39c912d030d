// tileview's entry: start-up, message loop with fixed steps and the frame cap,
// the frame and the shutdown.
#include "tileview.h"

#include "ambsys.h"
#include "controlinterface.h"
#include "engine.h"
#include "engineprogram.h"
#include "fatalerror.h"
#include "fieldobject.h"
#include "gametimer.h"
#include "soundengine.h"
#include "sunflare.h"
#include "timer.h"
#include "world.h"

// These module globals get their defaults back at the start of every TileViewerMain call.
String MoodFile = TILEVIEW_FIRST_MOOD;
String TileModelName;
uint8_t ShowAIInfo = 0;
uint8_t AutoRotate = 0;
TILEVIEWSTATE TileView;

namespace {

// One pass of the loop while no message waits: the steps that are due, the
// frame cap, then the frame. False when Escape ends the program.
bool TileViewFrame()
{
    // The game timer advances by the length of the last frame, and every fixed step that is now
    // due runs before the frame is drawn.
    GameTimer->AdvanceTimer(BKRender->GetFrameTime());
    while (GameTimer->IsTimerStepDue()) {
        // When Escape is pressed the step is left unconsumed and the loop ends.
        if (!TileViewStep())
            return false;
        GameTimer->ConsumeTimerStep();
        GameTimer->CountTimerStep();
    }
    // The cap sleeps before drawing, so the frame shows the state left by the steps just run.
    WaitForFrameCap(TileView.NextFrame);
    DrawWorldFrame(DrawTileViewOverlays);
    return true;
}

void ShutDownTileViewer()
{
    // The tile is removed by name and destroyed while the world still exists; TileView.Tile is
    // cleared because it would otherwise point at a deleted object.
    if (BKWorld)
        BKWorld->DeleteObject(TILE_OBJECT_NAME, true);
    TileView.Tile = nullptr;
    // This releases the three textures referenced at start-up.
    if (BKRender) {
        BKRender->DereferenceTexture(WHITE_TEXTURE_NAME);
        BKRender->DereferenceTexture(RED_TEXTURE_NAME);
        BKRender->DereferenceTexture(CIRCLE_TEXTURE_NAME);
    }
    // Each global is deleted and set to null before DeleteEngineServices runs last, so nothing is
    // left pointing at a freed object.
    delete TileView.Ambience;
    TileView.Ambience = nullptr;
    delete BKWorld;
    BKWorld = nullptr;
    delete BKSound;
    BKSound = nullptr;
    delete BKControl;
    BKControl = nullptr;
    DeleteEngineServices();
}

}  // namespace

int TileViewerMain(int argc, char** argv, TileViewDevices devices)
{
    // Resetting the globals lets repeated calls in one process, such as test runs, start from
    // defaults.
    MoodFile = TILEVIEW_FIRST_MOOD;
    TileModelName.clear();
    ShowAIInfo = 0;
    AutoRotate = 0;
    TileView = TILEVIEWSTATE();

    ReadDesktopMode();
    // With no arguments at all, an empty path is passed in.
    TileView.ProgramFolder = GetProgramFolder(argc > 0 ? argv[0] : "");
    if (argc < 2)
        ErrorMessage(NO_TILE_ARGUMENT_TEXT, BKSourceName(__FILE__), __LINE__);
    OpenLogAndGameRoot(TileView.ProgramFolder, TILEVIEW_LOG, TILEVIEW_LOG_TITLE, NO_GAME_ROOT_TEXT,
                       BKSourceName(__FILE__), __LINE__);
    CreateGameServices();
    StartRenderEngine(nullptr, 0, TILEVIEW_TITLE, STARTUP_NORMAL);
    // The view goes fullscreen unless the second argument is exactly "-windowed".
    if (!(argc >= 3 && String(argv[2]) == WINDOWED_ARGUMENT))
        BKRender->ToggleFullscreen();
    BKControl = new ControllerInterface(nullptr, BKRender->GetWindowHandle(), std::move(devices.Input));
    BKSound = new SoundEngine(BKRender->GetWindowHandle(), std::move(devices.Sound));
    BKRender->SetTextureStatistics(1);
    BKRender->SetViewRange(TILEVIEW_VIEW_RANGE);
    BKRender->SetVegetationMode(TILEVIEW_VEGETATION_MODE);
    BKRender->SetBestLodLevel(TILEVIEW_BEST_LOD);
    BKWorld = new BK3DWORLD(TILEVIEW_WORLD_SIZE, TILEVIEW_WORLD_SIZE);
    TileView.Ambience = new AmbienceSystem();
    TileView.Ambience->ChooseAmbience(MoodFile);

    TileView.TilePath = argv[1];
    CreateViewerTile();
    // The tile is marked moved and lit, and then one pass of each update places the world before
    // it is reshaded and the first frame is drawn.
    TileView.Tile->MarkMoved();
    TileView.Tile->UpdateLighting(true);
    new SUNFLARE(TILE_FLARE_NAME);
    BKWorld->UpdateStaticObjects();
    BKWorld->UpdateOffWorldObjects();
    BKWorld->UpdateDynamicObjects();
    TileView.Tile->ReshadeFieldObject();
    SystemTimer->GetElapsedSeconds();

    TileView.CameraAngle = START_CAMERA_ANGLE;
    TileView.CameraHeight = START_CAMERA_HEIGHT;
    // The game timer starts from zero ticks.
    GameTimer->SetTimerTicks(0);
    BKRender->SetGammaRamp();
    BKRender->Camera.SetCameraFov(TILEVIEW_CAMERA_FOV);
    TileView.CameraZoom = START_CAMERA_ZOOM;
    TileView.WhiteTexture = static_cast<uint16_t>(BKRender->ReferenceTexture(WHITE_TEXTURE_NAME, 0));
    TileView.CircleTexture = static_cast<uint16_t>(BKRender->ReferenceTexture(CIRCLE_TEXTURE_NAME, 0));
    TileView.RedTexture = static_cast<uint16_t>(BKRender->ReferenceTexture(RED_TEXTURE_NAME, 0));

    // The loop calls TileViewFrame while no message is waiting and stops once it returns false.
    RunEngineMessageLoop(TileViewFrame);
    ShutDownTileViewer();
    return 1;
}
