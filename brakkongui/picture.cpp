// The picture element.

#include "picture.h"

#include "animtext.h"
#include "bbm.h"
#include "engine.h"
#include "fatalerror.h"

// Defaults to 300 by 200 and holds a reference on colwhite.tga, the texture of the frame bars; the
// destructor releases it.
GUIPicture::GUIPicture(GUIBaseObject* previous, const String& name, uint64_t style, const String& group, float x,
                       float y, const String& text, GUIObjectFunction function)
    : GUIBaseObject(previous, name, style, group, x, y, 300, 200, text, function)
{
    ClassName = "GUIPicture";
    if (BKRender)
        BKRender->ReferenceTexture("colwhite.tga", 0);
}

GUIPicture::~GUIPicture()
{
    if (!BKRender)
        return;
    BKRender->DereferenceTexture("colwhite.tga");
    if (!Picture.empty())
        BKRender->DereferenceTexture(Picture);
}

// Returns early on the same name so its reference is not counted twice. Otherwise the old texture
// is released before the new one is referenced, the frame goes back to 1 and VisibleTime resets to
// 0. An empty name holds no texture and draws no picture.
void GUIPicture::SetPicture(const String& name)
{
    if (name == Picture)
        return;
    if (!Picture.empty())
        BKRender->DereferenceTexture(Picture);
    Picture = name;
    PictureNumber = 1;
    VisibleTime = 0;
    if (!Picture.empty())
        BKRender->ReferenceTexture(Picture, 0);
}

// Valid only once a picture is set and loaded; frames count from 1 up to the texture's frame
// count.
void GUIPicture::SetPictureNumber(uint8_t num)
{
    BKASSERT(Picture != NO_GUIPICTURE);
    BKASSERT_TEXT(BKRender->IsTextureLoaded(Picture), "BKRender->IsTextureAlreadyLoaded( Picture ) == 1");
    BKASSERT_TEXT(num >= 1 && num <= BKRender->GetTexturePicture(Picture)->GetPictureFrameCount(),
                  "num >= 1 && num <= (BKRender->GetBBMPointer( Picture ))->GetPictureCount()");
    PictureNumber = num;
}

void GUIPicture::SetRenderMode(int32_t mode)
{
    BKASSERT(mode == SHADER_DIFFUSE || mode == SHADER_ADDITIVEBLEND);
    RenderMode = mode;
}

void GUIPicture::SetAlpha(float alpha)
{
    BKASSERT(alpha >= 0.0 && alpha <= 1.0);
    PictureAlpha = alpha;
}

void GUIPicture::Render(uint8_t hasfocus, uint8_t hovered, uint8_t inactivegroup)
{
    GUIBaseObject::Render(hasfocus, hovered, inactivegroup);
    if (IsClippedAway())
        return;
    const uint32_t tc = hasfocus ? 0xD8D8D8 : TextColor;
    float a = GetDrawAlpha();
    if (!Enabled && HasStyle(STYLE_PICTURE_ALPHADISABLED))
        a *= 0.4f;
    uint32_t pc = PictureColor;
    // In additive mode alpha scales each colour channel instead of the draw alpha: white at alpha
    // 0.5 gives 0x7F7F7F, as 255 times 0.5 truncates to 127. Other modes multiply the draw alpha.
    if (RenderMode == SHADER_ADDITIVEBLEND) {
        auto channel = [&](int shift) {
            return static_cast<uint32_t>(static_cast<float>((PictureColor >> shift) & 0xFF) * PictureAlpha) << shift;
        };
        pc = channel(16) | channel(8) | channel(0);
    } else {
        a *= PictureAlpha;
    }
    if (!Picture.empty()) {
        BKRender->RenderBBM(Picture, PictureNumber, X, Y, X + Width, Y + Height, a, RenderMode, pc);
        // A focused additive picture is drawn twice, which brightens it.
        if (hasfocus && RenderMode == SHADER_ADDITIVEBLEND)
            BKRender->RenderBBM(Picture, PictureNumber, X, Y, X + Width, Y + Height, a, RenderMode, pc);
    }
    // Draws four bars 3 pixels thick at 80 percent of the alpha. The side bars stop 3 pixels short
    // of the top and bottom, so the corners are not drawn twice.
    auto bars = [&](uint32_t color) {
        const float fa = a * 0.8f;
        BKRender->RenderBBM("colwhite.tga", 1, X, Y + 3, X + 3, Y + Height - 3, fa, 1, color);
        BKRender->RenderBBM("colwhite.tga", 1, X + Width - 3, Y + 3, X + Width, Y + Height - 3, fa, 1, color);
        BKRender->RenderBBM("colwhite.tga", 1, X, Y, X + Width, Y + 3, fa, 1, color);
        BKRender->RenderBBM("colwhite.tga", 1, X, Y + Height - 3, X + Width, Y + Height, fa, 1, color);
    };
    if (HasStyle(STYLE_PICTURE_FRAME))
        bars(0x303030);
    if (hasfocus && HasStyle(STYLE_PICTURE_FRAMEONSELECT))
        bars(0xE0E0E0);
    DrawAnimatedText(0, TextAlign, VALIGN_CENTER, FontOfTextStyle(TextStyle), 0, X + Width / 2, Y + Height / 2,
                     Text.c_str(), tc, a, VisibleTime, 10000, 1);
}
