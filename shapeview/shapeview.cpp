// shapeview's entry: start-up, message loop, fixed steps, frame and shutdown.
#include "shapeview.h"

#include <cmath>

#include "ambsys.h"
#include "audiooutput.h"
#include "controlinterface.h"
#include "engine.h"
#include "engineprogram.h"
#include "fatalerror.h"
#include "filename.h"
#include "gametimer.h"
#include "polyobj.h"
#include "soundengine.h"
#include "stringop.h"
#include "sunflare.h"
#include "timer.h"
#include "world.h"

// The time of day handed to the ambience. NextMood steps it through the four moods, and it starts
// here at "day.amb".
String CurrentMood = "day.amb";
// The world owns the model once it is created. Shutdown and recreation remove it with DeleteObject
// under VIEWER_MODEL_NAME and only clear this pointer.
BK3DPOLYGONOBJECT* ViewerModel = nullptr;
uint8_t AutoRotate = 0;
uint8_t ShowMeshList = 1;
float CameraAngle = 64.0f;
float CameraHeight = 1.0f;
float CameraZoom = 1.0f;

namespace {

constexpr const char* NO_MODEL_TEXT =
    "You need to pass in a P3D file as application argument. Make sure this P3D file is located inside the "
    "Brakkon directory.";
constexpr const char* NO_ROOT_TEXT =
    "Unable to locate Brakkon installation directory! Make sure you only load P3D files located inside of this "
    "directory!";
constexpr const char* SOURCE_NAME = BKSourceName(__FILE__);
constexpr const char* CARS_FOLDER = "trkdata/cars/";
constexpr const char* CARS_FOLDER_UP = "../trkdata/cars";
// Converts CameraAngle from 256ths of a turn to radians.
constexpr float TWO_PI = 6.283185307f;

AmbienceSystem* ViewerAmbience = nullptr;
String ViewerModelPath;

// One fixed step of the game timer; false when Escape ends the program.
bool ViewerStep()
{
    float step = GameTimer->GetTimerStep();
    // With VIEWER_INPUT_STRIDE 4, the controls are refreshed only on ticks 1, 5, 9 and so on, and
    // the same input state serves the steps in between.
    if (GameTimer->GetTimerTicks() % VIEWER_INPUT_STRIDE == 1) {
        BKControl->ClearInputStates();
        BKControl->UpdateControls();
    }
    if (!HandleViewerKeys(step))
        return false;

    float length = ViewerModel->Length;
    // Worked: the start angle 64 gives 64 * 2π / 256 = π/2. Cos is then 0 and -sin is -1, so the
    // camera sits at (0, CameraHeight, -CameraZoom * Length) and looks at the origin.
    float angle = CameraAngle * TWO_PI / 256.0f;
    BKRender->Camera.SetCameraPositionXYZ(std::cos(angle) * CameraZoom * length, CameraHeight,
                                          -std::sin(angle) * CameraZoom * length);
    BKRender->Camera.CameraLookAt(BK3DVECTOR(0, 0, 0), nullptr);

    // The model is marked as moved before UpdateDynamicObjects on every step, whether or not a key
    // changed anything.
    ViewerModel->MarkMoved();
    BKWorld->UpdateDynamicObjects();
    BKRender->Camera.StoreCameraSnapshot();
    // Consuming the step is what lets IsTimerStepDue in ViewerFrame answer false. The early return
    // on Escape skips it, and ViewerFrame then returns false at once.
    GameTimer->ConsumeTimerStep();
    GameTimer->CountTimerStep();
    return true;
}

void DrawViewerOverlays()
{
    String meshList, totals;
    BuildViewerTexts(meshList, totals);
    DrawViewerTexts(meshList, totals);
}

// One pass of the loop while no message waits: the steps that are due, then the frame.
bool ViewerFrame()
{
    // Runs as many fixed steps as the frame time has made due, possibly none, and then draws one
    // frame. A false from any step is passed on before drawing.
    GameTimer->AdvanceTimer(BKRender->GetFrameTime());
    while (GameTimer->IsTimerStepDue())
        if (!ViewerStep())
            return false;
    DrawWorldFrame(DrawViewerOverlays);
    return true;
}

void CreateViewerModel()
{
    ViewerModel = new BK3DPOLYGONOBJECT(VIEWER_MODEL_NAME, 0, ViewerModelPath.c_str(), "", VIEWER_MODEL_FLAGS);
    ViewerModel->UpdateLighting(true);
}

void ShutDownViewer()
{
    // The model is removed through the world that owns it. Both checks let shutdown skip a world
    // or model that does not exist.
    if (BKWorld && ViewerModel)
        BKWorld->DeleteObject(VIEWER_MODEL_NAME, true);
    ViewerModel = nullptr;
    // Services are deleted in the reverse of their creation in ShapeViewMain: ambience, controls,
    // sound, then the engine services.
    delete ViewerAmbience;
    ViewerAmbience = nullptr;
    delete BKControl;
    BKControl = nullptr;
    delete BKSound;
    BKSound = nullptr;
    DeleteEngineServices();
}

}  // namespace

String ShapeViewModelPath(const String& argument)
{
    String path = ReplaceChar(argument, '\\', '/');
    // A bare file name with no folder is returned after the slash replacement only.
    if (GetPathFromFileName(path).empty())
        return path;
    // The folder part is compared ignoring case (the game's folders are "TrkData/Cars").
    const String folder = StringToLower(GetPathFromFileName(path));
    size_t at = folder.find(CARS_FOLDER);
    if (at == String::npos)
        return path;
    // Worked: in "d:/bk/TrkData/Cars/red/car.p3d" the lowered folder has "trkdata/cars/" at 6.
    // Then 6 + 13 - 1 = 18 keeps the slash, giving "../trkdata/cars" + "/red/car.p3d".
    return String(CARS_FOLDER_UP) + path.substr(at + std::char_traits<char>::length(CARS_FOLDER) - 1);
}

void FlattenMeshLods()
{
    BK3DMESH* meshes = ViewerModel->GetMeshes();
    constexpr uint32_t LEVEL_BITS[] = {MESHFLAG_ISLOD0, MESHFLAG_ISLOD2, MESHFLAG_ISLOD3, MESHFLAG_ISLOD4};
    for (int n = 0; n < ViewerModel->GetNumMeshes(); ++n) {
        BK3DMESH* MeshPtr = &meshes[n];
        // Level 1, with CurrentLod pointing at the mesh itself, makes each mesh its own only level
        // of detail.
        MeshPtr->LodLevel = 1;
        MeshPtr->CurrentLod = MeshPtr;
        MeshPtr->Flags &= ~MESHFLAG_HASANYSUBLODS;
        for (uint32_t bit : LEVEL_BITS) {
            if (MeshPtr->Flags & bit) {
                MeshPtr->Flags &= ~bit;
                MeshPtr->Flags |= MESHFLAG_ISLODDEFAULT;
            }
        }
        // A mesh that had none of the four level bits must already carry MESHFLAG_ISLODDEFAULT, or
        // the second check fails.
        BKASSERT(!(MeshPtr->Flags & MESHFLAG_HASANYSUBLODS));
        BKASSERT((MeshPtr->Flags & MESHFLAG_ISLODDEFAULT));
    }
    ViewerModel->MarkMoved();
    BKWorld->UpdateDynamicObjects();
}

void RecreateViewerObjects()
{
    ViewerAmbience->ChooseAmbience(CurrentMood);
    ViewerModel->MarkMoved();
    BKRender->SetGammaRamp();
    BKWorld->DeleteObject(VIEWER_FLARE_NAME, true);
    new SUNFLARE(VIEWER_FLARE_NAME);
    // The new model comes with its file's flags. Key switches to its meshes are therefore not
    // carried over, and its levels of detail are flattened again below.
    BKWorld->DeleteObject(VIEWER_MODEL_NAME, true);
    ViewerModel = nullptr;
    CreateViewerModel();
    FlattenMeshLods();
}

int ShapeViewMain(int argc, char** argv, ShapeViewDevices devices)
{
    // The sound output opens while the render engine starts.
    if (!devices.Sound)
        PrepareAudioOutput();
    ReadDesktopMode();
    String programFolder = GetProgramFolder(argc > 0 ? argv[0] : "");
    // Argument 1 is read later, so a missing one is reported here before any service starts.
    if (argc < 2)
        ErrorMessage(NO_MODEL_TEXT, SOURCE_NAME, __LINE__);
    OpenLogAndGameRoot(programFolder, SHAPEVIEW_LOG, "-- Shape View --\n\n", NO_ROOT_TEXT, SOURCE_NAME, __LINE__);
    CreateGameServices();
    StartRenderEngine(nullptr, 0, SHAPEVIEW_TITLE, STARTUP_NORMAL);
    // Full screen is the default, and "-windowed" counts only as the second argument.
    if (!(argc >= 3 && String(argv[2]) == "-windowed"))
        BKRender->ToggleFullscreen();
    // Null devices in ShapeViewDevices make these services open the real ones. The moved
    // unique_ptrs are empty afterwards.
    BKSound = new SoundEngine(BKRender->GetWindowHandle(), std::move(devices.Sound));
    BKControl = new ControllerInterface(nullptr, BKRender->GetWindowHandle(), std::move(devices.Input));
    BKWorld = new BK3DWORLD(VIEWER_WORLD_SIZE, VIEWER_WORLD_SIZE);
    ViewerAmbience = new AmbienceSystem();
    ViewerAmbience->ChooseAmbience(CurrentMood);

    ViewerModelPath = ShapeViewModelPath(argv[1]);
    BKRender->SetViewRange(VIEWER_VIEW_RANGE);
    BKRender->SetVegetationMode(VIEWER_VEGETATION_MODE);
    BKRender->SetBestLodLevel(VIEWER_BEST_LOD);
    CreateViewerModel();
    new SUNFLARE(VIEWER_FLARE_NAME);
    BKWorld->UpdateStaticObjects();
    BKWorld->UpdateOffWorldObjects();
    BKWorld->UpdateDynamicObjects();
    SystemTimer->GetElapsedSeconds();
    BKRender->SetGammaRamp();
    BKRender->Camera.SetCameraFov(VIEWER_CAMERA_FOV);
    GameTimer->SetTimerTicks(0);
    FlattenMeshLods();
    // The camera is reset to its start values so the first frame shows the view traced in
    // ViewerStep.
    CameraAngle = 64.0f;
    CameraHeight = 1.0f;
    CameraZoom = 1.0f;

    RunEngineMessageLoop(ViewerFrame);
    ShutDownViewer();
    // Reached only after the message loop ends; 1 is the normal result.
    return 1;
}
