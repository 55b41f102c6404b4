#pragma once

// Running outside programs (yaz-marcdump, yaz-ztest, ...) from tests: an
// argument vector, never a shell line.

#include <chrono>
#include <string>
#include <vector>

namespace halvex::test_support {

// The first executable `name` on PATH; empty when there is none.
std::string FindProgram(const std::string& name);

struct TProcessResult {
    bool Started = false;   // false: the program could not be run at all
    bool TimedOut = false;  // killed after the time-out
    int ExitCode = -1;      // -1 unless it exited normally
    std::string Output;     // standard output
    std::string Errors;     // standard error
};

// Runs `program` (a path) with `args`, capturing both streams; killed when it
// runs longer than `timeout`. Standard input comes from `inputFile`, else
// from /dev/null.
TProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                          std::chrono::milliseconds timeout = std::chrono::minutes(2),
                          const std::string& inputFile = "");

// Appends the program's standard output to `output` (standard error dropped);
// false when it cannot be started, times out or does not exit with 0.
bool RunProgram(const std::string& program, const std::vector<std::string>& args, std::string& output);

// The lines of a PDF file as `pdftotext -layout` (the program's path) reads
// them: blanks and form feeds at both ends off, empty lines left out; the
// whole text in `text` for a failure message. False when pdftotext fails.
bool PdfTextLines(const std::string& pdftotext, const std::string& pdf, std::vector<std::string>& lines,
                  std::string& text);

}  // namespace halvex::test_support
