#pragma once
// plantforge, the vegetation editor: one GUI page beside a 3D view of a tile
// with the placing area of the current vegetation set and a preview of its
// plant. The page and its handlers are vegpage.cpp and veghandlers.cpp, the
// section of the tile file vegsection.cpp, the 3D view vegdisplay.cpp.

#include "brakkongui.h"

constexpr const char* PLANTFORGE_LOG = "plantforge.log";
constexpr const char* PLANTFORGE_TITLE = "Plantforge - add vegetation to BFL track pieces";
constexpr const char* PLANTFORGE_PAGE = "/tools/plantforge/plantforge.bgf";

// The program; devices replace the real input and sound devices (tests).
int PlantForgeMain(int argc, char** argv, GUIDeviceFactories devices = {});

// Closing the window with unsaved changes asks first; QuitPlantForge is the
// question's callback ("Quit" ends the editor).
void RequestPlantForgeQuit();
void QuitPlantForge(GUIBaseObject* obj, int8_t msg);
