/*
 * Adds the default extension to a chosen name whose file part has no dot, and asks before that
 * longer name replaces an existing file.
 */
#include "savename.h"

#include <sys/stat.h>

std::string SaveNameWithExtension(const std::string& chosen, const std::string& extension,
                                  const ReplaceQuestion& ask)
{
    const size_t slash = chosen.find_last_of('/');
    const std::string base = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
    // Any dot in the file part counts: "my.car" is kept as typed, and so is everything when no
    // extension is given.
    if (extension.empty() || base.find('.') != std::string::npos)
        return chosen;
    const std::string path = chosen + "." + extension;
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 &&
        !ask(base + "." + extension + " already exists.\nDo you want to replace it?", "Confirm Save As"))
        return "";
    return path;
}
