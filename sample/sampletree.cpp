/*
 * Builds the sample game's folder tree under a root, writes a path ini and a game database of
 * tuning values, and returns the tools folder's path. The root is created first and then turned
 * into an absolute path, and every later path and the ini's GamePath are built on that.
 */
#include "samplegame.h"

#include "samplefiles.h"

namespace {

// The folders of the game's folder keys, named as a Windows copy has them.
const char* const SAMPLE_FOLDERS[] = {
    "Loc",           "Loc/Eng",        "Editor",           "Textures",        "Textures/Ambience",
    "Sounds",        "Sounds/Music",   "Particles",        "VidOutput",       "Intrface",
    "TrkData/Tiles", "TrkData/Tracks", "TrkData/Dynamics", "TrkData/Vegetat", "TrkData/Terrain",
    "TrkData/Cars",
};

// The tuning values the engine looks up.
const char* const SAMPLE_GAMEDBS = "# Brakkon game database\r\n"
                                   "# name value\r\n"
                                   "Physics.TOIModifier\t\t0.5\r\n"
                                   "Physics.ExplosiveObjectImpulse\t\t25.0\r\n"
                                   "\r\n"
                                   "# damage and missiles\r\n"
                                   "Damage.OverallDeformFactor\t\t1.0\r\n"
                                   "Missile.ExploImpulse\t\t40.0\r\n"
                                   "GlobalWind.WindBlowVegBend\t\t0.2\r\n"
                                   "GlobalWind.WindBlowVegBendSpeed\t\t1.5\r\n"
                                   "EOF\r\n";

}  // namespace

std::string WriteSampleTree(const std::string& root)
{
    MakeSampleFolder(root);
    const std::string absoluteRoot = SampleAbsolutePath(root);
    for (const char* folder : SAMPLE_FOLDERS)
        MakeSampleFolder(absoluteRoot + "/" + folder);
    // Tools/ModKit is not in SAMPLE_FOLDERS, so it is created here.
    std::string program = absoluteRoot + "/Tools/ModKit";
    MakeSampleFolder(program);
    // GamePath holds the absolute root, so the ini stays valid whatever the working folder.
    SaveSampleText(absoluteRoot + "/brknpath.ini", "[Brakkon]\r\nGamePath=" + absoluteRoot + "\r\n");
    SaveSampleText(absoluteRoot + "/game.dbs", SAMPLE_GAMEDBS);
    // The caller gets the absolute path of the tools folder.
    return program;
}
