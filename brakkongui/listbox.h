#pragma once
// GUIListBox: a framed, scrollable list of text entries with one selected
// entry, optionally kept sorted; driven by the up/down keys, Home, End, the
// page keys, the wheel, typed letters, row clicks and its scroll bar.

#include <vector>

#include "frame.h"

struct LBENTRY {
    String Text;
    String DisplayText;
    uint32_t EntryColor = 0xBBBBBB;
    uint32_t Data = 0;
};

// Draws extra content in a row: (list box, entry, selected, x1, y1, x2, y2, colour, alpha, data).
using GUIListBoxRenderFunction = void (*)(GUIBaseObject* list, int16_t entry, uint8_t selected, float x1, float y1,
                                          float x2, float y2, uint32_t color, float alpha, uint32_t data);

class GUIListBox : public GUIFrame {
public:
    GUIListBox(GUIBaseObject* previous, const String& name, uint64_t style, const String& group, float x, float y,
               const String& text, GUIObjectFunction function);
    ~GUIListBox() override;
    void ProcessMessage(int8_t msg) override;
    void Render(uint8_t hasfocus, uint8_t hovered, uint8_t inactivegroup) override;

    void SetMaxEntries(int16_t entries);
    void Clear();
    void SetSort(uint8_t sort);
    void AddEntry(const String& text, uint32_t data);
    void RemoveEntry(const String& text);
    void MoveEntryToTop(int16_t num);
    void MoveEntryToBottom(int16_t num);
    void SetEntryText(int16_t entry, const String& text);
    void SetEntryColor(int16_t entry, uint32_t color);
    String GetEntryText(int16_t entry) const;
    uint32_t GetEntryColor(int16_t entry) const;
    uint32_t GetEntryData(int16_t entry) const;
    int16_t GetSelectedEntry() const { return SelectedEntry; }
    int16_t GetNumEntries() const { return NumEntries; }
    int16_t GetMaxEntries() const { return MaxEntries; }
    uint8_t GetSort() const { return Sort; }
    int16_t GetFirstVisible() const { return FirstVisible; }
    int16_t GetVisibleRows() const { return VisibleRows; }
    String GetSelectedText() const;
    void SelectEntry(int16_t num);
    void SelectEntryByText(const String& text);
    bool SelectByLetter(char c);
    bool HasEntry(const String& text, uint8_t ignoreCase) const;
    void SetCustomRenderFunction(GUIListBoxRenderFunction func);

private:
    void UpdateVisibleRows();
    void ScrollSelectionToBottomRow();
    String ShortenedText(const String& text) const;
    void HandleInput(int16_t last);
    // true when an arrow click was handed on as an input message.
    bool HandleActivate(bool upArrow, bool downArrow);

    int16_t MaxEntries = 0;
    int16_t NumEntries = 0;
    std::vector<LBENTRY> Entries;
    uint8_t Sort = 1;
    int16_t SelectedEntry = 0;
    float RowHeight = 16;
    uint8_t EntryFont = 4;
    float EntryTextSize = 0;
    int16_t FirstVisible = 0;
    int16_t VisibleRows = 0;
    uint8_t ScrollBarShown = 0;
    uint8_t DraggingKnob = 0;
    float ScrollBarX = -30;
    float ScrollBarWidth = 15;
    GUIListBoxRenderFunction CustomRenderFunction = nullptr;
};
