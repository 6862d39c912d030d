// The sample game's texts load in English and German and hold the keys the
// tools look up.

#include "locfixture.h"

#include "fatalerror.h"
#include "scratchdir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Loads the sample game in each language and checks the listed keys, the unit formatting, a German
// string, upper-casing and the German text in a fatal error box.
TEST(SampleLocalization, LoadsInBothLanguagesWithEveryKey)
{
    ScratchDir dir;
    WriteSampleGame(dir.Path());
    const std::pair<const char*, const char*> keys[] = {
        {"gametext/errors.txt", "GENERICFILEERROR"},
        {"gametext/errors.txt", "INSTALLDIRNOTFOUND"},
        {"gametext/errors.txt", "SHADERERROR"},
        {"gametext/general.txt", "ERROR"},
        {"gametext/general.txt", "PRESSENTERTOCONTINUE"},
        {"gametext/cpmode.txt", "NTHPLACESUFFIX"},
        {"gametext/modes.txt", "MINIGAMEMODESHORT"},
        {"gametext/editor.txt", "DEFAULTAUTHOR"},
        {"gametext/controls.txt", "KEYBOARD"},
        {"gametext/sound.txt", "NOWPLAYING"},
    };
    for (const char* code : {"eng", "ger"}) {
        // The service is scoped to one loop pass, so the English one is destroyed before the
        // German one is built.
        LocServices services(dir.Path(), code);
        EXPECT_EQ(BKLocalize->GetLoadState(), 1) << code;
        for (const auto& [section, keyword] : keys)
            EXPECT_EQ(BKLocalize->FindTextFile(section)->FindKeyword(keyword)->Status, LOCSTATUS_LOCALIZED)
                << code << " " << keyword;
        BKLocalize->SetUnitSystem(0);
        // In unit system 0 a speed of 100 is shown as 62 mph in both languages, with the \- and \+
        // codes around the unit.
        EXPECT_EQ(BKLocalize->FormatUnitValue(UNIT_SPEED, 100), "62\\- mph\\+");
    }
    LocServices services(dir.Path(), "ger");
    EXPECT_STREQ(BKLocalize->GetLocalizedString("gametext/errors.txt", "GENERICFILEERROR"),
                 "Eine ben\xF6tigte Datei wurde gel\xF6scht oder ist besch\xE4"
                 "digt!|Bitte installieren Sie das "
                 "Spiel neu.");
    // The \xDF byte becomes the two letters SS, so the result is one byte longer than the input.
    EXPECT_EQ(BKLocalize->ToUpperLocalized(String("Hei\xDF"
                                                  "e Bombe")),
              "HEISSE BOMBE");
    // The reporters take their box texts from the localization.
    EXPECT_EXIT(FileMissingError("tex.dds"), testing::ExitedWithCode(255),
                testing::HasSubstr("Bitte installieren Sie das Spiel neu."));
}

}  // namespace
