// The picture background.

#include "bgpicture.h"

#include "engine.h"
#include "fatalerror.h"
#include "guidefs.h"

GUIBackgroundPicture::GUIBackgroundPicture(const String& picture) : GUIBackground("GUIBackgroundPicture")
{
    // Reset empties Picture first, so the SetPicture call below never meets an equal name and
    // always references the first picture.
    Reset();
    SetPicture(picture);
}

GUIBackgroundPicture::~GUIBackgroundPicture()
{
    UnloadPicture();
    UnloadAll();
}

void GUIBackgroundPicture::Reset()
{
    Picture.clear();
    OldPicture.clear();
    OldPictureTime = 0;
    Format = FORMAT_NORMAL;
}

void GUIBackgroundPicture::SetPicture(const String& name)
{
    // Setting the same name again does nothing, so a fade that is already running is not
    // restarted.
    if (name == Picture)
        return;
    // A fade still running when a third picture arrives drops its oldest picture at once: only two
    // textures are held at a time.
    if (!OldPicture.empty()) {
        BKRender->DereferenceTexture(OldPicture);
        OldPicture.clear();
    }
    // The picture being replaced becomes the fading one and takes its own texture reference,
    // because UnloadPicture below releases Picture's reference.
    OldPicture = Picture;
    if (!OldPicture.empty()) {
        OldPictureTime = BACKGROUND_FADE_TIME;
        BKRender->ReferenceTexture(OldPicture, 0);
    }
    UnloadPicture();
    Picture = name;
    if (!Picture.empty())
        BKRender->ReferenceTexture(Picture, 0);
}

void GUIBackgroundPicture::Update(float dt)
{
    if (OldPicture.empty())
        return;
    // Counts the fade down from BACKGROUND_FADE_TIME; once it reaches zero, the previous picture's
    // reference is released.
    OldPictureTime -= dt;
    if (OldPictureTime <= 0) {
        BKRender->DereferenceTexture(OldPicture);
        OldPicture.clear();
        OldPictureTime = 0;
    }
}

void GUIBackgroundPicture::UnloadPicture()
{
    // Skipped without a render engine, so a late call after engine shutdown touches nothing.
    if (Picture.empty() || !BKRender)
        return;
    BKRender->DereferenceTexture(Picture);
    Picture.clear();
}

void GUIBackgroundPicture::UnloadAll()
{
    UnloadPicture();
    if (OldPicture.empty() || !BKRender)
        return;
    BKRender->DereferenceTexture(OldPicture);
    OldPicture.clear();
}

void GUIBackgroundPicture::SetFormat(uint8_t format)
{
    BKASSERT_TEXT(format == FORMAT_NORMAL || format == FORMAT_WIDE, "format == FORMAT_NORMAL ||format == FORMAT_WIDE");
    Format = format;
}

void GUIBackgroundPicture::Render(float alpha)
{
    const float w = GUIScreenWidth();
    // The normal format spans a little more than the full 480-line height; the wide format covers
    // only the band from 43 to 431.
    const float top = Format == FORMAT_NORMAL ? -1.0f : 43.0f, bottom = Format == FORMAT_NORMAL ? 481.0f : 431.0f;
    // c is 0 on a 640-wide screen and grows with the width: 800 gives (1.25 - 1) * 0.5 = 0.125. It
    // is passed together with 1 - c.
    const float c = (w / 640 - 1) * 0.5f;
    auto draw = [&](const String& name, float a) {
        if (!name.empty())
            BKRender->RenderBBMSection(name, 1, -1, top, w, bottom, 0, c, 1, 1 - c, a, 1, 0xFFFFFF);
    };
    if (OldPicture.empty()) {
        draw(Picture, alpha);
        return;
    }
    // f runs from 1 down to 0 over the 0.5 s fade: with 0.25 s left, f is 0.5 and both pictures
    // are drawn at half the given alpha.
    const float f = 2 * OldPictureTime;
    draw(OldPicture, alpha * f);
    draw(Picture, alpha * (1 - f));
}
