// Reports that use the localization read their texts from the game's language.
#include "fatalerror.h"
#include "locengine.h"
#include "path.h"
#include "reportcapture.h"
#include "samplegame.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(LocalizedReports, TextsComeFromTheUsersLanguage)
{
    struct Case {
        const char* language;
        void (*report)();
        std::string expectedBox;
    } cases[] = {
        {"ger", [] { FileMissingError("game.dbs"); },
         "box[Fehler!]Eine ben\xF6tigte Datei wurde gel\xF6scht oder ist besch\xE4"
         "digt!"},
        {"eng", [] { BrakkonDirectory missing("/no/such/brakkon/folder"); },
         "box[Error!]The game folder could not be found!\nRootDirectory = /no/such/brakkon/folder\n"},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        std::string root = dir / "Game";
        WriteSampleGame(root);
        WriteSampleLanguage(root, c.language);
        std::filesystem::path old = std::filesystem::current_path();
        std::filesystem::current_path(root);
        ReportCapture capture(dir);
        EXPECT_EXIT(
            {
                capture.Arm();
                BKDir = new BrakkonDirectory();
                BKLocalize = new LocalizationEngine();
                c.report();
            },
            testing::ExitedWithCode(255), "")
            << c.language;
        std::filesystem::current_path(old);
        EXPECT_NE(capture.Events().find(c.expectedBox), std::string::npos) << capture.Events();
    }
}
