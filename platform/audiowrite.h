#pragma once
// Writing compressed audio (Ogg Vorbis through libsndfile), for the sample
// game's music and voice tracks. Written whole or not at all.

#include <cstdint>
#include <string>
#include <vector>

// samples: interleaved 16-bit values of the channels.
bool WriteOggVorbisFile(const std::string& path, const std::vector<int16_t>& samples, int channels, int rate,
                        std::string& error);
