#pragma once
// The toolkit's common drawing routines: the button plate, the key hints of the
// bottom bar, the arrow, the nine-piece frame, the blind strips and the page
// caption. All need an open scene and referenced textures.

#include <cstdint>

void DrawButtonPlate(uint8_t highlighted, float size, float cx, float cy, float w, float h, const char* text,
                     float alpha, float t);
void DrawKeyHintAccept(uint8_t highlighted, const char* text, float alpha);
void DrawKeyHintBack(uint8_t highlighted, const char* text, float alpha);
void DrawKeyHintSpecial1(uint8_t highlighted, const char* text, float alpha);
void DrawKeyHintSpecial2(uint8_t highlighted, const char* text, float alpha);
void DrawKeyHintSpecial3(uint8_t highlighted, const char* text, float alpha);
void DrawArrow(uint8_t highlighted, float cx, float cy, float angle, float size, float alpha, float t);
void DrawHudFrame(float x1, float y1, float x2, float y2, float alpha, float t);
void DrawBlindStrips(float top, float bottom, uint8_t withTopBlind, uint8_t withoutHeaderBar, float alpha, float t);
void DrawPageCaption(uint8_t rightAligned, float y, const char* text, float alpha, float t);
