#pragma once
// Checks that must run in a process of their own (one that gives up root's
// override of permission bits, or becomes another user, for good).

#include <functional>
#include <string>

// Runs check in a child process, its time limited (hanglimit.h); the result
// is what the child found wrong ("" for nothing). A child that ends another
// way (a signal, an exit of its own) is said so when it said nothing else.
// exitStatus, when given, receives the child's exit status (-1 for a signal).
std::string FoundInChild(const std::function<std::string()>& check, int* exitStatus = nullptr);
