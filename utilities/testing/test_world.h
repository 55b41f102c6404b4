#pragma once
// The world every test program runs in, made at its start: a home, settings,
// data, cache and runtime folders of its own, no printer (a print server
// address where nothing listens), the C.UTF-8 locale and UTC, and none of the
// desktop's variables that change how windows look, where keys go or which
// settings the client opens. Nothing a test does reaches the user's printers,
// settings or files, and nothing of the machine's decides what a test sees:
// a test that prints starts a private queue of its own (TCupsQueue), which
// names itself in CUPS_SERVER and gives this world's address back after.
// Programs the test starts inherit the world.

#include <string>

namespace halvex::test_support {

// Enters the world (once a process); the folder of its home and runtime
// folders, removed when the process that made it ends.
const std::string& EnterTestWorld();

// The address of the print server that is not there.
std::string NoPrintServer();

}  // namespace halvex::test_support
