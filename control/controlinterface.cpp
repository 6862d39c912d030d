#include "controlinterface.h"

#include "fatalerror.h"
#include "logfile.h"

ControllerInterface* BKControl = nullptr;
unsigned char ControlRunning = 0;

namespace {

void ReleaseLastInputForReport() {
    if (ControlRunning && BKControl) BKControl->ReleaseInput(BKControl->GetLastInput());
}

void ShutdownControlForReport() {
    if (!ControlRunning) return;
    delete BKControl;
    BKControl = nullptr;
}

}  // namespace

ControllerInterface::ControllerInterface() {
    ControlRunning = 1;
    ReleaseLastInputHook = ReleaseLastInputForReport;
    ShutdownControlHook = ShutdownControlForReport;
}

ControllerInterface::~ControllerInterface() {
    ReleaseLastInputHook = nullptr;
    ShutdownControlHook = nullptr;
    WriteLog("ControllerInterface shut down\n");
    ControlRunning = 0;
}

void ControllerInterface::ReleaseInput(uint16_t input) {
    if (input == NO_INPUT) return;
    BKASSERT(input > NO_INPUT);
    BKASSERT(input < MAX_INPUT_NUM);
    if (input >= MAX_INPUT_NUM) return;
    InputDown[input] = 0;
    WaitForRelease[input] = 1;
    if (LastInput == input) LastInput = NO_INPUT;
}
