// The placing area and the plant preview of the current set through the
// OpenGL driver under a display: the frame buffer, read through its lock, shows
// the area's additive red over the tile where the camera sees the area's
// centre, the set's plant standing there and swaying as the manual clock
// runs, and loses both when the tile has no sets.

#include "plantfixture.h"

#include "baseobj.h"
#include "dialog.h"
#include "engine.h"
#include "framepicture.h"
#include "rendrv/init.h"
#include "textlines.h"
#include "vegdisplay.h"
#include "vegeditor.h"
#include "vegsection.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using PlantGl = PlantFixture;

TEST_F(PlantGl, ThePlacingAreaIsDrawnOverTheTileAndGoesWithTheSets)
{
    Start("street.bfl");
    Settle();
    const FRAMEPICTURE shown = ReadFramePicture();
    // The middle of the area's top face (the first set: centre 3, -10).
    const VEGETATIONINSTANCETEMP& s = PForgeInfo.Set[0];
    const auto [x, y] = ProjectToPicture(shown, BK3DVECTOR(s.Center.x, TileHeight(), s.Center.z + s.Box.z / 4));
    const int red = shown.Red(x, y);
    EXPECT_GT(red, 200) << x << "," << y;
    EXPECT_GT(red, shown.Green(x, y) + 80);
    // Far outside the area on the tile the red is the tile's own, darker.
    const PICTUREPOINT far = ProjectToPicture(shown, BK3DVECTOR(15.0f, TileHeight(), -10.0f));
    EXPECT_LT(shown.Red(far.X, far.Y), red - 40);

    // Without sets the area is gone from the same pixel.
    RemoveVegSet(nullptr, MSG_ACTIVATE);
    RemoveVegSet(nullptr, MSG_ACTIVATE);
    ASSERT_EQ(PForgeInfo.NumSets, 0);
    Settle();
    const FRAMEPICTURE without = ReadFramePicture();
    EXPECT_LT(without.Red(x, y), red - 40);
    EXPECT_GT(without.Red(x, y), 0);  // the tile is still there
}

// The sample shrub (a grey box standing on its middle, groundcol) with a wind
// bend strong enough to see: 200 x the sample wind's 0.2 = 40 256ths of a turn.
const std::string WINDY_SHRUB = Lines({"Brakkon vegetation", "shrub", "shrub.p3d", "0.8", "1.4", "random", "0.1",
                                       "scene/glass.tga", "0.0 0.0 1.0 1.0", "1.0", "groundcol", "2", "6", "60",
                                       "200", "0", "1", "0", "200", "1.0"});

bool IsPlantGrey(uint32_t c)
{
    const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return r > 120 && std::abs(r - g) < 24 && std::abs(r - b) < 24;
}

// Pixels of the region whose colour differs between the two pictures.
int ChangedPixels(const FRAMEPICTURE& a, const FRAMEPICTURE& b, PICTUREREGION r)
{
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            n += !ColorNear(a.At(x, y), b.At(x, y), 30);
    return n;
}

TEST_F(PlantGl, ThePlantOfTheCurrentSetSwaysAtTheAreasCentreAndGoesWithTheSets)
{
    WriteFile(root + "/TrkData/Vegetat/shrub.veg", WINDY_SHRUB);
    Start("street.bfl");
    Settle();
    // The first set: shrub.veg at (3, -10), its height found on the tile (y 0).
    const VEGETATIONINSTANCETEMP& s = PForgeInfo.Set[0];
    ASSERT_EQ(s.VegFile, "shrub.veg");
    PreviewTime = 0;
    Frame();  // upright: the sway starts at zero
    const FRAMEPICTURE upright = ReadFramePicture();
    // Above the slab (0.5 high) in the plant's upper half, inside the red area.
    const auto [x, y] = ProjectToPicture(upright, BK3DVECTOR(s.Center.x, 0.7f, s.Center.z));
    EXPECT_TRUE(IsPlantGrey(upright.At(x, y))) << std::hex << upright.At(x, y) << std::dec << " at " << x << "," << y;
    // Far from the plant inside the area, the area's red over the tile.
    const PICTUREPOINT area = ProjectToPicture(upright, BK3DVECTOR(s.Center.x, TileHeight(), s.Center.z + 6.0f));
    EXPECT_GT(upright.Red(area.X, area.Y), upright.Green(area.X, area.Y) + 80);

    // One second later on the manual clock the plant leans and turns: its
    // pixels change, the rest of the view stays.
    BKRender->SetFrameTime(1.0f);
    gui->RunFrame();
    const FRAMEPICTURE swayed = ReadFramePicture();
    EXPECT_GT(ChangedPixels(upright, swayed, Around(static_cast<float>(x), static_cast<float>(y), 30)), 60);
    EXPECT_EQ(ChangedPixels(upright, swayed, Around(static_cast<float>(area.X), static_cast<float>(area.Y), 6)), 0);

    // Without sets the plant is gone with its area: the tile shows there.
    RemoveVegSet(nullptr, MSG_ACTIVATE);
    RemoveVegSet(nullptr, MSG_ACTIVATE);
    Settle();
    const FRAMEPICTURE without = ReadFramePicture();
    EXPECT_FALSE(IsPlantGrey(without.At(x, y))) << std::hex << without.At(x, y);
    EXPECT_GT(without.Red(x, y), 0);
}

// Luminance of a pixel, 0..255.
double Luminance(uint32_t c)
{
    return 0.299 * ((c >> 16) & 0xFF) + 0.587 * ((c >> 8) & 0xFF) + 0.114 * (c & 0xFF);
}

double MeanLuminance(const FRAMEPICTURE& f, PICTUREREGION r)
{
    double sum = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            sum += Luminance(f.At(x, y));
    return sum / ((r.Right - r.Left) * (r.Bottom - r.Top));
}

// How closely the luminance of two pictures follows pixel by pixel in a region
// (Pearson's correlation; 0 when either is flat there).
double LuminanceCorrelation(const FRAMEPICTURE& a, const FRAMEPICTURE& b, PICTUREREGION r)
{
    double n = 0, sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) {
            const double la = Luminance(a.At(x, y)), lb = Luminance(b.At(x, y));
            n += 1;
            sa += la;
            sb += lb;
            saa += la * la;
            sbb += lb * lb;
            sab += la * lb;
        }
    const double va = saa - sa * sa / n, vb = sbb - sb * sb / n;
    return va < 1 || vb < 1 ? 0.0 : (sab - sa * sb / n) / std::sqrt(va * vb);
}

TEST_F(PlantGl, AnOpenDialogShadesThePageAboveItWithoutHidingIt)
{
    Start("street.bfl");
    Settle();
    const FRAMEPICTURE page = ReadFramePicture();
    // Above the dialog's band (which opens to rows 160..320 of the page's 480),
    // below the view's help line, which is drawn over everything.
    const PICTUREREGION above{0, page.Height * 24 / 480, page.Width, page.Height * 150 / 480};
    gui->OpenInfoDialog("Info", "Look", "OK", nullptr);
    Settle();
    const FRAMEPICTURE shaded = ReadFramePicture();
    // The shade darkens the page there, and the page still shows through it.
    EXPECT_LT(MeanLuminance(shaded, above), 0.8 * MeanLuminance(page, above));
    EXPECT_GT(LuminanceCorrelation(page, shaded, above), 0.5);

    Answer(true);
    Settle();
    EXPECT_NEAR(MeanLuminance(ReadFramePicture(), above), MeanLuminance(page, above), 1.0);
}

TEST_F(PlantGl, EveryElementOfThePageIsSeenTheQuickInfoToItsLastLine)
{
    Start("street.bfl");
    Settle();
    // No element of the page lies over another.
    std::vector<GUIBaseObject*> top;
    for (int16_t i = 0; i < gui->GetNumObjects(); ++i)
        if (!gui->GetObjectByIndex(i)->GetParent())
            top.push_back(gui->GetObjectByIndex(i));
    ASSERT_GT(top.size(), 5u);
    for (size_t i = 0; i < top.size(); ++i)
        for (size_t k = i + 1; k < top.size(); ++k) {
            const GUIBaseObject& a = *top[i];
            const GUIBaseObject& b = *top[k];
            const bool apart = a.GetX() + a.GetWidth() <= b.GetX() || b.GetX() + b.GetWidth() <= a.GetX() ||
                               a.GetY() + a.GetHeight() <= b.GetY() || b.GetY() + b.GetHeight() <= a.GetY();
            EXPECT_TRUE(apart) << a.GetObjectName() << " and " << b.GetObjectName();
        }
    // The quick info of shrub.veg: its last lines ("2-6 elements", "rotation:
    // random", "hide: > 200m") show below its title, and go with its text.
    const GUIBaseObject& info = *VegPage.VegFileQuickInfo;
    const float left = info.GetX(), right = info.GetX() + info.GetWidth();
    const float lower = info.GetY() + info.GetHeight() * 0.4f, bottom = info.GetY() + info.GetHeight();
    const FRAMEPICTURE shown = ReadFramePicture();
    EXPECT_GT(PageTextPixels(shown, left, lower, right, bottom), 40);
    VegPage.VegFileQuickInfo->SetText("");
    Settle();
    EXPECT_LT(PageTextPixels(ReadFramePicture(), left, lower, right, bottom), 4);
}

// The current set's number ("1/2") shows on the screen right of the set
// slider, and goes when the slider shows no values.
TEST_F(PlantGl, TheSetNumberShowsBesideItsSlider)
{
    Start("street.bfl");
    Settle();
    ExpectSliderNumberShows("sldBFLVegSets");
}

// The reference warning wraps to several lines in its two-button dialog; its
// last line ("will be removed!") shows in the band above the buttons, and is
// gone with the dialog.
TEST_F(PlantGl, TheReferenceWarningShowsItsLastLineAboveItsButtons)
{
    Start("street.bfl");
    Settle();
    Activate("chkReferenceVegetation");
    Settle();
    const GUIDialog* dialog = gui->GetOpenDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->GetClassName(), "GUI2ButtonDialog");
    const String text = dialog->GetElement(0)->GetText();
    EXPECT_GE(std::count(text.begin(), text.end(), '|'), 4) << text;
    EXPECT_EQ(text.substr(text.rfind('|') + 1), "will be removed!");
    const PAGERECT line = DialogLastTextLine(*dialog);
    for (int16_t i = 1; i <= 2; ++i) {
        const GUIBaseObject* button = dialog->GetElement(i);
        EXPECT_GE(button->GetY(), line.Bottom) << button->GetObjectName();
    }
    // Inside the band, which reaches 10 units beyond the dialog.
    EXPECT_GE(line.Top, dialog->GetY() - 10);
    const FRAMEPICTURE shown = ReadFramePicture();
    // The band grows with the dialog: its blue edges (3 units) lie 10 beyond it.
    auto edgeAt = [&](float y) {
        return ColorShare(shown, PageRegion(shown, 0, y, 8, y + 2), 0x4881A5, 40);
    };
    EXPECT_GT(edgeAt(dialog->GetY() - 10), 0.9);
    EXPECT_GT(edgeAt(dialog->GetY() + dialog->GetHeight() + 10), 0.9);
    EXPECT_GT(PageTextPixels(shown, line.Left, line.Top, line.Right, line.Bottom), 150) << line.Left << " " << line.Top << " " << line.Right << " " << line.Bottom;

    Answer(false);
    Settle();
    EXPECT_LT(PageTextPixels(ReadFramePicture(), line.Left, line.Top, line.Right, line.Bottom), 5);
}

// A refused save says so where the dialog draws, since its caption is never
// drawn: the text's first line, "Save failed!" alone, shows in the band, its
// words and nothing after them on that line, the reason on the lines below;
// all of it goes with the dialog. The street, whose vegetation the crossing
// uses, saved without sets.
TEST_F(PlantGl, ARefusedSaveSaysOnTheScreenThatTheSaveFailed)
{
    Start("street.bfl");
    Settle();
    Activate("btnRemoveDecoObj");
    Activate("btnRemoveDecoObj");
    ASSERT_EQ(PForgeInfo.NumSets, 0);
    Activate("btnSaveBFL");
    Answer(true);  // overwrite
    Settle();
    const GUIDialog* dialog = gui->GetOpenDialog();
    ASSERT_NE(dialog, nullptr);
    const GUIBaseObject& label = *dialog->GetElement(0);
    const String text = label.GetText();
    ASSERT_EQ(text.substr(0, text.find('|')), "Save failed!") << text;
    const PAGERECT first = DialogTextLine(*dialog, 0), second = DialogTextLine(*dialog, 1);
    // The words' width as the toolkit measures it; their ink may reach a little
    // beyond it, but not half as far again.
    const float words = first.Left + GUITextWidth("Save failed!", FontOfTextStyle(label.GetTextStyle()));
    const float after = words + (words - first.Left) / 2;
    const FRAMEPICTURE shown = ReadFramePicture();
    EXPECT_GE(first.Top, dialog->GetY() - 10);
    EXPECT_LE(second.Bottom, dialog->GetElement(1)->GetY());
    EXPECT_GT(PageTextPixels(shown, first.Left, first.Top, words, first.Bottom), 100);
    EXPECT_LT(PageTextPixels(shown, after, first.Top, first.Right, first.Bottom), 5);
    EXPECT_GT(PageTextPixels(shown, after, second.Top, second.Right, second.Bottom), 100);

    Answer(true);
    Settle();
    EXPECT_LT(PageTextPixels(ReadFramePicture(), first.Left, first.Top, words, first.Bottom), 5);
}

}  // namespace
