// Names of inputs and game events: controller inputs and events from the
// localized lists, keys from the keyboard layout (CreateKeyboardDevice).

#include "controlinterface.h"

#include "controlassert.h"
#include "locengine.h"
#include "logfile.h"

void ControllerInterface::ReadInputNames()
{
    WriteLog("Get input key names from gametext/inpnamdx.lst section...\n");
    for (String& name : InputName)
        name = "???";
    for (int k = FIRST_BUTTON_INPUT; k < MAX_INPUT_NUM; ++k) {
        const String key = "Key_" + IntToString(k);
        if (BKLocalize->HasLocalizedString("gametext/inpnamdx.lst", key.c_str()))
            InputName[k] = BKLocalize->GetLocalizedString("gametext/inpnamdx.lst", key.c_str());
    }
}

// With more keywords than events it reports an error and sets no name at all. With fewer, the
// remaining events keep the names they had. A keyword's translation is used when it has one, else
// its source text.
void ControllerInterface::ReadEventNames()
{
    WriteLog("Get game event names from gametext/eventnam.lst section...\n");
    TEXTFILE* Section = BKLocalize->FindTextFile("gametext/eventnam.lst");
    CONTROL_ASSERT(Section != nullptr, "Section");
    if (!Section)
        return;
    if (Section->NumKeywords() > NUM_GAMEEVENTS) {
        CONTROL_ERROR("Error: Too many keywords for game events found: NUM_GAMEEVENTS (" + IntToString(NUM_GAMEEVENTS) +
                      ") < Section->NumKeywords (" + IntToString(Section->NumKeywords()) + ")");
        return;
    }
    for (uint16_t i = 0; i < Section->NumKeywords(); ++i) {
        const TEXTENTRY& entry = Section->Keywords[i];
        EventName[i] = entry.HasTranslation ? entry.Translation : entry.Text;
    }
}

String ControllerInterface::GetInputName(int16_t input) const
{
    if (input == NO_INPUT)
        return "???";
    CONTROL_ASSERT(input > NO_INPUT, "input > NO_INPUT");
    CONTROL_ASSERT(input < MAX_INPUT_NUM, "input < MAX_INPUT_NUM");
    if (input < 0 || input >= MAX_INPUT_NUM)
        return "???";
    return InputName[input];
}

String ControllerInterface::GetEventName(int8_t event) const
{
    CONTROL_ASSERT(event >= 0, "event >= 0");
    CONTROL_ASSERT(event < NUM_GAMEEVENTS, "event < NUM_GAMEEVENTS");
    // An out-of-range event gives an empty name.
    if (event < 0 || event >= NUM_GAMEEVENTS)
        return "";
    return EventName[event];
}
