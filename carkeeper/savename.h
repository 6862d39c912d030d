#pragma once
// The name a save dialog's chosen file is saved under: a name typed without an
// extension gets the default one, and as the dialog asked about the name as
// typed, a file that already exists under the longer name is not replaced
// without its own question.

#include <functional>
#include <string>

// The question asked before a file named `path` is replaced; true replaces it.
using ReplaceQuestion = std::function<bool(const std::string& text, const std::string& caption)>;

// The path to save under, or "" when the user chose not to replace the file
// that the default extension names.
std::string SaveNameWithExtension(const std::string& chosen, const std::string& extension,
                                  const ReplaceQuestion& ask);
