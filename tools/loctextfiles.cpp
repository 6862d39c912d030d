// Loading the .plain text files of LOC/ENG and LOC/<code>, their status logs,
// and the localization kit's export file.

#include "locengine.h"
#include "locplainfile.h"

#include "fatalerror.h"
#include "filename.h"
#include "filesave.h"
#include "logfile.h"
#include "nativepath.h"
#include "path.h"

#include <cstring>
#include <ctime>
#include <filesystem>

namespace {

// "Localization plain text for language "<code>" loaded: <ctime>\n"
String LogHeader(const char* code)
{
    const std::time_t now = std::time(nullptr);
    return "Localization plain text for language \"" + String(code) + "\" loaded: " + std::ctime(&now) + "\n";
}

// Logs beside the texts are written whole (unsynced, as logs); a log that
// cannot be written is only logged (the texts themselves are loaded).
void WriteLocLog(const String& name, const String& text)
{
    String error;
    if (!SaveLogWhole(ResolvePath(name), text.data(), text.size(), error))
        WriteLog("Couldn't write '" + name + "': " + error + "\n");
}

// Reports a reader's error as fatal, after the file's log so far is written.
void ReportFileError(const LocFileError& error, const String& logName, const String& log)
{
    WriteLocLog(logName, log);
    if (error.Assertion)
        AssertFailed(error.Message, BKSourceName(__FILE__), __LINE__);
    else if (error.ValueName.empty())
        ErrorMessage(error.Message, BKSourceName(__FILE__), __LINE__);
    else
        ErrorMessageString(error.Message, error.ValueName, error.Value, BKSourceName(__FILE__), __LINE__);
}

// The .plain files of the current directory in listing order.
bool IsPlainFile(const String& name)
{
    return name.size() >= std::strlen(".plain") && FileNameEndsWith(name.c_str(), ".plain") && !IsDirectory(name);
}

}  // namespace

void LocalizationEngine::LoadMasterTexts()
{
    BKASSERT_TEXT(TextFiles.empty() && NumTextFiles == 0, "TextFiles == NULL");
    TextFiles.reserve(LOC_MAX_TEXTFILES);
    LoadState = 1;
    NumTextFiles = 0;

    BKDir->ChangeDir("LOC/ENG");
    if (!IsDirectory(".")) {
        WriteLog("Couldn't open localization directory 'loc/eng' !\n");
        return;
    }
    const std::vector<String> entries = ListDirectory(".");
    WriteLog("Browsing localization directory 'loc/eng'...\n");

    PlainFileStats all;
    for (const String& name : entries) {
        if (!IsPlainFile(name))
            continue;
        OpenedTextFile text(name);
        String log = LogHeader("eng");
        PlainHeader header;
        PlainFileStats stats;
        try {
            ReadMasterPlain(text.In(), name, TextFiles, header, stats, log);
        } catch (const LocFileError& error) {
            ReportFileError(error, name + ".log", log);
            return;
        }
        CopyBounded(Language, header.Language);
        CopyBounded(LanguageName, header.LanguageName);
        NumTextFiles = static_cast<uint16_t>(TextFiles.size());
        log += "Crude text statistics: (for '" + name + "' only)\n" + String(45, '=') + "\n";
        log += "Sections : " + IntToString(stats.Sections) + "\n";
        log += "Texts    : " + IntToString(stats.Texts) + "\n";
        log += "Words    : " + IntToString(stats.Words) + "\n\n";
        WriteLocLog(name + ".log", log);
        all.Texts += stats.Texts;
        all.Words += stats.Words;
    }

    String summary = "Crude text statistics for all english language files:\n" + String(53, '=') + "\n";
    summary += "Sections : " + IntToString(NumTextFiles) + "\n";
    summary += "Texts    : " + IntToString(all.Texts) + "\n";
    summary += "Words    : " + IntToString(all.Words) + "\n\n";
    WriteLocLog("eng_summary.log", summary);
}

void LocalizationEngine::LoadTranslation()
{
    LoadState = 1;
    const String code = LanguageCode;
    const String folder = "../" + code;
    BKDir->ChangeDir("LOC/" + code);
    if (!IsDirectory(".")) {
        WriteLog("Couldn't open localization directory '" + folder + "' !\n");
        return;
    }
    const std::vector<String> entries = ListDirectory(".");
    WriteLog("Browsing localization directory '" + folder + "' !\n");

    const String mainFile = code + ".plain";
    bool mainFileSeen = false;
    for (const String& name : entries) {
        if (IsDirectory(name))
            continue;
        if (name == mainFile)
            mainFileSeen = true;
        if (!IsPlainFile(name))
            continue;
        WriteLog("Trying to open localization file: '" + name + "... ");
        if (!PathExists(name))
            continue;
        WriteLog("Parsing localization file: '" + name + "\n");
        OpenedTextFile text(name);
        WriteLog("Logging to '" + name + ".log" + "'\n");
        String log = LogHeader(code.c_str()) + "Status report:\n\n" +
                     "DELETE LIST :  Old entries (sections and/or keywords) that are no more part of the English "
                     "source text file (en/en.plain).\n" +
                     String(122, '-') + "\n";
        PlainHeader header;
        TranslationFileStats stats;
        try {
            ReadTranslationPlain(
                text.In(), name, code.c_str(), TextFiles, header, stats, log, LoadState,
                [this](uint16_t fileid, uint16_t keywordnum) { return CheckTranslation(fileid, keywordnum); });
        } catch (const LocFileError& error) {
            ReportFileError(error, name + ".log", log);
            return;
        }
        CopyBounded(Language, header.Language);
        CopyBounded(LanguageName, header.LanguageName);
        log += "\nSummary\n---------\n";
        log += ">  Obsolete (single) keywords: " + IntToString(stats.ObsoleteKeywords) + "\n";
        log += ">  Obsolete sections: " + IntToString(stats.ObsoleteSections) + "\n";
        WriteLocLog(name + ".log", log);
    }

    WriteLocLog(code + "_summary.log", TranslationSummary(TextFiles));
    if (!mainFileSeen)
        ErrorMessage("Main language file for language '" + code + "' ('" + mainFile + "') missing!",
                     BKSourceName(__FILE__), __LINE__);
}

void LocalizationEngine::WritePlainText()
{
    BKASSERT(LocalKitMode);
    BKDir->ChangeDir("LOC");
    const String code = LanguageCode;
    String text = "# Brakkon localized plain text (Do not edit by hand! Use localiziation toolkit!)\n";
    text.append("# ").append(81, '-').append("\n");
    text.append("\n").append(Language).append("\n\n");
    text.append("Num: ").append(IntToString(NumTextFiles)).append("\nXXXX\n");
    for (uint16_t i = 0; i < NumTextFiles; ++i) {
        const TEXTFILE& section = TextFiles[i];
        int translated = 0;
        for (const TEXTENTRY& entry : section.Keywords)
            if (entry.HasTranslation)
                ++translated;
        text += "FILE " + String(section.Name) + "\n" + IntToString(translated) + "\n";
        for (const TEXTENTRY& entry : section.Keywords)
            text += String(entry.Keyword) + " " + entry.Text + "\n";
        text += "\n";
    }
    String error;
    // A folder that cannot be made is logged with its reason; the save then fails.
    std::error_code ec;
    if (!IsDirectory(code))
        std::filesystem::create_directory(ResolvePath(code), ec);
    if (ec)
        WriteLog("Couldn't create the folder '" + code + "': " + ec.message() + "\n");
    if (!SaveFileWhole(ResolvePath(code + "/" + code + ".plain"), text.data(), text.size(), error))
        ErrorMessageString("Couldn't write the localized plain text file!\n" + error, "file",
                           code + "/" + code + ".plain", BKSourceName(__FILE__), __LINE__);
}
