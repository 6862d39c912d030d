#include "guipagefixture.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "baseobj.h"
#include "controlinterface.h"
#include "dialog.h"
#include "engine.h"
#include "helper.h"
#include "inputbox.h"
#include "slider.h"

namespace {
// The SDL key name of a typed character.
std::string KeyOf(char c)
{
    if (c == ' ')
        return "Space";
    if (c >= 'a' && c <= 'z')
        return std::string(1, static_cast<char>(c - 'a' + 'A'));
    return std::string(1, c);
}

// A dialog's text as it is drawn: upper-cased, its lines joined by one blank.
std::string AsDrawn(const std::string& text)
{
    std::string out;
    for (char c : text) {
        c = c == '|' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (c != ' ' || out.empty() || out.back() != ' ')
            out += c;
    }
    return out;
}
}  // namespace

void GUIPageFixture::SetUp()
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    services.Start(dir.Path(), Program().Log);
    root = services.root;
    program = services.program;
    InstallDevices();
}

void GUIPageFixture::TearDown()
{
    Stop();
    RemoveDevices();
    services.Stop();
}

void GUIPageFixture::StartPage()
{
    BeforeStart();
    const GUIPAGEPROGRAM p = Program();
    gui = new BrakkonGUI(nullptr, 0, p.Title, root + p.Page, p.Process, p.Init);
    Frame();
}

void GUIPageFixture::Stop()
{
    if (!gui)
        return;
    delete gui;
    gui = nullptr;
    AfterStop();
}

void GUIPageFixture::Pass()
{
    if (GUIDialog* dialog = gui->GetOpenDialog()) {
        gui->RunDialog();
        if (gui->GetOpenDialog() == dialog)
            dialog->ProcessMessage(MSG_UPDATE);
        return;
    }
    gui->HandleInput();
}

void GUIPageFixture::Tap(const char* key)
{
    Input->PressKey(key);
    Pass();
    Input->ReleaseKey(key);
    Pass();
}

void GUIPageFixture::UpdateStep()
{
    BKControl->ClearInputStates();
    BKControl->UpdateControls();
    Program().Process(nullptr, MSG_UPDATE);
}

void GUIPageFixture::Frame()
{
    BKRender->SetFrameTime(0.015f);
    gui->RunFrame();
}

void GUIPageFixture::Settle()
{
    for (int i = 0; i < 50; ++i) {
        BKRender->SetFrameTime(0.1f);
        gui->RunFrame();
    }
}

void GUIPageFixture::Type(const std::string& element, const std::string& text)
{
    gui->SelectObject(gui->GetObject(element));
    Tap("Return");
    for (int i = 0; i < 40; ++i)
        Tap("Backspace");
    for (char c : text) {
        if (c == '_' || c == '#') {
            // Pasted: the scripted keyboard has no Shift layer for them. (With
            // the left Ctrl key, whose code is below V's, Ctrl is the last input.)
            InputClipboard = std::string(1, c);
            Input->PressKey("Right Ctrl");
            Pass();
            Tap("V");
            Input->ReleaseKey("Right Ctrl");
            Pass();
            continue;
        }
        Input->Shift = c >= 'A' && c <= 'Z';
        Tap(KeyOf(c).c_str());
        Input->Shift = false;
    }
    Tap("Return");
}

void GUIPageFixture::Activate(const std::string& element)
{
    gui->SelectObject(gui->GetObject(element));
    Tap("Return");
}

void GUIPageFixture::Click(float x, float y)
{
    MoveMouseTo(static_cast<int>(x), static_cast<int>(y));
    SetLeftButton(true);
    Pass();
    SetLeftButton(false);
    Pass();
}

PAGERECT GUIPageFixture::SliderNumberRect(const std::string& name) const
{
    // Font 0, left at the slider's right end + 15; DisplayText draws a line's
    // glyphs from 3.5 units above the given y.
    const auto* slider = static_cast<const GUISlider*>(gui->GetObject(name));
    const String text = ConvertIntToString(GUITrunc(slider->GetValue())) + "/" +
                        ConvertIntToString(GUITrunc(slider->GetMaxValue()));
    const float left = slider->GetX() + slider->GetWidth() + 15;
    const float y = slider->GetY() + slider->GetHeight() - 8 -
                    BKRender->GetFontDefaultSize(FontOfTextStyle(slider->GetTextStyle())) / 2 - 3.5f;
    return {left, y, left + GUITextWidth(text, 0), y + BKRender->GetFontDefaultSize(0)};
}

namespace {
// The lines of a dialog's wrapped text ("|" ends each but the last).
int DialogTextLines(const GUIDialog& dialog)
{
    const String text = dialog.GetElement(0)->GetText();
    int lines = 1;
    for (size_t i = 0; i + 1 < text.size(); ++i)
        lines += text[i] == '|';
    return lines;
}
}  // namespace

PAGERECT DialogLastTextLine(const GUIDialog& dialog) { return DialogTextLine(dialog, DialogTextLines(dialog) - 1); }

PAGERECT DialogTextLine(const GUIDialog& dialog, int line)
{
    const GUIBaseObject* label = dialog.GetElement(0);
    const int lines = DialogTextLines(dialog);
    // The engine's text block: lines x line height less the last line's gap
    // and 10, its first line 1 unit above the centre less half of it; each
    // line's glyphs stand in a quad twice the font's size high about the
    // line, their ink from 0.6 of the size above it to 0.4 below.
    const int8_t font = FontOfTextStyle(label->GetTextStyle());
    const float size = BKRender->GetFontDefaultSize(font), step = BKRender->GetFontLineHeight(font);
    const float block = static_cast<float>(lines) * step - (step - size) - 10;
    const float y = label->GetY() + label->GetHeight() / 2 - 1 - block / 2 + static_cast<float>(line) * step;
    return {label->GetX(), y - 0.6f * size, label->GetX() + label->GetWidth(), y + 0.4f * size};
}

void GUIPageFixture::Answer(bool first)
{
    ASSERT_NE(gui->GetOpenDialog(), nullptr);
    Pass();  // opening released the keys; a step sees them up
    if (first) {
        Tap("Left");
        Tap("Left");
    }
    Tap("Return");
}

std::string GUIPageFixture::OpenDialogText() const
{
    GUIDialog* d = gui->GetOpenDialog();
    return d ? AsDrawn(d->GetText() + "\n" + d->GetElement(0)->GetText()) : "";
}

std::string GUIPageFixture::OpenDialogDrawnText() const
{
    GUIDialog* d = gui->GetOpenDialog();
    return d ? AsDrawn(d->GetElement(0)->GetText()) : "";
}

std::string GUIPageFixture::ReadFile(const std::string& path) const
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void GUIPageFixture::WriteFile(const std::string& path, const std::string& bytes) const
{
    std::ofstream(path, std::ios::binary) << bytes;
}
