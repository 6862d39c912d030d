/*
 * Both checks drive the live page. One compares frames read before and after the slider hides its
 * values. The other clicks along the slider and reads the page's current set through the
 * reference.
 */
#include "guipagefixture.h"

#include "framepicture.h"
#include "slider.h"

void GUIPageFixture::ExpectSliderNumberShows(const std::string& name)
{
    auto* slider = static_cast<GUISlider*>(gui->GetObject(name));
    const PAGERECT r = SliderNumberRect(name);
    EXPECT_LE(r.Right, 640.0f);
    EXPECT_LE(r.Bottom, 480.0f);
    EXPECT_GT(r.Right - r.Left, 10.0f);
    // The glyphs stand in their line's cell with a little room above and below.
    const FRAMEPICTURE shown = ReadFramePicture();
    slider->SetShowValues(0);
    // Settle's frames let the hidden picture show the change.
    Settle();
    const FRAMEPICTURE hidden = ReadFramePicture();
    // The rectangle is widened by one unit and reaches four below it, for the room under the
    // glyphs.
    const PICTUREREGION number = PageRegion(shown, r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 4);
    EXPECT_GT(BrighterPixels(shown, hidden, number, 24), 20);
    // Nothing else changed: the page around the number is the same.
    const PICTUREREGION around = PageRegion(shown, r.Left - 30, r.Top - 10, r.Left - 8, r.Bottom + 10);
    EXPECT_EQ(BrighterPixels(shown, hidden, around, 8) + BrighterPixels(hidden, shown, around, 8), 0);
}

void GUIPageFixture::ExpectSliderFollowsTheMouse(const std::string& name, const int16_t& current, int sets)
{
    const GUIBaseObject* slider = gui->GetObject(name);
    const float x = slider->GetX(), w = slider->GetWidth(), y = slider->GetY() + slider->GetHeight() / 2;
    Click(x + 30, y);
    EXPECT_EQ(current, 0);
    Click(x + w - 30, y);
    EXPECT_EQ(current, sets - 1);
    Click(x + w / 2, y);
    // For sets = 8 the middle click must land strictly between 2 and 5, so on 3 or 4.
    EXPECT_GT(current, sets / 4);
    EXPECT_LT(current, sets - 1 - sets / 4);
}
