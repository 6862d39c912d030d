#pragma once
// The GUI toolkit's part of the sample game: the interface textures, the GUI
// sounds and a sample page with every element kind.

#include <string>

// The text of the sample page Intrface/sample.bgf (CR LF line ends).
std::string SampleGUIPage();
