/*
 * Encodes interleaved 16-bit samples as Ogg Vorbis into a byte vector through libsndfile's virtual
 * I/O, then passes the finished bytes to SaveFileWhole. The memory callbacks act as a file: one
 * MemoryFile holds the bytes and a position that seek, read, write and tell all move. Nothing
 * reaches the path unless encoding and closing both succeed.
 */
#include "audiowrite.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

#include "filesave.h"

namespace {

// The encoder writes into memory; the bytes are then saved like every other
// file (whole, and only where a file may be replaced).
struct MemoryFile {
    std::vector<uint8_t> bytes;
    sf_count_t position = 0;
};

sf_count_t MemoryLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size()); }

sf_count_t MemorySeek(sf_count_t offset, int whence, void* user)
{
    MemoryFile& f = *static_cast<MemoryFile*>(user);
    // A target before the start is refused with -1; one past the end is kept, and a later write
    // fills the gap with zeros.
    const sf_count_t base = whence == SEEK_CUR ? f.position : whence == SEEK_END ? MemoryLength(user) : 0;
    if (base + offset < 0)
        return -1;
    f.position = base + offset;
    return f.position;
}

sf_count_t MemoryRead(void* data, sf_count_t count, void* user)
{
    MemoryFile& f = *static_cast<MemoryFile*>(user);
    // Clamped to the bytes left; the outer max gives 0 when the position lies past the end.
    const sf_count_t n = std::max<sf_count_t>(0, std::min(count, MemoryLength(user) - f.position));
    if (n > 0)
        std::memcpy(data, f.bytes.data() + f.position, static_cast<size_t>(n));
    f.position += n;
    return n;
}

sf_count_t MemoryWrite(const void* data, sf_count_t count, void* user)
{
    MemoryFile& f = *static_cast<MemoryFile*>(user);
    const size_t end = static_cast<size_t>(f.position + count);
    if (end > f.bytes.size())
        f.bytes.resize(end);
    std::memcpy(f.bytes.data() + f.position, data, static_cast<size_t>(count));
    f.position += count;
    return count;
}

sf_count_t MemoryTell(void* user) { return static_cast<MemoryFile*>(user)->position; }

}  // namespace

bool WriteOggVorbisFile(const std::string& path, const std::vector<int16_t>& samples, int channels, int rate,
                        std::string& error)
{
    SF_VIRTUAL_IO io{MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
    MemoryFile memory;
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &memory);
    if (!file) {
        error = path + ": " + sf_strerror(nullptr);
        return false;
    }
    // A trailing partial frame is not written: 5 stereo samples give 2 frames.
    const sf_count_t frames = static_cast<sf_count_t>(samples.size() / channels);
    const bool written = sf_writef_short(file, samples.data(), frames) == frames;
    // The file is closed even after a short write so the handle is released; either failure leaves
    // nothing saved.
    if (sf_close(file) != 0 || !written) {
        error = path + ": could not be written";
        return false;
    }
    return SaveFileWhole(path, memory.bytes, error);
}
