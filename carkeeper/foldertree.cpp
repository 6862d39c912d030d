/*
 * Deletes a folder tree depth first: files are unlinked, each sub-folder is emptied by recursion,
 * then the folder itself is removed. Names starting with a dot are left in place, and a folder
 * kept only for them does not count as a failure. Failed reads errno right after the failing call
 * and records only the first failure in problem.
 */
#include "foldertree.h"

#include "nativepath.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Failed(const std::string& path, std::string* problem)
{
    if (problem && problem->empty())
        *problem = path + ": " + std::strerror(errno);
    return false;
}

}  // namespace

bool DeleteFolderTree(const std::string& folder, std::string* problem)
{
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    struct stat st;
    // Nothing at the path counts as already deleted.
    if (lstat(path.c_str(), &st) != 0)
        return true;
    if (!S_ISDIR(st.st_mode)) {
        // A link standing for the folder: only the link goes.
        return unlink(path.c_str()) == 0 || errno == ENOENT || Failed(path, problem);
    }
    bool deleted = true;
    bool skipped = false;
    for (const std::string& name : ListDirectory(path)) {
        // A skipped name keeps this folder in place, so the rmdir below may then fail with
        // ENOTEMPTY without that being a failure.
        if (name[0] == '.') {
            skipped = true;
            continue;
        }
        std::string child = path + "/" + name;
        if (lstat(child.c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            std::string below = child + "/";
            deleted = DeleteFolderTree(below, problem) && deleted;
            // A sub-folder that is still present counts as skipped. If it stayed because of a
            // failure, deleted is already false, so this folder's ENOTEMPTY is still reported.
            skipped = skipped || lstat(child.c_str(), &st) == 0;
        } else if (unlink(child.c_str()) != 0 && errno != ENOENT) {
            deleted = Failed(child, problem);
        }
    }
    if (rmdir(path.c_str()) != 0 && errno != ENOENT && !(skipped && deleted && errno == ENOTEMPTY))
        deleted = Failed(path, problem);
    return deleted;
}
