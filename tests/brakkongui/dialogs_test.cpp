// Dialogs over the sample page: opening, keys, the reported buttons, closing.

#include "guifixture.h"

#include "controlinterface.h"
#include "dialog.h"
#include "engine.h"
#include "guipagefixture.h"
#include "inputbox.h"

namespace {
// The manager returned by Start, kept at namespace scope so that the plain callbacks below, which
// get only the object and the message, can open dialogs or load pages.
BrakkonGUI* Manager = nullptr;
void OpenInfoOnFirst(GUIBaseObject* obj, int8_t msg)
{
    GUIFixture::Messages.emplace_back(obj->GetObjectName(), msg);
    // Element 1's report opens an info dialog from inside the callback, while the reporting dialog
    // is still being handled.
    if (msg == MSG_DLG_ELEMENT2)
        Manager->OpenInfoDialog("Saved", "The file was saved.", "OK", GUIFixture::Record);
}
// What a dialog's callback does on its first button.
enum class OnButton { CloseOwnDialog, LoadPage, OpenInfo };
// Set by each case of CallbacksMayCloseOrReplaceTheirDialog before its dialog opens, and read by
// ActOnButton.
OnButton Action = OnButton::CloseOwnDialog;
void ActOnButton(GUIBaseObject* obj, int8_t msg)
{
    GUIFixture::Messages.emplace_back(obj->GetObjectName(), msg);
    // Only button reports get past this check, so the chosen action runs once per report; other
    // messages are just recorded.
    if (msg < MSG_DLG_ELEMENT1 || msg == MSG_DESTROY)
        return;
    switch (Action) {
    case OnButton::CloseOwnDialog: Manager->CloseDialog(); break;
    case OnButton::LoadPage: Manager->LoadInterface("sample.bgf", nullptr, nullptr); break;
    case OnButton::OpenInfo: Manager->OpenInfoDialog("Saved", "The file was saved.", "OK", GUIFixture::Record); break;
    }
}
}  // namespace

class GUIDialogs : public GUIFixture {
protected:
    // One step of the open dialog, as the frame runs it.
    void DialogStep()
    {
        if (!gui->GetOpenDialog())
            return;
        gui->RunDialog();
        // RunDialog may have closed the dialog, or a callback may have opened another, so the open
        // dialog is fetched again before the update message is sent.
        if (gui->GetOpenDialog())
            gui->GetOpenDialog()->ProcessMessage(MSG_UPDATE);
    }
    // Opening released Return and Escape; a step sees them up before they count again.
    void Settle() { DialogStep(); }
    // The press and the release each get their own step, so the dialog sees the key both down and
    // up.
    void DialogTap(const char* key)
    {
        Press(key);
        DialogStep();
        Let(key);
        DialogStep();
    }
};

TEST_F(GUIDialogs, TwoButtonDialogReportsTheChosenButton)
{
    Start();
    gui->Open2ButtonDialog("Question", "Save the tile?", "Yes", "No", Record);
    Settle();
    GUIDialog* dialog = gui->GetOpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetObjectName(), "dlg2Button");
    EXPECT_EQ(dialog->GetClassName(), "GUI2ButtonDialog");
    // Element 2 is selected at opening. Return on it reports MSG_DLG_ELEMENT3, one above its
    // number, and closes the dialog with a single destroy message.
    EXPECT_EQ(dialog->GetSelectedElement(), 2);
    EXPECT_EQ(Count("dlg2Button", MSG_INIT), 1);
    DialogTap("Return");
    EXPECT_EQ(Count("dlg2Button", MSG_DLG_ELEMENT3), 1);
    EXPECT_EQ(Count("dlg2Button", MSG_DESTROY), 1);
    EXPECT_EQ(gui->GetOpenDialog(), nullptr);

    Messages.clear();
    gui->Open2ButtonDialog("Question", "Save the tile?", "Yes", "No", Record);
    Settle();
    // After two Left taps element 1 is selected, and its Return reports MSG_DLG_ELEMENT2.
    DialogTap("Left");
    DialogTap("Left");
    EXPECT_EQ(gui->GetOpenDialog()->GetSelectedElement(), 1);
    DialogTap("Return");
    EXPECT_EQ(Count("dlg2Button", MSG_DLG_ELEMENT2), 1);
    EXPECT_EQ(Count("dlg2Button", MSG_DLG_ELEMENT3), 0);
}

TEST_F(GUIDialogs, EscapeClosesWithOnlyTheDestroyMessage)
{
    Start();
    gui->Open2ButtonDialog("Question", "Really?", "Yes", "No", Record);
    Settle();
    Messages.clear();
    DialogTap("Escape");
    EXPECT_EQ(gui->GetOpenDialog(), nullptr);
    EXPECT_EQ(Count("dlg2Button", MSG_DESTROY), 1);
    // Escape reports no button: every message recorded, the destroy message included, is below
    // MSG_DLG_ELEMENT1.
    for (const auto& m : Messages)
        EXPECT_LT(m.second, MSG_DLG_ELEMENT1);
}

TEST_F(GUIDialogs, StatusDialogStaysOpenUntilTheProgramClosesIt)
{
    Start();
    gui->OpenStatusDialog("Status", "Loading|please wait", Record);
    Settle();
    // A status dialog ignores Escape and Return, and only CloseDialog shuts it. A second
    // CloseDialog with nothing open ends the process.
    DialogTap("Escape");
    DialogTap("Return");
    ASSERT_NE(gui->GetOpenDialog(), nullptr);
    EXPECT_EQ(gui->GetOpenDialog()->GetClassName(), "GUIStatusDialog");
    gui->CloseDialog();
    EXPECT_EQ(gui->GetOpenDialog(), nullptr);
    EXPECT_EXIT(gui->CloseDialog(), testing::ExitedWithCode(255), "A non existing dialog should have been closed.");
}

TEST_F(GUIDialogs, ACallbackMayOpenTheNextDialog)
{
    Manager = Start();
    gui->Open2ButtonDialog("Question", "Save?", "Yes", "No", OpenInfoOnFirst);
    Settle();
    // Left picks element 1. Its report makes OpenInfoOnFirst open an info dialog during the
    // callback, yet the two-button dialog still gets one destroy message and the new dialog is not
    // closing.
    DialogTap("Left");
    DialogTap("Return");
    ASSERT_NE(gui->GetOpenDialog(), nullptr);
    EXPECT_EQ(gui->GetOpenDialog()->GetClassName(), "GUIInfoDialog");
    EXPECT_EQ(gui->GetOpenDialog()->IsClosing(), 0);
    EXPECT_EQ(Count("dlg2Button", MSG_DESTROY), 1);
    EXPECT_EQ(Count("dlgInfo", MSG_INIT), 1);
    // The info dialog's button reports MSG_DLG_ELEMENT2, so it is element 1.
    DialogTap("Return");
    EXPECT_EQ(Count("dlgInfo", MSG_DLG_ELEMENT2), 1);
    EXPECT_EQ(gui->GetOpenDialog(), nullptr);
}

TEST_F(GUIDialogs, AClickOnAButtonChoosesIt)
{
    Start();
    // Moves the mouse to the element's middle; the press and the release each take a step, as in
    // DialogTap.
    auto clickElement = [&](int16_t num) {
        const GUIBaseObject* e = gui->GetOpenDialog()->GetElement(num);
        MoveMouseTo(static_cast<int>(e->GetX() + e->GetWidth() / 2), static_cast<int>(e->GetY() + e->GetHeight() / 2));
        SetLeftButton(true);
        DialogStep();
        SetLeftButton(false);
        DialogStep();
    };
    gui->Open2ButtonDialog("Question", "Save the tile?", "Yes", "No", Record);
    Settle();
    clickElement(1);
    EXPECT_EQ(Count("dlg2Button", MSG_DLG_ELEMENT2), 1);
    EXPECT_EQ(gui->GetOpenDialog(), nullptr);

    gui->OpenInputDialog("Name", "Enter a name", EVERYTHING, 8, "OK", Record);
    Settle();
    // In the input dialog, element 2 is the button that reports MSG_DLG_ELEMENT3, the same report
    // that Return gives.
    clickElement(2);
    EXPECT_EQ(Count("dlginput", MSG_DLG_ELEMENT3), 1);
    EXPECT_EQ(gui->GetOpenDialog(), nullptr);
}

TEST_F(GUIDialogs, InputDialogTypesIntoItsField)
{
    Start();
    gui->OpenInputDialog("Name", "Enter a name", ONLY_POSNUMBERS, 3, "OK", Record);
    Settle();
    auto* dialog = static_cast<GUIInputDialog*>(gui->GetOpenDialog());
    // ONLY_POSNUMBERS with a limit of 3 drops the letter A and the fourth digit, which leaves 123.
    for (const char* key : {"1", "A", "2", "3", "4"})
        DialogTap(key);
    EXPECT_EQ(dialog->GetInputText(), "123");
    DialogTap("Return");
    EXPECT_EQ(Count("dlginput", MSG_DLG_ELEMENT3), 1);
    EXPECT_EQ(gui->GetOpenDialog(), nullptr);

    gui->OpenInputDialog("Name", "Enter a name", EVERYTHING, 8, "OK", Record);
    Settle();
    DialogTap("Q");
    // Escape closes the input dialog even when text has been typed.
    DialogTap("Escape");
    EXPECT_EQ(gui->GetOpenDialog(), nullptr);
}

TEST_F(GUIDialogs, PageGetsNoInputWhileADialogIsOpen)
{
    Start();
    gui->SetObjectFunction("btnBack", Record);
    gui->OpenInfoDialog("Info", "Something happened.", "OK", nullptr);
    Settle();
    BKRender->SetFrameTime(0.05f);
    // A whole frame with a dialog open still renders the page once but sends it no update, so
    // btnBack sees no input.
    gui->RunFrame();
    EXPECT_EQ(Count("btnBack", MSG_UPDATE), 0);
    EXPECT_EQ(Count("btnBack", MSG_RENDER), 1);
}

// A callback may close its own dialog, load a page (which closes it) or open
// the next dialog: the dialog is deleted only once its message is handled, and
// it gets its destroy message once, also when it was already closing (the
// input dialog closes before it calls back).
TEST_F(GUIDialogs, CallbacksMayCloseOrReplaceTheirDialog)
{
    struct Case {
        // name is the dialog whose destroy messages are counted, and infoAfter says whether an
        // info dialog must be open after the Return.
        OnButton action;
        bool input;
        const char* name;
        bool infoAfter;
    };
    for (const Case& c :
         {Case{OnButton::CloseOwnDialog, false, "dlg2Button", false},
          Case{OnButton::LoadPage, false, "dlg2Button", false}, Case{OnButton::OpenInfo, false, "dlg2Button", true},
          Case{OnButton::CloseOwnDialog, true, "dlginput", false}, Case{OnButton::LoadPage, true, "dlginput", false},
          Case{OnButton::OpenInfo, true, "dlginput", true}}) {
        SCOPED_TRACE(std::string(c.name) + " action " + std::to_string(static_cast<int>(c.action)));
        // Start runs only while there is no manager yet, so the later cases use the one made by
        // the first case.
        if (!gui)
            Manager = Start();
        Action = c.action;
        Messages.clear();
        if (c.input) {
            gui->OpenInputDialog("Name", "Enter a name", EVERYTHING, 8, "OK", ActOnButton);
            Settle();
            DialogTap("A");
        } else {
            gui->Open2ButtonDialog("Question", "Save?", "Yes", "No", ActOnButton);
            Settle();
        }
        DialogTap("Return");
        EXPECT_EQ(Count(c.name, MSG_DESTROY), 1);
        ASSERT_EQ(gui->GetOpenDialog() != nullptr, c.infoAfter);
        if (c.infoAfter) {
            EXPECT_EQ(gui->GetOpenDialog()->GetClassName(), "GUIInfoDialog");
            gui->CloseDialog();
        }
        // The count is checked again after the info dialog is closed, so the replaced dialog must
        // not get a second destroy message later on.
        EXPECT_EQ(Count(c.name, MSG_DESTROY), 1);
    }
}

// Every line of a dialog's text shows, whatever its kind: a text longer than
// the kind's room grows the dialog about the screen's middle (a very long one
// widens it first), its last line lies inside the dialog and above every other
// element, and the band (10 beyond the dialog) stays on the screen. A short
// text keeps the kind's size and places.
TEST_F(GUIDialogs, EveryLineOfADialogsTextLiesAboveItsElements)
{
    Start();
    enum Kind { TwoButtons, ThreeButtons, Info, Input, Status };
    auto open = [&](Kind kind, const String& text) {
        switch (kind) {
        case TwoButtons: gui->Open2ButtonDialog("Question", text, "Continue", "Abort", nullptr); break;
        case ThreeButtons: gui->Open3ButtonDialog("Question", text, "Yes", "No", "Cancel", nullptr); break;
        case Info: gui->OpenInfoDialog("Info", text, "OK", nullptr); break;
        case Input: gui->OpenInputDialog("Name", text, EVERYTHING, 8, "OK", nullptr); break;
        case Status: gui->OpenStatusDialog("Status", text, nullptr); break;
        }
        return gui->GetOpenDialog();
    };
    for (Kind kind : {TwoButtons, ThreeButtons, Info, Input, Status})
        for (int words : {2, 24, 150}) {
            SCOPED_TRACE("kind " + std::to_string(kind) + ", " + std::to_string(words) + " words");
            String text;
            // Every seventh word is "removed! ", so the text mixes two word lengths and contains
            // punctuation.
            for (int i = 0; i < words; ++i)
                text += i % 7 == 6 ? "removed! " : "stunt ";
            GUIDialog* dialog = open(kind, text);
            ASSERT_NE(dialog, nullptr);
            const float y = dialog->GetY(), h = dialog->GetHeight();
            // The dialog is centred on y 240, and its band, 10 beyond each edge, must stay within
            // 0 to 480 in height and within the screen's width.
            EXPECT_FLOAT_EQ(y + h / 2, 240.0f);
            EXPECT_GE(y - 10, 0.0f);
            EXPECT_LE(y + h + 10, 480.0f);
            EXPECT_GE(dialog->GetX(), 0.0f);
            EXPECT_LE(dialog->GetX() + dialog->GetWidth(), GUIScreenWidth());
            // DialogLastTextLine gives the last line's rectangle, which must lie inside the dialog
            // and above every element from 1 on.
            const PAGERECT line = DialogLastTextLine(*dialog);
            EXPECT_GE(line.Top, y);
            EXPECT_LE(line.Bottom, y + h);
            for (int16_t i = 1; i < dialog->GetNumDlgElements(); ++i)
                EXPECT_GE(dialog->GetElement(i)->GetY(), line.Bottom) << dialog->GetElement(i)->GetObjectName();
            if (words == 2) {
                // A 2-word text keeps the kind's height, 60 for a status dialog and 140 otherwise,
                // and the last element sits 40 above the bottom.
                EXPECT_EQ(h, kind == Status ? 60.0f : 140.0f);
                if (kind != Status)
                    EXPECT_EQ(dialog->GetElement(dialog->GetNumDlgElements() - 1)->GetY(), y + h - 40);
            } else if (words == 150) {
                // 150 words must grow every kind beyond that height.
                EXPECT_GT(h, kind == Status ? 60.0f : 140.0f);
            }
            gui->CloseDialog();
        }
}
