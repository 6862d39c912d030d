// The localization engine: construction, lookups, "$ID " references and
// language-specific files.

#include "locengine.h"

#include "bkfileop.h"
#include "fatalerror.h"
#include "loclanguagefiles.h"
#include "logfile.h"
#include "nativepath.h"
#include "path.h"
#include "textreader.h"

#include <cstring>
#include <vector>

// Filled from language.ini by the game-mode constructor and emptied by the destructor.
char LanguageCode[LOC_LANGUAGECODE_SIZE] = {};
LocalizationEngine* BKLocalize = nullptr;

namespace {

// The reporters' look-up of their localized texts while the engine exists.
bool LookupForReports(const String& file, const String& key, String& text)
{
    // A missing key returns false here instead of reaching GetLocalizedString, which reports an
    // error for it.
    if (!BKLocalize || !BKLocalize->HasLocalizedString(file.c_str(), key.c_str()))
        return false;
    text = BKLocalize->GetLocalizedString(file.c_str(), key.c_str());
    return true;
}

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

}  // namespace

LocalizationEngine::LocalizationEngine()
{
    WriteLog("Initialising localization engine (in-game mode)...\n");
    BKASSERT(BKDir != NULL);
    LocalKitMode = false;
    // language.ini is looked for in LOC, and its absence is reported before the file is opened.
    BKDir->ChangeDir("LOC");
    if (!PathExists("language.ini"))
        BKERROR("Error!\nCouldn't find 'language.ini' to find out the users language!");
    {
        OpenedTextFile file("language.ini");
        ReadLanguageCode(file.In(), LanguageCode);
    }
    // Texts load before units, and the report lookup is installed last, so reporters only query an
    // engine whose texts are loaded.
    LoadLanguage();
    LoadUnits();
    InstallReportLookup();
}

void LocalizationEngine::InstallReportLookup() { LocalizedTextHook = &LookupForReports; }

void LocalizationEngine::LoadLanguage()
{
    // Everything is reset first so the texts are rebuilt from nothing. The master texts load
    // before the translation.
    Language[0] = '\0';
    NumTextFiles = 0;
    NumDataFiles = 0;
    TextFiles.clear();
    DataFiles.clear();
    LoadState = 0;
    UnitSystem = 1;
    WriteLog("Currently used language is '");
    WriteLog(LanguageCode);
    WriteLog("', default language is '");
    WriteLog("eng");
    WriteLog("'\n");
    LoadMasterTexts();
    LoadTranslation();
    WriteLog("Reading lower-upper case conversion table...\n");
    LoadCaseTable();
}

LocalizationEngine::~LocalizationEngine()
{
    // Only this engine's lookup is removed; a hook installed by other code stays in place.
    if (LocalizedTextHook == &LookupForReports)
        LocalizedTextHook = nullptr;
    TextFiles.clear();
    DataFiles.clear();
    NumTextFiles = 0;
    NumDataFiles = 0;
    LanguageCode[0] = '\0';
    WriteLog("Localization engine shut down\n");
}

TEXTENTRY* LocalizationEngine::FindEntry(const char* section, const char* keyword)
{
    // Only the first NumTextFiles sections are searched, and the first one with that name decides.
    // A keyword missing there gives null even if a later section of the same name holds it.
    for (uint16_t i = 0; i < NumTextFiles; ++i)
        if (std::strcmp(TextFiles[i].Name, section) == 0)
            return TextFiles[i].FindKeyword(keyword);
    return nullptr;
}

TEXTENTRY* LocalizationEngine::FindEntryOrFail(const char* section, const char* keyword)
{
    TEXTENTRY* entry = FindEntry(section, keyword);
    // Callers still receive null after the report and must handle it.
    if (!entry)
        BKERROR("Error in localization engine!\nCan't find localized string id!" + String(keyword) +
                "in file/section '" + section + "'" + keyword);
    return entry;
}

const char* LocalizationEngine::GetLocalizedString(const char* section, const char* keyword)
{
    const TEXTENTRY* entry = FindEntryOrFail(section, keyword);
    if (!entry)
        return "";
    // Only a localized entry gives its translation. Not-localized and missing-keyword entries give
    // the English text.
    return entry->Status == LOCSTATUS_LOCALIZED ? entry->Translation.c_str() : entry->Text.c_str();
}

String LocalizationEngine::GetLocalizedStringById(const String& section, const String& keyword)
{
    return GetLocalizedString(section.c_str(), keyword.c_str());
}

bool LocalizationEngine::HasLocalizedString(const char* section, const char* keyword)
{
    return FindEntry(section, keyword) != nullptr;
}

TEXTFILE* LocalizationEngine::FindTextFile(const char* name)
{
    for (uint16_t i = 0; i < NumTextFiles; ++i)
        if (std::strcmp(TextFiles[i].Name, name) == 0)
            return &TextFiles[i];
    BKERRORSTRING("Error in localization engine!\nCan't find localized file/section!", "sInfo",
                  "File/section '" + String(name) + "'");
    return nullptr;
}

const char* LocalizationEngine::ResolveLocalizedId(const char* text)
{
    const size_t len = std::strlen(text);
    // Texts of four characters or fewer, or without the "$ID " prefix, come back unchanged.
    if (len <= 4 || std::strncmp(text, "$ID ", 4) != 0)
        return text;
    size_t pos = 4;
    while (pos < len && IsBlankOrTab(text[pos]))
        ++pos;
    const size_t sectionStart = pos;
    while (pos < len && !IsBlankOrTab(text[pos]))
        ++pos;
    // The section must be ended by a blank and followed by more text.
    if (pos >= len || pos + 1 >= len) {
        BKERRORSTRING("No valid file/section in id! Either no end-of-line/whitespace or keyword missing?", "id", text);
        // After the report, the text itself is returned.
        return text;
    }
    const String section(text + sectionStart, pos - sectionStart);
    // For example, "$ID  menu\tStart # note" gives section "menu" and keyword "Start". The keyword
    // ends at a blank, tab, newline or '#'.
    while (pos < len && IsBlankOrTab(text[pos]))
        ++pos;
    const size_t keywordStart = pos;
    while (pos < len && !IsBlankOrTab(text[pos]) && text[pos] != '\n' && text[pos] != '#')
        ++pos;
    const String keyword(text + keywordStart, pos - keywordStart);
    // The pointer belongs to the engine's entry; the String overload copies it.
    return GetLocalizedString(section.c_str(), keyword.c_str());
}

String LocalizationEngine::ResolveLocalizedId(const String& text) { return ResolveLocalizedId(text.c_str()); }

String LocalizationEngine::GetLocalizedFilePath(const String& name)
{
    // The language folder under ROOT is preferred and the plain name is the fallback. When neither
    // exists, the name is still returned after the report.
    const String path = "loc/" + String(LanguageCode) + "/" + name;
    BKDir->ChangeDir("ROOT");
    if (PathExists(path))
        return path;
    if (PathExists(name))
        return name;
    BKERRORSTRING("File not found!\nThis file is required to run the program!", "pathandfile", name);
    return name;
}

const char* LocalizationEngine::GetLocalizedFilePath(const char* name)
{
    const String path = GetLocalizedFilePath(String(name));
    // An unchanged result gives back the caller's own pointer. Otherwise the pointer into
    // filePath_ holds only until the next call replaces it.
    if (path == name)
        return name;
    filePath_ = path;
    return filePath_.c_str();
}

bool LocalizationEngine::IsLocalizedFileAvailable(const String& name)
{
    const String path = "loc/" + String(LanguageCode) + "/" + name;
    BKDir->ChangeDir("ROOT");
    return PathExists(path) || PathExists(name);
}

// Only "eng" uses ',' for thousands and '.' for decimals; every other code swaps them.
char LocalizationEngine::GetThousandsSeparator() const { return std::strcmp(LanguageCode, "eng") == 0 ? ',' : '.'; }

char LocalizationEngine::GetDecimalSeparator() const { return std::strcmp(LanguageCode, "eng") == 0 ? '.' : ','; }
