/*
 * Splits the initial name at its last slash into the folder to open, made absolute against
 * currentFolder, and the name to propose.
 */
#include "dialogstart.h"

DialogStart FileDialogStart(const std::string& initialName, const std::string& currentFolder)
{
    const size_t slash = initialName.rfind('/');
    if (slash == std::string::npos)
        return {currentFolder, initialName};
    const std::string name = initialName.substr(slash + 1);
    if (slash == 0)
        return {"/", name};
    const std::string folder = initialName.substr(0, slash);
    return {folder[0] == '/' ? folder : currentFolder + "/" + folder, name};
}
