#pragma once
// A modeller host's installation (the settings file naming its folder, with a
// "filters" folder), a sample game folder, and the plug-in loaded by path the
// way the host loads it, with a window that records message boxes.

#include "filterhost.h"
#include "folderbrowser.h"
#include "p3dmanag2.h"
#include "scratchdir.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

class FilterTest : public ::testing::Test {
protected:
    FilterTest();
    ~FilterTest() override;

    // settings.ini with the given text.
    void WriteSettings(const std::string& text);
    // settings.ini naming hostFolder as the modeller's folder.
    void UseHost();
    // p3d.cfg naming the game folder.
    void StoreGameFolder();

    int32_t DoImport(const std::string& file);
    int32_t DoExport(const std::string& file, uint32_t check = 1);

    // The texts of the boxes shown so far.
    std::vector<std::string> BoxTexts() const;

    ScratchDir dir;
    std::string hostFolder;  // the modeller's folder, with "filters"
    std::string gameFolder;  // the sample game
    FilterPlugin plugin{MODELFILTER_PATH};
    RecordingWindow window;
    tObjectSet objects;
    CDirect3D direct3d;

    // What the folder browser answers, and how often it was shown.
    static std::string picked;
    static int pickCount;
    static std::string pickTitle;
    static std::string PickStub(HWND owner, const std::string& title);

private:
    FolderBrowser previousBrowser_;
};

// Models for the tests, built in the P3D library's tables.
struct TestFace {
    const char* texture;
    uint8_t kind;
};

// Clears the tables.
void ResetModel();
// Adds a mesh: a box of 8 vertices centred on the origin with half sizes hx, hy,
// hz, and one triangle a face with the texture and kind (corners 0-1-2, 1-3-2, ...).
void AddBoxMesh(const char* name, int32_t flags, P3DPOSITION pos, float hx, float hy, float hz,
                std::initializer_list<TestFace> faces);
// The P3D bytes of the tables, and the same written to a file.
std::vector<uint8_t> ModelBytes();
std::vector<uint8_t> WriteModel(const std::string& path);

std::vector<uint8_t> ReadBytes(const std::string& path);

// Adds a host object with vertices and faces (material -1) to the set.
void AddHostObject(tObjectSet& objects, const char* name, std::initializer_list<tVertex> vertices,
                   std::initializer_list<tFace> faces);
