/*
 * Formats the library's failure reports and hands each one to the current handler. The default
 * handler writes the report to standard output and exits with -1. A handler that returns makes
 * P3DFail throw P3DFailure, so no report function ever returns.
 */
#include "p3dreport.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The source path the reports name, as the library has always written it.
const char* const kSourcePath = "..\\p3dmanag\\p3dmanag2.cpp";

void DefaultHandler(const String& report)
{
    std::fwrite(report.data(), 1, report.size(), stdout);
    std::fflush(stdout);
    std::exit(-1);
}

P3DFailureHandler handler = DefaultHandler;

}  // namespace

// A null handler restores the default, so handler is never null.
void P3DSetFailureHandler(P3DFailureHandler h) { handler = h ? h : DefaultHandler; }

void P3DFail(const String& report)
{
    handler(report);
    // Reached only when a handler set through P3DSetFailureHandler returns.
    throw P3DFailure{report};
}

void P3DErrorReport(const String& message, const String& valueName, const String& value, int line)
{
    P3DFail("Error!\nDatei " + String(kSourcePath) + ", Zeile " + std::to_string(line) + "\n\n" + message + "\n" +
            valueName + ": " + value + "\n");
}

void P3DAssertReport(const String& condition, int line)
{
    P3DFail("Error!\nAnnahme '" + condition + "' nicht zutreffend!\nDatei " + String(kSourcePath) + ",\nZeile " +
            std::to_string(line) + "\n");
}

void P3DLimitReport(const String& message, int line)
{
    P3DFail("Error!\n" + message + "\nDatei " + String(kSourcePath) + ",\nZeile " + std::to_string(line) + "\n");
}
