// The editor's page: its init and process callbacks, the callbacks of its 25
// elements, and UpdateStuntControls, which shows the current set.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bkfileop.h"
#include "brakkongui.h"
#include "button.h"
#include "checker.h"
#include "controlinterface.h"
#include "engine.h"
#include "fatalerror.h"
#include "filename.h"
#include "inputbox.h"
#include "nativepath.h"
#include "path.h"
#include "saverefusal.h"
#include "slider.h"
#include "soundengine.h"
#include "stunt.h"
#include "stuntsets.h"
#include "world.h"

// Set by InitStuntPage; ShowStuntMessage and the quit functions do nothing while it is still null.
BrakkonGUI* StuntGUI = nullptr;

namespace {

constexpr const char* SOURCE_NAME = BKSourceName(__FILE__);
constexpr const char* TILE_FOLDER = "TRKDATA/TILES";
// Input codes polled on MSG_INPUT: the first two pick box 1 or box 2, the third asks to quit.
constexpr int16_t KEY_1 = 2, KEY_2 = 3, KEY_ESCAPE = 1;

// Indices into Elements, in the order of ELEMENTS' names. Each box is a checker followed by six
// input boxes (centre x, y, z, then extension x, y, z), which is why CHK_BOX2 is INP_BOX1_FIRST +
// 6; NUM_ELEMENTS comes to 25.
enum Element {
    INP_BFLNAME,
    BTN_LOADBFL,
    BTN_SAVEBFL,
    SLD_SETS,
    BTN_ADD,
    BTN_REMOVE,
    INP_TIME,
    INP_SCORE,
    INP_SCREENTEXT,
    INP_ID,
    INP_PREVID,
    CHK_BOX1,
    INP_BOX1_FIRST,
    CHK_BOX2 = INP_BOX1_FIRST + 6,
    INP_BOX2_FIRST,
    NUM_ELEMENTS = INP_BOX2_FIRST + 6
};

// Filled by InitStuntPage and cleared on MSG_DESTROY; UpdateStuntControls and UpdateLoadButton
// test an entry for null and return early outside that span.
GUIBaseObject* Elements[NUM_ELEMENTS] = {};

GUIInputBox* Input(int e) { return static_cast<GUIInputBox*>(Elements[e]); }
GUIChecker* Checker(int e) { return static_cast<GUIChecker*>(Elements[e]); }
GUISlider* Slider() { return static_cast<GUISlider*>(Elements[SLD_SETS]); }
// Valid only while HasSets; every caller checks that first or runs only when there are sets.
SINGLESTUNT& Current() { return StuntsInfo.Set[StuntsInfo.CurrSet]; }
bool HasSets() { return StuntsInfo.NumSets > 0; }

String Format(const char* format, double value)
{
    char text[512];
    // snprintf cuts longer results to the buffer's 511 characters.
    std::snprintf(text, sizeof text, format, value);
    return text;
}

float FloatOfText(const String& text) { return static_cast<float>(std::atof(text.c_str())); }
int32_t IntOfText(const String& text)
{
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    // Values beyond 32 bits are held at the limits instead of wrapping: "99999999999" gives
    // 2147483647, and text that is no number gives 0.
    return static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

// A set was changed: remembered as unsaved and shown again.
void Changed()
{
    // Modified drives the warnings shown before a load and before quitting.
    StuntsInfo.Modified = 1;
    UpdateStuntControls();
}

// Texts the stunt file could not give back are refused where they are typed.
bool AcceptText(const String& text, size_t maxLength)
{
    // Both refusals redraw the controls from the set, so the box shows the stored text again; the
    // caller then leaves the set unchanged and Modified as it was.
    if (text.find('#') != String::npos) {
        ShowStuntMessage("Text refused!", "Stunt texts can't hold '#': the BST file reads it as a comment!");
        UpdateStuntControls();
        return false;
    }
    if (text.size() > maxLength) {
        ShowStuntMessage("Text refused!", "Stunt identifiers should be 31 characters max!");
        UpdateStuntControls();
        return false;
    }
    return true;
}

void OnBFLName(GUIBaseObject*, int8_t msg)
{
    // On init the box shows the current tile; every typed change re-checks the load button.
    if (msg == MSG_INIT)
        Input(INP_BFLNAME)->SetInputText(StuntsInfo.CurrBFLFile);
    if (msg == MSG_INIT || msg == MSG_INPUT)
        UpdateLoadButton();
}

void OnLoad(GUIBaseObject*, int8_t msg)
{
    if (msg != MSG_ACTIVATE)
        return;
    // Without unsaved changes, LoadTileModel runs at once with the message a confirmed dialog
    // would send.
    if (StuntsInfo.Modified)
        StuntGUI->Open2ButtonDialog("WARNING!", "Current stunts on tile have been modified! Any changes will get lost!",
                                    "Continue", "Abort", LoadTileModel);
    else
        LoadTileModel(nullptr, MSG_DLG_ELEMENT2);
}

void OnSave(GUIBaseObject*, int8_t msg)
{
    if (msg != MSG_ACTIVATE)
        return;
    // The set count is refused before the tile name is looked at.
    if (StuntsInfo.NumSets > MAX_GAME_STUNT_SETS) {
        RefuseStuntSave(TOO_MANY_SETS_CAPTION, TOO_MANY_SETS_TEXT);
        return;
    }
    const String tile = Input(INP_BFLNAME)->GetInputText();
    // The name is lowered only to find the stunt file; SaveStuntSets reads the box again for the
    // tile name it records.
    const String name = StuntFileOfTileName(StringToLower(tile));
    if (name.empty()) {
        RefuseStuntSave("Wrong tile name!",
                        "Tile name '" + tile + "' has no file extension! Type the bfl-file's whole name.");
        return;
    }
    BKDir->ChangeDir(TILE_FOLDER);
    // Only an existing stunt file asks the overwrite question; otherwise the save runs as if
    // confirmed.
    if (PathExists(FullFileName(name)))
        StuntGUI->Open2ButtonDialog("WARNING!", OverwriteQuestion(name), "Yes", "No", SaveStuntSets);
    else
        SaveStuntSets(nullptr, MSG_DLG_ELEMENT2);
}

void OnSlider(GUIBaseObject*, int8_t msg)
{
    if (msg != MSG_ACTIVATE && msg != MSG_INPUT)
        return;
    // The slider counts sets from 1: a value of 3.7 truncates to 3 and selects index 2. The result
    // is clamped to the existing sets, and to 0 when there are none.
    const int set = static_cast<int>(std::trunc(Slider()->GetValue())) - 1;
    StuntsInfo.CurrSet = static_cast<int16_t>(std::clamp(set, 0, std::max(0, StuntsInfo.NumSets - 1)));
    UpdateStuntControls();
}

void OnAdd(GUIBaseObject*, int8_t msg)
{
    if (msg != MSG_ACTIVATE)
        return;
    // Either the game's or the editor's limit stops Add, and both give the same message.
    if (StuntsInfo.NumSets >= MAX_GAME_STUNT_SETS || StuntsInfo.NumSets >= MAX_EDITOR_STUNT_SETS) {
        ShowStuntMessage(TOO_MANY_SETS_CAPTION, TOO_MANY_SETS_TEXT);
        return;
    }
    // n is the count before the increment, so it is the index of the new set; the new set copies
    // the set before it, or gets the defaults when it is the first.
    const int16_t n = StuntsInfo.NumSets++;
    if (n == 0)
        SetDefaultStunt(StuntsInfo.Set[0]);
    else
        StuntsInfo.Set[n] = StuntsInfo.Set[n - 1];
    StuntsInfo.CurrSet = n;
    Changed();
}

void OnRemove(GUIBaseObject*, int8_t msg)
{
    if (msg != MSG_ACTIVATE || !HasSets())
        return;
    // Later sets shift down over the removed one, and the freed last slot is reset to an empty
    // set.
    for (int i = StuntsInfo.CurrSet; i + 1 < StuntsInfo.NumSets; ++i)
        StuntsInfo.Set[i] = StuntsInfo.Set[i + 1];
    --StuntsInfo.NumSets;
    StuntsInfo.Set[StuntsInfo.NumSets] = SINGLESTUNT();
    // The selection moves to the set before the removed one: removing index 3 selects index 2,
    // while removing index 0 keeps 0.
    StuntsInfo.CurrSet = static_cast<int16_t>(std::max(0, StuntsInfo.CurrSet - 1));
    Changed();
}

// The set-value callbacks act on every activation, at the start and at the end
// of editing: edit takes the box's text into the current set, or refuses it.
using SetEdit = bool (*)(SINGLESTUNT& set, const String& text);
// Shared by the five set-value boxes; nothing happens without sets, and Changed runs only when
// edit took the text, since a refusal has already redrawn the controls.
void EditSet(GUIBaseObject* obj, int8_t msg, SetEdit edit)
{
    if (msg != MSG_ACTIVATE || !HasSets())
        return;
    if (edit(Current(), static_cast<GUIInputBox*>(obj)->GetInputText()))
        Changed();
}

void OnTime(GUIBaseObject* obj, int8_t msg)
{
    EditSet(obj, msg, [](SINGLESTUNT& s, const String& text) {
        // Held to 0.1 to 5.0: "9" becomes 5.0, and text that is no number reads as 0 and becomes
        // 0.1.
        s.TimeToPass = std::clamp(FloatOfText(text), STUNT_MIN_TIME, STUNT_MAX_TIME);
        return true;
    });
}
void OnScore(GUIBaseObject* obj, int8_t msg)
{
    EditSet(obj, msg, [](SINGLESTUNT& s, const String& text) {
        // Only a lower bound applies: "20" becomes 50.
        s.Score = std::max(IntOfText(text), STUNT_MIN_SCORE);
        return true;
    });
}
void OnScreenText(GUIBaseObject* obj, int8_t msg)
{
    EditSet(obj, msg, [](SINGLESTUNT& s, const String& text) {
        if (!AcceptText(text, INPUTBOX_BUFFER))
            return false;
        s.ScreenText = text;
        return true;
    });
}
void OnID(GUIBaseObject* obj, int8_t msg)
{
    EditSet(obj, msg, [](SINGLESTUNT& s, const String& text) {
        if (!AcceptText(text, MAX_STUNT_ID_LENGTH))
            return false;
        // Identifiers are stored lower-case whatever was typed.
        s.StuntIdentifier = StringToLower(text);
        return true;
    });
}
void OnPrevID(GUIBaseObject* obj, int8_t msg)
{
    EditSet(obj, msg, [](SINGLESTUNT& s, const String& text) {
        if (!AcceptText(text, MAX_STUNT_ID_LENGTH))
            return false;
        s.PrevStuntIdentifier = StringToLower(text);
        return true;
    });
}

void ChooseBox(int box)
{
    // The checkers are set here as well, since UpdateStuntControls only sets them while there are
    // sets.
    Checker(CHK_BOX1)->SetState(box == 0 ? 1 : 0);
    Checker(CHK_BOX2)->SetState(box == 0 ? 0 : 1);
    StuntsInfo.CurrBox = box;
    UpdateStuntControls();
}
void OnBox1(GUIBaseObject*, int8_t msg)
{
    if (msg == MSG_ACTIVATE)
        ChooseBox(0);
}
void OnBox2(GUIBaseObject*, int8_t msg)
{
    if (msg == MSG_ACTIVATE)
        ChooseBox(1);
}

// One box field: the box and the value (0 to 2 centre x, y, z; 3 to 5 extension x, y, z) it edits.
void SetBoxValue(int box, int field, float v)
{
    BK3DVECTOR& c = Current().Center[box];
    BK3DVECTOR& e = Current().Extension[box];
    switch (field) {
    // x stays on the tile, from 0 to its length; a tile of length 0 (no model) pins x to 0, and z
    // likewise.
    case 0: c.x = std::clamp(v, 0.0f, std::max(0.0f, TileLength())); break;
    case 1:
        // y may rise freely, but the box bottom (centre minus half its height) is held at
        // STUNT_BOX_FLOOR: height 4 and centre -20 give a bottom of -22, so the centre becomes -8.
        c.y = v;
        if (c.y - e.y * 0.5f < STUNT_BOX_FLOOR)
            c.y = e.y * 0.5f + STUNT_BOX_FLOOR;
        break;
    // z runs from minus the tile depth up to 0.
    case 2: c.z = std::clamp(v, std::min(0.0f, -TileDepth()), 0.0f); break;
    // Extensions are at least STUNT_MIN_EXTENSION; x and z are also no larger than the tile, while
    // height is unbounded above.
    case 3: e.x = std::min(std::max(v, STUNT_MIN_EXTENSION), TileLength()); break;
    case 4: e.y = std::max(v, STUNT_MIN_EXTENSION); break;
    case 5: e.z = std::min(std::max(v, STUNT_MIN_EXTENSION), TileDepth()); break;
    }
}

// One instance exists per box field, so the twelve input boxes need no stored index.
template <int Box, int Field>
void OnBoxField(GUIBaseObject* obj, int8_t msg)
{
    if (msg != MSG_ACTIVATE || !HasSets())
        return;
    SetBoxValue(Box, Field, FloatOfText(static_cast<GUIInputBox*>(obj)->GetInputText()));
    Changed();
}

struct ElementEntry {
    const char* Name;
    GUIObjectFunction Function;
};
// Same order as Element; InitStuntPage looks each name up on the page and binds its callback.
const ElementEntry ELEMENTS[NUM_ELEMENTS] = {
    {"inpBFLName", OnBFLName},
    {"btnLoadBFL", OnLoad},
    {"btnSaveBFL", OnSave},
    {"sldBFLStuntSets", OnSlider},
    {"btnAddStunt", OnAdd},
    {"btnRemoveStunt", OnRemove},
    {"inpTimeToPass", OnTime},
    {"inpScore", OnScore},
    {"inpScreenText", OnScreenText},
    {"inpStuntNameID", OnID},
    {"inpPrevStuntNameID", OnPrevID},
    {"chkBox1", OnBox1},
    {"inpBox1CenterX", OnBoxField<0, 0>},
    {"inpBox1CenterY", OnBoxField<0, 1>},
    {"inpBox1CenterZ", OnBoxField<0, 2>},
    {"inpBox1ExtensionX", OnBoxField<0, 3>},
    {"inpBox1ExtensionY", OnBoxField<0, 4>},
    {"inpBox1ExtensionZ", OnBoxField<0, 5>},
    {"chkBox2", OnBox2},
    {"inpBox2CenterX", OnBoxField<1, 0>},
    {"inpBox2CenterY", OnBoxField<1, 1>},
    {"inpBox2CenterZ", OnBoxField<1, 2>},
    {"inpBox2ExtensionX", OnBoxField<1, 3>},
    {"inpBox2ExtensionY", OnBoxField<1, 4>},
    {"inpBox2ExtensionZ", OnBoxField<1, 5>},
};

// The twelve box values of a set in the order of the box fields.
float BoxValue(const SINGLESTUNT& s, int box, int field)
{
    // Fields 0 to 2 read the centre and 3 to 5 the extension; field % 3 picks the axis, so field 4
    // is extension y.
    const BK3DVECTOR& v = field < 3 ? s.Center[box] : s.Extension[box];
    const int axis = field % 3;
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

}  // namespace

void SetDefaultStunt(SINGLESTUNT& set)
{
    // Reset first, so the identifiers stay empty and every other field takes SINGLESTUNT's
    // defaults.
    set = SINGLESTUNT();
    set.ScreenText = "Stunt!";
    set.Score = 100;
    set.TimeToPass = 1.0f;
    set.Center[0] = BK3DVECTOR(10.0f, 1.0f, -5.0f);
    set.Extension[0] = BK3DVECTOR(4.0f, 2.0f, 2.0f);
    set.Center[1] = BK3DVECTOR(10.0f, 1.0f, -15.0f);
    set.Extension[1] = BK3DVECTOR(4.0f, 2.0f, 2.0f);
}

void ShowStuntMessage(const String& caption, const String& text)
{
    if (StuntGUI)
        StuntGUI->OpenInfoDialog(caption, text, "OK", nullptr);
}

void RefuseStuntSave(const String& caption, const String& reason)
{
    ShowStuntMessage(caption, SaveRefusedText(reason));
}

void UpdateLoadButton()
{
    if (!Elements[BTN_LOADBFL])
        return;
    BKDir->ChangeDir(TILE_FOLDER);
    const String name = Input(INP_BFLNAME)->GetInputText();
    const String path = name.empty() ? String() : FullFileName(name);
    // Loadable needs a name with an extension, an existing path and no folder; an empty name
    // already fails at the first test.
    const bool loadable = !StuntFileOfTileName(name).empty() && PathExists(path) && !IsDirectory(path);
    Elements[BTN_LOADBFL]->SetEnabled(loadable ? 1 : 0);
}

void QuitStuntForge(GUIBaseObject*, int8_t msg)
{
    // Only the dialog's second element quits.
    if (msg == MSG_DLG_ELEMENT2 && StuntGUI)
        StuntGUI->RequestShutDown();
}

void RequestStuntForgeQuit()
{
    if (!StuntGUI)
        return;
    if (StuntsInfo.Modified)
        StuntGUI->Open2ButtonDialog("WARNING!", "Current stunts on tile have been modified! Quit without saving?",
                                    "Quit", "Abort", QuitStuntForge);
    else
        StuntGUI->RequestShutDown();
}

void InitStuntPage(BrakkonGUI* gui)
{
    StuntGUI = gui;
    BKSound->SetWaveSoundOn(0);
    BKSound->SetMusicOn(0);
    // Only the file name of the start tile is kept; stunt files are looked up in TILE_FOLDER.
    StuntsInfo.CurrBFLFile = GetFileNameFromPath(StartTile);
    StuntsInfo.CurrSet = 0;
    StuntsInfo.Modified = 0;
    StuntsInfo.NumSets = 0;
    StuntsInfo.CurrBox = 0;
    StuntDrag = STUNTDRAGSTATE();
    // Every pointer is fetched before any callback is bound, so a callback run while binding would
    // find all of Elements set.
    for (int i = 0; i < NUM_ELEMENTS; ++i)
        Elements[i] = gui->GetObject(ELEMENTS[i].Name);
    for (int i = 0; i < NUM_ELEMENTS; ++i)
        gui->SetObjectFunction(ELEMENTS[i].Name, ELEMENTS[i].Function);
    BKRender->SetViewCentre(STUNT_VIEW_CENTER_X, STUNT_VIEW_CENTER_Y);
}

void ProcessStuntPage(void* param, int8_t msg)
{
    if (param)
        ErrorMessage("A process function for a gui page has a non-NULL parameter!", SOURCE_NAME, __LINE__);
    switch (msg) {
    case MSG_INIT:
        // The world, boxes and tile model exist from MSG_INIT to MSG_DESTROY; the name box is
        // filled before LoadTileModel runs as if confirmed.
        BKWorld = new BK3DWORLD(STUNT_WORLD_SIZE, STUNT_WORLD_SIZE);
        CreateStuntBoxes();
        Input(INP_BFLNAME)->SetInputText(StuntsInfo.CurrBFLFile);
        LoadTileModel(nullptr, MSG_DLG_ELEMENT2);
        break;
    case MSG_UPDATE:
        HandleStuntBoxMouse();
        UpdateStuntCamera();
        BKWorld->UpdateDynamicObjects();
        break;
    case MSG_RENDER:
        BKWorld->RenderWorld();
        RenderStuntBoxes();
        BKRender->FlushAlphaCache();
        break;
    case MSG_INPUT:
        // Each key is released after use, so a held key acts only once.
        if (BKControl->IsInputDown(KEY_1)) {
            OnBox1(Elements[CHK_BOX1], MSG_ACTIVATE);
            BKControl->ReleaseInput(KEY_1);
        }
        if (BKControl->IsInputDown(KEY_2)) {
            OnBox2(Elements[CHK_BOX2], MSG_ACTIVATE);
            BKControl->ReleaseInput(KEY_2);
        }
        if (BKControl->IsInputDown(KEY_ESCAPE)) {
            BKControl->ReleaseInput(KEY_ESCAPE);
            RequestStuntForgeQuit();
        }
        break;
    case MSG_DESTROY:
        delete BKWorld;
        BKWorld = nullptr;
        ReleaseStuntBoxes();
        // Model is cleared together with the world; emptying Elements makes later control updates
        // return early.
        StuntsInfo.Model = nullptr;
        for (GUIBaseObject*& e : Elements)
            e = nullptr;
        break;
    default: break;
    }
}

void UpdateStuntControls()
{
    if (!Elements[INP_BFLNAME])
        return;
    GUISlider* slider = Slider();
    // With sets, every control shows the current set; without, the boxes show defaults or "-" and
    // are disabled, while Add stays enabled and Remove is disabled.
    if (HasSets()) {
        const SINGLESTUNT& s = Current();
        slider->SetEnabled(1);
        slider->SetMinValue(1.0f);
        // The slider's range is 1 to NumSets and its value CurrSet + 1, matching OnSlider.
        slider->SetMaxValue(static_cast<float>(StuntsInfo.NumSets));
        slider->SetValue(static_cast<float>(StuntsInfo.CurrSet + 1));
        Checker(CHK_BOX1)->SetEnabled(1);
        Checker(CHK_BOX2)->SetEnabled(1);
        Checker(CHK_BOX1)->SetState(StuntsInfo.CurrBox == 0 ? 1 : 0);
        Checker(CHK_BOX2)->SetState(StuntsInfo.CurrBox == 0 ? 0 : 1);
        Input(INP_TIME)->SetInputText(Format("%1.1f", s.TimeToPass));
        Input(INP_SCORE)->SetInputText(IntToString(s.Score));
        Input(INP_SCREENTEXT)->SetInputText(s.ScreenText);
        Input(INP_ID)->SetInputText(s.StuntIdentifier);
        Input(INP_PREVID)->SetInputText(s.PrevStuntIdentifier);
        for (int e : {INP_TIME, INP_SCORE, INP_SCREENTEXT, INP_ID, INP_PREVID})
            Elements[e]->SetEnabled(1);
        for (int box = 0; box < 2; ++box)
            for (int field = 0; field < 6; ++field) {
                GUIInputBox* in = Input((box == 0 ? INP_BOX1_FIRST : INP_BOX2_FIRST) + field);
                in->SetInputText(Format("%2.2f", BoxValue(s, box, field)));
                in->SetEnabled(1);
            }
        Elements[BTN_REMOVE]->SetEnabled(1);
        // Only the editor's limit disables Add; the game's limit is left to OnAdd's message.
        Elements[BTN_ADD]->SetEnabled(StuntsInfo.NumSets < MAX_EDITOR_STUNT_SETS ? 1 : 0);
    } else {
        Elements[BTN_REMOVE]->SetEnabled(0);
        Elements[BTN_ADD]->SetEnabled(1);
        slider->SetEnabled(0);
        slider->SetMinValue(1.0f);
        slider->SetMaxValue(2.0f);
        slider->SetValue(static_cast<float>(StuntsInfo.CurrSet + 1));
        for (int e : {CHK_BOX1, CHK_BOX2}) {
            Checker(e)->SetState(0);
            Elements[e]->SetEnabled(0);
        }
        Input(INP_TIME)->SetInputText("1.0");
        Input(INP_SCORE)->SetInputText("100");
        for (int e : {INP_SCREENTEXT, INP_ID, INP_PREVID})
            Input(e)->SetInputText("");
        for (int e : {INP_TIME, INP_SCORE, INP_SCREENTEXT, INP_ID, INP_PREVID})
            Elements[e]->SetEnabled(0);
        for (int box = 0; box < 2; ++box)
            for (int field = 0; field < 6; ++field) {
                GUIInputBox* in = Input((box == 0 ? INP_BOX1_FIRST : INP_BOX2_FIRST) + field);
                in->SetInputText("-");
                in->SetEnabled(0);
            }
    }
    // The drawn boxes follow every redraw of the controls, also when there are no sets.
    UpdateStuntBoxGeometry();
}
