// The .bgf reader on its own: good pages give their header and elements, and
// each broken page ends with the reader's message for it.

#include <gtest/gtest.h>

#include <string>

#include "allocationwatch.h"
#include "bytesread.h"
#include "guidefs.h"
#include "guipagefile.h"
#include "inputbox.h"
#include "scratchdir.h"

namespace {

// Seven header lines read as Header[0] to Header[6]; the test reads back the background, the
// caption, the group and the two margin lines, default and 12.5.
const std::string HEADER = "# page\r\nback.tga\r\nCaption\r\nfull\r\nmain\r\ndefault\r\n12.5\r\n";

// Builds one element: a blank line, Next:, then the common keys in the one order the reader
// accepts, with values that test truncation, a default width, alignment, text style and colour;
// extra holds the class keys.
std::string Block(const std::string& type, const std::string& style = "default", const std::string& extra = "",
                  const std::string& name = "lblOne")
{
    return "\r\nNext:\r\nType: " + type + "\r\nName: " + name +
           "\r\nGroup: main\r\nParent: default\r\nStyle: " + style +
           "\r\nText: Hello world\r\nEnabled: 1\r\nX: 12.7\r\nY: -5\r\nWidth: default\r\nHeight: 40\r\n"
           "TextAlign: center\r\nTextStyle: tiny\r\nTextColor: FF8000\r\n" +
           extra;
}

GUIPAGEDESC Parse(const std::string& text)
{
    // The size goes to the reader as an int, with page.bgf as the file name used in messages.
    return ParseGUIPage(text.data(), static_cast<int>(text.size()), "page.bgf");
}

// Returns the error the reader throws; a page that parses counts as a test failure and yields a
// default error, so the case's checks fail too.
GUIPageError ParseError(const std::string& text)
{
    try {
        Parse(text);
    } catch (const GUIPageError& e) {
        return e;
    }
    ADD_FAILURE() << "no error for:\n" << text;
    return {};
}

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    // Replaces only the first match; a missing match fails the test and leaves the text unchanged,
    // so a mistyped case cannot pass unnoticed.
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

TEST(GUIPageFile, SmallestPageGivesHeaderAndLabel)
{
    const GUIPAGEDESC page = Parse(HEADER + Block("GUILabel"));
    EXPECT_EQ(page.Header[1], "back.tga");
    EXPECT_EQ(page.Header[2], "Caption");
    EXPECT_EQ(page.Header[4], "main");
    ASSERT_EQ(page.Elements.size(), 1u);
    const GUIELEMENTDESC& e = page.Elements[0];
    EXPECT_EQ(e.Type, "GUILabel");
    EXPECT_EQ(e.Name, "lblOne");
    EXPECT_EQ(e.Text, "Hello world");
    // X: 12.7 gives 12, the fraction dropped.
    EXPECT_EQ(e.X, 12);
    EXPECT_EQ(e.Y, -5);
    // Width: default sets the default flag instead of a number, while Height: 40 leaves it clear.
    EXPECT_TRUE(e.WidthDefault);
    EXPECT_FALSE(e.HeightDefault);
    EXPECT_EQ(e.Height, 40);
    EXPECT_EQ(e.TextAlign, ALIGN_CENTER);
    // center and tiny map to ALIGN_CENTER and STYLE_TINY; the colour stays as its six-character
    // text.
    EXPECT_EQ(e.TextStyle, STYLE_TINY);
    EXPECT_EQ(e.Color, "FF8000");
    // The literal default yields the fallback, 30 here; a number yields itself; Default with a
    // capital yields 0.
    EXPECT_EQ(MarginOfLine(page.Header[5], 30.0f), 30.0f);
    EXPECT_EQ(MarginOfLine(page.Header[6], 40.0f), 12.5f);
    EXPECT_EQ(MarginOfLine("Default", 40.0f), 0.0f);
}

TEST(GUIPageFile, ClassKeysAndStyles)
{
    // Each class adds its own keys after the common ones, in a fixed order per class.
    const GUIPAGEDESC page =
        Parse(HEADER + Block("GUIButton", "button_back halign_toparent=1 button_back") +
              Block("GUIInputBox", "default", "InputType: password\r\nMaxChars: 70000\r\n", "inpOne") +
              Block("GUISlider", "default",
                    "MinValue: 1\r\nMaxValue: 9\r\nStepSize: 2\r\nStartValue: 3\r\nShowValues: false\r\n", "sldOne") +
              Block("GUIListBox", "listbox_loose frame_hud", "MaxEntries: 20\r\nSort: default\r\n", "lstOne") +
              Block("GUIPicture", "button_left", "Picture: intrface/logo.tga\r\nRendermode: add\r\nAlpha: 0.5\r\n",
                    "picOne") +
              Block("GUIRegisterCards", "default", "ShowFrame: false\r\n", "rcOne") +
              Block("GUISwitch", "align_parentbottom",
                    "ShowTextNames: true\r\nShowPictures: false\r\nRendermode: solid\r\n", "swOne"));
    ASSERT_EQ(page.Elements.size(), 7u);
    // Style words are OR-ed, so the repeated button_back counts once.
    EXPECT_EQ(page.Elements[0].Style, STYLE_BUTTON_BACK | STYLE_HALIGN_TOPARENT);
    EXPECT_EQ(page.Elements[1].InputType, PASSWORD);
    // 70000 - 65536 = 4464: MaxChars keeps the low 16 bits.
    EXPECT_EQ(page.Elements[1].MaxChars, 4464);  // cut to 16 bits
    EXPECT_EQ(page.Elements[2].StepSize, 2.0f);
    EXPECT_EQ(page.Elements[2].ShowValues, 0);
    EXPECT_EQ(page.Elements[3].Style, STYLE_LISTBOX_LOOSE | STYLE_FRAME_HUD);
    EXPECT_EQ(page.Elements[3].Sort, GUIPAGE_KEEP);
    EXPECT_EQ(page.Elements[4].Picture, "intrface/logo.tga");
    EXPECT_EQ(page.Elements[4].RenderMode, SHADER_ADDITIVEBLEND);
    EXPECT_EQ(page.Elements[5].ShowFrame, 0);
    // align_parentbottom brings STYLE_HALIGN_TOPARENT with it, though the page names only the
    // first.
    EXPECT_EQ(page.Elements[6].Style, STYLE_ALIGN_PARENTBOTTOM | STYLE_HALIGN_TOPARENT);
    // Rendermode: solid maps to SHADER_DIFFUSE, as add maps to SHADER_ADDITIVEBLEND.
    EXPECT_EQ(page.Elements[6].RenderMode, SHADER_DIFFUSE);
}

TEST(GUIPageFile, BlindsWordsIgnoreCase)
{
    // Blinds words match without regard to case; an unknown word gives -1.
    EXPECT_EQ(BlindsTypeOfWord("FULL"), 1);
    EXPECT_EQ(BlindsTypeOfWord("Full"), 1);
    EXPECT_EQ(BlindsTypeOfWord("none"), 0);
    EXPECT_EQ(BlindsTypeOfWord("open"), 2);
    EXPECT_EQ(BlindsTypeOfWord("tiny"), 3);
    EXPECT_EQ(BlindsTypeOfWord("half"), -1);
}

// Which fields are compared depends on Reporter: Value only for STRING errors, IntValue only for
// INT errors; Name is compared in every case.
struct BrokenPage {
    const char* Case;
    std::string Text;
    GUIPageError::Kind Reporter;
    std::string Message;  // the start of the message
    std::string Name;
    std::string Value;
    int IntValue;
};

class GUIPageFileBroken : public testing::TestWithParam<BrokenPage> {};

TEST_P(GUIPageFileBroken, EndsWithTheReadersMessage)
{
    const BrokenPage& c = GetParam();
    const GUIPageError e = ParseError(c.Text);
    EXPECT_EQ(e.Reporter, c.Reporter);
    // Only the message's start must match, so Message may hold a prefix of the reader's text.
    EXPECT_EQ(e.Message.substr(0, c.Message.size()), c.Message) << e.Message;
    EXPECT_EQ(e.Name, c.Name);
    if (c.Reporter == GUIPageError::STRING) {
        EXPECT_EQ(e.Value, c.Value);
    }
    if (c.Reporter == GUIPageError::INT) {
        EXPECT_EQ(e.IntValue, c.IntValue);
    }
}

// A page that parses, the base that each case changes in one place.
const std::string GOOD = HEADER + Block("GUILabel");
// The common start of the messages for a key not found at its place; each case adds the key's
// name.
const std::string EXPECTS = "Error while reading a BrakkonGUI file\nFile interpreter expects '";

// Each case is named by its Case field. Together they show the reader's rules: the keys come in
// one fixed order with no comment among them, a blank line must come before Next:, a commented
// Next: starts no element while a stray one at the end is an error, style words are case-sensitive
// and split on single blanks, button styles need a GUIButton, and a colour needs six characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, GUIPageFileBroken,
    testing::Values(
        BrokenPage{"NoElement", HEADER, GUIPageError::ASSERT, "NumObjects > 0", "", "", 0},
        BrokenPage{"CommentedNext", HEADER + "\r\n# Next:\r\n", GUIPageError::ASSERT, "NumObjects > 0", "", "", 0},
        BrokenPage{"StrayNext", GOOD + "\r\nNext:\r\n", GUIPageError::INT, EXPECTS + "Type:'", "i", "", 1},
        BrokenPage{"KeysSwapped", Replace(GOOD, "Name: lblOne\r\nGroup: main", "Group: main\r\nName: lblOne"),
                   GUIPageError::INT, EXPECTS + "Name:'", "i", "", 0},
        BrokenPage{"CommentBetweenKeys", Replace(GOOD, "Enabled: 1\r\n", "# note\r\nEnabled: 1\r\n"), GUIPageError::INT,
                   EXPECTS + "Enabled:'", "i", "", 0},
        BrokenPage{"NoLineBeforeNext", Replace(GOOD, "\r\nNext:", "Next:"), GUIPageError::INT, EXPECTS + "Next:'", "i",
                   "", 0},
        BrokenPage{"EnabledTwo", Replace(GOOD, "Enabled: 1", "Enabled: 2"), GUIPageError::INT,
                   "Error while reading a BrakkonGUI file\n'Enabled' must be 0 or 1.\nGUI file: page.bgf", "i", "", 0},
        BrokenPage{"UnknownType", Replace(GOOD, "GUILabel", "GUIKnob"), GUIPageError::STRING,
                   "Error while reading a BrakkonGUI file\nThe object type in 'Name:' isn't known!\npage.bgf",
                   "TempString", "GUIKnob", 0},
        BrokenPage{"UnknownStyle", Replace(GOOD, "Style: default", "Style: label_wordwrap sparkle"),
                   GUIPageError::STRING, "Unknown style flag!\nSourceFile: page.bgf", "FlagString", "sparkle", 0},
        BrokenPage{"CapitalDefaultStyle", Replace(GOOD, "Style: default", "Style: Default"), GUIPageError::STRING,
                   "Unknown style flag!", "FlagString", "Default", 0},
        BrokenPage{"ButtonStyleOnLabel", Replace(GOOD, "Style: default", "Style: button_back"), GUIPageError::ASSERT,
                   "TempString == \"GUIButton\"", "", "", 0},
        BrokenPage{"DoubleBlankInStyle", Replace(GOOD, "Style: default", "Style: label_wordwrap  noparenthide"),
                   GUIPageError::STRING, "Unknown style flag!", "FlagString", "", 0},
        BrokenPage{"UnknownAlign", Replace(GOOD, "TextAlign: center", "TextAlign: middle"), GUIPageError::STRING,
                   "Error while reading a BrakkonGUI file\nUnknown text alignment in 'TextAlign'!\npage.bgf",
                   "TempString", "middle", 0},
        BrokenPage{"UnknownTextStyle", Replace(GOOD, "TextStyle: tiny", "TextStyle: bold"), GUIPageError::STRING,
                   "Error while reading a BrakkonGUI file\nUnknown text style in 'TextStyle'!\n", "TempString", "bold",
                   0},
        BrokenPage{"ShortColour", Replace(GOOD, "TextColor: FF8000", "TextColor: FFF"), GUIPageError::STRING,
                   "Hex-xolor string must have length of 6 characters ('AABBCC')!\n", "str", "FFF", 0},
        BrokenPage{"InputTypeMissing", HEADER + Block("GUIInputBox", "default", "MaxChars: 5\r\n"), GUIPageError::INT,
                   "Error while reading a BrakkonGUI file\nFile interpreter expects beim InputBox-Objekt die "
                   "Eigenschaft 'InputType:\n'",
                   "i", "", 0},
        BrokenPage{"UnknownInputType", HEADER + Block("GUIInputBox", "default", "InputType: words\r\nMaxChars: 5\r\n"),
                   GUIPageError::STRING, "Error while reading a BrakkonGUI file\nUnknown input type at 'InputType'!\n",
                   "TempString", "words", 0},
        BrokenPage{"SliderBoolean",
                   HEADER + Block("GUISlider", "default",
                                  "MinValue: 0\r\nMaxValue: 9\r\nStepSize: 1\r\nStartValue: 3\r\nShowValues: yes\r\n"),
                   GUIPageError::STRING,
                   "Error while reading a BrakkonGUI file\nNo boolean value at 'ShowValues'!\nMust be 'true', 'false' "
                   "or 'default'.\npage.bgf",
                   "TempString", "yes", 0},
        BrokenPage{"SliderKeyMissing", HEADER + Block("GUISlider", "default", "MinValue: 0\r\nStepSize: 1\r\n"),
                   GUIPageError::INT,
                   "Error while reading a BrakkonGUI file\nFile interpreter expects beim Slider-Objekt die Eigenschaft "
                   "'MaxValue:\n'",
                   "i", "", 0},
        BrokenPage{"PictureRendermode",
                   HEADER + Block("GUIPicture", "default", "Picture: default\r\nRendermode: glow\r\nAlpha: 1\r\n"),
                   GUIPageError::STRING,
                   "Error while reading a BrakkonGUI file\nUnknown value at 'Rendermode'!\nMust be 'solid', 'add' or "
                   "'default'.\n",
                   "TempString", "glow", 0},
        BrokenPage{
            "RegisterCardsKey", HEADER + Block("GUIRegisterCards", "default", "Frame: true\r\n"), GUIPageError::INT,
            "Error while reading a BrakkonGUI file\nFile interpreter expects 'ShowFrame:' at register card object\n",
            "i", "", 0},
        BrokenPage{"SwitchKey", HEADER + Block("GUISwitch", "default", "ShowTextNames: true\r\nRendermode: add\r\n"),
                   GUIPageError::INT,
                   "Error while reading a BrakkonGUI file\nFile interpreter expects 'ShowPictures:' at switch object\n",
                   "i", "", 0},
        BrokenPage{"ListBoxSort", HEADER + Block("GUIListBox", "default", "MaxEntries: 4\r\nSort: maybe\r\n"),
                   GUIPageError::STRING, "Error while reading a BrakkonGUI file\nNo boolean value at 'Sort'!",
                   "TempString", "maybe", 0}),
    [](const testing::TestParamInfo<BrokenPage>& info) { return std::string(info.param.Case); });

TEST(GUIPageFile, MoreThanTheTableHoldsIsRefused)
{
    std::string text = HEADER;
    // 129 elements are refused with NumObjects 129, while 128 still load, so 128 is the most a
    // page can hold.
    for (int i = 0; i < 129; ++i)
        text += Block("GUILabel", "default", "", "lbl" + std::to_string(i));
    const GUIPageError e = ParseError(text);
    // The error reports the count that broke the limit.
    EXPECT_EQ(e.Reporter, GUIPageError::INT);
    EXPECT_EQ(e.Name, "NumObjects");
    EXPECT_EQ(e.IntValue, 129);

    text = HEADER;
    for (int i = 0; i < 128; ++i)
        text += Block("GUILabel", "default", "", "lbl" + std::to_string(i));
    EXPECT_EQ(Parse(text).Elements.size(), 128u);
}

// A page file of one long line without a line end (its rest a hole of zeros)
// is read a line's bound at a time through the file layer, never held: its
// lines hold no element, which the reader reports.
TEST(GUIPageFile, NoLineIsHeldWhole)
{
    if (!CanWatchTheHeap())
        GTEST_SKIP() << "the allocations are watched through the address sanitizer's allocator";
    ScratchDir dir;
    const std::string head = "page";
    ASSERT_TRUE(WriteSparseFile(dir / "page.bgf", {head.begin(), head.end()}, LONG_LINE_BYTES));
    GUIPageError error{};
    bool reported = false;
    // Only opening and reading the file run under the watch, so the peak counts the reader's
    // buffers and not the test's setup.
    const HeapUse use = WatchTheHeap([&] {
        OpenedTextFile file(dir / "page.bgf");
        // The error is caught inside the watched call so the measurement covers the whole parse.
        try {
            // This overload reads from the opened file's stream instead of a buffer in memory.
            ParseGUIPage(file.In(), "page.bgf");
        } catch (const GUIPageError& e) {
            error = e;
            reported = true;
        }
    });
    EXPECT_LT(use.peakLiveBytes, FAR_BELOW_THE_LINE);
    ASSERT_TRUE(reported);
    EXPECT_EQ(error.Reporter, GUIPageError::ASSERT);
    // Like a header-only page, the file yields no element and the same message.
    EXPECT_EQ(error.Message, "NumObjects > 0");
}
