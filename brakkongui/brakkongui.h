#pragma once
// BrakkonGUI: the manager of the engine-drawn GUI. It creates and deletes the
// services a GUI program needs (high-resolution timer, game timer, BKRender,
// BKControl, BKSound), keeps the elements of one page read from a .bgf file,
// runs the page in fixed update steps of 0.01 s with the GUI messages, routes
// input to the active group, draws backgrounds, blinds, cursor, info text and
// the open dialog.

#include <memory>
#include <vector>

#include "bgpicture.h"
#include "guidefs.h"

class GUIGroup;
class GUIDialog;
class InputDevice;
class SoundDevice;
class AudioStreamPlayer;
struct GUIPAGEDESC;

constexpr uint8_t BLINDS_OFF = 0;
constexpr uint8_t BLINDS_ON = 1;
constexpr uint8_t BLINDS_OPEN = 2;
constexpr uint8_t BLINDS_TINY = 3;
constexpr float START_FADE_TIME = 4.0f;

// Where the manager's controller and sound engine take their devices from;
// null (the default) takes the real devices. Tests hand in scripted ones.
struct GUIDeviceFactories {
    std::unique_ptr<InputDevice> (*Input)() = nullptr;
    std::unique_ptr<SoundDevice> (*Sound)() = nullptr;
    std::unique_ptr<AudioStreamPlayer> (*Streams)() = nullptr;
};
extern GUIDeviceFactories GUIDevices;

class BrakkonGUI {
public:
    BrakkonGUI(void* instance, int showMode, String title, String pageFile, GUIPageProcessFunction process,
               GUIPageInitFunction init);
    ~BrakkonGUI();
    BrakkonGUI(const BrakkonGUI&) = delete;
    BrakkonGUI& operator=(const BrakkonGUI&) = delete;

    void LoadInterface(String file, GUIPageProcessFunction process, GUIPageInitFunction init);
    void ClearInterfacePage();
    GUIBaseObject* GetObject(String name);
    void SetObjectFunction(String name, GUIObjectFunction function);
    int16_t GetNumObjects() const { return NumObjects; }
    GUIBaseObject* GetObjectByIndex(int16_t num) const;
    void RunFrame();
    void RequestShutDown();
    uint8_t IsShutDownRequested() const { return QuitRequested; }
    void SetPageCaption(String text);
    String GetPageCaption() const { return PageCaption; }
    float GetPageTime() const { return PageTime; }
    String GetCurrentPageFile() const { return CurrentPageFile; }
    String GetPreviousPageFile() const { return PreviousPageFile; }
    uint8_t IsPageChanged() const { return PageChanged; }

    // Groups and input (guiinput.cpp).
    void HandleInput();
    void ActivateGroup(String name);
    void ActivatePreviousGroup();
    void SelectObject(GUIBaseObject* obj);
    GUIGroup* GetActiveGUIGroup() const { return ActiveGUIGroup; }
    GUIBaseObject* GetSelectedObject() const;
    String GetSelectedObjectName() const;

    // Backgrounds, blinds, cursor, info text and fades (guibackgrounds.cpp).
    void InitBackgrounds();
    void RegisterBackground(GUIBackground* background);
    void UnregisterBackground(GUIBackground* background);
    bool IsBackgroundRegistered(const GUIBackground* background) const;
    void ActivateBackground(GUIBackground* background);
    GUIBackground* GetActiveBackground() const;
    GUIBackground* GetDefaultBackground() const;
    int16_t GetNumBackgrounds() const { return NumBGsAvailable; }
    void DeleteBackgrounds();
    void SetBlinds(uint8_t type);
    uint8_t GetBlinds() const { return BlindsType; }
    void SetMouseCursor(uint8_t mouse);
    void ResetStartTime() { StartTime = 0; }
    float GetStartTime() const { return StartTime; }
    void UpdateFades();
    void RenderBackground();
    void RenderCursor();
    void RenderInfoText();

    // Screens outside the page loop (guiscreens.cpp): a video between pages,
    // with the music stopped and the next track started after it; a blocking
    // full-screen picture that Return or Escape ends once minimumTime seconds
    // have passed (the localized "press Enter" text shows from then on).
    void PlayVideo(const char* name);
    void ShowPressEnterScreen(const String& picture, float minimumTime);

    // Dialogs (guidialogs.cpp).
    void RunDialog();
    void OpenInfoDialog(String caption, String text, String button, GUIObjectFunction callback);
    void Open2ButtonDialog(String caption, String text, String first, String second, GUIObjectFunction callback);
    void Open3ButtonDialog(String caption, String text, String first, String second, String third,
                           GUIObjectFunction callback);
    void OpenInputDialog(String caption, String text, int8_t type, int16_t maxchars, String button,
                         GUIObjectFunction callback);
    void OpenStatusDialog(String caption, String text, GUIObjectFunction callback);
    // Closes the open dialog. While the dialog is handling a message (its
    // callback may close it, open the next one or change the page) it is only
    // taken off and deleted once the message is handled.
    void CloseDialog();
    GUIDialog* GetOpenDialog() const { return OpenDialog; }
    // Sends a message to the open dialog; the dialogs closed meanwhile are deleted after it.
    void SendToDialog(int8_t msg);

private:
    void InitGraphicsEngine(void* instance, int showMode, const String& title);
    void InitControllerInterface(void* instance, void* window);
    void InitSoundInterface(void* window);
    void ShutDownGraphicsEngine();
    void ShutDownControllerInterface();
    void ShutDownSoundInterface();
    void ReadInterfacePage();
    void BuildPage(const GUIPAGEDESC& page);
    void RenderFrame();
    void RenderElements();
    void PrepareDialog(GUIDialog* dialog);
    void DeleteClosedDialogs();
    // Sends msg to the selected element's enabled, visible partner; true when the page changed.
    bool SendToPartner(GUIBaseObject* selected, int8_t msg);

    GUIPageProcessFunction ProcessFunction = nullptr;
    String CurrentPageFile;
    String PreviousPageFile;
    uint8_t PageChanged = 0;
    uint8_t PageToLoad = 0;
    // Raised with the page-change flag; cleared before each navigation.
    uint8_t ReplacedDuringPass = 0;
    String NextGUIFile;
    GUIPageProcessFunction RequestedProcessFunction = nullptr;
    GUIPageInitFunction RequestedInitFunction = nullptr;
    uint8_t QuitRequested = 0;
    GUIBaseObject* Objects[MAX_GUI_OBJECTS] = {};
    int16_t NumObjects = 0;
    GUIGroup* ActiveGUIGroup = nullptr;
    // The group replaced during the running input pass: kept until the pass has
    // left it, so navigation never runs on a deleted group.
    GUIGroup* RetiredGroup = nullptr;
    GUIDialog* OpenDialog = nullptr;
    // Dialogs closed while a dialog message was being handled, and how deep.
    std::vector<GUIDialog*> ClosedDialogs;
    int DialogMessageDepth = 0;
    int16_t MouseX = 0, MouseY = 0;
    uint8_t MouseCursor = 1;
    uint8_t BlindsType = BLINDS_OFF;
    String PageCaption;
    int16_t NumBGsAvailable = 0;
    GUIBackground** GUIBackgrounds = nullptr;
    GUIBackground* ActiveBackground = nullptr;
    GUIBackground* PreviousBackground = nullptr;
    float PageTime = 0;
    float StartTime = 0;
    float BlindsBlend = 0;
    uint8_t PreviousBlindsType = BLINDS_OPEN;
    float InfoTextScrollTime = 0;
    float InfoTextFade = 0;
    float BackgroundBlendTime = 100.0f;
};
