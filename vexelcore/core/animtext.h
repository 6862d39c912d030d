#pragma once
// Texts, numbers and pictures drawn with animations that follow the time t
// since they appeared: letters dropping in one by one, pulsing, blinking,
// pop-in zooms with a white flash, slides in from and out to the side, fades.

#include <cstdint>

#include "bkstring.h"

// Letters whose animation values are kept without growing (longer texts grow them).
constexpr int ANIMTEXT_MAX_LETTERS = 1024;
constexpr size_t ANIMVALUE_BUFFER_SIZE = 256;

float PulseFactor(int mode, float t);
void DrawAnimatedText(uint16_t flags, uint8_t alignX, uint8_t alignY, int8_t font, float size, float x, float y,
                      const char* text, uint32_t color, float alpha, float t, float duration, float lineSpacing);
void DrawAnimatedValue(uint16_t flags, uint8_t alignX, uint8_t alignY, int8_t font, float size, float x, float y,
                       float value, uint32_t color, float alpha, float ignored, float t, float duration);
void DrawAnimatedPicture(uint16_t flags, const String& texture, uint8_t stage, float x, float y, float halfWidth,
                         float halfHeight, float angle, float u1, float v1, float u2, float v2, uint32_t color,
                         float alpha, float t, float duration);
void DrawFraction(int first, int second, uint16_t flags, int8_t font, float size, float x, float y, uint32_t firstColor,
                  uint32_t secondColor, float alpha, float t);
