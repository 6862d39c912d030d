// The manager's screens outside the page loop: a video between pages and the
// blocking "press Enter" picture.

#include "brakkongui.h"
#include "clock.h"
#include "controlinterface.h"
#include "engine.h"
#include "handle.h"
#include "locengine.h"
#include "messagepump.h"
#include "path.h"
#include "soundengine.h"

namespace {

constexpr float PRESS_ENTER_START_FRAME_TIME = 0.01f;
constexpr uint32_t PRESS_ENTER_SLEEP_MS = 15;
constexpr float PRESS_ENTER_TEXT_Y = 460.0f;
constexpr float PRESS_ENTER_TEXT_SIZE = 9.0f;
constexpr int8_t PRESS_ENTER_FONT = 4;
constexpr uint32_t PRESS_ENTER_TEXT_COLOR = 0xCCCCCC;

// Releases the input that led here and both confirm keys, so a press still held is not read again
// by the screen that follows.
void ReleaseEnterInputs(ControllerInterface& in)
{
    in.ReleaseInput(in.GetLastInput());
    in.ReleaseInput(GUIKey::Return);
    in.ReleaseInput(GUIKey::Button2);
}

}  // namespace

void BrakkonGUI::PlayVideo(const char* name)
{
    // Music stops for the video and moves on to the next track afterwards.
    ReleaseEnterInputs(*BKControl);
    BKSound->StopMusic();
    BKRender->PlayVideo(name);
    BKSound->NextMusicTrack();
}

void BrakkonGUI::ShowPressEnterScreen(const String& picture, float minimumTime)
{
    ControllerInterface& in = *BKControl;
    ReleaseEnterInputs(in);
    const String text = BKLocalize->GetLocalizedString("gametext/general.txt", "PRESSENTERTOCONTINUE");
    BKDir->ChangeDir("ROOT");
    const String texture = "../" + BKLocalize->GetLocalizedFilePath("textures/" + picture);
    BKRender->ReferenceTexture(texture, 0);
    // Sets the frame time that the first pass adds to elapsed.
    BKRender->SetFrameTime(PRESS_ENTER_START_FRAME_TIME);
    float elapsed = 0;
    for (;;) {
        in.ClearInputStates();
        in.UpdateControls();
        // Keys count only once minimumTime seconds have passed; Return or Button2 and Escape or
        // Button4 both leave the screen, each releasing the keys it used.
        if (elapsed > minimumTime) {
            if (in.IsInputDown(GUIKey::Return) || in.IsInputDown(GUIKey::Button2)) {
                in.ReleaseInput(GUIKey::Return);
                in.ReleaseInput(GUIKey::Button2);
                break;
            }
            if (in.IsInputDown(GUIKey::Escape) || in.IsInputDown(GUIKey::Button4)) {
                in.ReleaseInput(GUIKey::Escape);
                in.ReleaseInput(GUIKey::Button4);
                break;
            }
        }
        if (!PumpMessages())
            break;  // the program is being closed
        // The picture is drawn 640 by 480 units, centred horizontally: with a screen width of 1024
        // it spans 192 to 832.
        const float half = GUIScreenWidth() / 2;
        BKRender->OpenScene();
        RenderDriver->ClearTarget(1, 1, 0.0f, 0.0f, 0.0f);
        BKRender->RenderBBM(texture, 1, half - 320, 0, half + 320, 480, 1.0f, 1, 0xFFFFFF);
        // The prompt appears at the same moment keys start to count.
        if (elapsed > minimumTime)
            BKRender->DisplayEffectText(ALIGN_CENTER, VALIGN_CENTER, PRESS_ENTER_FONT, PRESS_ENTER_TEXT_SIZE, half,
                                        PRESS_ENTER_TEXT_Y, text.c_str(), PRESS_ENTER_TEXT_COLOR, 1.0f, nullptr,
                                        nullptr, 1.0f);
        // Pauses every frame by PRESS_ENTER_SLEEP_MS before the scene is finished and shown.
        CurrentClock().Sleep(PRESS_ENTER_SLEEP_MS);
        BKRender->FinishScene();
        BKRender->UpdateFrameTime();
        BKRender->PresentFrame();
        elapsed += BKRender->GetFrameTime();
    }
    // Balances the ReferenceTexture above on every way out of the loop.
    BKRender->DereferenceTexture(texture);
}
