#include "audiowrite.h"

#include <sndfile.h>

#include <cstdio>
#include <filesystem>

#include "nativepath.h"

bool WriteOggVorbisFile(const std::string& path, const std::vector<int16_t>& samples, int channels, int rate,
                        std::string& error)
{
    const std::string temporary = path + ".tmp";
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open(temporary.c_str(), SFM_WRITE, &info);
    if (!file) {
        error = path + ": " + sf_strerror(nullptr);
        return false;
    }
    const sf_count_t frames = static_cast<sf_count_t>(samples.size() / channels);
    const bool written = sf_writef_short(file, samples.data(), frames) == frames;
    sf_close(file);
    std::error_code ec;
    if (written)
        std::filesystem::rename(temporary, path, ec);
    ForgetFolderListing(path);
    if (!written || ec) {
        std::remove(temporary.c_str());
        error = path + ": could not be written";
        return false;
    }
    return true;
}
