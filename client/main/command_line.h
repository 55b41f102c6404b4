#pragma once
// The start-up switches of the staff client: the classic option-letter scan
// ("MD:L:I:X:V:C:P:", a letter followed by ":" takes a value) and what the
// main window does with each option.

#include <cstdint>
#include <string>
#include <vector>

#include "utilities/object.h"

namespace halvex {

struct TOneOption {
    char letter = '?';   // '?' marks a parsing error
    std::string value;
};

class TCommandLine : public TObject {
public:
    // Scans arguments (the program's arguments without the program name)
    // for the option letters at once.
    TCommandLine(const std::string& letters, std::vector<std::string> arguments);
    ~TCommandLine() override;

    std::uint16_t Parse(const std::string& letters);
    std::uint16_t Count() const { return static_cast<std::uint16_t>(options_.size()); }
    // ERangeError for an index out of range.
    char GetOption(int index, std::string& value) const;
    char OptionLetter(int index) const;
    std::string OptionValue(int index) const;
    void AddOption(char letter, const std::string& value);
    void Clear();
    // The arguments the scan consumed (the rest are not options).
    std::size_t GetConsumed() const { return index_; }

private:
    const TOneOption& At(int index) const;
    std::string letters_;
    std::vector<std::string> arguments_;
    std::size_t index_ = 0;
    std::vector<TOneOption> options_;
};

// The staff client's option letters.
inline constexpr const char* kHalvexOptionLetters = "MD:L:I:X:V:C:P:";

// The program's arguments as program start hands them over (without the
// program name); empty until set.
void SetProgramArguments(std::vector<std::string> arguments);
const std::vector<std::string>& GetProgramArguments();

// Resets the per-run switches, then applies the options in command-line
// order. Returns the replay file named by X (empty when none). A log file
// that cannot be made shows its error box; the program then logs nothing.
struct TCommandLineResult {
    std::string ReplayFileName;
};
TCommandLineResult ApplyCommandLine(const TCommandLine& commandLine);

}  // namespace halvex
