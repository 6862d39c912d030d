#pragma once
// GUIDialog: the modal panel the manager lays over the page; the base of the
// two-button, three-button, info, input and status dialogs. Element 0 is the
// dialog's text label; activating element i reports MSG_DLG_ELEMENT1 + i.

#include "frame.h"

class GUIDialog : public GUIFrame {
public:
    GUIDialog(const String& name, float width, float height, const String& caption, int16_t num,
              GUIObjectFunction callback);
    ~GUIDialog() override;
    void ProcessMessage(int8_t msg) override;
    void Render(uint8_t hasfocus, uint8_t hovered, uint8_t inactivegroup) override;

    uint8_t IsClosing() const { return MustClose; }
    GUIBaseObject* GetElement(int16_t num) const;
    int16_t GetSelectedElement() const { return SelectedElement; }
    int16_t GetNumDlgElements() const { return NumDlgElements; }
    void SelectByMouse();

protected:
    // The base handling of a message (Escape, clicks, activation, the callback).
    void HandleMessage(int8_t msg);
    // The shared label: at (x, y) with the text, framed style, wrapped to w - 40.
    void CreateTextLabel(const String& labelName, const String& text, float x, float y, float height);
    // Gives the text every line it has: when the wrapped text does not fit
    // above the other elements (or, in a dialog of text alone, inside the
    // dialog), the label takes the text's height from its top, the elements
    // below move down and the dialog grows, staying centred; a text too tall
    // for the screen widens the dialog first. Each kind calls it last.
    void FitToText();
    // Finishes the deletion: MSG_DESTROY to the callback and the elements deleted.
    void CloseDown();
    // Whether the mouse point lies in an element's rectangle, edges included.
    bool MouseOver(const GUIBaseObject* e) const;
    // On a left click, selects the (last) selectable, enabled element under
    // the mouse; whether the click hit one.
    bool SelectClickedElement();

    int16_t NumDlgElements = 0;
    int16_t SelectedElement = 0;
    GUIBaseObject* Element[GUI_MAX_DIALOG_ELEMENTS] = {};
    uint8_t MustClose = 0;
    String DialogText;  // the text as given, before the label wrapped it

private:
    // Height of the label's wrapped text block in its font.
    float TextBlockHeight() const;
    // Top of the highest element below the text (the dialog's bottom when there is none).
    float ElementsTop() const;
    // The dialog's height with room for its text below the label's top.
    float HeightForText() const;
    // Whether the text block, centred in the label, lies inside the dialog and above the elements.
    bool TextFits() const;
    // Widens the dialog to the screen less its margins and wraps the text anew.
    void WidenForText();
    // Moves the dialog and all its elements down by dy.
    void MoveBy(float dy);
};

// The dialog constructed last; a dialog whose callback opened another one
// leaves its own fields alone.
extern GUIDialog* CurrentDialog;

class GUI2ButtonDialog : public GUIDialog {
public:
    GUI2ButtonDialog(const String& caption, const String& text, const String& first, const String& second,
                     GUIObjectFunction callback);
    ~GUI2ButtonDialog() override;
    void ProcessMessage(int8_t msg) override;
};

class GUI3ButtonDialog : public GUIDialog {
public:
    GUI3ButtonDialog(const String& caption, const String& text, const String& first, const String& second,
                     const String& third, GUIObjectFunction callback);
    ~GUI3ButtonDialog() override;
    void ProcessMessage(int8_t msg) override;
};

class GUIInfoDialog : public GUIDialog {
public:
    GUIInfoDialog(const String& caption, const String& text, const String& button, GUIObjectFunction callback);
    ~GUIInfoDialog() override;
    void ProcessMessage(int8_t msg) override;
};

class GUIInputDialog : public GUIDialog {
public:
    GUIInputDialog(const String& caption, const String& text, int8_t type, int16_t maxchars, const String& button,
                   GUIObjectFunction callback);
    ~GUIInputDialog() override;
    void ProcessMessage(int8_t msg) override;
    String GetInputText() const;
};

class GUIStatusDialog : public GUIDialog {
public:
    GUIStatusDialog(const String& caption, const String& text, GUIObjectFunction callback);
    ~GUIStatusDialog() override;
    void ProcessMessage(int8_t msg) override;
};
