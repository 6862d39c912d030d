#include "gamefolder.h"

#include "bytereader.h"
#include "filesave.h"
#include "filtermessage.h"
#include "folderbrowser.h"
#include "hostsettings.h"
#include "nativepath.h"

#include <cstdio>
#include <cstring>
#include <vector>

String GetHostPath(CWnd* parent)
{
    String value;
    String problem;
    // The value, with its terminating NUL, must fit the host's path length.
    if (!ReadSetting(HOSTPATH_SECTION, HOSTPATH_KEY, value, problem) || value.size() >= FILTER_MAX_PATH) {
        String text = HOSTPATH_NOT_FOUND;
        if (!problem.empty())
            text += "\n" + problem;
        FilterMessage(parent, text);
        return "";
    }
    return value;
}

String PickGameFolder(HWND owner)
{
    String folder = CurrentFolderBrowser()(owner, "Please Select Brakkon main folder!");
    if (folder.empty())
        return "";
    std::printf("Selected Folder: %s\n", folder.c_str());
    std::fflush(stdout);
    return folder;
}

String GetGameFolder(CWnd* parent)
{
    String host = GetHostPath(parent);
    if (host.empty())
        return "";
    String cfg = ResolvePath(host + "/filters/p3d.cfg");

    if (!PathExists(cfg)) {
        String folder = PickGameFolder(parent ? parent->GetSafeHwnd() : nullptr);
        // A folder too long for the record is used now but not kept: the next
        // import asks again rather than reading back a cut name.
        if (folder.size() >= P3DCFG_SIZE)
            return folder;
        std::vector<uint8_t> record;
        if (!folder.empty()) {
            record.assign(P3DCFG_SIZE, 0);
            std::memcpy(record.data(), folder.data(), folder.size());
        }
        // A picked folder that cannot be kept (no "filters" folder, or one the
        // user may not write) is used for this import all the same, with a
        // line that names the file and the reason; the next import asks again.
        // A cancelled picker leaves the empty file where it can be made, and
        // says nothing where it cannot.
        String error;
        if (!SaveFileWhole(cfg, record, error) && !folder.empty()) {
            std::printf("Couldn't keep the folder for later imports: %s\n", error.c_str());
            std::fflush(stdout);
        }
        return folder;
    }

    // The record only: what follows it is never read. A pipe, a device or a
    // folder in the file's place is named with what it is; the import goes on
    // without the game folder.
    std::vector<uint8_t> bytes;
    String error;
    if (!LoadFileHead(cfg, P3DCFG_SIZE, bytes, error)) {
        FilterMessage(parent, error);
        return "";
    }
    bytes.push_back(0);
    String folder(reinterpret_cast<const char*>(bytes.data()));
    if (folder.empty() || !PathExists(folder))
        return "";
    return folder;
}
