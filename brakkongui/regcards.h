#pragma once
// GUIRegisterCards: a row of register cards (tabs) with an optional frame
// below them; left/right step through the cards with wrap-around, a click on a
// tab selects it.

#include <vector>

#include "frame.h"

struct CARDINFO {
    String Identifier;
    String Caption;
    uint8_t Enabled = 0;
    uint8_t Visible = 0;
    float CardX = 0;
    float CardWidth = 0;
};

class GUIRegisterCards : public GUIFrame {
public:
    GUIRegisterCards(GUIBaseObject* previous, const String& name, uint64_t style, const String& group, float x, float y,
                     const String& text, GUIObjectFunction function);
    ~GUIRegisterCards() override;
    void ProcessMessage(int8_t msg) override;
    void Render(uint8_t hasfocus, uint8_t hovered, uint8_t inactivegroup) override;

    void SetMaxCards(int16_t entries);
    void ClearCards();
    void AddCard(const String& identifier, const String& caption);
    void SelectCard(const String& identifier);
    void UpdateCardLayout();
    void SetCardCaption(int16_t num, const String& caption);
    String GetCardCaption(int16_t num) const;
    void SetCardEnabled(int16_t num, uint8_t state);
    uint8_t IsCardEnabled(int16_t num) const;
    void SetCardVisible(int16_t num, uint8_t state);
    uint8_t IsCardVisible(int16_t num) const;
    float GetCardX(int16_t num) const;
    float GetCardWidth(int16_t num) const;
    void SetShowFrame(uint8_t state);
    uint8_t GetShowFrame() const { return ShowFrame; }
    String GetSelectedCardIdentifier() const;
    int16_t GetSelectedCard() const { return SelectedCard; }
    int16_t GetNumCards() const { return NumCards; }
    int16_t GetMaxCards() const { return MaxCards; }

private:
    void CheckIndex(int16_t num) const;
    bool IsCardSelectable(int16_t num) const;
    // One step left (-1) or right (+1) to the next enabled, visible card; stays when there is none.
    void Step(int direction);

    int16_t MaxCards = 0;
    int16_t NumCards = 0;
    std::vector<CARDINFO> Card;
    int16_t SelectedCard = -1;
    uint8_t ShowFrame = 1;
};
