#pragma once
// Starts outside programs from an argument vector, never through a shell, so
// that nothing in a configured command line is ever interpreted.

#include <string>
#include <vector>

#include "utilities/exceptions.h"

namespace halvex {

// A failure of the operating system; the message is the system's text.
HALVEX_EXCEPTION(EOSError, Exception);

// Splits a configured command into words: blanks separate them, double
// quotes group blanks into one word (the quotes are dropped). No other
// character is special.
std::vector<std::string> SplitCommandLine(const std::string& command);

// The program a name runs: a name with a "/" as it stands, else the first
// executable of that name on PATH; empty when there is none.
std::string FindExecutable(const std::string& name);

// Starts argv[0] (see FindExecutable) with argv and does not wait for it; the
// child is reaped by the system. EOSError with the system's text when it
// cannot be started.
void StartProgram(const std::vector<std::string>& argv);

}  // namespace halvex
