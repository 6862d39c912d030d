// The track picture: rendered from behind the first checkpoint, stored as TGA
// with its shading file, and read from the trailer of a track file.

#include "engine.h"
#include "fatalerror.h"
#include "filesave.h"
#include "filename.h"
#include "bkfileop.h"
#include "handle.h"
#include "logfile.h"
#include "nativepath.h"
#include "path.h"
#include "random.h"
#include "trackcodec.h"
#include "trackfiles.h"
#include "trackobj.h"
#include "world.h"

#include <cmath>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace {

// View range and field of view used only while the picture is rendered; MakeTrackPicture restores
// the previous values afterwards.
constexpr float PICTURE_VIEW_RANGE = 1000.0f;
constexpr float PICTURE_FOV = 60.0f;
constexpr float PICTURE_EYE_HEIGHT = 15.0f;
constexpr float PICTURE_STEP_BACK = 8.0f;
// Content of the shading file written beside the TGA.
constexpr const char* PICTURE_SHADING = "has_alpha\ndisable_mipmapping\nSTANDARD\n";
constexpr const char* PICTURE_TEXTURE = "temp_editor_picture";

// Makes an existing file writable; true when it can be written afterwards.
bool MakeWritable(const std::string& path)
{
    if (!PathExists(path))
        return true;
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR))
        chmod(path.c_str(), st.st_mode | S_IWUSR);
    return IsTrackFileWritable(path);
}

// When aimed, places the camera and points it at target. Each frame gets a random roll from -10 to
// 9.8. The far distance is set from the world's centre and radius only on the first frame. The
// target is then cleared and the sky and world are rendered.
void RenderPictureFrame(const BK3DVECTOR& eye, const BK3DVECTOR& target, bool aimed, bool first)
{
    BK3DCAMERA& camera = BKRender->Camera;
    if (aimed) {
        camera.SetCameraPosition(eye);
        camera.CameraLookAt(target, nullptr);
    }
    camera.SetCameraAngleZ((BKrand() % 100) / 100.0f * 20.0f - 10.0f);
    camera.CameraCut();
    camera.StoreCameraSnapshot();
    if (first && BKWorld)
        BKRender->SetFarDistance(BKWorld->GetWorldCentre(), BKWorld->GetWorldRadius());
    if (RenderDriver.IsSet())
        RenderDriver->ClearTarget(0, 1, 0.0f, 0.0f, 0.0f);
    BKRender->BeginScene();
    BKRender->RenderSkyBox();
    if (BKWorld)
        BKWorld->RenderWorld();
    BKRender->EndScene();
    BKRender->UpdateFrameTime();
}

}  // namespace

// With make 0, frees the picture and returns. Otherwise the zeroed pixel buffer is allocated once
// and reused, and the view range and FOV are saved here and restored at the end.
void TRACKOBJECT::MakeTrackPicture(uint8_t make)
{
    if (make == 0) {
        if (HasTrackPicture) {
            delete[] TrackPicture;
            TrackPicture = nullptr;
            HasTrackPicture = 0;
        }
        return;
    }
    // The picture is the engine's view; without a running engine there is none.
    if (!BKRender)
        return;
    if (HasTrackPicture == 0) {
        TrackPicture = new uint32_t[TRACKPICTURE_PIXELS]();
        HasTrackPicture = 1;
    }
    const float keptRange = BKRender->GetViewRange();
    const float keptFov = BKRender->Camera.GetCameraFov();
    BKRender->SetViewRange(PICTURE_VIEW_RANGE);
    BKRender->Camera.SetCameraFov(PICTURE_FOV);
    BKRender->ActivateRenderSettings();

    // Behind the first checkpoint; without checkpoints, over the track's middle
    // looking down the rows.
    BK3DVECTOR eye, dir;
    if (Track.NumCheckpoints > 0) {
        const int cp = Track.Checkpoint[0];
        const TRACKFIELD& F = Track.Field[cp];
        // The checkpoint field's column is cp % NumFieldsX and its row is cp / NumFieldsX, with
        // rows running along negative z. With NumFieldsX 8 and cp 19, that is column 3 and row 2.
        eye = BK3DVECTOR((cp % Track.NumFieldsX) * FIELDSIZE + 10.0f, 0, -(cp / Track.NumFieldsX) * FIELDSIZE - 10.0f);
        eye.y = GetTerrainHeight(eye) + PICTURE_EYE_HEIGHT;
        // Each of the four rotations offsets the eye and looks down at 45 degrees along one axis.
        // A mirrored tile flips only the x of the direction, not the eye offset.
        switch (F.Rot & 3) {
        case 0: dir = BK3DVECTOR(0, -1, 1), eye.z -= 25, eye.x -= 20; break;
        case 1: dir = BK3DVECTOR(1, -1, 0), eye.x -= 25, eye.z += 20; break;
        case 2: dir = BK3DVECTOR(0, -1, -1), eye.z += 25, eye.x += 20; break;
        default: dir = BK3DVECTOR(-1, -1, 0), eye.x += 25, eye.z += 20; break;
        }
        if (F.Mirror == 1)
            dir.x = -dir.x;
    } else {
        // Above the middle of the track's x extent at four times the eye height, looking down
        // along negative z.
        eye = BK3DVECTOR(Track.NumFieldsX * FIELDSIZE * 0.5f, 0, 0);
        eye.y = PICTURE_EYE_HEIGHT * 4;
        dir = BK3DVECTOR(0, -1, -2);
    }
    // The target is taken before the eye steps back. The eye then moves 8 units back along the
    // normalised direction. With dir (0,-1,1), len is about 1.414.
    const BK3DVECTOR target(eye.x + dir.x, eye.y + dir.y, eye.z + dir.z);
    const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
    eye = BK3DVECTOR(eye.x - PICTURE_STEP_BACK * dir.x / len, eye.y - PICTURE_STEP_BACK * dir.y / len,
                     eye.z - PICTURE_STEP_BACK * dir.z / len);

    // Two frames are rendered, and only the second one is grabbed.
    RenderPictureFrame(eye, target, true, true);
    RenderPictureFrame(eye, target, true, false);
    std::vector<uint32_t> grabbed;
    BKRender->GrabScreenImage(TRACKPICTURE_SIZE, TRACKPICTURE_SIZE, 0, 0, 640, 480, grabbed);
    // The grab is copied only when its size matches exactly; otherwise the picture keeps its
    // earlier pixels, which are zeros for a new buffer.
    if (grabbed.size() == static_cast<size_t>(TRACKPICTURE_PIXELS))
        std::memcpy(TrackPicture, grabbed.data(), TRACKPICTURE_BYTES);

    // Stored as the lowercased track name plus .tga under TRKDATA/TRACKS/. The directory is
    // changed and not set back.
    if (BKDir) {
        BKDir->ChangeDir("TRKDATA/TRACKS/");
        StoreTrackPicture(StringToLower(Track.Name) + ".tga", 0);
    }
    BKRender->Camera.SetCameraFov(keptFov);
    BKRender->SetViewRange(keptRange);
    BKRender->ActivateRenderSettings();
}

void TRACKOBJECT::StoreTrackPicture(const String& tgaName, int)
{
    if (!HasTrackPicture || !BKRender)
        return;
    // The picture becomes a texture for the time it is written; the texture's
    // TGA writer stores it (and ends the program when it cannot).
    const int id = BKRender->ReferenceMemoryTexture(PICTURE_TEXTURE, TRACKPICTURE_SIZE, TRACKPICTURE_SIZE,
                                                    reinterpret_cast<const uint8_t*>(TrackPicture), 0);
    // The TGA is written only when its path can be made writable. The shading file goes next to it
    // with the extension tex, and a failure there is only logged. The texture is dereferenced in
    // every case.
    if (MakeWritable(ResolvePath(tgaName))) {
        BKRender->GetTextureEntry(static_cast<uint16_t>(id)).BBM->SavePictureTGA(tgaName);
        const std::string texPath = ResolvePath(ChangeFileExtension(tgaName, "tex"));
        std::string error;
        if (MakeWritable(texPath) && !SaveFileWhole(texPath, PICTURE_SHADING, std::strlen(PICTURE_SHADING), error))
            WriteLog("Track picture shading " + texPath + " could not be written: " + error + "\n");
    }
    BKRender->DereferenceTexture(PICTURE_TEXTURE);
}

// Both a missing file and a failed load, limited to MAX_TRACK_FILE_BYTES, report the same error
// and return 0. Otherwise the result of ReadEmbeddedPicture decides between 1 and 0.
uint8_t TRACKOBJECT::ReadTrackPicture(const String& file, uint32_t** picture)
{
    BKDir->ChangeDir("TRKDATA/TRACKS");
    if (!PathExists(file)) {
        BKERRORSTRING("Error while loading track picture!\nTrack file could not be found!", "file", file);
        return 0;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    if (!LoadFileBytes(ResolvePath(file), MAX_TRACK_FILE_BYTES, bytes, error)) {
        BKERRORSTRING("Error while loading track picture!\nTrack file could not be found!", "file", file);
        return 0;
    }
    return ReadEmbeddedPicture(bytes, *picture) ? 1 : 0;
}
