#pragma once
// LocalizationEngine (global BKLocalize): every visible text of the game by
// section and keyword, in two versions: the English master from LOC/ENG and the
// translation from LOC/<language code>. A lookup gives the translation when the
// entry is localized, the English text otherwise. The engine also owns the
// language's case tables and units, resolves "$ID " references, finds
// language-specific files and knows the language's number separators.
//
// Game mode (the default constructor) is what the tools use; the constructor
// with a language code opens the localization kit's editing mode.

#include "bkstring.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Fixed limits of the localization files and buffers.
constexpr int LOC_MAX_TEXTFILES = 512;        // sections
constexpr size_t LOC_NAME_SIZE = 128;         // section names and keywords: 127 characters
constexpr size_t LOC_LINE_SIZE = 256;         // copied lines and scratch texts: 255 characters
constexpr size_t LOC_LANGUAGE_SIZE = 16;      // "Language:" value: 15 characters
constexpr size_t LOC_LANGUAGENAME_SIZE = 64;  // "LanguageName:" value: 63 characters
constexpr size_t LOC_LANGUAGECODE_SIZE = 32;  // LanguageCode: 31 characters
constexpr int LOC_MAX_BLOCK_LINES = 15;       // lines of a ">>>" ... "<<<" text block
constexpr size_t LOC_OUTPUT_SIZE = 10000;     // formatted lookups, C-string case conversions
constexpr size_t LOC_NUMBER_SIZE = 1024;      // one number printed into a formatted text
constexpr size_t LOC_DATAFILE_NAME_SIZE = 256;
constexpr size_t LOC_UNIT_NAME_SIZE = 32;  // unit names: 31 characters
constexpr size_t LOC_UNIT_TEXT_SIZE = 64;  // C form of a formatted unit value
constexpr int LOC_MAX_CASE_PAIRS = 256;

// Status of a keyword.
constexpr int32_t LOCSTATUS_LOCALIZED = 0;
constexpr int32_t LOCSTATUS_NOTLOCALIZED = 1;
constexpr int32_t LOCSTATUS_KEYWORDMISSING = 16;
// Status of a section and of a data file.
constexpr int32_t LOCSTATUS_FILEMISSING = 4;

// Units in the order of units.ini.
enum UNITTYPE : int8_t {
    UNIT_MASS = 0,
    UNIT_SPEED,
    UNIT_DISTANCE,
    UNIT_LENGTH,
    UNIT_POWER,
    UNIT_TORQUE,
    UNIT_TIME,
    NUM_UNITS
};

struct TEXTENTRY {
    char Keyword[LOC_NAME_SIZE] = {};
    String Text;         // English text
    String Translation;  // valid when HasTranslation
    bool HasTranslation = false;
    int32_t Status = LOCSTATUS_KEYWORDMISSING;
};

struct TEXTFILE {
    char Name[LOC_NAME_SIZE] = {};
    std::vector<TEXTENTRY> Keywords;
    int32_t Status = LOCSTATUS_FILEMISSING;

    uint16_t NumKeywords() const { return static_cast<uint16_t>(Keywords.size()); }
    // First keyword of that name, null when there is none.
    TEXTENTRY* FindKeyword(const char* keyword);
};

struct DATAFILE {
    char Name[LOC_DATAFILE_NAME_SIZE] = {};
    int32_t Status = LOCSTATUS_FILEMISSING;
};

struct UNITINFO {
    char Name1[LOC_UNIT_NAME_SIZE] = {};
    char Name0[LOC_UNIT_NAME_SIZE] = {};
    float Factor = 0.0f;
};

// One value for a marker of a template: 'd' int, 'f' floating point, 's' text.
struct LocArg {
    char Kind;
    long long Int = 0;
    double Float = 0.0;
    const char* Text = nullptr;

    LocArg(int v) : Kind('d'), Int(v) {}
    LocArg(long v) : Kind('d'), Int(v) {}
    LocArg(unsigned v) : Kind('d'), Int(v) {}
    LocArg(unsigned long v) : Kind('d'), Int(static_cast<long long>(v)) {}
    LocArg(long long v) : Kind('d'), Int(v) {}
    LocArg(unsigned long long v) : Kind('d'), Int(static_cast<long long>(v)) {}
    LocArg(double v) : Kind('f'), Float(v) {}
    LocArg(float v) : Kind('f'), Float(v) {}
    LocArg(const char* v) : Kind('s'), Text(v ? v : "") {}
    LocArg(const String& v) : Kind('s'), Text(v.c_str()) {}
};

// The user's language code ("eng", "ger"): names LOC/<code>, decides the separators.
extern char LanguageCode[LOC_LANGUAGECODE_SIZE];

class LocalizationEngine;
extern LocalizationEngine* BKLocalize;

// Copies at most N-1 bytes of text and terminates.
template <size_t N>
void CopyBounded(char (&dest)[N], std::string_view text)
{
    const size_t n = text.size() < N - 1 ? text.size() : N - 1;
    text.copy(dest, n);
    dest[n] = '\0';
}

class LocalizationEngine {
public:
    LocalizationEngine();                               // game mode
    explicit LocalizationEngine(const char* language);  // localization kit mode
    ~LocalizationEngine();
    LocalizationEngine(const LocalizationEngine&) = delete;
    LocalizationEngine& operator=(const LocalizationEngine&) = delete;

    // Lookups (the first section of a name decides).
    const char* GetLocalizedString(const char* section, const char* keyword);
    String GetLocalizedStringById(const String& section, const String& keyword);
    bool HasLocalizedString(const char* section, const char* keyword);
    TEXTFILE* FindTextFile(const char* name);
    TEXTFILE* FindTextFile(const String& name) { return FindTextFile(name.c_str()); }
    String ResolveLocalizedId(const String& text);
    const char* ResolveLocalizedId(const char* text);
    String GetLocalizedFilePath(const String& name);
    const char* GetLocalizedFilePath(const char* name);
    bool IsLocalizedFileAvailable(const String& name);
    const char* GetLanguage() const { return Language; }
    char GetThousandsSeparator() const;
    char GetDecimalSeparator() const;
    uint8_t GetLoadState() const { return LoadState; }

    // Templates with "%d", "%f" and "%s" markers. A translated template whose
    // markers do not fit the values given is logged and its English text used.
    template <typename... Args>
    const char* GetLocalizedStringFormatted(const char* section, const char* keyword, Args... args)
    {
        const LocArg list[] = {LocArg(args)..., LocArg(0)};
        return FormatLookup(section, keyword, list, sizeof...(Args));
    }

    // Case tables.
    void LoadCaseTable();
    String ToUpperLocalized(const String& text);
    const char* ToUpperLocalized(const char* text);
    String ToLowerLocalized(const String& text);
    const char* ToLowerLocalized(const char* text);
    // Folds a name in place through Upper2Lower.
    void FoldName(char* name) const;

    // Units.
    void LoadUnits();
    void SetUnitSystem(uint8_t state);
    uint8_t GetUnitSystem() const;
    int ConvertUnitValue(int8_t unit, int value) const;
    String FormatUnitValue(int8_t unit, int value);
    const char* FormatUnitValueCStr(int8_t unit, int value);
    // Writes into the caller's buffer; returns its terminating zero.
    template <size_t N>
    char* FormatUnitValue(int8_t unit, int value, char (&buffer)[N])
    {
        return FormatUnitValueInto(unit, value, buffer, N);
    }
    String GetUnitName(int8_t unit) const;
    const char* GetUnitNameCStr(int8_t unit) const;
    template <size_t N>
    void GetUnitName(int8_t unit, char (&buffer)[N]) const
    {
        CopyBounded(buffer, GetUnitNameCStr(unit));
    }

    // Text files.
    void LoadMasterTexts();
    void LoadTranslation();
    void WritePlainText();
    static int CountWords(const String& text);
    static int CountWords(const char* text) { return CountWords(String(text ? text : "")); }

    // Data files (kit mode).
    void LoadDataFileList();
    uint16_t GetNumDataFiles() const;
    DATAFILE* GetDataFile(uint16_t num);
    int GetDataFileProgress() const;
    void ReadListDataFile(const String& path, TEXTFILE* file);
    void ReadShopDataFile(const String& path, TEXTFILE* file);
    void ReadInterfaceDataFile(const String& path, TEXTFILE* file);
    void ReadCareerDataFile(const String& path, TEXTFILE* file);
    void ReadTrackPieceDataFile(const String& path, TEXTFILE* file);

    // Kit mode.
    void SetLanguage(const char* language);
    void SetTranslation(const char* section, const char* keyword, const char* text);
    String GetTranslation(const String& section, const String& keyword);
    const char* GetTranslation(const char* section, const char* keyword);
    int CheckTranslation(uint16_t fileid, uint16_t keywordnum);
    int CheckTranslation(const char* section, const char* keyword);
    int CheckTranslation(const String& section, const String& keyword)
    {
        return CheckTranslation(section.c_str(), keyword.c_str());
    }
    uint16_t GetNumTextFiles() const;
    TEXTFILE* GetTextFile(uint16_t num);
    TEXTFILE* GetTextFileByName(const char* name);
    TEXTFILE* GetTextFileByName(const String& name) { return GetTextFileByName(name.c_str()); }
    int GetTranslationProgress(uint16_t num) const;

    // Formatting core: the template filled from values[0..count).
    const char* FormatLookup(const char* section, const char* keyword, const LocArg* values, size_t count);

    char Language[LOC_LANGUAGE_SIZE] = {};
    char LanguageName[LOC_LANGUAGENAME_SIZE] = {};
    bool LocalKitMode = false;
    uint8_t LoadState = 0;
    uint16_t NumTextFiles = 0;
    std::vector<TEXTFILE> TextFiles;  // at most LOC_MAX_TEXTFILES; NumTextFiles of them used
    uint16_t NumDataFiles = 0;
    std::vector<DATAFILE> DataFiles;
    uint8_t UnitSystem = 1;
    UNITINFO Units[NUM_UNITS];
    char NumberBuffer[LOC_NUMBER_SIZE] = {};
    uint8_t Lower2Upper[256] = {};
    uint8_t Upper2Lower[256] = {};

private:
    void LoadLanguage();
    // Lets the fatal reporters look up their texts while the engine exists.
    void InstallReportLookup();
    TEXTENTRY* FindEntry(const char* section, const char* keyword);
    TEXTENTRY* FindEntryOrFail(const char* section, const char* keyword);
    char* FormatUnitValueInto(int8_t unit, int value, char* buffer, size_t size);

    char output_[LOC_OUTPUT_SIZE] = {};
    String filePath_;
    char unitText_[LOC_UNIT_TEXT_SIZE] = {};
};

// Fills a template given directly; its markers must fit the values (fatal otherwise).
// Writes at most N-1 characters into dest and returns its terminating zero.
char* FormatLocalizedStringInto(const char* templ, char* dest, size_t size, const LocArg* values, size_t count);
template <size_t N, typename... Args>
char* FormatLocalizedString(const char* templ, char (&dest)[N], Args... args)
{
    const LocArg list[] = {LocArg(args)..., LocArg(0)};
    return FormatLocalizedStringInto(templ, dest, N, list, sizeof...(Args));
}

// Copies the first string into dest and appends the others; StrCatN appends all
// of them to what dest holds. n must equal the number of strings given; the
// result is cut at the size of dest.
void StrCpyCatNInto(char* dest, size_t size, int n, const char* const* strings, size_t count, bool copyFirst);
template <size_t N, typename... Strings>
void StrCpyCatN(char (&dest)[N], int n, Strings... strings)
{
    const char* list[] = {strings..., nullptr};
    StrCpyCatNInto(dest, N, n, list, sizeof...(Strings), true);
}
template <size_t N, typename... Strings>
void StrCatN(char (&dest)[N], int n, Strings... strings)
{
    const char* list[] = {strings..., nullptr};
    StrCpyCatNInto(dest, N, n, list, sizeof...(Strings), false);
}
