#pragma once
// A GUI program's page on a fresh sample game: the program's own services, the
// GUI manager with the page file, a scripted input device and the null sound
// device. Input passes, update steps and frames are run one by one, so nothing
// depends on the clock. A program's fixture names its page in Program().

#include <gtest/gtest.h>

#include <string>

#include "brakkongui.h"
#include "gameservices.h"
#include "scratchdir.h"
#include "guidevices.h"

// A rectangle of the page's 2D space (640 x 480 units).
struct PAGERECT {
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
};

class GUIDialog;
// Where a dialog draws the last line of its text: the label's lines stand in
// a block centred in the label's rectangle.
PAGERECT DialogLastTextLine(const GUIDialog& dialog);
// The same for its line number `line` (the first is 0).
PAGERECT DialogTextLine(const GUIDialog& dialog, int line);

struct GUIPAGEPROGRAM {
    const char* Log = nullptr;
    const char* Title = nullptr;
    const char* Page = nullptr;  // below the game root
    GUIPageProcessFunction Process = nullptr;
    GUIPageInitFunction Init = nullptr;
};

class GUIPageFixture : public testing::Test, public GUITestDevices {
protected:
    virtual GUIPAGEPROGRAM Program() const = 0;
    // Called before the manager starts and after it is deleted.
    virtual void BeforeStart() {}
    virtual void AfterStop() {}

    void SetUp() override;
    void TearDown() override;

    // Starts the manager on the page.
    void StartPage();
    void Stop();

    // One input pass of the manager (the dialog's step while one is open).
    void Pass();
    void Tap(const char* key);
    // One update step of the page (mouse handling and camera) without input.
    void UpdateStep();
    // One whole frame of the manager with exactly one fixed step.
    void Frame();
    // Long frames until the page's fade-in is over.
    void Settle();
    // Starts editing the input box, types the text (characters with keys of
    // their own; '_' and '#' pasted) and ends editing.
    void Type(const std::string& element, const std::string& text);
    // Selects and activates an element (a button, a checker).
    void Activate(const std::string& element);
    // A left click at the page point (x, y): pressed for one input pass, let go for the next.
    void Click(float x, float y);
    // Where the slider draws its value text ("n/max") beside itself.
    PAGERECT SliderNumberRect(const std::string& slider) const;
    // Checks the picture of the settled page: the slider's number lies on the
    // screen, its pixels lit, and it alone goes when the slider stops showing
    // its values.
    void ExpectSliderNumberShows(const std::string& slider);
    // Clicks near the slider's ends and middle: current (the page's number
    // of its current set, counted from 0) goes to the first, the last and a
    // middle one of sets.
    void ExpectSliderFollowsTheMouse(const std::string& slider, const int16_t& current, int sets);
    // Answers the open dialog with its first (true) or second button.
    void Answer(bool first);
    // Caption and text of the open dialog, upper-cased as it is drawn ("" when none is open).
    std::string OpenDialogText() const;
    // The open dialog's text alone, which is all it draws (its caption never is).
    std::string OpenDialogDrawnText() const;

    std::string TilePath(const std::string& name) const { return root + "/TrkData/Tiles/" + name; }
    std::string ReadFile(const std::string& path) const;
    void WriteFile(const std::string& path, const std::string& bytes) const;

    ScratchDir dir;
    std::string root;
    std::string program;
    TestGameServices services;
    BrakkonGUI* gui = nullptr;
};
