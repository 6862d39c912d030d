#include "samplegame.h"

void WriteSampleModels(const std::string&) {}
