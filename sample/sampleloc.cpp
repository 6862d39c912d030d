#include "samplegame.h"

void WriteSampleLocalization(const std::string&) {}
