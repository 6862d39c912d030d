#pragma once
// What every part of the GUI toolkit shares: the GUI messages, the callback
// kinds, the style bits of the page files, the text styles and alignments, the
// fixed limits and the two page-wide layout margins.

#include <cstdint>

#include "bkstring.h"

class BrakkonGUI;
class GUIBaseObject;

// GUI messages (signed 8-bit).
constexpr int8_t MSG_INIT = 0;
constexpr int8_t MSG_UPDATE = 1;
constexpr int8_t MSG_RENDER = 2;
constexpr int8_t MSG_ACTIVATE = 3;
constexpr int8_t MSG_SELECT = 4;
constexpr int8_t MSG_INPUT = 5;
constexpr int8_t MSG_DESTROY = 6;
constexpr int8_t MSG_DLG_ELEMENT1 = 7;
constexpr int8_t MSG_DLG_ELEMENT2 = 8;
constexpr int8_t MSG_DLG_ELEMENT3 = 9;
constexpr int8_t MSG_DLG_ELEMENT4 = 10;
constexpr int8_t MSG_DLG_ELEMENT5 = 11;

// Callbacks: the page init callback, the page process callback and the element callback.
using GUIPageInitFunction = void (*)(BrakkonGUI* gui);
using GUIPageProcessFunction = void (*)(void* param, int8_t msg);
using GUIObjectFunction = void (*)(GUIBaseObject* obj, int8_t msg);

// Fixed limits.
constexpr int MAX_GUI_OBJECTS = 128;        // elements of one page
constexpr int16_t MAX_CHILDREN = 32;        // children of one element
constexpr int GUI_MAX_DIALOG_ELEMENTS = 5;  // elements of one dialog
constexpr int MAX_GUI_BGS = 4;              // registered backgrounds
constexpr int GUI_MAX_COUNT_VALUE = 32767;  // "MaxChars:" and "MaxEntries:"
constexpr int INPUTBOX_BUFFER = 256;        // an input box's text stays below this length

// Text alignment and text styles.
constexpr int8_t ALIGN_LEFT = 0;
constexpr int8_t ALIGN_CENTER = 1;
constexpr int8_t ALIGN_RIGHT = 2;
constexpr int8_t VALIGN_TOP = 0;
constexpr int8_t VALIGN_CENTER = 1;
constexpr int8_t VALIGN_BOTTOM = 2;
constexpr int8_t STYLE_NORMAL = 0;
constexpr int8_t STYLE_FAT = 1;
constexpr int8_t STYLE_VERYBIG = 2;
constexpr int8_t STYLE_TINY = 3;
constexpr int8_t STYLE_NORMALDROP = 4;
constexpr int8_t STYLE_NORMALFRAMED = 5;

// The font a text style draws with.
int8_t FontOfTextStyle(int8_t style);

// Blend modes the elements hand the renderer.
constexpr int32_t SHADER_DIFFUSE = 1;
constexpr int32_t SHADER_ADDITIVEBLEND = 512;

// Style bits (one per "Style:" word of a page file).
constexpr uint64_t StyleBit(int bit) { return uint64_t{1} << bit; }
constexpr uint64_t STYLE_BUTTON_MAINSELECTION = StyleBit(0);
constexpr uint64_t STYLE_BUTTON_BACK = StyleBit(1);
constexpr uint64_t STYLE_BUTTON_ACCEPT = StyleBit(2);
constexpr uint64_t STYLE_BUTTON_BOTTOMSPECIAL1 = StyleBit(3);
constexpr uint64_t STYLE_BUTTON_BOTTOMSPECIAL2 = StyleBit(4);
constexpr uint64_t STYLE_FRAME_INVISIBLE = StyleBit(5);
constexpr uint64_t STYLE_FRAME_BORDERONLY = StyleBit(6);
constexpr uint64_t STYLE_FRAME_SOLIDONLY = StyleBit(7);
constexpr uint64_t STYLE_HALIGN_TOPARENT = StyleBit(8);
constexpr uint64_t STYLE_VALIGN_TOPARENT = StyleBit(9);
constexpr uint64_t STYLE_HALIGN_RIGHTTOLAST = StyleBit(10);
constexpr uint64_t STYLE_HALIGN_RIGHTTOLAST_FIX = StyleBit(11);
constexpr uint64_t STYLE_VALIGN_BELOWLAST = StyleBit(12);
constexpr uint64_t STYLE_VALIGN_BELOWLAST_FIX = StyleBit(13);
constexpr uint64_t STYLE_VALIGN_ABOVELAST = StyleBit(14);
constexpr uint64_t STYLE_VALIGN_ABOVELAST_FIX = StyleBit(15);
constexpr uint64_t STYLE_PICTURE_PULSATE = StyleBit(16);
constexpr uint64_t STYLE_PICTURE_FRAMEONSELECT = StyleBit(17);
constexpr uint64_t STYLE_PICTURE_FRAME = StyleBit(18);
constexpr uint64_t STYLE_PICTURE_ALPHADISABLED = StyleBit(19);
constexpr uint64_t STYLE_BUTTON_LEFT = StyleBit(20);
constexpr uint64_t STYLE_BUTTON_RIGHT = StyleBit(21);
constexpr uint64_t STYLE_BUTTON_UP = StyleBit(22);
constexpr uint64_t STYLE_BUTTON_DOWN = StyleBit(23);
constexpr uint64_t STYLE_FRAME_FADEOUTLEFT = StyleBit(24);
constexpr uint64_t STYLE_FRAME_FADEOUTRIGHT = StyleBit(25);
constexpr uint64_t STYLE_FRAME_FADEOUTTOP = StyleBit(26);
constexpr uint64_t STYLE_FRAME_FADEOUTBOTTOM = StyleBit(27);
constexpr uint64_t STYLE_FRAME_ALIGNTOPRIGHT = StyleBit(28);
constexpr uint64_t STYLE_ALIGN_PARENTBOTTOM = StyleBit(29);
constexpr uint64_t STYLE_HALIGN_CENTERSELECTED = StyleBit(30);
constexpr uint64_t STYLE_VALIGN_CENTERSELECTED = StyleBit(31);
constexpr uint64_t STYLE_NOPARENTHIDE = StyleBit(32);
constexpr uint64_t STYLE_BUTTON_BOTTOMSPECIAL3 = StyleBit(33);
constexpr uint64_t STYLE_LISTBOX_LOOSE = StyleBit(34);
constexpr uint64_t STYLE_HIDEDEFAULTGROUP = StyleBit(35);
constexpr uint64_t STYLE_LABEL_SUBCAPTION = StyleBit(36);
constexpr uint64_t STYLE_LABEL_WORDWRAP = StyleBit(37);
constexpr uint64_t STYLE_FRAME_HUD = StyleBit(38);
constexpr uint64_t STYLE_FRAME_LATEFADEIN = StyleBit(39);
constexpr uint64_t STYLE_LABEL_COLOREDCAPTION = StyleBit(40);
constexpr uint64_t STYLE_BUTTON_SMALLSELECTION = StyleBit(41);
constexpr uint64_t STYLE_WIDESCREEN_ALIGNLEFT = StyleBit(42);
constexpr uint64_t STYLE_WIDESCREEN_ALIGNRIGHT = StyleBit(43);
constexpr uint64_t STYLE_WIDESCREEN_ALIGNCENTER = StyleBit(44);

// The key-bound button presets.
constexpr uint64_t STYLE_KEY_BUTTONS = STYLE_BUTTON_BACK | STYLE_BUTTON_ACCEPT | STYLE_BUTTON_BOTTOMSPECIAL1 |
                                       STYLE_BUTTON_BOTTOMSPECIAL2 | STYLE_BUTTON_BOTTOMSPECIAL3;

// Page-wide layout values, set by every page file.
constexpr float DEFAULT_BORDER_MARGIN = 30.0f;
constexpr float DEFAULT_SIDE_MARGIN = 40.0f;
extern float BorderMargin;
extern float SideMargin;

// Input codes the toolkit reacts to (the controller interface's codes).
namespace GUIKey {
constexpr int16_t Escape = 1, Backspace = 14, Return = 28, LeftControl = 29, F = 33, LeftShift = 42, X = 45, C = 46,
                  V = 47, RightShift = 54, LeftAlt = 56, Space = 57, F1 = 59, F5 = 63, RightControl = 157,
                  RightAlt = 184, Home = 199, Up = 200, PageUp = 201, Left = 203, Right = 205, End = 207, Down = 208,
                  PageDown = 209, Delete = 211;
constexpr int16_t Button1 = 222, Button2 = 223, Button3 = 224, Button4 = 225, Button5 = 226;
constexpr int16_t StickLeft = 234, StickRight = 235, StickUp = 236, StickDown = 237;
}  // namespace GUIKey

// The width of the 2D space of the current video mode (640, or 760 wide).
float GUIScreenWidth();
// Plays one of the toolkit's sounds once in a 2D slot at the default volume.
void GUIPlaySound(const char* name);
// The toolkit's sounds; the manager references them while its sound engine exists.
constexpr const char* GUISOUND_LOADPAGE = "gui/intrface/loadpage.wav";
constexpr const char* GUISOUND_CLICK = "gui/intrface/click.wav";
constexpr const char* GUISOUND_CHOOSE = "gui/intrface/choose.wav";
constexpr const char* GUISOUND_TYPE = "gui/intrface/type.wav";
constexpr const char* GUISOUND_DIALOG = "gui/intrface/dialog.wav";
constexpr const char* GUISOUND_SELECT = "gui/intrface/select.wav";
// The short feedback tone (1000 Hz, 10 ms).
void GUIBeep();
// A float truncated toward zero to an int, held within the int range (NaN: 0).
int GUITrunc(float value);
