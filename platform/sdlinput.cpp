// The real input devices over SDL2: keyboard state, relative mouse with the
// wheel collected from SDL's events, game controllers and haptic effects.

#include "inputdevice.h"
#include "typedtext.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

namespace {

// Wheel motion gathered by the event watch, 120 per notch, until ReadMouse hands it out and zeroes
// it.
int WheelMotion = 0;
// Characters that keys typed, fed by the event watch and read by KeyCharacter; a new device resets
// it.
TypedCharacters Typed;
// Keys and mouse buttons pressed since the last read: a press that ends before
// the next read (a quick tap while a frame is drawn) still reads as down once.
bool KeyPressed[INPUT_KEYBOARD_KEYS] = {};
// Indexed as the device state's buttons 0 to 2; MouseButtonOfSdlButton gives no other index.
bool ButtonPressed[INPUT_MOUSE_BUTTONS] = {};

// The index of an SDL mouse button in the device state, -1 for none of its buttons.
int MouseButtonOfSdlButton(int button)
{
    // Only left, right and middle have a place in the state; any other SDL button gives -1 and is
    // ignored.
    switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

// Collects the wheel's motion, the presses and the characters the keys type from SDL's events.
int CollectWheel(void*, SDL_Event* event)
{
    // Runs from SDL's event watch, so it sees each event as it is queued, whoever drains the queue
    // later; SDL ignores a watch's return value.
    if (event->type == SDL_MOUSEWHEEL) {
        // SDL gives whole notches in y: one notch up adds 120, two down take away 240.
        WheelMotion += event->wheel.y * 120;
    } else if (event->type == SDL_KEYDOWN && !event->key.repeat) {
        const int code = ScanCodeFromSdlScancode(event->key.keysym.scancode);
        // KeyDown also takes codes outside its table, where it forgets the last key so that the
        // following text attaches to none.
        Typed.KeyDown(code);
        // Codes of 0 or below have no key, and the upper bound keeps the index inside the array.
        if (code > 0 && code < INPUT_KEYBOARD_KEYS)
            KeyPressed[code] = true;
    } else if (event->type == SDL_MOUSEBUTTONDOWN) {
        const int button = MouseButtonOfSdlButton(event->button.button);
        if (button >= 0)
            ButtonPressed[button] = true;
    } else if (event->type == SDL_TEXTINPUT) {
        // The text follows its key-down event, so it lands on the key recorded just before.
        Typed.Text(event->text.text);
    }
    return 0;
}

// The state of one controller slot, kept at its SDL device index; a null Joystick marks a closed
// slot.
struct OpenedController {
    SDL_Joystick* Joystick = nullptr;
    SDL_Haptic* Haptic = nullptr;
    // The output range of each axis in our order; ReadController maps full deflection onto these
    // ends.
    int Minimum[INPUT_CONTROLLER_AXES] = {-100, -100, -100, -100, -100, -100};
    int Maximum[INPUT_CONTROLLER_AXES] = {100, 100, 100, 100, 100, 100};
    // Dead zones in ten-thousandths of full deflection, 0 for none.
    int DeadZone[INPUT_CONTROLLER_AXES] = {};
    // SDL effect ids for the four effect slots, -1 while a slot has none; Constant keeps which
    // kind each slot was created as, because PlayEffect must rebuild the same type.
    int Effect[4] = {-1, -1, -1, -1};
    bool Constant[4] = {};
};

// SDL's axis order X, Y, Z, RX, RY, RZ-ish: our order is X, Y, Z, RZ, RX, RY.
const int SDL_AXIS_OF[INPUT_CONTROLLER_AXES] = {0, 1, 2, 5, 3, 4};

// Keyboard and mouse reads combine SDL's current state with the presses latched by the event
// watch; controllers live in Opened at their SDL device index.
class SdlInputDevice : public InputDevice {
public:
    SdlInputDevice()
    {
        // Controllers and haptics are optional: a subsystem that fails only leaves them off, and
        // haptics are tried only once joysticks started.
        HaveControllers = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
        if (HaveControllers)
            HaveHaptic = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
        // The watch and the namespace-level state it fills are shared by every device, so the
        // resets below drop whatever an earlier device left behind.
        SDL_AddEventWatch(CollectWheel, nullptr);
        Typed = TypedCharacters();
        std::fill(std::begin(KeyPressed), std::end(KeyPressed), false);
        std::fill(std::begin(ButtonPressed), std::end(ButtonPressed), false);
        // Text input needs the video subsystem; without it KeyCharacter falls back on the layout's
        // characters.
        if (SDL_WasInit(SDL_INIT_VIDEO))
            SDL_StartTextInput();
        // Taking the relative motion once throws away whatever built up before the device existed,
        // so the first ReadMouse starts from zero.
        int x, y;
        SDL_GetRelativeMouseState(&x, &y);
    }
    ~SdlInputDevice() override
    {
        // Removing the watch stops events from reaching the shared state once the device is gone.
        SDL_DelEventWatch(CollectWheel, nullptr);
        // CloseController releases each haptic before its joystick and passes over slots that are
        // already closed.
        for (size_t i = 0; i < Opened.size(); ++i)
            CloseController(static_cast<int>(i));
        if (HaveHaptic)
            SDL_QuitSubSystem(SDL_INIT_HAPTIC);
        if (HaveControllers)
            SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    bool ReadKeyboard(uint8_t keys[INPUT_KEYBOARD_KEYS]) override
    {
        // Pumping first brings SDL's keyboard state and the watch's latches up to date before they
        // are read.
        SDL_PumpEvents();
        int count = 0;
        const Uint8* state = SDL_GetKeyboardState(&count);
        std::fill(keys, keys + INPUT_KEYBOARD_KEYS, 0);
        // SDL's state is indexed by SDL scan code; each pressed one is converted, and one with no
        // code of ours (0 or below) is dropped.
        for (int sc = 0; sc < count; ++sc)
            if (state[sc]) {
                const int code = ScanCodeFromSdlScancode(sc);
                if (code > 0)
                    keys[code] = 0x80;
            }
        // std::exchange clears each latch as it is read, so a later read sees that key only if it
        // is pressed again.
        for (int code = 0; code < INPUT_KEYBOARD_KEYS; ++code)
            if (std::exchange(KeyPressed[code], false))
                keys[code] = 0x80;
        return true;
    }

    bool ReadMouse(MouseDeviceState& state) override
    {
        int x = 0, y = 0;
        // SDL returns the motion built up since its previous call and starts again, so each read
        // takes that motion only once.
        const Uint32 buttons = SDL_GetRelativeMouseState(&x, &y);
        state.X = x;
        state.Y = y;
        state.Wheel = WheelMotion;
        WheelMotion = 0;
        state.Buttons[0] = (buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) ? 0x80 : 0;
        state.Buttons[1] = (buttons & SDL_BUTTON(SDL_BUTTON_RIGHT)) ? 0x80 : 0;
        state.Buttons[2] = (buttons & SDL_BUTTON(SDL_BUTTON_MIDDLE)) ? 0x80 : 0;
        // Button 3 stays up, because no SDL button maps to it.
        state.Buttons[3] = 0;
        for (int b = 0; b < INPUT_MOUSE_BUTTONS; ++b)
            if (std::exchange(ButtonPressed[b], false))
                state.Buttons[b] = 0x80;
        return true;
    }

    std::string KeyName(int scanCode) override { return KeyNameOfScanCode(scanCode); }

    int KeyCharacter(int scanCode) override
    {
        // The character that text input reported for the key comes first; without one, the
        // layout's character with the current Shift state is used.
        const int typed = Typed.Character(scanCode);
        if (typed != TYPED_UNKNOWN)
            return typed;
        return KeyCharacterOfScanCode(scanCode, (SDL_GetModState() & KMOD_SHIFT) != 0);
    }

    // Without the joystick subsystem no controllers are listed, whatever SDL would report.
    int NumControllers() override { return HaveControllers ? SDL_NumJoysticks() : 0; }

    ControllerDeviceInfo GetControllerInfo(int index) override
    {
        ControllerDeviceInfo info;
        // SDL may have no name for the device; the product name is then empty.
        const char* name = SDL_JoystickNameForIndex(index);
        info.ProductName = name ? name : "";
        // SDL's wheel and game-controller types become our wheel and gamepad; every other type
        // counts as a joystick.
        switch (SDL_JoystickGetDeviceType(index)) {
        case SDL_JOYSTICK_TYPE_WHEEL: info.Subtype = CONTROLLER_SUBTYPE_WHEEL; break;
        case SDL_JOYSTICK_TYPE_GAMECONTROLLER: info.Subtype = CONTROLLER_SUBTYPE_GAMEPAD; break;
        default: info.Subtype = CONTROLLER_SUBTYPE_JOYSTICK; break;
        }
        return info;
    }

    bool OpenController(int index) override
    {
        // Negative indices are refused; a larger index grows Opened so that slots stay at their
        // SDL device index.
        if (index < 0)
            return false;
        if (static_cast<size_t>(index) >= Opened.size())
            Opened.resize(index + 1);
        OpenedController& c = Opened[index];
        // A joystick already open is kept, along with its range and dead-zone settings.
        if (!c.Joystick)
            c.Joystick = SDL_JoystickOpen(index);
        if (c.Joystick && HaveHaptic && SDL_JoystickIsHaptic(c.Joystick) == 1)
            c.Haptic = SDL_HapticOpenFromJoystick(c.Joystick);
        // Success means the joystick opened; a missing haptic only leaves force feedback off.
        return c.Joystick != nullptr;
    }

    bool HasForceFeedback(int index) override
    {
        return index >= 0 && static_cast<size_t>(index) < Opened.size() && Opened[index].Haptic != nullptr;
    }

    void CloseController(int index) override
    {
        if (index < 0 || static_cast<size_t>(index) >= Opened.size())
            return;
        OpenedController& c = Opened[index];
        if (c.Haptic)
            SDL_HapticClose(c.Haptic);
        if (c.Joystick)
            SDL_JoystickClose(c.Joystick);
        // Resetting the slot brings back the default range, no dead zone and no effects, so a
        // later open starts fresh.
        c = OpenedController{};
    }

    bool SetControllerRange(int index, int axis, int minimum, int maximum) override
    {
        OpenedController* c = Find(index);
        // An empty or inverted range is refused, as it would give ReadController a zero or
        // reversed half-range.
        if (!c || axis < 0 || axis >= INPUT_CONTROLLER_AXES || minimum >= maximum)
            return false;
        c->Minimum[axis] = minimum;
        c->Maximum[axis] = maximum;
        return true;
    }

    bool SetControllerDeadZone(int index, int axis, int deadZone) override
    {
        OpenedController* c = Find(index);
        // 10000 is full deflection, so a dead zone runs from 0 to 10000.
        if (!c || axis < 0 || axis >= INPUT_CONTROLLER_AXES || deadZone < 0 || deadZone > 10000)
            return false;
        c->DeadZone[axis] = deadZone;
        return true;
    }

    bool ReadController(int index, ControllerDeviceState& state) override
    {
        OpenedController* c = Find(index);
        // A controller unplugged since it was opened fails the read instead of reading as centred.
        if (!c || !SDL_JoystickGetAttached(c->Joystick))
            return false;
        // Refreshes the state of every open joystick before this one is sampled.
        SDL_JoystickUpdate();
        const int axes = SDL_JoystickNumAxes(c->Joystick);
        for (int a = 0; a < INPUT_CONTROLLER_AXES; ++a) {
            double v = 0;
            if (SDL_AXIS_OF[a] < axes)
                v = SDL_JoystickGetAxis(c->Joystick, SDL_AXIS_OF[a]) / 32767.0;
            v = std::clamp(v, -1.0, 1.0);
            const double dead = c->DeadZone[a] / 10000.0;
            // The dead zone is cut out and the rest stretched back to full scale: with 2000 (0.2),
            // a raw 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5. At 10000 every value lies inside the
            // zone, so 1 - dead is never divided by.
            const double magnitude = std::fabs(v) <= dead ? 0.0 : (std::fabs(v) - dead) / (1.0 - dead);
            v = v < 0 ? -magnitude : magnitude;
            const double centre = (c->Minimum[a] + c->Maximum[a]) / 2.0;
            const double half = (c->Maximum[a] - c->Minimum[a]) / 2.0;
            // The -1 to 1 value is placed on the axis range: the default -100 to 100 has centre 0
            // and half 100, so 0.5 reads 50.
            state.Axis[a] = static_cast<int32_t>(std::lround(centre + v * half));
        }
        // Only the first hat is read, in hundredths of a degree clockwise from up; a centred hat
        // and any other value read as centred.
        state.POV = INPUT_POV_CENTRED;
        if (SDL_JoystickNumHats(c->Joystick) > 0) {
            switch (SDL_JoystickGetHat(c->Joystick, 0)) {
            case SDL_HAT_UP: state.POV = 0; break;
            case SDL_HAT_RIGHTUP: state.POV = 4500; break;
            case SDL_HAT_RIGHT: state.POV = 9000; break;
            case SDL_HAT_RIGHTDOWN: state.POV = 13500; break;
            case SDL_HAT_DOWN: state.POV = 18000; break;
            case SDL_HAT_LEFTDOWN: state.POV = 22500; break;
            case SDL_HAT_LEFT: state.POV = 27000; break;
            case SDL_HAT_LEFTUP: state.POV = 31500; break;
            default: break;
            }
        }
        // Buttons past the controller's own count read as up.
        const int buttons = std::min(SDL_JoystickNumButtons(c->Joystick), INPUT_CONTROLLER_BUTTONS);
        for (int b = 0; b < INPUT_CONTROLLER_BUTTONS; ++b)
            state.Buttons[b] = (b < buttons && SDL_JoystickGetButton(c->Joystick, b)) ? 0x80 : 0;
        return true;
    }

    bool CreateEffect(int index, int effect, bool constantForce) override
    {
        OpenedController* c = Find(index);
        // Effects need the haptic opened with the joystick, and only four slots exist.
        if (!c || !c->Haptic || effect < 0 || effect >= 4)
            return false;
        SDL_HapticEffect e{};
        // Created with infinite length as a template; PlayEffect replaces its values before each
        // run.
        if (constantForce) {
            e.type = SDL_HAPTIC_CONSTANT;
            e.constant.length = SDL_HAPTIC_INFINITY;
        } else {
            e.type = SDL_HAPTIC_TRIANGLE;
            e.periodic.length = SDL_HAPTIC_INFINITY;
        }
        c->Effect[effect] = SDL_HapticNewEffect(c->Haptic, &e);
        c->Constant[effect] = constantForce;
        // A failed creation stores a negative id, which PlayEffect then refuses.
        return c->Effect[effect] >= 0;
    }

    int PlayEffect(int index, int effect, int magnitude, int directionX, int directionY, uint32_t duration,
                   uint32_t period, int gain) override
    {
        OpenedController* c = Find(index);
        if (!c || !c->Haptic || effect < 0 || effect >= 4 || c->Effect[effect] < 0)
            return -1;
        SDL_HapticEffect e{};
        SDL_HapticDirection direction{};
        direction.type = SDL_HAPTIC_CARTESIAN;
        direction.dir[0] = directionX;
        direction.dir[1] = directionY;
        // SDL's length is in milliseconds, so duration is divided by 1000: 500000 becomes 500.
        const Uint32 length = duration / 1000;
        // A magnitude of 10000 gives SDL's full 32767 and 5000 gives 16383; results past ±32767
        // are clamped.
        const Sint16 level = static_cast<Sint16>(std::clamp(magnitude * 32767 / 10000, -32767, 32767));
        if (c->Constant[effect]) {
            e.type = SDL_HAPTIC_CONSTANT;
            e.constant.direction = direction;
            e.constant.length = length;
            e.constant.level = level;
        } else {
            e.type = SDL_HAPTIC_TRIANGLE;
            e.periodic.direction = direction;
            e.periodic.length = length;
            e.periodic.magnitude = level;
            // The period is capped at 65535 ms, the most SDL's 16-bit field holds.
            e.periodic.period = static_cast<Uint16>(std::min<uint32_t>(period / 1000, 65535));
        }
        // A gain of 10000 becomes SDL's 100 and 5000 becomes 50; SDL applies gain to the whole
        // haptic device, not only to this effect.
        SDL_HapticSetGain(c->Haptic, std::clamp(gain / 100, 0, 100));
        // The effect keeps the type it was created with, which SDL requires for an update.
        if (SDL_HapticUpdateEffect(c->Haptic, c->Effect[effect], &e) != 0)
            return -1;
        // Runs the effect once; SDL's result is folded into 0 or -1.
        return SDL_HapticRunEffect(c->Haptic, c->Effect[effect], 1) == 0 ? 0 : -1;
    }

private:
    // Only a slot with an open joystick counts; every controller call checks for the null that
    // out-of-range or closed indices give.
    OpenedController* Find(int index)
    {
        if (index < 0 || static_cast<size_t>(index) >= Opened.size() || !Opened[index].Joystick)
            return nullptr;
        return &Opened[index];
    }

    // Which subsystems this device started, so that the destructor quits only those.
    bool HaveControllers = false;
    bool HaveHaptic = false;
    std::vector<OpenedController> Opened;
};

}  // namespace

// Each new device takes over the shared event state and clears it.
std::unique_ptr<InputDevice> CreateSdlInputDevice() { return std::make_unique<SdlInputDevice>(); }
