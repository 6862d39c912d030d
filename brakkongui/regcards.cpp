// The register cards element.

#include "regcards.h"

#include "controlinterface.h"
#include "engine.h"
#include "fatalerror.h"

// Reacts to left and right but not to up and down. It holds references on the tab and bar
// textures, which the destructor releases.
GUIRegisterCards::GUIRegisterCards(GUIBaseObject* previous, const String& name, uint64_t style, const String& group,
                                   float x, float y, const String& text, GUIObjectFunction function)
    : GUIFrame(previous, name, style, group, x, y, text, function)
{
    ClassName = "GUIRegisterCards";
    Selectable = 1;
    HandlesLeftRight = 1;
    HandlesUpDown = 0;
    if (BKRender) {
        BKRender->ReferenceTexture("intrface/reg.tga", 0);
        BKRender->ReferenceTexture("colwhite.tga", 0);
    }
}

GUIRegisterCards::~GUIRegisterCards()
{
    if (BKRender) {
        BKRender->DereferenceTexture("intrface/reg.tga");
        BKRender->DereferenceTexture("colwhite.tga");
    }
}

void GUIRegisterCards::CheckIndex(int16_t num) const { BKASSERT(num >= 0 && num < NumCards); }

bool GUIRegisterCards::IsCardSelectable(int16_t num) const
{
    // Checks no bounds, so callers pass indices below NumCards.
    return Card[static_cast<size_t>(num)].Enabled && Card[static_cast<size_t>(num)].Visible;
}

// Needs a positive count. All earlier cards are dropped and the storage is refilled with that many
// empty cards.
void GUIRegisterCards::SetMaxCards(int16_t entries)
{
    BKASSERT(entries > 0);
    ClearCards();
    Card.assign(static_cast<size_t>(entries), CARDINFO{});
    MaxCards = entries;
}

void GUIRegisterCards::ClearCards()
{
    NumCards = 0;
    SelectedCard = -1;
}

// Each new card is enabled, visible and selected, so after several AddCard calls the last one
// added is selected. The layout is recomputed each time.
void GUIRegisterCards::AddCard(const String& identifier, const String& caption)
{
    BKASSERT(NumCards < MaxCards);
    CARDINFO& c = Card[static_cast<size_t>(NumCards)];
    c.Identifier = identifier;
    c.Caption = caption;
    c.Enabled = c.Visible = 1;
    SelectedCard = NumCards++;
    UpdateCardLayout();
}

// Selects the first card with that identifier, which must be enabled and visible; an unknown
// identifier is reported as an error.
void GUIRegisterCards::SelectCard(const String& identifier)
{
    for (int16_t id = 0; id < NumCards; ++id) {
        if (Card[static_cast<size_t>(id)].Identifier != identifier)
            continue;
        BKASSERT_TEXT(Card[static_cast<size_t>(id)].Enabled, "Card[id].Enabled");
        BKASSERT_TEXT(Card[static_cast<size_t>(id)].Visible, "Card[id].Visible");
        SelectedCard = id;
        return;
    }
    BKERRORSTRING("Error in BrakkonGUI\nTried to select a non-existing register card!\n", "identifier", identifier);
}

// Tabs run left to right from the current X, each as wide as its caption plus 30, with 3 between
// them. Captions 40 and 60 wide give tabs at X (70 wide) and X+73 (90 wide), 166 in all. Width
// grows to fit but never shrinks, and CardX stays put if the element moves, until this runs again.
void GUIRegisterCards::UpdateCardLayout()
{
    float x = X;
    for (int16_t i = 0; i < NumCards; ++i) {
        CARDINFO& c = Card[static_cast<size_t>(i)];
        c.CardX = x;
        const float w =
            BKRender ? static_cast<float>(static_cast<int16_t>(BKRender->GetTextWidth(c.Caption, TextStyle, 0))) : 0;
        c.CardWidth = w + 30;
        x += c.CardWidth + 3;
    }
    if (x - X > Width)
        Width = x - X;
}

void GUIRegisterCards::SetCardCaption(int16_t num, const String& caption)
{
    CheckIndex(num);
    Card[static_cast<size_t>(num)].Caption = caption;
    UpdateCardLayout();
}

String GUIRegisterCards::GetCardCaption(int16_t num) const
{
    CheckIndex(num);
    return Card[static_cast<size_t>(num)].Caption;
}

void GUIRegisterCards::SetCardEnabled(int16_t num, uint8_t state)
{
    CheckIndex(num);
    Card[static_cast<size_t>(num)].Enabled = state;
    // Disabling or hiding the selected card leaves no card selected.
    if (!state && num == SelectedCard)
        SelectedCard = -1;
}

uint8_t GUIRegisterCards::IsCardEnabled(int16_t num) const
{
    CheckIndex(num);
    return Card[static_cast<size_t>(num)].Enabled;
}

void GUIRegisterCards::SetCardVisible(int16_t num, uint8_t state)
{
    CheckIndex(num);
    Card[static_cast<size_t>(num)].Visible = state;
    if (!state && num == SelectedCard)
        SelectedCard = -1;
}

uint8_t GUIRegisterCards::IsCardVisible(int16_t num) const
{
    CheckIndex(num);
    return Card[static_cast<size_t>(num)].Visible;
}

float GUIRegisterCards::GetCardX(int16_t num) const
{
    CheckIndex(num);
    return Card[static_cast<size_t>(num)].CardX;
}

float GUIRegisterCards::GetCardWidth(int16_t num) const
{
    CheckIndex(num);
    return Card[static_cast<size_t>(num)].CardWidth;
}

void GUIRegisterCards::SetShowFrame(uint8_t state)
{
    BKASSERT(state == 0 || state == 1);
    ShowFrame = state;
}

String GUIRegisterCards::GetSelectedCardIdentifier() const
{
    BKASSERT(SelectedCard != -1);
    return Card[static_cast<size_t>(SelectedCard)].Identifier;
}

// With no selection the start sits one past the end, so the first step lands on the last card
// going left or on the first going right. At most NumCards cards are tried, with wrap-around; from
// card 2 of 3, a right step reaches card 0.
void GUIRegisterCards::Step(int direction)
{
    int16_t card = SelectedCard;
    if (card == -1)
        card = direction < 0 ? NumCards : -1;
    for (int16_t tries = 0; tries < NumCards; ++tries) {
        card = static_cast<int16_t>(card + direction);
        if (card < 0)
            card = static_cast<int16_t>(NumCards - 1);
        if (card >= NumCards)
            card = 0;
        if (IsCardSelectable(card)) {
            SelectedCard = card;
            return;
        }
    }
}

// Left and right step through the cards, and a click selects the tab under the mouse. With at
// least one card, a click that changes nothing has its clicks and Return consumed. It then returns
// before the object function, the sound and the final consume.
void GUIRegisterCards::ProcessMessage(int8_t msg)
{
    BKASSERT(msg >= MSG_INIT && msg <= MSG_DESTROY);
    const int16_t old = SelectedCard;
    ControllerInterface* in = BKControl;
    if (in && NumCards > 0) {
        if (msg == MSG_INPUT) {
            if (in->IsInputDown(GUIKey::Left) || in->IsInputDown(GUIKey::StickLeft)) {
                in->ReleaseInput(in->GetLastInput());
                Step(-1);
            } else if (in->IsInputDown(GUIKey::Right) || in->IsInputDown(GUIKey::StickRight)) {
                in->ReleaseInput(in->GetLastInput());
                Step(+1);
            }
        } else if (msg == MSG_ACTIVATE) {
            const float mx = in->GetMouseX(), my = in->GetMouseY();
            for (int16_t i = 0; i < NumCards; ++i) {
                const CARDINFO& c = Card[static_cast<size_t>(i)];
                // A tab is hit only within the 15 pixel strip from Y down.
                if (IsCardSelectable(i) && c.CardX <= mx && mx < c.CardX + c.CardWidth && Y <= my && my < Y + 15)
                    SelectedCard = i;
            }
            if (SelectedCard == old) {
                in->ConsumeLeftClick();
                in->ConsumeRightClick();
                in->ReleaseInput(GUIKey::Return);
                return;
            }
        }
    }
    CallObjectFunction(msg);
    if (SelectedCard != old)
        GUIPlaySound(GUISOUND_CHOOSE);
    if (msg == MSG_ACTIVATE && in)
        ConsumeClicksAndLastInput();
}

// Each visible tab is drawn from three slices of reg.tga with 15 pixel ends: slices 1 to 3 for the
// selected tab of an enabled element, 4 to 6 otherwise. A disabled tab sits 4 pixels lower and a
// selected one 4 pixels higher. A disabled element dims every tab.
void GUIRegisterCards::Render(uint8_t hasfocus, uint8_t hovered, uint8_t inactivegroup)
{
    GUIBaseObject::Render(hasfocus, hovered, inactivegroup);
    if (IsClippedAway())
        return;
    for (int16_t i = 0; i < NumCards; ++i) {
        const CARDINFO& c = Card[static_cast<size_t>(i)];
        if (!c.Visible)
            continue;
        float a = GetDrawAlpha();
        uint32_t p = 0xABABAB, t = 0x313131;
        float top = Y;
        const float bottom = Y + 15;
        if (!c.Enabled) {
            // A disabled tab takes its alpha from ClipAlpha rather than from GetDrawAlpha.
            a = 0.4f * ClipAlpha;
            p = 0x222222;
            t = 0x646464;
            top = Y + 4;
        }
        if (!Enabled) {
            a *= 0.4f;
            p = 0x333333;
            t = 0x646464;
        }
        const bool selected = i == SelectedCard;
        if (selected) {
            top -= 4;
            p = hasfocus ? 0xE0E0E0 : 0xFFFFFF;
            t = 0x000000;
        }
        const bool selectedLook = selected && Enabled;
        const uint8_t left = selectedLook ? 1 : 4, right = selectedLook ? 2 : 5, middle = selectedLook ? 3 : 6;
        BKRender->RenderBBM("intrface/reg.tga", left, c.CardX, top, c.CardX + 15, bottom, a, 1, p);
        BKRender->RenderBBM("intrface/reg.tga", middle, c.CardX + 15, top, c.CardX + c.CardWidth - 15, bottom, a, 1, p);
        BKRender->RenderBBM("intrface/reg.tga", right, c.CardX + c.CardWidth - 15, top, c.CardX + c.CardWidth, bottom,
                            a, 1, p);
        BKRender->DisplayText(0, c.CardX + 15, c.Enabled ? top + 5 : top + 3, c.Caption.c_str(), t, a, 1);
    }
    // The frame goes below the tabs. X, Y and Height are shifted for GUIFrame::Render, which draws
    // without focus or hover. They are then restored along with Highlight, so the element's own
    // geometry is unchanged afterwards.
    if (ShowFrame) {
        const float sx = X, sy = Y, sh = Height, highlight = Highlight;
        X -= 15;
        Y += 15;
        Height -= 15;
        GUIFrame::Render(0, 0, inactivegroup);
        X = sx, Y = sy, Height = sh, Highlight = highlight;
    }
}
