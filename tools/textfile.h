#pragma once
// The tokenizer of every text configuration file: the next line or the next
// word of a stream or of a text in memory.
//
// Conventions: a tab counts as a blank; "#" starts a comment that runs to the
// end of the line; leading blanks are skipped and trailing blanks cut; one
// result holds at most TEXT_MAXLINE characters (the rest of a longer line comes
// back with the next read). Lines end in CR LF as in the game's data, and also
// in a bare LF or CR: the second character of a line end is taken only when it
// is the other half of a CR LF or LF CR pair.
//
// The result lives in one static buffer shared by all four readers and stays
// valid until the next call of any of them. An empty result is returned for an
// empty line, a comment line and at the end of the input; callers tell the end
// apart with feof/BKfeof or the position. The readers never end the process.

#include <cstdio>

constexpr int TEXT_MAXLINE = 4095;

const char* ReadLine(std::FILE* stream);
const char* ReadWord(std::FILE* stream);
// text[position] is the next character; position advances and never passes length.
const char* ReadLineFromMemory(const char* text, int& position, int length);
const char* ReadWordFromMemory(const char* text, int& position, int length);
// True when the last read of any of the four stopped at TEXT_MAXLINE characters
// before the end of its line: the rest of that line (at least its line end)
// comes back with the next read, so a reader of fixed lines is out of step.
bool LastTextReadWasCut();
