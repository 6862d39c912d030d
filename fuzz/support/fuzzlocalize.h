#pragma once
// The localization engine of a fuzz run: the sample game's texts written into
// the run's game folder (fuzzgame.h) with the user's language "ger", the
// engine made once in game mode and kept to the end. Fatal reports throw
// FatalReportEnded instead of ending the process, so the target goes on with
// the next input. The engine changes the working folder as it goes; the fuzzer
// keeps its own through KeepWorkingFolder (keepfolder.h). Link tools and
// samplegame.

#include "fuzzreports.h"
#include "fuzzgame.h"
#include "locengine.h"
#include "samplegame.h"

#include <string>

inline LocalizationEngine& FuzzLocalization()
{
    static LocalizationEngine* engine = [] {
        KeepWorkingFolder keep;
        WriteSampleLocalization(FuzzGameRoot());
        WriteSampleLanguage(FuzzGameRoot(), "ger");
        BKLocalize = new LocalizationEngine();
        ContinueAfterFatalReports();
        return BKLocalize;
    }();
    return *engine;
}
