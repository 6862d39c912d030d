// The sample game's localized texts: LOC/language.ini, the English master in
// LOC/ENG and a German translation in LOC/GER, each with its case table and
// units. Files are single-byte Windows-1252 text with CR LF line ends, as the
// game ships them; the German files exercise ä/Ä and ß.

#include "samplegame.h"

#include "nativepath.h"
#include "samplefiles.h"

#include <string>
#include <vector>

namespace {

// One key of a section with its English text and an optional German one.
struct SampleText {
    const char* Keyword;
    const char* English;
    const char* German;  // nullptr: the same as the English text
};

// A section: Name is written as it is after "SECTION:", and Texts keep their order in both
// language files.
struct SampleSection {
    const char* Name;
    std::vector<SampleText> Texts;
};

// Every key the tools look up. A text with '\n' is written as a ">>>" block.
const std::vector<SampleSection>& SampleSections()
{
    // Built once on first use and shared by both languages, so the English and German files list
    // the same sections and keys in the same order. Where a \x escape is followed by a letter that
    // is also a hex digit, the literal is split in two (as in "besch\xE4" "digt"), since a hex
    // escape would otherwise swallow those letters into its value.
    static const std::vector<SampleSection> sections = {
        {"gametext/general.txt",
         {{"ERROR", "Error!", "Fehler!"},
          {"CHECKERSTATEON", "On", "An"},
          {"CHECKERSTATEOFF", "Off", "Aus"},
          {"INPUTTEXTNONE", "<none>", "<leer>"},
          {"PRESSENTERTOCONTINUE", "Press ENTER to continue", "Weiter mit ENTER"}}},
        {"gametext/errors.txt",
         {{"GENERICFILEERROR",
           "A file required to run the program has been deleted or is corrupted!\nPlease reinstall the application.",
           "Eine ben\xF6tigte Datei wurde gel\xF6scht oder ist besch\xE4"
           "digt!\nBitte installieren Sie das Spiel "
           "neu."},
          {"INSTALLDIRNOTFOUND", "The game folder could not be found!", "Das Spielverzeichnis wurde nicht gefunden!"},
          {"SHADERERROR", "Failed to create shaders on current hardware!",
           "Die Shader konnten auf dieser Hardware nicht erzeugt werden!"}}},
        {"gametext/editor.txt",
         {{"DEFAULTTRACKNAME", "New track", "Neue Strecke"},
          {"DEFAULTAUTHOR", "Unknown author", "Unbekannter Autor"},
          {"LACKINGCHECKPOINT", "The track has no checkpoint!", "Die Strecke hat keinen Kontrollpunkt!"},
          {"LACKING2CPSRACEMODE", "Race mode needs at least two checkpoints!",
           "Der Rennmodus braucht mindestens zwei Kontrollpunkte!"},
          {"LACKING2CPSCTF", "Capture the flag needs at least two checkpoints!",
           "Capture the Flag braucht mindestens zwei Kontrollpunkte!"},
          {"LACKING2CPSSPEED", "Speed bomb needs at least two checkpoints!",
           "Speed-Bombe braucht mindestens zwei Kontrollpunkte!"}}},
        {"gametext/cpmode.txt",
         {{"1STPLACESUFFIX", "st", "."},
          {"2NDPLACESUFFIX", "nd", "."},
          {"3RDPLACESUFFIX", "rd", "."},
          {"NTHPLACESUFFIX", "th", "."}}},
        {"gametext/modes.txt",
         {{"WRECKINGMODE", "Wrecking", "Schrottplatz"},
          {"WRECKINGMODESHORT", "WRK", "SCH"},
          {"STUNTMODE", "Stunt", "Stunt"},
          {"STUNTMODESHORT", "STN", "STN"},
          {"SPEEDBOMBMODE", "Speed bomb", "Temporausch"},
          {"SPEEDBOMBMODESHORT", "SPB", "TMP"},
          {"RACINGMODE", "Racing", "Rennen"},
          {"RACINGMODESHORT", "RCE", "REN"},
          {"TESTDRIVEMODE", "Test drive", "Probefahrt"},
          {"TESTDRIVEMODESHORT", "TST", "PRO"},
          {"CTFMODE", "Capture the flag", "Flaggenjagd"},
          {"CTFMODESHORT", "CTF", "FLG"},
          {"PASSTHEBOMBMODE", "Pass the bomb",
           "Hei\xDF"
           "e Bombe"},
          {"PASSTHEBOMBMODESHORT", "PTB", "HBO"},
          {"MINIGAMEMODE", "Mini game", "Minispiel"},
          {"MINIGAMEMODESHORT", "MIN", "MIN"}}},
        {"gametext/controls.txt", {{"KEYBOARD", "Keyboard", "Tastatur"}}},
        {"gametext/sound.txt", {{"NOWPLAYING", "Now playing:", "Es l\xE4uft:"}}},
        {"gametext/inpnamdx.lst", {{"Key_222", "Button 1", "Knopf 1"},     {"Key_223", "Button 2", "Knopf 2"},
                                   {"Key_224", "Button 3", "Knopf 3"},     {"Key_225", "Button 4", "Knopf 4"},
                                   {"Key_226", "Button 5", "Knopf 5"},     {"Key_227", "Button 6", "Knopf 6"},
                                   {"Key_228", "Button 7", "Knopf 7"},     {"Key_229", "Button 8", "Knopf 8"},
                                   {"Key_230", "Button 9", "Knopf 9"},     {"Key_231", "Button 10", "Knopf 10"},
                                   {"Key_232", "Button 11", "Knopf 11"},   {"Key_233", "Button 12", "Knopf 12"},
                                   {"Key_234", "X axis -", "X Achse -"},   {"Key_235", "X axis +", "X Achse +"},
                                   {"Key_236", "Y axis -", "Y Achse -"},   {"Key_237", "Y axis +", "Y Achse +"},
                                   {"Key_238", "Z axis -", "Z Achse -"},   {"Key_239", "Z axis +", "Z Achse +"},
                                   {"Key_240", "RZ axis -", "RZ Achse -"}, {"Key_241", "RZ axis +", "RZ Achse +"},
                                   {"Key_242", "RX axis -", "RX Achse -"}, {"Key_243", "RX axis +", "RX Achse +"},
                                   {"Key_244", "RY axis -", "RY Achse -"}, {"Key_245", "RY axis +", "RY Achse +"}}},
        {"gametext/eventnam.lst",
         {{"ACCELERATE", "Accelerate", "Gas geben"},
          {"STEERLEFT", "Steer left", "Links lenken"},
          {"STEERRIGHT", "Steer right", "Rechts lenken"},
          {"BRAKE", "Brake", "Bremsen"},
          {"HANDBRAKE", "Handbrake", "Handbremse"},
          {"CHANGEVIEW", "Change view", "Ansicht wechseln"},
          {"RESETCAR", "Reset car",
           "Auto zur\xFC"
           "cksetzen"},
          {"LOOKBACK", "Look back",
           "Zur\xFC"
           "ckschauen"},
          {"NITRO", "Nitro", "Nitro"},
          {"GEARUP", "Gear up", "Hochschalten"},
          {"CAMERA", "Camera", "Kamera"},
          {"SCOREBOARD", "Score board", "Punktetafel"},
          {"EXPLODE", "Explode", "Explodieren"},
          {"GEARDOWN", "Gear down", "Runterschalten"},
          {"CHAT", "Chat", "Chat"},
          {"TEAMCHAT", "Team chat", "Teamchat"},
          {"HORN", "Horn", "Hupe"},
          {"QUITRACE", "Quit race", "Rennen beenden"},
          {"PAUSE", "Pause", "Pause"}}},
        {"gametext/settings.txt",
         {{"day.amb", "Day", "Tag"}, {"night.amb", "Night", "Nacht"}, {"dusk.amb", "Dusk", "D\xE4mmerung"}}},
    };
    return sections;
}

// Units: mass, speed, distance, length, power, torque, time.
struct SampleUnit {
    // Name1 is written before Name0 in units.ini; Factor is copied as text, unparsed.
    const char* Label;
    const char* Name1;
    const char* Name0;
    const char* Factor;
};
// The table's order is the order of the unit blocks in units.ini.
const SampleUnit SampleUnits[] = {
    {"Mass", "kg", "lbs", "2.2046"}, {"Speed", "km/h", "mph", "0.6214"}, {"Distance", "km", "mi", "0.6214"},
    {"Length", "m", "ft", "3.2808"}, {"Power", "kW", "hp", "1.3410"},    {"Torque", "Nm", "lb-ft", "0.7376"},
    {"Time", "s", "s", "1.0"},
};

// Ends every line, the last included, with CR LF; an empty list gives an empty string.
std::string CrLf(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// The folder under parent named `name` in any case, created as `name` when missing.
std::string Folder(const std::string& parent, const std::string& name)
{
    // Returns the first directory entry, in ListDirectory's order, whose name matches ignoring
    // case, so an existing LOC or loc is reused instead of a second Loc folder beside it. A plain
    // file of that name is passed over.
    for (const std::string& entry : ListDirectory(parent))
        if (SameNameIgnoringCase(entry, name) && IsDirectory(parent + "/" + entry))
            return parent + "/" + entry;
    // Nothing matched: the folder is made with the exact case asked for.
    MakeSampleFolder(parent + "/" + name);
    return parent + "/" + name;
}

// Builds one language's .plain file: a comment line, a blank line, the language code and name and
// the section count, then for each section a blank line, SECTION, the key count and a blank line,
// then for each key ID, a blank line, the TEXT and a blank line.
std::string PlainText(const char* code, const char* languageName, bool german)
{
    std::vector<std::string> lines = {"# Brakkon localized plain text", "", std::string("Language: ") + code,
                                      std::string("LanguageName: ") + languageName,
                                      "Sections: " + std::to_string(SampleSections().size())};
    // The counts written after Sections and Keys are the vectors' sizes, so they always match the
    // blocks that follow.
    for (const SampleSection& section : SampleSections()) {
        lines.push_back("");
        lines.push_back(std::string("SECTION: ") + section.Name);
        lines.push_back("Keys: " + std::to_string(section.Texts.size()));
        lines.push_back("");
        for (const SampleText& text : section.Texts) {
            // A null German text falls back to the English one; the English file never reads
            // German.
            const std::string value = german && text.German ? text.German : text.English;
            lines.push_back(std::string("ID ") + text.Keyword);
            lines.push_back("");
            if (value.find('\n') == std::string::npos) {
                lines.push_back("TEXT " + value);
            } else {
                // A text holding '\n' becomes a block: "TEXT >>>", one line per piece, then "<<<";
                // "A\nB" gives the lines A and B between them, and a trailing '\n' would give an
                // empty last line.
                lines.push_back("TEXT >>>");
                size_t start = 0;
                // start moves past each newline; the piece after the last newline is pushed by the
                // line that follows the loop.
                for (size_t nl; (nl = value.find('\n', start)) != std::string::npos; start = nl + 1)
                    lines.push_back(value.substr(start, nl - start));
                lines.push_back(value.substr(start));
                lines.push_back("<<<");
            }
            lines.push_back("");
        }
    }
    return CrLf(lines);
}

// The case pairs, one "lower upper" pair per line: 26 lines from "a A" to "z Z", and for German
// three more umlaut pairs in Windows-1252; ß gets no line.
std::string CaseTable(bool german)
{
    std::vector<std::string> lines;
    // char(c - 'a' + 'A') relies on the letters being contiguous, as they are in ASCII.
    for (char c = 'a'; c <= 'z'; ++c)
        lines.push_back(std::string(1, c) + " " + std::string(1, char(c - 'a' + 'A')));
    if (german) {
        lines.push_back("\xE4 \xC4");
        lines.push_back("\xF6 \xD6");
        lines.push_back("\xFC \xDC");
    }
    return CrLf(lines);
}

// One header line, then five lines per unit: a label comment, a bare "#", Name1, Name0 and the
// factor, 36 lines for the seven units.
std::string UnitsText()
{
    std::vector<std::string> lines = {
        "# Units of measurement: two comment lines, unit system 1, unit system 0, factor"};
    for (const SampleUnit& unit : SampleUnits) {
        lines.push_back(std::string("# ") + unit.Label);
        lines.push_back("#");
        lines.push_back(unit.Name1);
        lines.push_back(unit.Name0);
        lines.push_back(unit.Factor);
    }
    return CrLf(lines);
}

}  // namespace

void WriteSampleLocalization(const std::string& root)
{
    // The root must exist before Folder lists it.
    MakeSampleFolder(root);
    const std::string loc = Folder(root, "Loc");
    // language.ini starts as eng; WriteSampleLanguage can switch it to ger later.
    WriteSampleLanguage(root, "eng");

    const std::string eng = Folder(loc, "ENG");
    SaveSampleText(eng + "/eng.plain", PlainText("eng", "English", false));
    SaveSampleText(eng + "/lowerupper.txt", CaseTable(false));
    SaveSampleText(eng + "/units.ini", UnitsText());

    // Both languages get the same units file; only the texts and the case table differ.
    const std::string ger = Folder(loc, "GER");
    SaveSampleText(ger + "/ger.plain", PlainText("ger", "Deutsch", true));
    SaveSampleText(ger + "/lowerupper.txt", CaseTable(true));
    SaveSampleText(ger + "/units.ini", UnitsText());
}

void WriteSampleLanguage(const std::string& root, const std::string& code)
{
    // Looks up Loc in any case, creating it if missing, and writes the code as the file's only
    // line.
    SaveSampleText(Folder(root, "Loc") + "/language.ini", CrLf({code}));
}
