/*
 * Builds the localization fixture files and manages the two global services a test needs.
 * WriteLocFixture lays out an English master, a German translation, case tables, unit files and
 * language.ini under a root. LocServices rewrites language.ini with the chosen code, then creates
 * BKDir and BKLocalize; its destructor deletes them in reverse order and nulls both pointers. CrLf
 * gives the fixture texts CR LF line ends before they are written.
 */
#include "locfixture.h"

#include <filesystem>
#include <fstream>

namespace {

// Parent folders are created first, and the file is truncated so that longer earlier content
// leaves no tail.
void Write(const std::string& path, const std::string& content)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

const char* const EnglishPlain = R"(# Fixture master
Language: eng
LanguageName: English
Sections: 3

SECTION: gametext/general.txt
Keys: 5

ID ERROR

TEXT Error!

ID GREETING

TEXT >>>
Hello %s,

you have %d points.
<<<

ID SCORE

TEXT Score: %d of %f

ID POINTS

TEXT %d points

ID SHOUT

TEXT stra)"
                                 "\xDF"
                                 R"(e

SECTION: gametext/menu.txt
Keys: 2

ID START

TEXT Start

ID QUIT

TEXT Quit

SECTION: gametext/empty.txt
Keys: 0

)";

const char* const GermanPlain = R"(Language: ger
LanguageName: Deutsch
Sections: 3

SECTION: gametext/general.txt
Keys: 5

ID ERROR

TEXT Fehler!

ID GREETING

TEXT >>>
Hallo %s,

du hast %d Punkte.
<<<

ID SCORE

TEXT (TODO:) Punkte: %d von %f

ID POINTS

TEXT %s Punkte

ID OLDKEY
# obsolete keyword: three lines are skipped
TEXT Alt

SECTION: gametext/oldstuff.txt
Keys: 1

ID X

TEXT gone

SECTION: gametext/menu.txt
Keys: 1

ID START

TEXT )"
                                "\xC4"
                                R"(rger
)";

// Each line pairs a lower-case letter with its upper-case one, giving 26 pairs, and the German
// table adds one extra pair.
std::string CaseTable(bool german)
{
    std::string text;
    for (char c = 'a'; c <= 'z'; ++c)
        text += std::string(1, c) + " " + std::string(1, char(c - 'a' + 'A')) + "\n";
    if (german)
        text += "\xE4 \xC4  # a-umlaut\n";
    return text;
}

// Seven units in the order mass, speed, distance, length, power, torque and time. Each entry is
// two comment lines, the name for system 1, the name for system 0, and the factor applied in
// system 0.
const char* const Units = R"(# units
# mass
#
kg
lbs
2.2
# speed
#
km/h
mph
0.5
# distance
#
km
mi
0.5
# length
#
m
ft
3.0
# power
#
kW
hp
1.5
# torque
#
Nm
lb-ft
-1.0
# time
#
sec
s
1.0
)";

}  // namespace

std::string CrLf(const std::string& text)
{
    std::string out;
    // A '\r' is put before every '\n' without checking what comes before it, so text that already
    // ends lines in CR LF would gain a second CR.
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

void WriteLocFixture(const std::string& root)
{
    Write(root + "/Loc/ENG/eng.plain", CrLf(EnglishPlain));
    Write(root + "/Loc/ENG/lowerupper.txt", CrLf(CaseTable(false)));
    Write(root + "/Loc/ENG/readme.txt", "not a text file\r\n");
    // Not read: the extension test is case-sensitive and looks at the first ".plain" only.
    Write(root + "/Loc/ENG/upper.PLAIN", "broken\r\n");
    Write(root + "/Loc/ENG/twice.plain.plain", "broken\r\n");
    Write(root + "/Loc/GER/ger.plain", CrLf(GermanPlain));
    Write(root + "/Loc/GER/lowerupper.txt", CrLf(CaseTable(true)));
    Write(root + "/Loc/GER/units.ini", CrLf(Units));
    Write(root + "/units.ini", CrLf(Units));
    Write(root + "/Loc/language.ini", "eng\r\n");
}

LocServices::LocServices(const std::string& root, const char* code)
{
    // language.ini is written before the engine is constructed, because the engine reads the
    // language from it during construction.
    Write(root + "/Loc/language.ini", CrLf(std::string(code) + "\n"));
    BKDir = new BrakkonDirectory(root);
    BKLocalize = new LocalizationEngine();
}

LocServices::~LocServices()
{
    delete BKLocalize;
    BKLocalize = nullptr;
    delete BKDir;
    BKDir = nullptr;
}
