// The localization kit's editing mode: setting translations and watching the
// progress. The tools of this kit construct the engine in game mode.

#include "locengine.h"

#include "fatalerror.h"
#include "logfile.h"
#include "path.h"

#include <cstring>

LocalizationEngine::LocalizationEngine(const char* language)
{
    // LocalKitMode is set before the loading steps, so the language, data file list and report
    // lookup are loaded with editing mode already on; a null language leaves the code empty.
    WriteLog("Initialising localization engine (localkit editing mode)...\n");
    BKASSERT(BKDir != NULL);
    LocalKitMode = true;
    CopyBounded(LanguageCode, language ? language : "");
    LoadLanguage();
    LoadDataFileList();
    InstallReportLookup();
}

void LocalizationEngine::SetLanguage(const char* language)
{
    BKASSERT(LocalKitMode);
    // Writes the Language field, not LanguageCode; a null argument stores the empty text.
    CopyBounded(Language, language ? language : "");
}

void LocalizationEngine::SetTranslation(const char* section, const char* keyword, const char* text)
{
    BKASSERT(LocalKitMode);
    // The section is found by exact name and the first match decides; a known section without the
    // keyword leaves the loop and reaches the error just as an unknown section does.
    for (uint16_t i = 0; i < NumTextFiles; ++i) {
        if (std::strcmp(TextFiles[i].Name, section) != 0)
            continue;
        TEXTENTRY* entry = TextFiles[i].FindKeyword(keyword);
        if (!entry)
            break;
        // The text is cut to LOC_OUTPUT_SIZE - 1 characters; an empty result marks the keyword not
        // localized, otherwise LOCALIZED is combined with the check's bits for this file index and
        // keyword index (its offset in Keywords).
        entry->Translation = String(text).substr(0, LOC_OUTPUT_SIZE - 1);
        entry->HasTranslation = true;
        entry->Status = entry->Translation.empty()
                            ? LOCSTATUS_NOTLOCALIZED
                            : LOCSTATUS_LOCALIZED |
                                  CheckTranslation(i, static_cast<uint16_t>(entry - TextFiles[i].Keywords.data()));
        return;
    }
    BKERROR("Shouldnt land here!");
}

const char* LocalizationEngine::GetTranslation(const char* section, const char* keyword)
{
    BKASSERT(LocalKitMode);
    TEXTENTRY* entry = FindEntry(section, keyword);
    if (!entry) {
        BKERROR("Shouldnt land here!");
        return "";
    }
    // A keyword that never received a translation gives the empty text.
    return entry->Translation.c_str();
}

String LocalizationEngine::GetTranslation(const String& section, const String& keyword)
{
    return GetTranslation(section.c_str(), keyword.c_str());
}

int LocalizationEngine::CheckTranslation(uint16_t fileid, uint16_t keywordnum)
{
    BKASSERT(fileid < NumTextFiles);
    // The keyword bound is only asserted when the file index is valid, so TextFiles is never
    // indexed out of range here; no check sets any bits, so the result is 0.
    if (fileid < NumTextFiles)
        BKASSERT(keywordnum < TextFiles[fileid].NumKeywords());
    return 0;
}

int LocalizationEngine::CheckTranslation(const char* section, const char* keyword)
{
    for (uint16_t i = 0; i < NumTextFiles; ++i) {
        if (std::strcmp(TextFiles[i].Name, section) != 0)
            continue;
        const TEXTENTRY* entry = TextFiles[i].FindKeyword(keyword);
        if (!entry)
            break;
        return CheckTranslation(i, static_cast<uint16_t>(entry - TextFiles[i].Keywords.data()));
    }
    BKERROR("Shouldnt land here!");
    return 0;
}

uint16_t LocalizationEngine::GetNumTextFiles() const
{
    BKASSERT(LocalKitMode);
    return NumTextFiles;
}

TEXTFILE* LocalizationEngine::GetTextFile(uint16_t num)
{
    BKASSERT(LocalKitMode);
    BKASSERT(num < NumTextFiles);
    // When the assertion does not stop the run, an out-of-range number gives nullptr.
    return num < NumTextFiles ? &TextFiles[num] : nullptr;
}

TEXTFILE* LocalizationEngine::GetTextFileByName(const char* name)
{
    BKASSERT(LocalKitMode);
    for (uint16_t i = 0; i < NumTextFiles; ++i)
        if (std::strcmp(TextFiles[i].Name, name) == 0)
            return &TextFiles[i];
    BKERRORSTRING("Error in localization engine!\nRequested file with localization text could not be found in "
                  "lists!\n",
                  "file", name);
    return nullptr;
}

int LocalizationEngine::GetTranslationProgress(uint16_t num) const
{
    BKASSERT(num < NumTextFiles);
    BKASSERT(LocalKitMode);
    if (num >= NumTextFiles)
        return 0;
    const TEXTFILE& section = TextFiles[num];
    // A section without keywords has nothing left to translate.
    if (section.Keywords.empty())
        return 100;
    int localized = 0;
    for (const TEXTENTRY& entry : section.Keywords)
        if (entry.Status == LOCSTATUS_LOCALIZED)
            ++localized;
    // Only an exact LOCALIZED status counts, so an entry with extra check bits is not counted;
    // integer division rounds down, e.g. 2 of 3 keywords gives 66.
    return localized * 100 / static_cast<int>(section.Keywords.size());
}
