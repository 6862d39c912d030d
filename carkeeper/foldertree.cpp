#include "foldertree.h"

#include "nativepath.h"

#include <sys/stat.h>
#include <unistd.h>

void DeleteFolderTree(const std::string& folder)
{
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return;
    if (!S_ISDIR(st.st_mode)) {
        // A link standing for the folder: only the link goes.
        unlink(path.c_str());
        return;
    }
    for (const std::string& name : ListDirectory(path)) {
        if (name[0] == '.')
            continue;
        std::string child = path + "/" + name;
        if (lstat(child.c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode))
            DeleteFolderTree(child + "/");
        else
            unlink(child.c_str());
    }
    rmdir(path.c_str());
}
