#pragma once
// GUIInputBox: the single-line text field. Activation starts editing (the box
// takes every key while InExclusiveControl is set); a second activation keeps
// the text, Escape puts back the text from before. Seven input types filter the
// typed characters. The text always stays below 256 characters.

#include "baseobj.h"

constexpr int8_t ONLY_NUMBERS = 0;
constexpr int8_t ONLY_FILENAME = 1;
constexpr int8_t ONLY_POSNUMBERS = 2;
constexpr int8_t ONLY_FLOATS = 3;
constexpr int8_t ONLY_IPADDRESS = 4;
constexpr int8_t PASSWORD = 5;
constexpr int8_t EVERYTHING = 6;

// The clipboard all input boxes share (Ctrl+C, Ctrl+V); not the system's.
extern String InputClipboard;

class GUIInputBox : public GUIBaseObject {
public:
    GUIInputBox(GUIBaseObject* previous, const String& name, uint64_t style, const String& group, float x, float y,
                const String& text, GUIObjectFunction function);
    ~GUIInputBox() override;
    void ProcessMessage(int8_t msg) override;
    void Render(uint8_t hasfocus, uint8_t hovered, uint8_t inactivegroup) override;

    void SetInputType(int8_t type);
    int8_t GetInputType() const { return InputType; }
    void SetMaxChars(int16_t maxchars);
    int16_t GetMaxChars() const { return MaxChars; }
    String GetInputText() const { return InputText; }
    void SetInputText(const String& text);
    void EnterExclusiveControl();
    int16_t GetCursorAt() const { return CursorAt; }

    // Whether the type's filter lets a typed character through.
    static bool AcceptsCharacter(int8_t type, unsigned char c);

private:
    // The most characters the box may hold: MaxChars, and always below 256.
    size_t Capacity() const;
    void HandleKey(String& buffer);

    int8_t InputType = EVERYTHING;
    String InputText;
    String SavedInputText;
    String NoneText;
    int16_t MaxChars = 256;
    int16_t CursorAt = 0;
};
