// Elements driven by scripted input through the manager's input pass.

#include "guifixture.h"

#include <algorithm>

#include "button.h"
#include "checker.h"
#include "controlinterface.h"
#include "inputbox.h"
#include "listbox.h"
#include "regcards.h"
#include "slider.h"
#include "switch.h"

TEST_F(GUIFixture, ButtonPressFiresOnce)
{
    Start();
    gui->SetObjectFunction("btnApply", Record);
    gui->SelectObject(gui->GetObject("btnApply"));
    // Return is held for two passes.
    Press("Return");
    Pass();
    Pass();  // still held: released by the button, so it does not act again
    EXPECT_EQ(Count("btnApply", MSG_ACTIVATE), 1);
    Let("Return");
    Pass();
    // After a real release, a fresh tap acts again and brings the count to 2.
    Tap("Return");
    EXPECT_EQ(Count("btnApply", MSG_ACTIVATE), 2);
}

TEST_F(GUIFixture, KeyButtonsAnswerTheirKeys)
{
    Start();
    gui->SetObjectFunction("btnBack", Record);
    gui->SetObjectFunction("btnOK", Record);
    // Escape and Return reach the page's key buttons btnBack and btnOK without either being
    // selected first.
    Tap("Escape");
    EXPECT_EQ(Count("btnBack", MSG_ACTIVATE), 1);
    EXPECT_EQ(Count("btnOK", MSG_ACTIVATE), 0);
    Tap("Return");
    EXPECT_EQ(Count("btnOK", MSG_ACTIVATE), 1);
}

TEST_F(GUIFixture, CheckerTogglesWithLeftRightAndReturn)
{
    Start();
    auto* checker = static_cast<GUIChecker*>(gui->GetObject("chkSound"));
    checker->SetObjectFunction(Record);
    EXPECT_EQ(checker->GetState(), 0);
    // Left, Right and Return each flip the two-state checker, and each reports MSG_ACTIVATE, for
    // three reports in all.
    Tap("Left");
    EXPECT_EQ(checker->GetState(), 1);
    EXPECT_EQ(checker->GetLeftArrowTime(), 0.0f);
    Tap("Right");
    EXPECT_EQ(checker->GetState(), 0);
    Tap("Return");
    EXPECT_EQ(checker->GetState(), 1);
    EXPECT_EQ(Count("chkSound", MSG_ACTIVATE), 3);
    EXPECT_EQ(gui->GetSelectedObjectName(), "chkSound");  // left and right stay with the checker
    // Only 0 and 1 are states, so 2 fails the assertion.
    EXPECT_EXIT(checker->SetState(2), testing::ExitedWithCode(255), "state == 0 \\|\\| state == 1");
}

TEST_F(GUIFixture, SliderStepsAndStaysInItsRange)
{
    Start();
    auto* slider = static_cast<GUISlider*>(gui->GetObject("sldVolume"));
    EXPECT_EQ(slider->GetValue(), 5.0f);
    slider->SetValue(0);
    slider->SetStepSize(3);
    gui->SelectObject(slider);
    const float right[] = {3, 6, 10, 10};
    // With a step of 3 from 0, Right gives 3, 6, then 10 and stays there. Left from 10 gives 6, 3,
    // 0 and stays there, so neither end is ever passed.
    for (float v : right) {
        Tap("Right");
        EXPECT_EQ(slider->GetValue(), v);
    }
    const float left[] = {6, 3, 0, 0};
    for (float v : left) {
        Tap("Left");
        EXPECT_EQ(slider->GetValue(), v);
    }
    slider->SetValue(4.5f);
    slider->SetStepSize(1);
    Tap("Left");
    // From the value 4.5, one Left step of size 1 lands on 3, not on 3.5.
    EXPECT_EQ(slider->GetValue(), 3.0f);
    // SetValue asserts the range (11 lies above the maximum 10), and SetStepSize asserts a step no
    // wider than the range. The parentheses are escaped because the message is matched as a
    // regular expression.
    EXPECT_EXIT(slider->SetValue(11), testing::ExitedWithCode(255), "value >= MinValue && value <= MaxValue");
    EXPECT_EXIT(slider->SetStepSize(20), testing::ExitedWithCode(255), "value <= \\(MaxValue-MinValue\\)");
}

TEST_F(GUIFixture, SliderWithoutAStepDoesNotMove)
{
    Start();
    auto* slider = static_cast<GUISlider*>(gui->GetObject("sldVolume"));
    // With a step of 0, neither arrow moves the value from 5.
    slider->SetStepSize(0);
    gui->SelectObject(slider);
    Tap("Right");
    Tap("Left");
    EXPECT_EQ(slider->GetValue(), 5.0f);
}

// A press anywhere on a slider of any width gives a value in its range that
// grows from the track's left end (the minimum) to its right end (the maximum):
// 75 is the width of the stunt editor's old set slider, whose mouse range was
// -1 wide, 76 one with a mouse range of 0, 60 and 40 sliders without a track.
TEST_F(GUIFixture, SliderPressedAtItsTrackEndsGivesItsEnds)
{
    Start();
    auto* slider = static_cast<GUISlider*>(gui->GetObject("sldVolume"));
    // y is the slider's vertical middle, so every press lands on the slider at the chosen x.
    const float x = slider->GetX(), y = slider->GetY() + slider->GetHeight() / 2;
    auto pressAt = [&](float mx) {
        MoveMouseTo(static_cast<int>(mx), static_cast<int>(y));
        SetLeftButton(true);
        Pass();
        slider->ProcessMessage(MSG_ACTIVATE);
        SetLeftButton(false);
        Pass();
        return slider->GetValue();
    };
    for (float width : {200.0f, 100.0f, 76.0f, 75.0f, 60.0f, 40.0f}) {
        SCOPED_TRACE("width " + std::to_string(width));
        // Each width sets the rectangle, the range 1 to 16 and the value 8 afresh, so nothing
        // carries over from the previous width.
        slider->SetRect(x, slider->GetY(), width, slider->GetHeight());
        slider->SetMinValue(1);
        slider->SetMaxValue(16);
        slider->SetValue(8);
        const float end = std::min(30.0f, width / 4);  // the track's ends; without a track, the element's quarters
        // For width 200 the track's ends lie 30 in from each side; for width 40 they lie 10 in, a
        // quarter of the width.
        EXPECT_EQ(pressAt(x + end), 1.0f);
        EXPECT_EQ(pressAt(x + width - end), 16.0f);
        float last = 1;
        // A sweep from 10 left of the slider to 10 right of it must never lower the value or pass
        // 16, and it must end on 16, so presses beyond the ends give the end values.
        for (float mx = x - 10; mx <= x + width + 10; mx += 1) {
            const float v = pressAt(mx);
            EXPECT_GE(v, last) << "at " << mx - x;
            EXPECT_LE(v, 16.0f);
            last = v;
        }
        EXPECT_EQ(last, 16.0f);
    }
}

TEST_F(GUIFixture, SwitchCyclesThroughItsEntries)
{
    Start();
    auto* sw = static_cast<GUISwitch*>(gui->GetObject("swMode"));
    sw->SetObjectFunction(Record);
    sw->SetMaxSwitches(3);
    sw->AddSwitch("a", "A", "NONE");
    sw->AddSwitch("b", "B", "NONE");
    sw->AddSwitch("c", "C", "NONE");
    // Adding selects the newest entry, so c is selected after three adds. Right from c wraps to a,
    // and Left from a wraps back to c.
    EXPECT_EQ(sw->GetSelectedSwitch(), "c");
    gui->SelectObject(sw);
    Tap("Right");
    EXPECT_EQ(sw->GetSelectedSwitch(), "a");
    Tap("Left");
    EXPECT_EQ(sw->GetSelectedSwitch(), "c");
    Tap("Left");
    EXPECT_EQ(sw->GetSelectedSwitch(), "b");
    // The previous entry is the one selected before the latest change.
    EXPECT_EQ(sw->GetPrevSelectedSwitch(), "c");
    EXPECT_EQ(Count("swMode", MSG_ACTIVATE), 3);
    sw->RemoveSwitch("b");
    EXPECT_EQ(sw->GetNumSwitches(), 2);
    EXPECT_EQ(sw->GetSelectedSwitch(), "c");  // the entry that took the removed one's place
    EXPECT_EXIT(sw->SelectSwitch("z"), testing::ExitedWithCode(255), "Tried to select a non-existing entry");
}

TEST_F(GUIFixture, InputBoxEditsWithinItsLimits)
{
    Start();
    auto* box = static_cast<GUIInputBox*>(gui->GetObject("inpName"));
    gui->SelectObject(box);
    // Return starts editing, and the box keeps exclusive control of the input until Return or
    // Escape.
    Tap("Return");
    ASSERT_EQ(box->IsInExclusiveControl(), 1);
    for (const char* key : {"A", "B", "C"})
        Tap(key);
    // Letter keys type lower case here: A, B, C give abc.
    EXPECT_EQ(box->GetInputText(), "abc");
    Tap("Backspace");
    EXPECT_EQ(box->GetInputText(), "ab");
    Tap("Home");
    Tap("/");  // refused by a file name box
    Tap("Space");
    // Home moved the cursor to the start, so the space goes in front of ab.
    EXPECT_EQ(box->GetInputText(), " ab");
    // Navigation leaves the box alone while it is edited.
    Tap("Down");
    EXPECT_EQ(gui->GetSelectedObjectName(), "inpName");
    Tap("Return");
    EXPECT_EQ(box->IsInExclusiveControl(), 0);
    EXPECT_EQ(box->GetInputText(), " ab");

    // Escape puts back the text from before editing.
    Tap("Return");
    Tap("X");
    Tap("Escape");
    EXPECT_EQ(box->IsInExclusiveControl(), 0);
    EXPECT_EQ(box->GetInputText(), " ab");

    // Typing stops at MaxChars (12 on the sample page).
    Tap("Return");
    for (int i = 0; i < 15; ++i)
        Tap("Z");
    EXPECT_EQ(box->GetInputText().size(), 12u);
    Tap("Return");
}

TEST_F(GUIFixture, InputBoxCopiesAndPastesWithEitherCtrl)
{
    Start();
    auto* box = static_cast<GUIInputBox*>(gui->GetObject("inpName"));
    gui->SelectObject(box);
    // The same copy and paste run once with each Ctrl key.
    for (const char* ctrl : {"Left Ctrl", "Right Ctrl"}) {
        SCOPED_TRACE(ctrl);
        box->SetInputText("");
        InputClipboard = "";
        Tap("Return");
        Tap("A");
        Tap("B");
        Press(ctrl);
        // Ctrl with C copies the box's text, ab, into InputClipboard instead of typing the letter.
        Tap("C");
        Let(ctrl);
        Pass();
        EXPECT_EQ(InputClipboard, "ab");
        Press(ctrl);
        Tap("V");
        Tap("V");  // Ctrl still held: a second paste
        Let(ctrl);
        Pass();
        // Two pastes of ab after ab give ababab.
        EXPECT_EQ(box->GetInputText(), "ababab");
        Tap("C");  // without Ctrl the letter is typed
        EXPECT_EQ(box->GetInputText(), "abababc");
        Tap("Return");
    }
}

TEST_F(GUIFixture, InputBoxTextStaysBelowItsBuffer)
{
    Start();
    auto* box = static_cast<GUIInputBox*>(gui->GetObject("inpName"));
    box->SetMaxChars(10);
    box->SetInputText("123456789012");
    // SetInputText cuts 12 characters to the limit of 10 and leaves the cursor at the end.
    // Lowering the limit below the text's length then puts the TOO MANY CHARS text in the box and
    // the cursor at 0.
    EXPECT_EQ(box->GetInputText(), "1234567890");
    EXPECT_EQ(box->GetCursorAt(), 10);
    box->SetMaxChars(5);
    EXPECT_EQ(box->GetInputText(), "TOO MANY CHARS");
    EXPECT_EQ(box->GetCursorAt(), 0);
    // A box allowed 1000 characters still holds at most 255.
    box->SetMaxChars(1000);
    box->SetInputText(std::string(300, 'x'));
    EXPECT_EQ(box->GetInputText().size(), 255u);
    gui->SelectObject(box);
    Tap("Return");
    Tap("Y");
    // Typing at 255 characters, and pasting 100 more below, both leave the length at 255.
    EXPECT_EQ(box->GetInputText().size(), 255u);
    InputClipboard = std::string(100, 'p');
    Press("Left Ctrl");
    Tap("V");
    Let("Left Ctrl");
    Pass();
    EXPECT_EQ(box->GetInputText().size(), 255u);
    Tap("Return");
    // AcceptsCharacter is static: a minus sign is accepted for floats, | is refused even by
    // EVERYTHING, and letters are refused in an IP address.
    EXPECT_TRUE(GUIInputBox::AcceptsCharacter(ONLY_FLOATS, '-'));
    EXPECT_FALSE(GUIInputBox::AcceptsCharacter(EVERYTHING, '|'));
    EXPECT_FALSE(GUIInputBox::AcceptsCharacter(ONLY_IPADDRESS, 'a'));
}

TEST_F(GUIFixture, ListBoxSortsScrollsAndSelects)
{
    Start();
    auto* list = static_cast<GUIListBox*>(gui->GetObject("lstFiles"));
    list->SetObjectFunction(Record);
    for (const char* t : {"beta", "Alpha", "alpha", "beta"})
        list->AddEntry(t, 0);
    ASSERT_EQ(list->GetNumEntries(), 4);
    // Entries are kept sorted, with Alpha before alpha, and the second beta is kept as a separate
    // entry.
    EXPECT_EQ(list->GetEntryText(0), "Alpha");
    EXPECT_EQ(list->GetEntryText(1), "alpha");
    EXPECT_EQ(list->GetEntryText(2), "beta");
    EXPECT_EQ(list->GetEntryColor(3), 0xBBBBBBu);
    EXPECT_EQ(list->GetEntryColor(0), 0xD8D8D8u);
    gui->SelectObject(list);
    Tap("Home");
    EXPECT_EQ(list->GetSelectedEntry(), 0);
    Tap("Up");
    EXPECT_EQ(list->GetSelectedEntry(), 0);
    Tap("Down");
    EXPECT_EQ(list->GetSelectedEntry(), 1);
    Tap("End");
    EXPECT_EQ(list->GetSelectedEntry(), 3);
    Tap("Down");
    EXPECT_EQ(list->GetSelectedEntry(), 3);
    // A letter key selects by the first letter: A goes to entry 0, Alpha.
    Tap("A");
    EXPECT_EQ(list->GetSelectedEntry(), 0);
    EXPECT_EQ(Count("lstFiles", MSG_INPUT), 4);  // only the changes reach the callback

    for (int i = 0; i < 16; ++i)
        list->AddEntry("entry" + std::to_string(100 + i), static_cast<uint32_t>(i));
    EXPECT_EQ(list->GetNumEntries(), 20);
    EXPECT_GT(list->GetNumEntries(), list->GetVisibleRows());
    list->SelectEntry(19);
    // The 16 extra entries make 20, more than the visible rows, so selecting the last one scrolls
    // it to the bottom row, with the first visible row at 19 - rows + 1.
    EXPECT_EQ(list->GetFirstVisible(), 19 - list->GetVisibleRows() + 1);
    list->RemoveEntry("entry115");
    // With 19 entries left, the selection ends on 18, the new last index.
    EXPECT_EQ(list->GetSelectedEntry(), 18);
    list->AddEntry("full", 0);
    // The list holds 20 entries at most: the first add fills it and the next one fails the
    // assertion.
    EXPECT_EXIT(list->AddEntry("over", 0), testing::ExitedWithCode(255), "NumEntries < MaxEntries");
    EXPECT_EXIT(list->RemoveEntry("nothing"), testing::ExitedWithCode(255), "sollte aus einer Liste geloescht werden");
}

TEST_F(GUIFixture, RegisterCardsWrapAndSkipDisabledCards)
{
    Start();
    auto* cards = static_cast<GUIRegisterCards*>(gui->GetObject("rcTabs"));
    cards->SetObjectFunction(Record);
    cards->SetMaxCards(3);
    cards->AddCard("one", "One");
    cards->AddCard("two", "Two");
    cards->AddCard("three", "Three");
    // As with the switch, the last card added is selected. Each card starts 3 past the previous
    // card's right edge.
    EXPECT_EQ(cards->GetSelectedCardIdentifier(), "three");
    EXPECT_FLOAT_EQ(cards->GetCardX(1), cards->GetCardX(0) + cards->GetCardWidth(0) + 3);
    gui->SelectObject(cards);
    Tap("Right");
    EXPECT_EQ(cards->GetSelectedCardIdentifier(), "one");
    cards->SetCardEnabled(2, 0);
    // With card 2 disabled, Left from one wraps past it to two, and Right goes back to one.
    Tap("Left");
    EXPECT_EQ(cards->GetSelectedCardIdentifier(), "two");
    Tap("Right");
    EXPECT_EQ(cards->GetSelectedCardIdentifier(), "one");
    cards->SetCardEnabled(1, 0);
    cards->SetCardEnabled(0, 0);
    // Disabling every card, the selected one included, leaves no card selected (-1).
    EXPECT_EQ(cards->GetSelectedCard(), -1);
    Tap("Right");  // no card can be selected: the search ends
    EXPECT_EQ(cards->GetSelectedCard(), -1);
    EXPECT_EXIT(cards->SelectCard("four"), testing::ExitedWithCode(255),
                "Tried to select a non-existing register card");
}
