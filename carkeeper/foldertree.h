#pragma once
// Deleting a car folder or the temporary folder with everything below it.

#include <string>

// Deletes every file below folder (ending in '/'), recursing into sub-folders
// and skipping names that start with "."; then removes the folder itself.
// Symbolic links are removed, never followed. false when something that was
// to go is still there (a folder kept for the names skipped is no failure),
// with the first path that could not be deleted and why in problem.
bool DeleteFolderTree(const std::string& folder, std::string* problem = nullptr);
