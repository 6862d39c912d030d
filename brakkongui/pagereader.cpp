// The manager's page reader: reads a .bgf file, builds its elements, applies
// their styles, activates the first group and starts the page.

#include <vector>

#include "baseobj.h"
#include "bkfileop.h"
#include "brakkongui.h"
#include "button.h"
#include "checker.h"
#include "controlinterface.h"
#include "engine.h"
#include "fatalerror.h"
#include "frame.h"
#include "guipagefile.h"
#include "inputbox.h"
#include "label.h"
#include "listbox.h"
#include "locengine.h"
#include "logfile.h"
#include "nativepath.h"
#include "path.h"
#include "picture.h"
#include "regcards.h"
#include "slider.h"
#include "soundengine.h"
#include "stringop.h"
#include "switch.h"

namespace {

// A "$ID " text of more than four characters becomes its localized text.
String Localized(const String& text)
{
    // Only text longer than the "$ID " prefix is looked up, and only while BKLocalize exists; any
    // other text comes back unchanged.
    if (text.size() > 4 && text.compare(0, 4, "$ID ") == 0 && BKLocalize)
        return BKLocalize->ResolveLocalizedId(text);
    return text;
}

// Maps the type name to a class and links the element built just before, or null for the first.
// Any unmatched name, "GUISwitch" included, gives a GUISwitch. The position 0,0 is replaced later
// by ApplyKeys.
GUIBaseObject* CreateElement(const GUIELEMENTDESC& d, GUIBaseObject* previous)
{
    const String text = Localized(d.Text);
    if (d.Type == "GUILabel")
        return new GUILabel(previous, d.Name, d.Style, d.Group, 0, 0, text);
    if (d.Type == "GUIButton")
        return new GUIButton(previous, d.Name, d.Style, d.Group, 0, 0, text, nullptr);
    if (d.Type == "GUIFrame")
        return new GUIFrame(previous, d.Name, d.Style, d.Group, 0, 0, text, nullptr);
    if (d.Type == "GUIPicture")
        return new GUIPicture(previous, d.Name, d.Style, d.Group, 0, 0, text, nullptr);
    if (d.Type == "GUIChecker")
        return new GUIChecker(previous, d.Name, d.Style, d.Group, 0, 0, text, nullptr);
    if (d.Type == "GUIInputBox")
        return new GUIInputBox(previous, d.Name, d.Style, d.Group, 0, 0, text, nullptr);
    if (d.Type == "GUISlider")
        return new GUISlider(previous, d.Name, d.Style, d.Group, 0, 0, text, nullptr);
    if (d.Type == "GUIListBox")
        return new GUIListBox(previous, d.Name, d.Style, d.Group, 0, 0, text, nullptr);
    if (d.Type == "GUIRegisterCards")
        return new GUIRegisterCards(previous, d.Name, d.Style, d.Group, 0, 0, text, nullptr);
    return new GUISwitch(previous, d.Name, d.Style, d.Group, 0, 0, text, nullptr);
}

// Common keys come first, then those of the element's class, chosen by the class name its
// constructor set. A default or GUIPAGE_KEEP key leaves the element's own value, so a picture
// keeps its 300 by 200 size unless the file sets one.
void ApplyKeys(GUIBaseObject* e, const GUIELEMENTDESC& d)
{
    e->SetEnabled(static_cast<uint8_t>(d.Enabled));
    // X and Y go in by separate calls, each rebuilding the rect from the current values; Y is 0
    // only until the next call.
    e->SetRect(static_cast<float>(d.X), 0, e->GetWidth(), e->GetHeight());
    e->SetRect(e->GetX(), static_cast<float>(d.Y), e->GetWidth(), e->GetHeight());
    if (!d.WidthDefault)
        e->SetRect(e->GetX(), e->GetY(), static_cast<float>(d.Width), e->GetHeight());
    if (!d.HeightDefault)
        e->SetRect(e->GetX(), e->GetY(), e->GetWidth(), static_cast<float>(d.Height));
    if (d.TextAlign != GUIPAGE_KEEP)
        e->SetTextAlign(d.TextAlign);
    if (d.TextStyle != GUIPAGE_KEEP)
        e->SetTextStyle(d.TextStyle);
    if (!d.ColorDefault)
        e->SetTextColor(static_cast<uint32_t>(HexColorToInt(d.Color)));

    const String cls = e->GetClassName();
    if (cls == "GUIInputBox") {
        auto* box = static_cast<GUIInputBox*>(e);
        if (d.InputType != GUIPAGE_KEEP)
            box->SetInputType(d.InputType);
        box->SetMaxChars(d.MaxChars);
    } else if (cls == "GUISlider") {
        auto* slider = static_cast<GUISlider*>(e);
        // The bounds go first because SetStepSize asserts that the step fits in max minus min, and
        // SetValue asserts that the value lies in range. With min 0, max 10, step 2 and start 5,
        // every assert passes in this order.
        slider->SetMinValue(d.MinValue);
        slider->SetMaxValue(d.MaxValue);
        slider->SetStepSize(d.StepSize);
        slider->SetValue(d.StartValue);
        if (d.ShowValues != GUIPAGE_KEEP)
            slider->SetShowValues(static_cast<uint8_t>(d.ShowValues));
    } else if (cls == "GUIListBox") {
        auto* list = static_cast<GUIListBox*>(e);
        list->SetMaxEntries(d.MaxEntries);
        if (d.Sort != GUIPAGE_KEEP)
            list->SetSort(static_cast<uint8_t>(d.Sort));
    } else if (cls == "GUIPicture") {
        auto* picture = static_cast<GUIPicture*>(e);
        if (!d.PictureDefault)
            picture->SetPicture(d.Picture);
        // A render mode of 0 keeps the element's own mode.
        if (d.RenderMode)
            picture->SetRenderMode(d.RenderMode);
        picture->SetAlpha(d.Alpha);
    } else if (cls == "GUIRegisterCards") {
        auto* cards = static_cast<GUIRegisterCards*>(e);
        if (d.ShowFrame != GUIPAGE_KEEP)
            cards->SetShowFrame(static_cast<uint8_t>(d.ShowFrame));
        // Register cards and switches from a file start with one placeholder entry. SetMaxCards
        // drops any earlier cards, and AddCard selects the new one.
        cards->SetMaxCards(1);
        cards->AddCard("default", "REG CARD");
    } else if (cls == "GUISwitch") {
        auto* sw = static_cast<GUISwitch*>(e);
        if (d.ShowTextNames != GUIPAGE_KEEP)
            sw->SetShowTextNames(static_cast<uint8_t>(d.ShowTextNames));
        if (d.ShowPictures != GUIPAGE_KEEP)
            sw->SetShowPictures(static_cast<uint8_t>(d.ShowPictures));
        if (d.RenderMode)
            sw->SetRenderMode(d.RenderMode);
        sw->SetMaxSwitches(1);
        sw->AddSwitch("default", "SWITCH", "NONE");
    }
}

}  // namespace

// Needs PageToLoad at 1; a successful build sets it back to 0. The page names and change flags are
// updated before parsing, so they stay set even when the parse fails.
void BrakkonGUI::ReadInterfacePage()
{
    BKASSERT(PageToLoad == 1);
    ClearInterfacePage();
    BKDir->ChangeDir("INTRFACE");
    if (!PathExists(FullFileName(NextGUIFile)))
        BKERRORSTRING("BrakkonGUI file could not be found!", "NextGUIFile", NextGUIFile);
    WriteLog("\nLoad interface page '" + NextGUIFile + "'...\n");
    PreviousPageFile = CurrentPageFile;
    CurrentPageFile = NextGUIFile;
    PageChanged = 1;
    ReplacedDuringPass = 1;

    // The file is closed again before the page is built: the elements' and
    // the program's callbacks may open files through the file layer.
    GUIPAGEDESC page;
    try {
        OpenedTextFile file(CurrentPageFile);
        page = ParseGUIPage(file.In(), CurrentPageFile);
    } catch (const GUIPageError& e) {
        if (e.Reporter == GUIPageError::INT)
            BKERRORINT(e.Message, e.Name, e.IntValue);
        else if (e.Reporter == GUIPageError::STRING)
            BKERRORSTRING(e.Message, e.Name, e.Value);
        else
            AssertFailed(e.Message, BKSourceName(__FILE__), __LINE__);
        return;
    }
    BuildPage(page);
}

// Runs in passes: it creates all elements in file order, links parents, reads margins, styles and
// hides every element and centres children. It then activates the first group and runs the hooks.
// Objects[i] is taken to come from page.Elements[i], which holds when Objects starts empty.
void BrakkonGUI::BuildPage(const GUIPAGEDESC& page)
{
    GUIBaseObject* previous = nullptr;
    for (const GUIELEMENTDESC& d : page.Elements) {
        GUIBaseObject* e = CreateElement(d, previous);
        Objects[NumObjects++] = e;
        ApplyKeys(e, d);
        previous = e;
    }
    // Parents are linked only once every element exists, so a parent may come later in the file
    // than its child. "default" or an unknown name leaves the element without a parent. Duplicate
    // names resolve to the first in file order, and no element becomes its own parent.
    for (int16_t i = 0; i < NumObjects; ++i) {
        const String& parent = page.Elements[static_cast<size_t>(i)].Parent;
        if (parent == "default")
            continue;
        for (int16_t j = 0; j < NumObjects; ++j)
            if (j != i && Objects[j]->GetObjectName() == parent) {
                Objects[i]->SetParent(Objects[j]);
                break;
            }
    }
    // The header entries used here are 1 background picture, 2 caption, 3 blinds word, 4 first
    // group, and 5 and 6 margins, each margin with its named default.
    BorderMargin = MarginOfLine(page.Header[5], DEFAULT_BORDER_MARGIN);
    SideMargin = MarginOfLine(page.Header[6], DEFAULT_SIDE_MARGIN);
    BKRender->QueryVideoMode();
    // Every element is styled before any element centres its children, so no child is centred
    // before its own style is applied.
    for (int16_t i = 0; i < NumObjects; ++i) {
        Objects[i]->ApplyStyle();
        Objects[i]->SetVisible(0);
    }
    for (int16_t i = 0; i < NumObjects; ++i)
        Objects[i]->CenterChildren();
    ActivateGroup(page.Header[4]);
    BKSound->PlaySound(SLOT_2D, GUISOUND_LOADPAGE, -1, 0, 3);
    SetPageCaption(Localized(page.Header[2]));
    if (BKLog) {
        BKLog->ResetScreenLinePosition();
        BKLog->SetNumVisibleScreenLines(35);
        BKLog->SetScreenLinesPermanent(false);
    }
    static_cast<GUIBackgroundPicture*>(GetDefaultBackground())->SetPicture("backgrnd/" + page.Header[1]);
    // A negative result means the word is not none, full or open.
    const int8_t blinds = BlindsTypeOfWord(page.Header[3]);
    if (blinds < 0)
        BKERRORSTRING("Error while reading a BrakkonGUI file\n'Blinds' background image type must be 'none', 'full' or "
                      "'open'!\n" +
                          CurrentPageFile,
                      "NewBlindsBack", page.Header[3]);
    SetBlinds(static_cast<uint8_t>(blinds));
    if (RequestedInitFunction) {
        WriteLog("Initialise interface...\n");
        // The hook is cleared before the call, so it runs once per request, and any hook it
        // requests for a later page survives.
        GUIPageInitFunction init = RequestedInitFunction;
        RequestedInitFunction = nullptr;
        init(this);
    }
    // Always replaces the old process hook, even with null. The hook gets MSG_INIT with no object
    // before the elements get theirs in build order.
    ProcessFunction = RequestedProcessFunction;
    if (ProcessFunction)
        ProcessFunction(nullptr, MSG_INIT);
    for (int16_t i = 0; i < NumObjects; ++i)
        Objects[i]->ProcessMessage(MSG_INIT);
    PageToLoad = 0;
    BKRender->SetFrameTime(0.02f);
    InfoTextScrollTime = 0;
    const VIDEOMODE* mode = BKRender->QueryVideoMode();
    // The mouse range spans the video mode's 2D width and a fixed 480 in height.
    BKControl->SetMouseBounds(0, 0, static_cast<int16_t>(mode->Width2D), 480);
}
