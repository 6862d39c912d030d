// tileview's rebuilds: the tile made again for another time of day or another
// specular quality.
#include <ctime>

#include "ambsys.h"
#include "controlinterface.h"
#include "engine.h"
#include "fieldobject.h"
#include "logfile.h"
#include "p3dcache.h"
#include "random.h"
#include "renderoptions.h"
#include "sunflare.h"
#include "tileview.h"
#include "timer.h"
#include "world.h"

namespace {

constexpr int16_t KEY_S = 31;
constexpr int16_t KEY_X = 45;
constexpr unsigned int RESEED_RANGE = 1000;

// Each row maps a mood file to the next: day to even to morn and back to day. NextMoodFile leaves
// any other name unchanged.
constexpr const char* MOOD_CYCLE[][2] = {
    {"day.amb", "even.amb"},
    {"even.amb", "morn.amb"},
    {"morn.amb", "day.amb"},
};

constexpr const char* SPECULAR_NAMES[] = {"OFF", "LOW", "MEDIUM", "HIGH", "ULTRA"};

// Deletes the tile and the flare, evicts the tile's model from the model cache
// (so that the next construction reads the model file again) and clears the world.
void RemoveTileAndFlare()
{
    BKWorld->DeleteObject(TILE_OBJECT_NAME, true);
    BKWorld->DeleteObject(TILE_FLARE_NAME, true);
    TileView.Tile = nullptr;
    BKWorld->P3DCache->RemoveModelFromCache(TileModelName.c_str());
    BKWorld->ClearWorld();
}

}  // namespace

String NextMoodFile(const String& mood)
{
    for (const auto& step : MOOD_CYCLE)
        if (mood == step[0])
            return step[1];
    return mood;
}

uint8_t NextSpecularQuality(uint8_t quality)
{
    // Wraps round: ULTRA, or any value above it, goes back to OFF.
    return quality >= SPECULAR_ULTRA ? SPECULAR_OFF : static_cast<uint8_t>(quality + 1);
}

String SpecularQualityLine(uint8_t quality)
{
    // A value beyond ULTRA shows the name at index SPECULAR_OFF instead of reading past the table.
    return String("Specular = ") + SPECULAR_NAMES[quality <= SPECULAR_ULTRA ? quality : SPECULAR_OFF];
}

void CreateViewerTile()
{
    TileView.Tile = new BK3DFIELDOBJECT(TILE_OBJECT_NAME, TileView.TilePath, 0, 0, 0, 0, 0.0f, 0.0f);
}

void ChangeMoodAndRebuild()
{
    MoodFile = NextMoodFile(MoodFile);
    BKControl->ReleaseInput(KEY_X);
    // Taken before RemoveTileAndFlare, which clears TileView.Tile and evicts the model named by
    // TileModelName.
    TileModelName = TileView.Tile->GetP3DFileName();
    // The ambience and gamma change before the tile is rebuilt, so the new tile and its lighting
    // update come after the mood switch.
    TileView.Ambience->ChooseAmbience(MoodFile);
    BKRender->SetGammaRamp();
    RemoveTileAndFlare();
    CreateViewerTile();
    TileView.Tile->MarkMoved();
    TileView.Tile->UpdateLighting(true);
    // Created under TILE_FLARE_NAME, the name the next RemoveTileAndFlare deletes.
    new SUNFLARE(TILE_FLARE_NAME);
    SystemTimer->GetElapsedSeconds();
}

void ChangeSpecularAndRebuild()
{
    const uint8_t quality = NextSpecularQuality(BKRender->GetSpecularQuality());
    BKRender->SetSpecularQuality(quality);
    if (BKLog)
        BKLog->AddScreenLine(SpecularQualityLine(quality), SPECULAR_LINE_COLOR);
    BKControl->ReleaseInput(KEY_S);
    TileModelName = TileView.Tile->GetP3DFileName();
    RemoveTileAndFlare();
    // Reseeds with the clock's seconds modulo 1000 before the tile is created; a clock value of
    // 12345 gives seed 345.
    BKsrand(static_cast<unsigned int>(time(nullptr) % RESEED_RANGE));
    CreateViewerTile();
    TileView.Tile->ReshadeFieldObject();
    new SUNFLARE(TILE_FLARE_NAME);
    BKWorld->UpdateDynamicObjects();
    SystemTimer->GetElapsedSeconds();
}
