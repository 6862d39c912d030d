#pragma once
// Small video files for the video player's tests, written with libavformat
// and libavcodec: MPEG-4 in AVI, one solid colour per picture.

#include <cstdint>
#include <string>
#include <vector>

// Writes width x height pictures at `rate` pictures a second, picture i in
// colours[i] (0xRRGGBB); false with the reason in error.
bool WriteTestVideo(const std::string& path, int width, int height, int rate, const std::vector<uint32_t>& colours,
                    std::string& error);
