#pragma once
// Tests of what permission bits refuse run in a child process that gives up
// root's override of them: root reads and writes any file.

// Started as root, becomes the user and group nobody (65534) for good, with
// no supplementary groups; a user without root's override stays as it is.
// true when permission bits now hold for this process.
bool LeaveRootOverride();
