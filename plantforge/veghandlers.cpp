// The element handlers of the vegetation page: what each validates, clamps
// and stores, the dialogs they open, and the refresh of every element from
// the current set.

#include "vegeditor.h"
#include "vegsection.h"
#include "vegdisplay.h"

#include "brakkongui.h"
#include "checker.h"
#include "fatalerror.h"
#include "frame.h"
#include "helper.h"
#include "inputbox.h"
#include "listbox.h"
#include "path.h"
#include "platform/messagebox.h"
#include "platform/nativepath.h"
#include "bkfileop.h"
#include "polyobj.h"
#include "slider.h"
#include "tiletext.h"
#include "vegobject.h"

#include <cmath>

namespace {

// Unchecked index; every caller first ensures that at least one set exists.
VEGETATIONINSTANCETEMP& Current() { return PForgeInfo.Set[PForgeInfo.CurrSet]; }

// Looks the name up among the tile data files in TRKDATA/TILES.
bool TileExists(const String& name) { return TileDataFileExists("TRKDATA/TILES", name); }

// A tile that uses another tile's vegetation or has none cannot be a
// reference (the game could not load the referencing tile), nor can one that
// cannot be read: reading it as one would end the program, and the page's
// changes with it.
bool RefuseReferenceTile(const String& name)
{
    // The dialog title tells an unreadable tile from a conflicting one. A true result means the
    // tile was refused and the caller restores its previous state.
    String why;
    const ReferenceUse use = CheckReferenceTile(name, why);
    if (use == ReferenceUse::Usable)
        return false;
    VegPageManager->OpenInfoDialog(use == ReferenceUse::Unreadable ? "Not readable!" : "Referencing conflict!", why,
                                   "OK", nullptr);
    return true;
}

// A name the section could not read back: '#' starts a comment there.
bool HasCommentSign(const String& text) { return text.find('#') != String::npos; }

void RefuseCommentSign()
{
    VegPageManager->OpenInfoDialog("Invalid name!", "A name in a tile file must not contain '#'!", "OK", nullptr);
}

// Example: a probability of 1.4 becomes 1.0, and 0 becomes 0.05.
float ClampValue(float v, float low, float high) { return v < low ? low : (v > high ? high : v); }

// The controls show the edit, a beep confirms it and the tile counts as changed.
void ConfirmEdit()
{
    UpdateVegetationControls();
    Beep();
    PForgeInfo.Changed = 1;
}

String Fixed(float v, const char* format) { return FloatToStringFormat(v, format); }

// Reads a value box, stores the clamped value through store and refreshes.
void EditValue(GUIBaseObject* obj, int8_t msg, void (*store)(float))
{
    // Values are taken only on activation, and only while a set exists. Unlike ConfirmEdit, there
    // is no beep.
    if (msg != MSG_ACTIVATE || PForgeInfo.NumSets == 0)
        return;
    store(TextToBoundedFloat(static_cast<GUIInputBox*>(obj)->GetInputText()));
    PForgeInfo.Changed = 1;
    UpdateVegetationControls();
}

}  // namespace

// Without a model these are 0, so the centre and box clamps below collapse to 0.
float TileLength() { return PForgeInfo.Model ? PForgeInfo.Model->Length : 0.0f; }
float TileHeight() { return PForgeInfo.Model ? PForgeInfo.Model->Height : 0.0f; }
float TileDepth() { return PForgeInfo.Model ? PForgeInfo.Model->Depth : 0.0f; }

void OnTileName(GUIBaseObject* obj, int8_t msg)
{
    auto* box = static_cast<GUIInputBox*>(obj);
    // On init the box is filled from the current tile, then falls through to the same check input
    // gets. Load stays enabled only while the typed name is an existing tile.
    if (msg == MSG_INIT)
        box->SetInputText(PForgeInfo.CurrBFLFile);
    else if (msg != MSG_INPUT)
        return;
    VegPage.LoadBFL->SetEnabled(TileExists(box->GetInputText()) ? 1 : 0);
}

void OnLoadTile(GUIBaseObject*, int8_t msg)
{
    if (msg != MSG_ACTIVATE)
        return;
    if (PForgeInfo.Changed)
        VegPageManager->Open2ButtonDialog(
            "Warning!", "Current vegetation sets on BFL file have been changed! Any changes will get lost!", "Continue",
            "Abort", LoadTileWithVegetation);
    else
        LoadTileWithVegetation(nullptr, MSG_DLG_ELEMENT2);
}

void OnSaveTile(GUIBaseObject*, int8_t msg)
{
    if (msg != MSG_ACTIVATE)
        return;
    const String name = VegPage.BFLName->GetInputText();
    String lower = name;
    // Only the existence check uses the lowered name; the dialog shows the name as typed.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (TileExists(lower))
        VegPageManager->Open2ButtonDialog("WARNING!", "BFL file '" + name + "' already exists! Really overwrite?",
                                          "Yes", "No", SaveVegetationSets);
    else
        SaveVegetationSets(nullptr, MSG_DLG_ELEMENT2);
}

void SetSelectedVegSet(GUIBaseObject* obj, int8_t msg)
{
    if (msg != MSG_ACTIVATE && msg != MSG_INPUT)
        return;
    // The slider is 1-based: a value of 3 selects set index 2.
    const int set = static_cast<int>(static_cast<GUISlider*>(obj)->GetValue()) - 1;
    // The slider's range follows the set count; a value outside it keeps the set.
    if (set >= 0 && set < PForgeInfo.NumSets)
        PForgeInfo.CurrSet = static_cast<int16_t>(set);
    UpdateVegetationControls();
}

void AddVegSet(GUIBaseObject*, int8_t msg)
{
    if (msg != MSG_ACTIVATE)
        return;
    if (PForgeInfo.NumSets >= MAX_EDITOR_VEG_SETS) {
        VegPageManager->OpenInfoDialog(
            "Too many sets!", "A tile can hold at most " + IntToString(MAX_EDITOR_VEG_SETS) + " vegetation sets!", "OK",
            nullptr);
        return;
    }
    VEGETATIONINSTANCETEMP& s = PForgeInfo.Set[PForgeInfo.NumSets];
    // The new set is reset, then given the defaults the empty page shows, with the vegetation file
    // currently selected in the list. It becomes the current set.
    s = VEGETATIONINSTANCETEMP{};
    s.VegFile = VegPage.VegFileList->GetSelectedText();
    s.Probability = 1.0f;
    s.Center = BK3DVECTOR(10.0f, 0, -10.0f);
    s.Box = BK3DVECTOR(20.0f, 0, 20.0f);
    s.YPos = 0.0f;
    s.YPosAuto = 0;
    ++PForgeInfo.NumSets;
    PForgeInfo.CurrSet = static_cast<int16_t>(PForgeInfo.NumSets - 1);
    ConfirmEdit();
}

void RemoveVegSet(GUIBaseObject*, int8_t msg)
{
    if (msg != MSG_ACTIVATE || PForgeInfo.NumSets == 0)
        return;
    // The later sets shift down one place and the current index steps back. With sets 0 to 3 and
    // set 2 removed, the old set 3 becomes 2 and set 1 is current; removing set 0 keeps 0 current.
    for (int i = PForgeInfo.CurrSet; i < PForgeInfo.NumSets - 1; ++i)
        PForgeInfo.Set[i] = PForgeInfo.Set[i + 1];
    --PForgeInfo.NumSets;
    --PForgeInfo.CurrSet;
    if (PForgeInfo.CurrSet < 0)
        PForgeInfo.CurrSet = 0;
    ConfirmEdit();
}

void OnReferenceCheck(GUIBaseObject* obj, int8_t msg)
{
    if (msg != MSG_ACTIVATE)
        return;
    if (static_cast<GUIChecker*>(obj)->GetState()) {
        // Ticking with sets defined asks first, and ApplyReference handles the reply. Unticking
        // clears only UseReference and keeps the reference file name.
        if (PForgeInfo.NumSets > 0)
            VegPageManager->Open2ButtonDialog("WARNING!",
                                              "You are going to assign a reference link to the vegetation of "
                                              "another tile! You previously defined vegetation that will be "
                                              "removed!",
                                              "Continue", "Abort", ApplyReference);
        else
            ApplyReference(nullptr, MSG_DLG_ELEMENT2);
        return;
    }
    PForgeInfo.UseReference = 0;
    ConfirmEdit();
}

void OnReferenceFile(GUIBaseObject* obj, int8_t msg)
{
    if (msg != MSG_ACTIVATE)
        return;
    auto* box = static_cast<GUIInputBox*>(obj);
    const String name = box->GetInputText();
    // Each refusal puts the stored reference name back into the box, so the box never shows a name
    // that was not accepted.
    if (HasCommentSign(name)) {
        RefuseCommentSign();
        box->SetInputText(PForgeInfo.ReferenceFile);
        return;
    }
    if (TileExists(name) && RefuseReferenceTile(name)) {
        box->SetInputText(PForgeInfo.ReferenceFile);
    } else if (TileExists(name)) {
        PForgeInfo.ReferenceFile = name;
        // The reference tile's sets are loaded as soon as its name is accepted; UseReference is
        // not changed here.
        LoadVegetationSets(PForgeInfo.ReferenceFile, true);
        ConfirmEdit();
    } else {
        VegPageManager->OpenInfoDialog("Not found!", "BFL file '" + name + "' does not exist!", "OK", nullptr);
        box->SetInputText(PForgeInfo.ReferenceFile);
    }
}

void OnVegFileList(GUIBaseObject* obj, int8_t msg)
{
    if ((msg != MSG_ACTIVATE && msg != MSG_INPUT) || PForgeInfo.NumSets == 0)
        return;
    // The set's file changes and the info text is redrawn directly, without a refresh of the other
    // controls.
    Current().VegFile = static_cast<GUIListBox*>(obj)->GetSelectedText();
    ShowVegFileInfo(Current().VegFile);
    PForgeInfo.Changed = 1;
}

void OnProbability(GUIBaseObject* obj, int8_t msg)
{
    // The lambdas capture nothing, so they convert to EditValue's plain function pointer.
    EditValue(obj, msg, [](float v) { Current().Probability = ClampValue(v, 0.05f, 1.0f); });
}

void OnYPos(GUIBaseObject* obj, int8_t msg)
{
    // Only a lower bound: anything below -2 becomes -2.
    EditValue(obj, msg, [](float v) { Current().YPos = v < -2.0f ? -2.0f : v; });
}

void OnYPosAuto(GUIBaseObject* obj, int8_t msg)
{
    if (msg != MSG_ACTIVATE || PForgeInfo.NumSets == 0)
        return;
    Current().YPosAuto = static_cast<GUIChecker*>(obj)->GetState();
    PForgeInfo.Changed = 1;
    UpdateVegetationControls();
}

void OnCenterX(GUIBaseObject* obj, int8_t msg)
{
    // The centre must lie on the tile: on a tile 12 long, a typed 15 becomes 12.
    EditValue(obj, msg, [](float v) { Current().Center.x = ClampValue(v, 0.0f, TileLength()); });
}

void OnCenterZ(GUIBaseObject* obj, int8_t msg)
{
    EditValue(obj, msg, [](float v) { Current().Center.z = ClampValue(v, -TileDepth(), 0.0f); });
}

void OnBoxX(GUIBaseObject* obj, int8_t msg)
{
    // Sides run from 0.05 up to the tile's size in that direction.
    EditValue(obj, msg, [](float v) { Current().Box.x = v < 0.05f ? 0.05f : (v > TileLength() ? TileLength() : v); });
}

void OnBoxZ(GUIBaseObject* obj, int8_t msg)
{
    EditValue(obj, msg, [](float v) { Current().Box.z = v < 0.05f ? 0.05f : (v > TileDepth() ? TileDepth() : v); });
}

void ApplyReference(GUIBaseObject*, int8_t msg)
{
    // MSG_DLG_ELEMENT3 is the "Abort" reply, which unticks the checkbox and leaves the sets as
    // they are.
    if (msg == MSG_DLG_ELEMENT3) {
        VegPage.ReferenceVegetation->SetState(0);
        return;
    }
    if (msg != MSG_DLG_ELEMENT2)
        return;
    const String name = VegPage.ReferenceFile->GetInputText();
    if (HasCommentSign(name)) {
        RefuseCommentSign();
        PForgeInfo.UseReference = 0;
        UpdateVegetationControls();
        return;
    }
    // Every failure clears UseReference and refreshes the controls, which also unticks the
    // checkbox through SetState.
    if (TileExists(name) && RefuseReferenceTile(name)) {
        PForgeInfo.UseReference = 0;
        UpdateVegetationControls();
    } else if (TileExists(name)) {
        PForgeInfo.ReferenceFile = name;
        PForgeInfo.UseReference = 1;
        LoadVegetationSets(PForgeInfo.ReferenceFile, true);
        ConfirmEdit();
    } else {
        VegPageManager->OpenInfoDialog("Not found!", "BFL file '" + name + "' does not exist!", "OK", nullptr);
        PForgeInfo.UseReference = 0;
        UpdateVegetationControls();
    }
}

void UpdateVegetationControls()
{
    VEGPAGEELEMENTS& e = VegPage;
    const uint8_t ref = PForgeInfo.UseReference;
    e.ReferenceVegetation->SetState(ref);
    e.ReferenceFile->SetInputText(PForgeInfo.ReferenceFile);
    e.ReferenceFile->SetEnabled(ref ? 1 : 0);
    // Under a reference the set buttons are hidden and the set fields are disabled below; only the
    // reference controls stay live.
    e.Buttons->SetVisible(ref ? 0 : 1);
    if (PForgeInfo.NumSets == 0) {
        e.RemoveDecoObj->SetEnabled(0);
        e.AddDecoObj->SetEnabled(ref ? 0 : 1);
        e.VegSets->SetEnabled(0);
        // With no sets the slider is disabled over a range of 1 to 2. The boxes show the values
        // AddVegSet would give and accept no input.
        e.VegSets->SetMinValue(1.0f);
        e.VegSets->SetMaxValue(2.0f);
        e.VegSets->SetValue(static_cast<float>(PForgeInfo.CurrSet + 1));
        ShowVegFileInfo(NumVegFiles > 0 ? VegFiles[0].VegName : String());
        e.VegFileList->SelectEntry(0);
        e.VegFileList->SetEnabled(0);
        const struct {
            GUIInputBox* box;
            const char* text;
        } fixed[] = {{e.Probability, "1.0"}, {e.YPos, "0.0"},  {e.CenterX, "10.0"},
                     {e.CenterZ, "-10.0"},   {e.BoxX, "20.0"}, {e.BoxZ, "20.0"}};
        for (const auto& f : fixed) {
            f.box->SetInputText(f.text);
            f.box->SetEnabled(0);
        }
        e.YPosAuto->SetState(0);
        e.YPosAuto->SetEnabled(0);
    } else {
        const VEGETATIONINSTANCETEMP& s = Current();
        e.RemoveDecoObj->SetEnabled(1);
        e.VegSets->SetEnabled(1);
        e.VegSets->SetMinValue(1.0f);
        e.VegSets->SetMaxValue(static_cast<float>(PForgeInfo.NumSets));
        e.VegSets->SetValue(static_cast<float>(PForgeInfo.CurrSet + 1));
        ShowVegFileInfo(s.VegFile);
        e.VegFileList->SetText(".veg files for set: " + IntToString(PForgeInfo.CurrSet + 1));
        e.VegFileList->SelectEntryByText(s.VegFile);
        e.Probability->SetInputText(Fixed(s.Probability, "%1.2f"));
        e.CenterX->SetInputText(Fixed(s.Center.x, "%2.2f"));
        e.CenterZ->SetInputText(Fixed(s.Center.z, "%2.2f"));
        e.BoxX->SetInputText(Fixed(s.Box.x, "%2.2f"));
        e.BoxZ->SetInputText(Fixed(s.Box.z, "%2.2f"));
        e.YPosAuto->SetState(s.YPosAuto);
        e.YPos->SetInputText(Fixed(s.YPos, "%2.2f"));
        const uint8_t editable = ref ? 0 : 1;
        GUIBaseObject* fields[] = {e.VegFileList, e.Probability, e.CenterX,  e.CenterZ,
                                   e.BoxX,        e.BoxZ,        e.YPosAuto, e.RemoveDecoObj};
        for (GUIBaseObject* f : fields)
            f->SetEnabled(editable);
        // The height box is editable only when the set's height is not automatic.
        e.YPos->SetEnabled(editable && !s.YPosAuto ? 1 : 0);
        e.AddDecoObj->SetEnabled(editable && PForgeInfo.NumSets < MAX_EDITOR_VEG_SETS ? 1 : 0);
    }
    // The box markers follow every refresh, so any change made through the controls shows at once
    // in the view.
    UpdateAreaMarkers();
}

void ShowVegFileInfo(const String& vegFile)
{
    const VEGFILES* entry = nullptr;
    for (int i = 0; i < NumVegFiles && !entry; ++i)
        if (VegFiles[i].VegName == vegFile)
            entry = &VegFiles[i];
    // For an unknown file an error message is shown and the previous info text stays.
    if (!entry) {
        ErrorMessageString("Non-existing vegetation file used in BFL!", "vegfile", vegFile, BKSourceName(__FILE__),
                           __LINE__);
        return;
    }
    const VEGETATIONVALUES& v = entry->VegObject->GetValues();
    String text = entry->VegName + " Vegetation Info:||";
    text += IntToString(v.MinCopies) + "-" + IntToString(v.MaxCopies) + " elements|";
    text += "rotation: ";
    if (v.RotationType == VEGROT_RANDOM)
        text += "random|";
    else if (v.RotationType == VEGROT_RANDOM90DEG)
        text += "random 90 deg angle|";
    else
        text += IntToString(static_cast<int>(v.RotationAngle * 0.00390625f * 360.0f)) + " deg rotated|";
    if (v.ForceToRender)
        text += "hide: never|";
    else
        text += "hide: > " + IntToString(static_cast<int>(v.HideDistance)) + "m|";
    VegPage.VegFileQuickInfo->SetText(text);
}
