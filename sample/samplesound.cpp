// The sample game's sounds, music, settings and times of day: short WAV
// sounds made from sine tones, Ogg music and voice tracks, sounddx.cfg and
// contrldx.cfg with the programs' start values, and three ambience files with
// their sky pictures.

#include "samplefiles.h"
#include "samplegame.h"

#include "audiowrite.h"
#include "bytewriter.h"
#include "filesave.h"
#include "nativepath.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace {

// The folder under parent named `name` in any case (the tree writes "Sounds").
std::string Folder(const std::string& parent, const std::string& name)
{
    // A folder whose name differs only in case is reused. For example, an existing "sounds" folder
    // is returned as root + "/sounds". Only when none matches is the folder made with the spelling
    // given.
    for (const std::string& entry : ListDirectory(parent))
        if (SameNameIgnoringCase(entry, name) && IsDirectory(parent + "/" + entry))
            return parent + "/" + entry;
    MakeSampleFolder(parent + "/" + name);
    return parent + "/" + name;
}

// Every tone uses amplitude 12000, within the 16-bit sample range.
std::vector<int16_t> Tone(double hz, double seconds, int rate, int channels)
{
    return SampleTone(hz, seconds, 12000, rate, channels);
}

void WriteWave(const std::string& path, const std::vector<int16_t>& samples, int rate, int channels)
{
    SaveSampleFile(path, SampleWaveBytes(samples, rate, channels));
}

// The parent folder is made first. The music is mono at 22050 Hz, and a failed write throws with
// WriteOggVorbisFile's error text.
void WriteOgg(const std::string& path, double hz, double seconds)
{
    MakeSampleFolder(std::filesystem::path(path).parent_path().string());
    std::string error;
    if (!WriteOggVorbisFile(path, Tone(hz, seconds, 22050, 1), 1, 22050, error))
        throw std::runtime_error(error);
}

// An uncompressed 32-bit TGA of one colour.
void WriteSky(const std::string& path, uint32_t argb)
{
    // Writes the 18-byte TGA header: no id and no colour map, image type 2 (uncompressed true
    // colour), nine zero bytes for the colour map fields and origin, a width and height of 32, and
    // 32 bits a pixel. Descriptor 0x28 gives 8 alpha bits with the top-left origin flag. The 32 x
    // 32 pixels of the one colour follow.
    ByteWriter w;
    w.Zeros(2);
    w.U8(2);
    w.Zeros(9);
    w.U16(32);
    w.U16(32);
    w.U8(32);
    w.U8(0x28);
    for (int i = 0; i < 32 * 32; ++i)
        w.U32(argb);
    SaveSampleFile(path, w.Data());
}

// One time of day: File is the .amb name, Name and Sky become the file's second and third lines,
// and ColorMap picks the colour-map block over the gamma-ramp block.
struct SampleAmbience {
    const char* File;
    const char* Name;
    const char* Sky;
    const char* Colors;  // lines 4 to 12 after the first two
    bool ColorMap;
};

// The lines are assembled in a fixed order. Colors is appended as given, so it must end in "\r\n"
// for the sun line to start on a line of its own.
std::string AmbienceText(const SampleAmbience& a)
{
    std::string t;
    t += "# Brakkon time of day\r\n";
    t += std::string(a.Name) + "\r\n";
    t += std::string(a.Sky) + "\r\n";
    t += a.Colors;
    t += "0.2 -1.0 0.3\t\t# sun position\r\n";
    t += "16\t\t\t# sun rotation\r\n";
    t += "1.0 1.02 1.0 0.98\t# gamma scale and exponents\r\n";
    t += "1\t\t\t# gamma texture\r\n";
    t += "128 128 128\r\n0.3\r\n0.8\r\n";
    // With a colour map, a count of 3 is followed by three lines of mappings. Otherwise a
    // gamma-ramp block of four lines is written in its place.
    if (a.ColorMap) {
        t += "use_colormap\r\n3\r\n";
        t += "0->0 128->120 255->255\r\n0->0 128->128 255->255\r\n0->0 128->136 255->255\r\n";
    } else {
        t += "use_gammaramp\r\n1.0 1.0 1.0 0.5 0.5 1.2\r\n0.9 0.8 0.7\r\n1\r\n";
    }
    t += "150 170 180\t\t# fog colour 1\r\n";
    t += "0.5 0.002 120 130 150\t# fog 1, fog colour 2\r\n";
    t += "0.25 0.004 haze\t\t# fog 2, extra name\r\n";
    t += "0.4 -1.0 0.2\t\t# specular direction\r\n";
    t += "255 250 230\t\t# specular colour 2\r\n";
    t += "0.5 1.5 200 200 200\t# specular floats, last colour\r\n";
    t += "0.7\t\t\t# last value\r\n";
    t += "0.25 1.5 1.25\r\n";
    return t;
}

// The pictures day.tga, even.tga and morn.tga written by WriteSampleSound carry the same base
// names as these Sky entries.
const SampleAmbience SAMPLE_AMBIENCES[] = {
    {"day.amb", "Bright day", "ambience/day",
     "253 253 213\r\n0.8\r\n0.5\r\n240 202 110\r\n24 38 0\r\n0 0 0\r\n225 210 123\r\n128 128 128\r\n128 128 128\r\n",
     false},
    {"even.amb", "Evening", "ambience/even",
     "255 180 120\r\n0.6\r\n0.4\r\n200 150 120\r\n30 20 10\r\n10 10 10\r\n255 200 150\r\n110 100 90\r\n120 110 "
     "100\r\n",
     true},
    {"morn.amb", "Morning", "ambience/morn",
     "230 230 255\r\n0.7\r\n0.45\r\n180 200 240\r\n20 30 20\r\n5 5 5\r\n200 210 255\r\n120 120 130\r\n125 125 "
     "135\r\n",
     false},
};

// Eight single bytes, then three null-terminated strings.
std::vector<uint8_t> SoundSettingsDefaults()
{
    ByteWriter w;
    for (uint8_t b : {55, 1, 100, 80, 60, 80, 1, 50})
        w.U8(b);
    w.CString("ALL");
    w.CString("ALL");
    w.CString("NONE");
    return w.Data();
}

// Writes one byte, a float and four 16-bit values, then four blocks. Block 0 carries the keys
// table and blocks 1 to 3 the pads table. Each block is 19 bytes of fields plus 19 16-bit codes,
// 57 bytes, so the file is 13 + 4 * 57 = 241 bytes.
std::vector<uint8_t> ControlSettingsDefaults()
{
    const int16_t keys[19] = {200, 203, 205, 208, 57, 47, 19, 48, 49, 0, 46, 15, 45, 0, 0, 0, 35, 211, 209};
    const int16_t pads[19] = {223, 234, 235, 222, 224, 227, 230, 228, 229, 0, 225, 226, 45, 0, 0, 0, 35, 211, 209};
    ByteWriter w;
    w.I8(0);
    w.F32(1.0f);
    w.I16(0);
    w.I16(640);
    w.I16(0);
    w.I16(480);
    for (int c = 0; c < 4; ++c) {
        const bool controller = c > 0;
        w.I32(controller ? 1 : 0);
        w.I8(controller ? 50 : 0);
        w.I32(0);
        w.I8(100);
        w.F32(1.0f);
        w.I8(controller ? 10 : 0);
        w.F32(controller ? 0.75f : 1.0f);
        for (int16_t b : controller ? pads : keys)
            w.I16(b);
    }
    return w.Data();
}

}  // namespace

// These return the same bytes that WriteSampleSound saves as sounddx.cfg and contrldx.cfg.
std::vector<uint8_t> SampleSoundSettings() { return SoundSettingsDefaults(); }
std::vector<uint8_t> SampleControlSettings() { return ControlSettingsDefaults(); }

void WriteSampleSound(const std::string& root)
{
    // Going through Folder reuses Sounds, Music, Textures and Ambience folders that already exist
    // in another case.
    const std::string sounds = Folder(root, "Sounds");
    WriteWave(sounds + "/fireeffects/flames.wav", Tone(220, 0.25, 22050, 1), 22050, 1);
    WriteWave(sounds + "/fireeffects/flames2.wav", Tone(180, 0.1, 22050, 1), 22050, 1);
    WriteWave(sounds + "/explosions/explo1.wav", Tone(90, 0.2, 44100, 1), 44100, 1);
    WriteWave(sounds + "/interface/click_stereo.wav", Tone(880, 0.05, 44100, 2), 44100, 2);
    const std::string music = Folder(sounds, "Music");
    WriteOgg(music + "/rock/my_best_song.ogg", 330, 0.3);
    WriteOgg(music + "/rock/theme.ogg", 440, 0.3);
    SaveSampleText(music + "/rock/readme.txt", "Sample music of the mod kit.\r\n");
    WriteOgg(music + "/career/career_theme.ogg", 262, 0.3);
    // The voice track goes under Sounds directly, not under Music.
    WriteOgg(sounds + "/voice/intro/welcome.ogg", 500, 0.2);
    SaveSampleFile(root + "/sounddx.cfg", SoundSettingsDefaults());
    SaveSampleFile(root + "/contrldx.cfg", ControlSettingsDefaults());
    const std::string textures = Folder(root, "Textures");
    const std::string ambience = Folder(textures, "Ambience");
    for (const SampleAmbience& a : SAMPLE_AMBIENCES)
        SaveSampleText(ambience + "/" + a.File, AmbienceText(a));
    WriteSky(ambience + "/day.tga", 0xFF6090E0);
    WriteSky(ambience + "/dayh.tga", 0xFFFFFFF0);
    WriteSky(ambience + "/even.tga", 0xFFC07040);
    WriteSky(ambience + "/evenh.tga", 0xFFFFD0A0);
    WriteSky(ambience + "/morn.tga", 0xFFA0B0E0);
    WriteSky(ambience + "/mornh.tga", 0xFFF0F0FF);
}
