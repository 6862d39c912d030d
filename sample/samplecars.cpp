// The cars of the sample game folder: two of the game's own cars and one
// add-on car installed below TrkData/Cars, Car Keeper's carkeep.cfg, and a car
// package (.bpk) of a second add-on car, written byte by byte as the format
// lays it out.

#include "samplegame.h"

#include "bytewriter.h"
#include "samplefiles.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// A car information file as both of its readers take it: the engine reads the
// body model, material, mass and centre of mass from lines 3 to 7, Car Keeper
// the car's name from line 11, its body model from line 17 and its wheel
// models after "wheel=".
std::string CarInfo(const std::string& nameLine, const std::string& model)
{
    return "# Brakkon car information\r\n"
           "# text after # is a comment\r\n" +
           model + ".p3d\t# the body the engine loads\r\n"
           "CARMETAL\r\n"
           "1150.0\t# mass\r\n"
           "Centre of mass:\r\n"
           "0.0 -0.2 0.1\r\n"
           "Power=210.0\r\n"
           "Drive=RWD\r\n"
           "Gears=5\r\n" +
           nameLine + "\r\n" +
           "Manufacturer=Kestrel Motors\r\n"
           "Year=1998\r\n"
           "Seats=2\r\n"
           "Colour=0xC02020\r\n"
           "[Models]\r\n" +
           model + ".p3d\t# body\r\n" + "wheel=" + model + ".front.p3d\r\n" + "wheel=" + model + ".rear.p3d\r\n" +
           "Wheel=tyre.p3d # shared tyre\r\n"
           "Shadow=shadow.p3d\r\n";
}

// A 24-bit bottom-up bitmap: a gradient of the given colour.
std::vector<uint8_t> PreviewBitmap(int width, int height, uint8_t r, uint8_t g, uint8_t b)
{
    int stride = (width * 3 + 3) / 4 * 4;
    ByteWriter w;
    w.U8('B');
    w.U8('M');
    w.U32(static_cast<uint32_t>(54 + stride * height));
    w.U32(0);
    w.U32(54);
    w.U32(40);
    w.I32(width);
    w.I32(height);
    w.U16(1);
    w.U16(24);
    w.U32(0);
    w.U32(static_cast<uint32_t>(stride * height));
    w.I32(2835);
    w.I32(2835);
    w.U32(0);
    w.U32(0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int shade = 128 + 127 * x / (width > 1 ? width - 1 : 1);
            w.U8(static_cast<uint8_t>(b * shade / 255));
            w.U8(static_cast<uint8_t>(g * shade / 255));
            w.U8(static_cast<uint8_t>(r * shade / 255));
        }
        w.Zeros(static_cast<size_t>(stride - width * 3));
    }
    return w.Data();
}

// A 2 x 2 uncompressed true-colour TGA.
std::vector<uint8_t> TinyTga(uint8_t r, uint8_t g, uint8_t b)
{
    ByteWriter w;
    w.U8(0);
    w.U8(0);
    w.U8(2);
    w.Zeros(5);
    w.U16(0);
    w.U16(0);
    w.U16(2);
    w.U16(2);
    w.U8(24);
    w.U8(0);
    for (int i = 0; i < 4; ++i) {
        w.U8(b);
        w.U8(g);
        w.U8(r);
    }
    return w.Data();
}

struct PackageFile {
    std::string name;  // '\' as separator
    uint8_t kind;      // 0 car folder, 1 game folder
    std::vector<uint8_t> data;
};

// The package layout: count, 272-byte entries, then 1024-byte chunks per file.
std::vector<uint8_t> CarPackageBytes(const std::vector<PackageFile>& files)
{
    ByteWriter w;
    w.I32(static_cast<int32_t>(files.size()));
    size_t offset = 4 + 272 * files.size();
    for (const PackageFile& f : files) {
        w.FixedString(f.name, 260);
        w.U8(f.kind);
        w.Zeros(3);
        w.I32(static_cast<int32_t>(f.data.size()));
        w.I32(static_cast<int32_t>(offset));
        offset += 1024 * (f.data.size() / 1024 + 1);
    }
    for (const PackageFile& f : files) {
        w.Bytes(f.data.data(), f.data.size());
        w.Zeros(1024 - f.data.size() % 1024);
    }
    return w.Data();
}

}  // namespace

std::string WriteSampleCars(const std::string& root)
{
    const std::string cars = root + "/TrkData/Cars/";
    for (const char* folder : {"bandit", "cobra"}) {
        std::string nameLine = std::string("$ID trkdata/cars/") + folder + "/carinfo.bca CarInfo.Name";
        SaveSampleText(cars + folder + "/carinfo.bca", CarInfo(nameLine, folder));
    }
    SaveSampleText(cars + "cobra/version.txt", "1.1\r\n");

    const std::string redWing = cars + "red_wing_(1_2)/";
    SaveSampleText(redWing + "carinfo.bca", CarInfo("Red Wing      # shown in the car list", "red_wing_(1_2)"));
    SaveSampleText(redWing + "version.txt", "1.2\r\nA light stunt car\r\nfor the desert tracks.\r\n");
    SaveSampleFile(redWing + "preview.bmp", PreviewBitmap(32, 24, 200, 32, 32));
    SaveSampleFile(redWing + "textures/redwing.tga", TinyTga(200, 32, 32));

    const std::string program = root + "/Tools/CarKeeper";
    SaveSampleText(program + "/carkeep.cfg", SampleAbsolutePath(root));

    std::vector<uint8_t> engineSound(1500);
    for (size_t i = 0; i < engineSound.size(); ++i)
        engineSound[i] = static_cast<uint8_t>(i * 7);
    std::vector<PackageFile> files = {
        {"carinfo.bca", 0, Bytes(CarInfo("Blue Streak", "bluestreak"))},
        {"preview.bmp", 0, PreviewBitmap(48, 36, 32, 64, 220)},
        {"textures\\bluestreak.tga", 0, TinyTga(32, 64, 220)},
        {"version.txt", 0, Bytes("2.0\r\nFast on the straights.\r\n")},
        {"Sounds\\bluestreak\\engine.raw", 1, engineSound},
    };
    const std::string package = program + "/bluestreak.bpk";
    SaveSampleFile(package, CarPackageBytes(files));
    return package;
}
