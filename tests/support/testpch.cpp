// The compile unit that builds the tests' precompiled header (brakkon_test_pch in
// cmake/Brakkon.cmake); it has no code of its own.
