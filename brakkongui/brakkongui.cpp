// The GUI manager: creation and shutdown of the services, page requests and
// clearing, element lookup, the frame loop and its render pass.

#include "brakkongui.h"

#include <cstddef>

#include "audiostream.h"
#include "baseobj.h"
#include "controlinterface.h"
#include "dialog.h"
#include "engine.h"
#include "fatalerror.h"
#include "gametimer.h"
#include "guidraw.h"
#include "guigroup.h"
#include "inputdevice.h"
#include "logfile.h"
#include "locengine.h"
#include "soundengine.h"
#include "sounddevice.h"
#include "timer.h"

// All three factories start null, so the real devices are used unless a caller sets them before
// constructing BrakkonGUI.
GUIDeviceFactories GUIDevices;

namespace {
// Referenced in InitGraphicsEngine and released in ShutDownGraphicsEngine; both loops walk this
// same list, so the counts match.
constexpr const char* MANAGER_TEXTURES[5] = {"intrface/cursor.tga", "intrface/blinds.tga", "intrface/blinds2.tga",
                                             "intrface/grad.tga", "backgrnd/backmain.tga"};
// The sounds the toolkit's elements and dialogs play, referenced while the manager's sound engine exists.
constexpr const char* ELEMENT_SOUNDS[5] = {GUISOUND_CLICK, GUISOUND_CHOOSE, GUISOUND_TYPE, GUISOUND_DIALOG,
                                           GUISOUND_SELECT};
}  // namespace

BrakkonGUI::BrakkonGUI(void* instance, int showMode, String title, String pageFile, GUIPageProcessFunction process,
                       GUIPageInitFunction init)
{
    WriteLog("Start BrakkonGUI and all interfaces...\n\n");
    // The graphics engine must come first: the controller and the sound engine both take the
    // window handle from BKRender.
    InitGraphicsEngine(instance, showMode, title);
    InitControllerInterface(instance, BKRender->GetWindowHandle());
    InitSoundInterface(BKRender->GetWindowHandle());
    StartTime = 0;
    InitBackgrounds();
    // Reads the first page at once, using the process and init functions handed to the
    // constructor.
    LoadInterface(pageFile, process, init);
    BlindsBlend = 0;
    PreviousBlindsType = BLINDS_OPEN;
    InfoTextScrollTime = 0;
    InfoTextFade = 0;
    BackgroundBlendTime = 100.0f;
    BKRender->SetGammaRamp();
    WriteLog("BrakkonGUI completed\n\n");
}

BrakkonGUI::~BrakkonGUI()
{
    WriteLog("\nShutDown BrakkonGUI...\n");
    // Teardown runs in reverse: the page and the dialogs go first, so element destructors can
    // still release their textures while BKRender exists, and the graphics engine goes last.
    ClearInterfacePage();
    DeleteClosedDialogs();
    WriteLog("Delete interfaces\n");
    DeleteBackgrounds();
    ShutDownSoundInterface();
    ShutDownControllerInterface();
    ShutDownGraphicsEngine();
    WriteLog("BrakkonGUI shut down\n");
}

void BrakkonGUI::InitGraphicsEngine(void* instance, int showMode, const String& title)
{
    WriteLog("BrakkonGUI - InitGraphicsEngine...\n");
    // Each global service pointer must still be null; a second manager instance stops here through
    // BKERROR.
    if (SystemTimer)
        BKERROR("Error in BrakkonGUI!\nThe timer pointer isn't set to NULL!\nStay clear that there's no second timer "
                "instance!");
    if (GameTimer)
        BKERROR("Error in BrakkonGUI!\nThe gametimer pointer isn't set to NULL!\nStay clear that there's no second "
                "gametimer instance!");
    if (BKRender)
        BKERROR("Error in BrakkonGUI!\nThe engine pointer 'BKRender' istn't set to NULL!\nStay clear that there's no "
                "second engine instance!");
    // The timers are created before the render engine starts and are deleted after it, in
    // ShutDownGraphicsEngine.
    SystemTimer = new PERFTIMER();
    GameTimer = new GAMETIMER();
    StartRenderEngine(instance, showMode, title, STARTUP_NORMAL);
    for (const char* t : MANAGER_TEXTURES)
        BKRender->ReferenceTexture(t, 0);
}

void BrakkonGUI::InitControllerInterface(void* instance, void* window)
{
    WriteLog("BrakkonGUI - InitControllerInterface...\n");
    if (BKControl)
        BKERROR("Error in BrakkonGUI!\nThe controller interface pointer 'BKControl' istn't set to NULL!\nStay clear "
                "that there's no second controller engine instance! (Is it really really the first instance set "
                "BKControl to NULL)");
    // With no input factory set, nullptr is handed on as the device.
    BKControl = new ControllerInterface(instance, static_cast<WindowHandle>(window),
                                        GUIDevices.Input ? GUIDevices.Input() : nullptr);
}

void BrakkonGUI::InitSoundInterface(void* window)
{
    WriteLog("BrakkonGUI - InitSoundInterface...\n");
    if (BKSound)
        BKERROR("Error in BrakkonGUI!\nThe sound interface pointer 'BKSound' istn't set to NULL!\nStay clear that "
                "there's no second sound engine instance! (If it's really the first instance set BKSound to NULL)");
    BKSound = new SoundEngine(static_cast<WindowHandle>(window), GUIDevices.Sound ? GUIDevices.Sound() : nullptr,
                              GUIDevices.Streams ? GUIDevices.Streams() : nullptr);
    // The page-load sound is referenced together with the element sounds, and
    // ShutDownSoundInterface releases the same set before it deletes the engine.
    BKSound->ReferenceSound(GUISOUND_LOADPAGE);
    for (const char* s : ELEMENT_SOUNDS)
        BKSound->ReferenceSound(s);
}

void BrakkonGUI::ShutDownSoundInterface()
{
    WriteLog("BrakkonGUI - ShutDownSoundInterface...\n");
    if (!BKSound)
        BKERROR("Error in BrakkonGUI!\nThe sound interface pointer 'BKSound' is NULL, although it shouldn't be until "
                "now!\nProbably the sound engine was already deleted once.");
    BKSound->DereferenceSound(GUISOUND_LOADPAGE);
    for (const char* s : ELEMENT_SOUNDS)
        BKSound->DereferenceSound(s);
    delete BKSound;
    BKSound = nullptr;
}

void BrakkonGUI::ShutDownControllerInterface()
{
    WriteLog("BrakkonGUI - ShutDownControllerInterface...\n");
    if (!BKControl)
        BKERROR("Error in BrakkonGUI!\nThe controller interface pointer 'BKControl' is NULL, although it shouldn't be "
                "until now!\nProbably the controller engine was already deleted once.");
    delete BKControl;
    BKControl = nullptr;
}

void BrakkonGUI::ShutDownGraphicsEngine()
{
    WriteLog("BrakkonGUI - ShutDownGraphicsEngine...\n");
    if (!BKRender)
        BKERROR("Error in BrakkonGUI!\nThe engine pointer 'BKRender' is NULL, although it shouldn't be until "
                "now!\nProbably the engine was already deleted once.");
    // The textures are released while BKRender still exists; only then are the engine and the two
    // timers deleted.
    for (const char* t : MANAGER_TEXTURES)
        BKRender->DereferenceTexture(t);
    delete BKRender;
    BKRender = nullptr;
    delete GameTimer;
    GameTimer = nullptr;
    delete SystemTimer;
    SystemTimer = nullptr;
}

void BrakkonGUI::LoadInterface(String file, GUIPageProcessFunction process, GUIPageInitFunction init)
{
    // PageToLoad is raised before the page is read, so a nested request that arrives while it is
    // still set fails here.
    if (PageToLoad)
        BKERRORSTRING("Cannot load interface while previous interface page is still being loaded!\n", "guifile", file);
    PageToLoad = 1;
    NextGUIFile = file;
    RequestedProcessFunction = process;
    RequestedInitFunction = init;
    ReadInterfacePage();
    // The page clock restarts only after the new page has been read.
    PageTime = 0;
}

void BrakkonGUI::ClearInterfacePage()
{
    WriteLog("Clear interface page...\n");
    // The order matters: the dialog closes first, then each element gets MSG_DESTROY and then the
    // page function does, while every element still exists; only after that are the groups and the
    // elements deleted.
    if (OpenDialog)
        CloseDialog();
    for (int16_t i = 0; i < NumObjects; ++i)
        if (Objects[i])
            Objects[i]->ProcessMessage(MSG_DESTROY);
    if (ProcessFunction)
        ProcessFunction(nullptr, MSG_DESTROY);
    delete ActiveGUIGroup;
    ActiveGUIGroup = nullptr;
    delete RetiredGroup;
    RetiredGroup = nullptr;
    // Walks every one of the MAX_GUI_OBJECTS slots, not only the first NumObjects; deleting an
    // empty slot does nothing.
    for (GUIBaseObject*& slot : Objects) {
        delete slot;
        slot = nullptr;
    }
    NumObjects = 0;
    ProcessFunction = nullptr;
}

GUIBaseObject* BrakkonGUI::GetObject(String name)
{
    // The name must match exactly; the first match in index order is returned.
    for (int16_t i = 0; i < NumObjects; ++i)
        if (Objects[i] && Objects[i]->GetObjectName() == name)
            return Objects[i];
    BKERRORSTRING("Error in BrakkonGUI!\nCouldn't find object named:", "objname", name);
    return nullptr;
}

void BrakkonGUI::SetObjectFunction(String name, GUIObjectFunction function)
{
    GetObject(name)->SetObjectFunction(function);
}

GUIBaseObject* BrakkonGUI::GetObjectByIndex(int16_t num) const
{
    BKASSERT(num >= 0 && num < NumObjects);
    return Objects[num];
}

void BrakkonGUI::RequestShutDown()
{
    WriteLog("Receive shut down message for GUI...\n");
    QuitRequested = 1;
}

// The caption is upper-cased once, here; RenderFrame skips drawing it when it equals "NONE", so
// setting "none" hides it too.
void BrakkonGUI::SetPageCaption(String text) { PageCaption = GUIToUpper(text); }

void BrakkonGUI::RunFrame()
{
    // A fixed-step loop: the frame time is added to the game timer, and the loop below runs one
    // update per due step, which can be several per frame or none.
    GameTimer->AdvanceTimer(BKRender->GetFrameTime());
    bool skipRender = false;
    while (GameTimer->IsTimerStepDue()) {
        // The do/while(false) lets each break skip the rest of the step after a page change, while
        // the sound, camera and timer bookkeeping after it still runs.
        do {
            // Without a dialog, the step runs input, then the page function, then every element in
            // order; it stops right after whichever of them changed the page, so no element of the
            // replaced page is updated.
            if (!OpenDialog) {
                HandleInput();
                if (PageChanged)
                    break;
                if (ProcessFunction) {
                    ProcessFunction(nullptr, MSG_UPDATE);
                    if (PageChanged)
                        break;
                }
                bool stopped = false;
                for (int16_t i = 0; i < NumObjects && !stopped; ++i) {
                    Objects[i]->ProcessMessage(MSG_UPDATE);
                    stopped = PageChanged;
                }
                if (stopped)
                    break;
            }
            // This is a second if rather than an else, so a dialog opened during this step's page
            // pass is run in the same step.
            if (OpenDialog) {
                RunDialog();
                if (PageChanged)
                    break;
                // RunDialog may have closed the dialog, so the check is made again before the
                // update message.
                if (OpenDialog)
                    SendToDialog(MSG_UPDATE);
            }
        } while (false);
        // The flag sticks for the whole frame: if any step changed the page, nothing is drawn, and
        // the frame time is set to 0 instead.
        if (PageChanged)
            skipRender = true;
        BKSound->UpdateSound(GameTimer->GetTimerStep());
        BKRender->Camera.StoreCameraSnapshot();
        GameTimer->ConsumeTimerStep();
        GameTimer->CountTimerStep();
        PageChanged = 0;
    }
    if (skipRender)
        BKRender->SetFrameTime(0);
    else
        RenderFrame();
}

void BrakkonGUI::RenderFrame()
{
    // While the window is inactive, nothing is drawn and the frame time is not updated.
    if (!BKRender->IsWindowActive())
        return;
    BKRender->GetVideoMode();
    BKRender->OpenScene();
    // The draw order decides what covers what: fades, then background, elements, caption, open
    // dialog, cursor, info text, and the start fade on top of all.
    UpdateFades();
    RenderBackground();
    RenderElements();
    if (PageCaption != "NONE")
        DrawPageCaption(0, 43.0f, PageCaption.c_str(), 1.0f, PageTime);
    if (OpenDialog) {
        OpenDialog->Render(0, 0, 1);
        SendToDialog(MSG_RENDER);
    }
    RenderCursor();
    RenderInfoText();
    // The fade amount is 1 at StartTime 0 and 0.5 at 2 s, and reaches 0 at 4 s, which is
    // START_FADE_TIME, so it stops being drawn exactly when it has cleared.
    if (StartTime < START_FADE_TIME)
        BKRender->RenderFade(1 - 0.25f * StartTime);
    BKRender->FinishScene();
    BKRender->UpdateFrameTime();
    BKRender->PresentFrame();
}

void BrakkonGUI::RenderElements()
{
    // The page function draws before the elements, so its drawing lies beneath them.
    if (ProcessFunction)
        ProcessFunction(nullptr, MSG_RENDER);
    GUIBaseObject* selected = GetSelectedObject();
    // Clipping is brought up to date for every visible element before any of them is drawn, so a
    // child's parent state is current whatever their order.
    for (int16_t i = 0; i < NumObjects; ++i)
        if (Objects[i]->IsVisible())
            Objects[i]->UpdateClipping(Objects[i] == selected ? 1 : 0);
    GUIBaseObject* hovered = ActiveGUIGroup ? ActiveGUIGroup->GetHoveredElement() : nullptr;
    const String activeName = ActiveGUIGroup ? ActiveGUIGroup->GetGroupName() : String();
    for (int16_t i = 0; i < NumObjects; ++i) {
        GUIBaseObject* e = Objects[i];
        if (!e->IsVisible())
            continue;
        const uint8_t isHovered = e == hovered ? 1 : 0;
        // The selected element and its linked partner are drawn focused with 1 as the last
        // argument; other members of the active group get 1 with hover only while no dialog is
        // open; everything else gets zeros and no hover.
        if (selected && (e == selected || e == selected->GetLinkedElement()))
            e->Render(1, isHovered, 1);
        else if (ActiveGUIGroup && e->GetGroupName() == activeName && !OpenDialog)
            e->Render(0, isHovered, 1);
        else
            e->Render(0, 0, 0);
        // Each element receives MSG_RENDER right after its own Render, so its callback can draw
        // over it.
        e->ProcessMessage(MSG_RENDER);
    }
}
