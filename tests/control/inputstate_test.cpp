// Input states, wait-for-release, game events and the mouse.
#include "inputfixture.h"

#include "vector.h"

// Uses the input fixture unchanged; each test starts its own controller.
class InputState : public InputTest {};

TEST_F(InputState, ReleaseTakesAPressOnce)
{
    ControllerInterface& control = Start();
    // Hold and LetGo change the scripted keyboard, which the controller sees only at the next
    // Poll. Release and Press act on the controller's state at once.
    enum Step { Hold, LetGo, Poll, Release, Press };
    struct Case {
        Step step;
        uint8_t down, waiting;
    } steps[] = {
        {Hold, 0, 0},    {Poll, 1, 0},                                   // the poll sees the key held
        {Release, 0, 1}, {Poll, 0, 1},                                   // taken once: stays up while held
        {Poll, 0, 1},    {LetGo, 0, 1}, {Poll, 0, 0},    {Hold, 0, 0},   // let go, then pressed again: counts again
        {Poll, 1, 0},    {Press, 1, 0}, {Release, 0, 1}, {Press, 1, 0},  // the program's own press makes it down
        {LetGo, 1, 0},   {Poll, 0, 0},
    };
    int i = 0;
    // After each step, Space (code 57) must show the listed down and waiting states. For example,
    // after Release, a Poll with the key still held keeps it up, and only a Poll after LetGo
    // clears the wait.
    for (const Case& c : steps) {
        switch (c.step) {
        case Hold: input->PressKey("Space"); break;
        case LetGo: input->ReleaseKey("Space"); break;
        case Poll: control.UpdateControls(); break;
        case Release: control.ReleaseInput(57); break;
        case Press: control.PressInput(57); break;
        }
        EXPECT_EQ(control.IsInputDown(57), c.down) << "step " << i;
        EXPECT_EQ(control.IsWaitingForRelease(57), c.waiting) << "step " << i;
        ++i;
    }
    // Code 0 is never down here, and after a release followed by a press it is not waiting for
    // release.
    EXPECT_EQ(control.IsInputDown(0), 0);
    control.ReleaseInput(0);
    control.PressInput(0);
    EXPECT_EQ(control.IsWaitingForRelease(0), 0);
}

TEST_F(InputState, LastInputIsTheLowestHeldKeyAndReleasingItClearsIt)
{
    ControllerInterface& control = Start();
    input->PressKey("Up");
    input->PressKey("Space");
    control.UpdateControls();
    // Up (200) and Space (57) are both held; the lower code, 57, is taken as the last input.
    EXPECT_EQ(control.GetLastInput(), 57);
    control.ReleaseInput(57);
    // Releasing the last input clears it. At the next poll Space is still waiting for release, so
    // the last input becomes Up's 200.
    EXPECT_EQ(control.GetLastInput(), NO_INPUT);
    control.UpdateControls();
    EXPECT_EQ(control.GetLastInput(), 200);
    // A failed read keeps the states and re-acquires.
    input->KeyboardFails = true;
    input->ReleaseAllKeys();
    const int acquires = input->Acquires;
    // With the keyboard read failing, Up stays down even though every key was let go, and the
    // device is acquired again.
    control.UpdateControls();
    EXPECT_EQ(control.IsInputDown(200), 1);
    EXPECT_GT(input->Acquires, acquires);
}

TEST_F(InputState, EventsFollowTheirBoundInputs)
{
    ControllerInterface& control = Start();
    input->PressKey("Left");
    control.UpdateControls();
    // Left is code 203, bound to event 1 by default. A digital input gives the keyboard's digital
    // steering percent, which is 100.
    EXPECT_EQ(control.IsEventActive(1), 1);
    EXPECT_EQ(control.GetEventValue(1), 100);  // DigitalSteeringPercent of the keyboard
    EXPECT_EQ(control.GetEventValue(0), 0);
    // Releasing an event makes it wait for release, so the poll below, with Left still held,
    // leaves it inactive; the last input stays 203.
    control.ReleaseEvent(1);
    EXPECT_EQ(control.IsEventActive(1), 0);
    EXPECT_EQ(control.IsEventWaitingForRelease(1), 1);
    EXPECT_EQ(control.GetLastInput(), 203);
    control.UpdateControls();
    EXPECT_EQ(control.IsEventActive(1), 0);
    // PressInput and ReleaseInput switch event 4, which is bound to Space, without a poll.
    control.PressInput(57);
    EXPECT_EQ(control.IsEventActive(4), 1);
    control.ReleaseInput(57);
    EXPECT_EQ(control.IsEventActive(4), 0);
}

TEST_F(InputState, MouseCursorClicksAndWheel)
{
    ControllerInterface& control = Start();
    EXPECT_EQ(control.GetMouseSensitivity(), 1.0f);
    control.SetMousePosition(10, 10);
    control.SetMouseBounds(0, 0, 640, 480);
    EXPECT_EQ(control.GetMouseX(), 10);
    // Shrinking the bounds to 5 by 5 moves the cursor from 10,10 to 2,2 instead of leaving it
    // outside.
    control.SetMouseBounds(0, 0, 5, 5);
    EXPECT_EQ(control.GetMouseX(), 2);
    EXPECT_EQ(control.GetMouseY(), 2);
    control.SetMouseBounds(0, 0, 640, 480);
    control.SetMousePosition(100, 100);
    control.SetMouseSensitivity(0.5f);
    struct Case {
        int dx, dy, wheel;
        uint8_t left;
        int16_t x, y;
        uint8_t clicked, up, down;
    } cases[] = {
        {3, -3, 0, 0, 101, 99, 0, 0, 0},
        {1000, 0, 120, 0x80, 601, 99, 1, 1, 0},
        {4000, 4000, -120, 0x80, 640, 480, 1, 0, 1},
        {-6000, -6000, 0, 0, 0, 0, 0, 0, 0},
    };
    // Moves are scaled by the sensitivity of 0.5 and truncated: 3 becomes 1 (100 to 101) and 1000
    // becomes 500 (101 to 601). Moves of 4000 and -6000 stop at the bounds, 640,480 and 0,0. A
    // click stays set while the button is held.
    for (const Case& c : cases) {
        input->Mouse.X = c.dx;
        input->Mouse.Y = c.dy;
        input->Mouse.Wheel = c.wheel;
        input->Mouse.Buttons[0] = c.left;
        control.UpdateControls();
        EXPECT_EQ(control.GetMouseX(), c.x);
        EXPECT_EQ(control.GetMouseY(), c.y);
        EXPECT_EQ(control.LeftMouseClicked(), c.clicked);
        EXPECT_EQ(control.MouseWheelUp(), c.up);
        EXPECT_EQ(control.MouseWheelDown(), c.down);
    }
    input->Mouse.Buttons[0] = 0x80;
    control.UpdateControls();
    // A consumed click stays cleared while the button is still held and down; only letting go and
    // pressing again gives a new click.
    control.ConsumeLeftClick();
    control.UpdateControls();
    EXPECT_EQ(control.LeftMouseClicked(), 0);
    EXPECT_EQ(control.LeftMouseDown(), 1);
    input->Mouse.Buttons[0] = 0;
    control.UpdateControls();
    input->Mouse.Buttons[0] = 0x80;
    control.UpdateControls();
    EXPECT_EQ(control.LeftMouseClicked(), 1);
    // Bounds whose minimum x equals the maximum, or a sensitivity outside 0.25 to 2.5, end the
    // program with an assertion.
    EXPECT_DEATH(control.SetMouseBounds(5, 0, 5, 10), "minx < maxx");
    EXPECT_DEATH(control.SetMouseSensitivity(3.0f), "percent >= 0.25 && percent <= 2.5");
}

TEST_F(InputState, ControllerAxesButtonsAndHat)
{
    ControllerInterface& control =
        Start({Pad("Sample Wheel", CONTROLLER_SUBTYPE_WHEEL), Pad("Sample Pad", CONTROLLER_SUBTYPE_GAMEPAD)});
    // Configurations follow the subtypes of the listed devices. No joystick is listed, so its
    // configuration is absent and the log says so.
    EXPECT_EQ(control.IsConfigAvailable(CONF_STEERINGWHEEL), 1);
    EXPECT_EQ(control.IsConfigAvailable(CONF_GAMEPAD), 1);
    EXPECT_EQ(control.IsConfigAvailable(CONF_JOYSTICK), 0);
    EXPECT_EQ(control.GetConfigName(CONF_STEERINGWHEEL), "Sample Wheel");
    EXPECT_NE(game.Log().find("Scanning for joystick... no device found.\n"), std::string::npos);
    control.SetActiveConfig(CONF_STEERINGWHEEL);
    ScriptedController& wheel = input->Controllers[0];
    // The wheel's first axis starts with a dead zone of 1000.
    EXPECT_EQ(wheel.DeadZone[0], 1000);
    struct Case {
        bool analog;
        float linearity;
        int8_t percent;
        int raw;
        int8_t x, y;
    } cases[] = {
        {true, 0.75f, 100, 50, 41, 51},    {true, 1.0f, 100, 100, 100, 100}, {true, 1.0f, 100, -100, -100, -100},
        {true, 0.75f, 100, 0, 0, 0},       {false, 1.0f, 60, 49, 0, 0},      {false, 1.0f, 60, 50, 60, 100},
        {false, 1.0f, 60, -50, -60, -100}, {true, 1.0f, 100, 500, 100, 100},
    };
    // With analog steering, x follows the linearity while y does not: at 0.75 a raw 50 gives 41 on
    // x and 51 on y, and a raw 500 is held at 100. With digital steering, a raw value of ±50 or
    // more gives the digital percent on x (60) and 100 on y, while 49 gives 0.
    for (const Case& c : cases) {
        control.SetAnalogSteering(c.analog ? 1 : 0);
        if (c.analog)
            control.SetLinearity(c.linearity);
        else
            control.SetDigitalSteeringPercent(c.percent);
        wheel.State.Axis[0] = c.raw;
        wheel.State.Axis[1] = c.raw;
        control.UpdateControls();
        EXPECT_EQ(control.GetAxisX(), c.x) << c.raw;
        EXPECT_EQ(control.GetAxisY(), c.y) << c.raw;
    }
    control.SetAnalogSteering(1);
    control.SetLinearity(1.0f);
    wheel.State.Axis[0] = -51;  // -52 after the boost: the negative side is down
    wheel.State.Axis[1] = 0;
    input->PressKey("Space");
    wheel.State.Buttons[0] = 0x80;
    wheel.State.POV = 9000;
    control.UpdateControls();
    // The negative side of axis 0 counts as input 234, and 235 stays up. The last input is 234
    // even though Space is held too.
    EXPECT_EQ(control.IsInputDown(234), 1);
    EXPECT_EQ(control.IsInputDown(235), 0);
    EXPECT_EQ(control.GetLastInput(), 234);
    EXPECT_EQ(control.IsEventActive(1), 1);
    // Event 1 takes the axis value after the boost, 52, and event 2 gets nothing.
    EXPECT_EQ(control.GetEventValue(1), 52);
    EXPECT_EQ(control.GetEventValue(2), 0);
    // A POV of 9000 reads as 64.
    EXPECT_FLOAT_EQ(control.GetPOV(), 64.0f);
    // Wheel button 0 is input 222. Once released by the program, it stays up while held and counts
    // again only after it is let go and pressed.
    control.ReleaseInput(222);
    control.UpdateControls();
    EXPECT_EQ(control.IsInputDown(222), 0);
    wheel.State.Buttons[0] = 0;
    wheel.State.POV = INPUT_POV_CENTRED;
    control.UpdateControls();
    wheel.State.Buttons[0] = 0x80;
    control.UpdateControls();
    EXPECT_EQ(control.IsInputDown(222), 1);
    // A centred POV reads as 0.
    EXPECT_EQ(control.GetPOV(), 0.0f);
    // A dead zone of 50 percent is stored as 5000 (100 per percent) at index 5 of the wheel's
    // zones.
    control.SetDeadZone(50);
    EXPECT_EQ(wheel.DeadZone[5], 5000);
    // Values outside the asserted ranges, and activating an absent configuration, end the program.
    EXPECT_DEATH(control.SetDeadZone(51), "percent >= 0 && percent <= 50");
    EXPECT_DEATH(control.SetLinearity(0.05f), "val >= 0.1 && val <= 1.0");
    EXPECT_DEATH(control.SetActiveConfig(CONF_JOYSTICK), "DIJoystick\\[conf\\] != NULL");
}

TEST_F(InputState, ForceFeedbackPlaysOnTheActiveController)
{
    ControllerInterface& control = Start({Pad("Sample Pad", CONTROLLER_SUBTYPE_GAMEPAD)});
    control.SetActiveConfig(CONF_GAMEPAD);
    const BK3DVECTOR direction(2.5f, 0, -3.7f);
    // The pad has no force-feedback effects created, so playing one returns -1.
    EXPECT_EQ(control.PlayForceFeedbackEffect(1, 25000, &direction, 700000, 200000), -1);  // no effects created
    // Effect ids run from 0 to below NUM_FF_EFFECTS; id 4 ends the program.
    EXPECT_DEATH(control.PlayForceFeedbackEffect(4, 1, &direction, 1, 1), "id >= 0 && id < NUM_FF_EFFECTS");
}

TEST_F(InputState, HeadTrackerIsAbsentWithoutTheClientLibrary)
{
    Start();
    // Without user settings the client library is not found, so there is no tracker, and the log
    // shows both the scan and the shutdown.
    EXPECT_EQ(BKControl->GetHeadTracker(), nullptr);
    const std::string log = game.Log();
    EXPECT_NE(log.find("Scanning for Natural Point TrackIR... TrackIR not installed!\nTrackIR interface shut down\n"),
              std::string::npos);
}

// A haptic device gets force feedback and its four effects; another does not.
TEST_F(InputState, ForceFeedbackFollowsTheDevice)
{
    ScriptedController wheel = Pad("Haptic Wheel", CONTROLLER_SUBTYPE_WHEEL);
    wheel.ForceFeedback = true;
    ScriptedController pad = Pad("Plain Pad", CONTROLLER_SUBTYPE_GAMEPAD);
    ControllerInterface& control = Start({wheel, pad});
    // The haptic wheel gets effects 0 to 3 created at start; the plain pad gets none.
    EXPECT_EQ(input->Controllers[0].CreatedEffects, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(input->Controllers[1].CreatedEffects.empty());
    control.SetActiveConfig(CONF_STEERINGWHEEL);
    EXPECT_EQ(control.IsForceFeedbackOn(), 1);
    const BK3DVECTOR direction(1, 0, 0);
    // Played while the wheel is active, the effect reaches that device; switching to the pad then
    // turns force feedback off.
    EXPECT_EQ(control.PlayForceFeedbackEffect(0, 0.5f, &direction, 100000, 0), 0);
    EXPECT_EQ(input->Controllers[0].PlayedEffects.size(), 1u);
    control.SetActiveConfig(CONF_GAMEPAD);
    EXPECT_EQ(control.IsForceFeedbackOn(), 0);
}
