#pragma once
// Game folders for the localization tests and the services the engine needs.

#include "locengine.h"
#include "path.h"
#include "samplegame.h"

#include <string>

// A small English master and German translation that hold a text block, a
// TODO entry, a missing keyword, a missing section, an obsolete keyword and an
// obsolete section, a template with a wrong marker, a section without keys,
// case tables with ä/Ä and units (German units only), and two files whose
// names only look like .plain files.
void WriteLocFixture(const std::string& root);

// Creates BKDir on root (language.ini set to code first) and BKLocalize in
// game mode; deletes both again.
class LocServices {
public:
    LocServices(const std::string& root, const char* code);
    ~LocServices();
    LocServices(const LocServices&) = delete;
    LocServices& operator=(const LocServices&) = delete;
};

// CR LF line ends.
std::string CrLf(const std::string& text);
