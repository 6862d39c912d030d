// The GUI toolkit's textures and sounds and the sample page Intrface/sample.bgf.

#include "samplefiles.h"
#include "samplegame.h"
#include "sampleengine.h"
#include "samplegui.h"

#include "bytewriter.h"
#include "filesave.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Writes a solid w by h TGA of argb, except that the first w pixels of the buffer (its first row)
// become opaque with each colour channel's top bit cleared; for 0xFF6090C0 that row is 0xFF601040.
void Picture(const std::string& path, int w, int h, uint32_t argb)
{
    std::vector<uint32_t> px(static_cast<size_t>(w * h), argb);
    for (int x = 0; x < w; ++x)
        px[static_cast<size_t>(x)] = 0xFF000000 | (argb & 0x7F7F7F);
    SaveSampleFile(path, MakeSampleTGA(w, h, px.data()));
}

// A texture of several pictures: name_ANI_0.tga, name_ANI_1.tga ...
void Frames(const std::string& base, int count, int w, int h, uint32_t argb)
{
    // Frame n adds n times 0x101010 to the colour, so grad's frame 3 is 0x90B0B0B0 and each frame
    // is a step lighter than the one before.
    for (int n = 0; n < count; ++n)
        Picture(base + "_ANI_" + std::to_string(n) + ".tga", w, h, argb + 0x101010u * static_cast<uint32_t>(n));
}

// A 0.05-second tone at hz, saved as a 22050 Hz single-channel WAV; WriteSampleGUI gives each GUI
// sound its own pitch.
void Click(const std::string& path, double hz)
{
    SaveSampleFile(path, SampleWaveBytes(SampleTone(hz, 0.05, 8000, 22050, 1), 22050, 1));
}

// One element block of a page: a "Next:" line, then the fields in a fixed sequence, each line
// ended by CR LF, with Group always main, Enabled 1 and the three text fields default. Width and
// Height are taken as text, so callers can pass either a number or "default". extra is appended as
// it is after the last field, so it must bring its own CR LF ended lines, as every caller's does.
std::string Element(const std::string& type, const std::string& name, const std::string& parent,
                    const std::string& style, const std::string& text, int x, int y, const std::string& width,
                    const std::string& height, const std::string& extra = "")
{
    return "\r\nNext:\r\nType: " + type + "\r\nName: " + name + "\r\nGroup: main\r\nParent: " + parent +
           "\r\nStyle: " + style + "\r\nText: " + text + "\r\nEnabled: 1\r\nX: " + std::to_string(x) +
           "\r\nY: " + std::to_string(y) + "\r\nWidth: " + width + "\r\nHeight: " + height +
           "\r\nTextAlign: default\r\nTextStyle: default\r\nTextColor: default\r\n" + extra;
}

}  // namespace

std::string SampleGUIPage()
{
    // Seven header lines come before the first element: a comment, the background picture
    // backsample.tga (written by WriteSampleGUI under Textures/Backgrnd), the title, then four
    // more settings lines.
    std::string page = "# Brakkon GUI sample page\r\n"
                       "backsample.tga\r\n"
                       "Sample page\r\n"
                       "full\r\n"
                       "main\r\n"
                       "default\r\n"
                       "default\r\n";
    page += Element("GUIFrame", "frmMain", "default", "frame_hud", "Settings", 230, 80, "390", "300");
    page += Element("GUILabel", "lblInfo", "default", "default", "Choose your settings", 20, 60, "default", "default");
    // The first child of frmMain sits at Y 140; the four after it give Y 0 and carry
    // valign_belowlast in their style.
    page += Element("GUIChecker", "chkSound", "frmMain", "halign_toparent", "Sound", 0, 140, "default", "default");
    page += Element("GUIInputBox", "inpName", "frmMain", "halign_toparent valign_belowlast", "Name", 0, 0, "default",
                    "default", "InputType: filename\r\nMaxChars: 12\r\n");
    page += Element("GUISlider", "sldVolume", "frmMain", "halign_toparent valign_belowlast", "Volume", 0, 0, "default",
                    "default", "MinValue: 0\r\nMaxValue: 10\r\nStepSize: 1\r\nStartValue: 5\r\nShowValues: true\r\n");
    page += Element("GUISwitch", "swMode", "frmMain", "halign_toparent valign_belowlast", "Mode", 0, 0, "default",
                    "default", "ShowTextNames: default\r\nShowPictures: false\r\nRendermode: default\r\n");
    page += Element("GUIButton", "btnApply", "frmMain", "halign_toparent valign_belowlast", "Apply", 0, 0, "default",
                    "default");
    page += Element("GUIListBox", "lstFiles", "default", "default", "Files", 20, 90, "190", "220",
                    "MaxEntries: 20\r\nSort: true\r\n");
    page += Element("GUIRegisterCards", "rcTabs", "default", "default", "Tabs", 230, 52, "300", "40",
                    "ShowFrame: false\r\n");
    page += Element("GUIPicture", "picLogo", "default", "picture_frame", "default", 20, 330, "64", "64",
                    "Picture: intrface/logo.tga\r\nRendermode: solid\r\nAlpha: 1.0\r\n");
    // Both closing buttons use position 0, 0 and a style of their own.
    page += Element("GUIButton", "btnBack", "default", "button_back", "Back", 0, 0, "default", "default");
    page += Element("GUIButton", "btnOK", "default", "button_accept", "OK", 0, 0, "default", "default");
    return page;
}

void WriteSampleGUI(const std::string& root)
{
    const std::string t = root + "/Textures/";
    const std::string i = t + "Intrface/";
    Picture(t + "colblck.tga", 8, 8, 0xFF000000);
    Picture(t + "Backgrnd/backmain.tga", 64, 48, 0xFF203040);
    Picture(t + "Backgrnd/backsample.tga", 64, 48, 0xFF304050);
    Picture(i + "cursor.tga", 16, 16, 0xFFFFFFFF);
    Picture(i + "blinds.tga", 32, 64, 0xC0101820);
    Picture(i + "blinds2.tga", 32, 64, 0xC0182028);
    // Partly see-through (its alpha kept by the .tex), as an open dialog only
    // darkens the page beneath it.
    Frames(i + "grad", 4, 32, 16, 0x90808080);
    SaveSampleText(i + "grad.tex", "has_alpha\r\n\r\nstandard\r\n");
    Picture(i + "button.tga", 64, 32, 0xFF6090C0);
    Picture(i + "arrowup.tga", 16, 16, 0xFFE0E0E0);
    Frames(i + "smallarrow", 2, 8, 8, 0xFFE0E0E0);
    Picture(i + "frame2.tga", 32, 32, 0xFF4070A0);
    Picture(i + "scrollbar.tga", 16, 64, 0xFFA0A0A0);
    Picture(i + "blckgrad.tga", 32, 32, 0x80000000);
    Frames(i + "reg", 6, 16, 16, 0xFF909090);
    Frames(i + "slider", 3, 8, 8, 0xFFC0C0C0);
    Picture(i + "logo.tga", 32, 32, 0xFFC08040);
    // Six key pictures of one size and colour under Keys_PC, one per key name.
    for (const char* key : {"accept", "back", "special1", "special2", "special3", "accept2"})
        Picture(i + "Keys_PC/" + key + ".tga", 16, 16, 0xFFD0D0D0);

    const std::string s = root + "/Sounds/Gui/Intrface/";
    // The clicks differ only in pitch, from 330 Hz for dialog.wav to 1320 Hz for type.wav.
    Click(s + "loadpage.wav", 440);
    Click(s + "click.wav", 880);
    Click(s + "choose.wav", 660);
    Click(s + "type.wav", 1320);
    Click(s + "dialog.wav", 330);
    Click(s + "select.wav", 990);

    const std::string page = SampleGUIPage();
    // The page text is written byte for byte, so its CR LF line ends reach the file unchanged.
    SaveSampleFile(root + "/Intrface/sample.bgf", std::vector<uint8_t>(page.begin(), page.end()));
}
