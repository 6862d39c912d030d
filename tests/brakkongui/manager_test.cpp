// The manager: services, the sample page, callbacks in order, lookups, groups,
// the frame loop and the service ownership rule.

#include "guifixture.h"

#include "checker.h"
#include "controlinterface.h"
#include "engine.h"
#include "gametimer.h"
#include "guigroup.h"
#include "listbox.h"
#include "recordlog.h"
#include "regcards.h"
#include "soundengine.h"
#include "switch.h"
#include "timer.h"

namespace {

// Events from InitPage and ProcessPage in the order they arrive; tests clear it before Start.
std::vector<std::string> Order;
// The element callbacks get no manager, so tests store Start's result here before any of them can
// fire.
BrakkonGUI* Manager = nullptr;

// Hooks Record onto chkSound from inside init, so the single MSG_INIT that chkSound gets shows
// that the init callback runs before the elements' init messages.
void InitPage(BrakkonGUI* g)
{
    Order.push_back("init");
    g->SetObjectFunction("chkSound", GUIFixture::Record);
}

// Logs each page message by number, and flags any call whose parameter is not null.
void ProcessPage(void* param, int8_t msg)
{
    if (param)
        Order.push_back("non-null parameter");
    Order.push_back("page " + std::to_string(msg));
}

// Switches the active group from inside a selection, while the manager is still navigating.
void OtherGroupOnSelect(GUIBaseObject*, int8_t msg)
{
    if (msg == MSG_SELECT)
        Manager->ActivateGroup("other");
}

// Asks for another page from inside an update step of the current one.
void RequestOnUpdate(GUIBaseObject*, int8_t msg)
{
    if (msg == MSG_UPDATE)
        Manager->LoadInterface("second.bgf", nullptr, nullptr);
}

// A one-element page: its caption line reads NONE, its group line names other, and lblSecond sits
// in that group with its keys in the fixed order the reader needs.
const char* const SECOND_PAGE =
    "# second\r\nbacksample.tga\r\nNONE\r\nnone\r\nother\r\ndefault\r\ndefault\r\n"
    "\r\nNext:\r\nType: GUILabel\r\nName: lblSecond\r\nGroup: other\r\nParent: default\r\nStyle: default\r\n"
    "Text: Second\r\nEnabled: 1\r\nX: 10\r\nY: 10\r\nWidth: default\r\nHeight: default\r\nTextAlign: default\r\n"
    "TextStyle: default\r\nTextColor: default\r\n";

}  // namespace

TEST_F(GUIFixture, SamplePageStartsWithItsServicesAndElements)
{
    Start();
    ASSERT_NE(BKRender, nullptr);
    ASSERT_NE(BKControl, nullptr);
    ASSERT_NE(BKSound, nullptr);
    ASSERT_NE(SystemTimer, nullptr);
    ASSERT_NE(GameTimer, nullptr);
    EXPECT_EQ(gui->GetNumObjects(), 12);
    EXPECT_EQ(gui->GetPageCaption(), "SAMPLE PAGE");
    EXPECT_EQ(gui->GetBlinds(), BLINDS_ON);
    EXPECT_EQ(gui->GetCurrentPageFile(), "sample.bgf");
    EXPECT_EQ(gui->GetActiveGUIGroup()->GetGroupName(), "main");
    EXPECT_EQ(gui->GetSelectedObjectName(), "chkSound");
    EXPECT_EQ(static_cast<GUIBackgroundPicture*>(gui->GetDefaultBackground())->GetPicture(), "backgrnd/backsample.tga");

    auto* cards = static_cast<GUIRegisterCards*>(gui->GetObject("rcTabs"));
    ASSERT_EQ(cards->GetNumCards(), 1);
    EXPECT_EQ(cards->GetSelectedCardIdentifier(), "default");
    EXPECT_EQ(cards->GetCardCaption(0), "REG CARD");
    auto* sw = static_cast<GUISwitch*>(gui->GetObject("swMode"));
    ASSERT_EQ(sw->GetNumSwitches(), 1);
    EXPECT_EQ(sw->GetSwitchText(0), "SWITCH");

    // Styles: a checker is a row in the right half of its frame; the key buttons sit in the bottom bar.
    GUIBaseObject* frame = gui->GetObject("frmMain");
    GUIBaseObject* checker = gui->GetObject("chkSound");
    // For a frame at 100 that is 400 wide, the checker starts at 300 and is 130 wide, while its
    // home X stays at 100.
    EXPECT_FLOAT_EQ(checker->GetX(), frame->GetX() + frame->GetWidth() * 0.5f);
    EXPECT_FLOAT_EQ(checker->GetWidth(), frame->GetWidth() * 0.5f - 70);
    EXPECT_FLOAT_EQ(checker->GetHomeX(), frame->GetX());
    GUIBaseObject* back = gui->GetObject("btnBack");
    EXPECT_FLOAT_EQ(back->GetY(), 430);
    EXPECT_FALSE(back->IsSelectable());
    EXPECT_FLOAT_EQ(gui->GetObject("btnOK")->GetX(), 540);
    EXPECT_EQ(gui->GetObject("btnOK")->GetText(), "OK");

    Stop();
    // Deleting the manager leaves each service pointer null again, the state a later Start
    // requires.
    EXPECT_EQ(BKRender, nullptr);
    EXPECT_EQ(BKControl, nullptr);
    EXPECT_EQ(BKSound, nullptr);
    EXPECT_EQ(SystemTimer, nullptr);
    EXPECT_EQ(GameTimer, nullptr);
    const std::string log = LogText();
    EXPECT_NE(log.find("Start BrakkonGUI and all interfaces...\n\n"), std::string::npos);
    EXPECT_NE(log.find("Load interface page 'sample.bgf'...\n"), std::string::npos);
    EXPECT_NE(log.find("BrakkonGUI shut down\n"), std::string::npos);
}

TEST_F(GUIFixture, InitCallbackRunsBeforeTheInitMessages)
{
    Order.clear();
    Start("sample.bgf", ProcessPage, InitPage);
    ASSERT_GE(Order.size(), 2u);
    EXPECT_EQ(Order[0], "init");
    // Message 0 reaches the page function right after init; message 6 is its last call, sent
    // during Stop.
    EXPECT_EQ(Order[1], "page 0");
    EXPECT_EQ(Count("chkSound", MSG_INIT), 1);
    Stop();
    EXPECT_EQ(Order.back(), "page 6");
    EXPECT_EQ(Count("chkSound", MSG_DESTROY), 1);
    for (const std::string& o : Order)
        EXPECT_NE(o, "non-null parameter");
}

TEST_F(GUIFixture, PageRequestFromAnUpdateStopsTheOldPage)
{
    WritePage("second.bgf", SECOND_PAGE);
    Manager = Start();
    gui->SetObjectFunction("frmMain", RequestOnUpdate);
    gui->SetObjectFunction("lblInfo", Record);
    // The frame's update reaches frmMain, whose callback loads second.bgf; the manager then stops
    // the old page before going on.
    BKRender->SetFrameTime(0.05f);
    gui->RunFrame();
    EXPECT_EQ(gui->GetCurrentPageFile(), "second.bgf");
    EXPECT_EQ(gui->GetPreviousPageFile(), "sample.bgf");
    // Only lblSecond remains once the request is handled, all within the same RunFrame.
    EXPECT_EQ(gui->GetNumObjects(), 1);
    EXPECT_EQ(Count("lblInfo", MSG_UPDATE), 0);  // the element after the requester got nothing
    // The old page is still torn down, so lblInfo gets its destroy message.
    EXPECT_EQ(Count("lblInfo", MSG_DESTROY), 1);
    EXPECT_EQ(gui->GetPageCaption(), "NONE");
    EXPECT_EQ(gui->GetObject("lblSecond")->IsVisible(), 1);
}

TEST_F(GUIFixture, FramesRunFixedStepsAndDrawAScene)
{
    Start();
    gui->SetObjectFunction("chkSound", Record);
    // The tick difference is the number of fixed steps the frame ran.
    const int ticks = GameTimer->GetTimerTicks();
    BKRender->SetFrameTime(0.05f);
    rendrv_record_clear();
    gui->RunFrame();
    const int steps = GameTimer->GetTimerTicks() - ticks;
    // 0.05 s of frame time gives four or five steps; chkSound gets one update per step but is
    // drawn once per frame.
    EXPECT_GE(steps, 4);
    EXPECT_LE(steps, 5);
    EXPECT_EQ(Count("chkSound", MSG_UPDATE), steps);
    EXPECT_EQ(Count("chkSound", MSG_RENDER), 1);
}

TEST_F(GUIFixture, LookupsFindTheFirstElementOrEndTheProgram)
{
    Start();
    EXPECT_EQ(gui->GetObject("lstFiles")->GetClassName(), "GUIListBox");
    EXPECT_EQ(gui->GetObjectByIndex(0)->GetObjectName(), "frmMain");
    // Each EXPECT_EXIT runs the call in a child process, which must exit with code 255 and print
    // the given text; an unknown name ends the program rather than returning null.
    EXPECT_EXIT(gui->GetObject("lstNone"), testing::ExitedWithCode(255), "Couldn't find object named:");
    // Index 12 is one past the last of the sample page's twelve elements.
    EXPECT_EXIT(gui->GetObjectByIndex(12), testing::ExitedWithCode(255), "num >= 0 && num < NumObjects");
}

TEST_F(GUIFixture, ASecondServiceInstanceIsFatal)
{
    // A timer already set before Start makes the manager end the program; the test then deletes it
    // and nulls the pointer so later code finds no timer.
    SystemTimer = new PERFTIMER();
    EXPECT_EXIT(Start(), testing::ExitedWithCode(255), "The timer pointer isn't set to NULL!");
    delete SystemTimer;
    SystemTimer = nullptr;

    BKControl = reinterpret_cast<ControllerInterface*>(&dir);  // stands for an instance made elsewhere
    EXPECT_EXIT(Start(), testing::ExitedWithCode(255),
                "The controller interface pointer 'BKControl' istn't set to NULL!");
    BKControl = nullptr;
}

TEST_F(GUIFixture, MissingPageFileIsFatal)
{
    EXPECT_EXIT(Start("nothere.bgf"), testing::ExitedWithCode(255), "BrakkonGUI file could not be found!");
}

TEST_F(GUIFixture, BrokenPageFileReportsTheReadersMessage)
{
    WritePage("broken.bgf",
              std::string(SECOND_PAGE).replace(std::string(SECOND_PAGE).find("Enabled: 1"), 10, "Enabled: 7"));
    EXPECT_EXIT(Start("broken.bgf"), testing::ExitedWithCode(255), "'Enabled' must be 0 or 1.\nGUI file: broken.bgf");
}

// Comments of any length where the page file allows them: the first line, the
// line before "Next:", behind a value and after the last element. The page is
// read line by line, so its size is no bound.
TEST_F(GUIFixture, CommentsOfAnyLengthLoad)
{
    // 5 << 20 gives 5,242,880 dashes behind the comment mark.
    const std::string comment = "# " + std::string(size_t{5} << 20, '-');
    std::string page = std::string(SECOND_PAGE);
    // The page's own first line, its comment, becomes the long comment.
    page.replace(0, page.find("\r\n"), comment);
    // The two line ends before Next: become one comment line, so the line before Next: holds the
    // comment instead of being blank.
    page.replace(page.find("\r\n\r\nNext:"), 4, "\r\n" + comment + "\r\n");
    // 12 is the length of Text: Second, so the comment follows the value after two blanks.
    page.replace(page.find("Text: Second") + 12, 0, "  " + comment);
    // Two comment lines follow the last element.
    page += comment + "\r\n" + comment + "\r\n";
    WritePage("long.bgf", page);
    Start("long.bgf");
    ASSERT_EQ(gui->GetNumObjects(), 1);
    // The trailing comment is not part of the label's text.
    EXPECT_EQ(gui->GetObject("lblSecond")->GetText(), "Second");
    EXPECT_EQ(gui->GetActiveGUIGroup()->GetGroupName(), "other");
    Stop();
}

TEST_F(GUIFixture, NavigationMovesAlongOneAxisWithoutWrapping)
{
    Start();
    EXPECT_EQ(gui->GetSelectedObjectName(), "chkSound");
    Tap("Down");
    EXPECT_EQ(gui->GetSelectedObjectName(), "inpName");
    Tap("Down");
    EXPECT_EQ(gui->GetSelectedObjectName(), "sldVolume");
    Tap("Up");
    EXPECT_EQ(gui->GetSelectedObjectName(), "inpName");
    // Left goes to the nearest element further left, in any row: the centred button.
    Tap("Left");
    EXPECT_EQ(gui->GetSelectedObjectName(), "btnApply");
    Tap("Down");
    EXPECT_EQ(gui->GetSelectedObjectName(), "picLogo");
    Tap("Down");  // nothing lower: no wrap-around
    EXPECT_EQ(gui->GetSelectedObjectName(), "picLogo");
    Tap("Home");
    EXPECT_EQ(gui->GetSelectedObjectName(), "rcTabs");
    // With the list selected, Down stays with the list.
    gui->SelectObject(gui->GetObject("lstFiles"));
    Tap("Down");
    EXPECT_EQ(gui->GetSelectedObjectName(), "lstFiles");
}

TEST_F(GUIFixture, AGroupReplacedWhileNavigatingIsLeftAtOnce)
{
    Manager = Start();
    // Selecting inpName by Down runs OtherGroupOnSelect, which makes other the active group in the
    // middle of the move.
    gui->SetObjectFunction("inpName", OtherGroupOnSelect);
    Tap("Down");
    EXPECT_EQ(gui->GetActiveGUIGroup()->GetGroupName(), "other");
    EXPECT_EQ(gui->GetActiveGUIGroup()->GetPreviousGroupName(), "main");
    // Elements of the group left behind are hidden.
    EXPECT_EQ(gui->GetObject("chkSound")->IsVisible(), 0);
    Tap("Down");  // an empty group: nothing to move to
    // With no element in other, navigation leaves nothing selected.
    EXPECT_EQ(gui->GetSelectedObject(), nullptr);
}
