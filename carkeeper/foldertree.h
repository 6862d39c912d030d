#pragma once
// Deleting a car folder or the temporary folder with everything below it.

#include <string>

// Deletes every file below folder (ending in '/'), recursing into sub-folders
// and skipping names that start with "."; then removes the folder itself.
// Symbolic links are removed, never followed. Errors are ignored.
void DeleteFolderTree(const std::string& folder);
