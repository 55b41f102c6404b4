#pragma once
// The smart-card reader's line: it types the card's fields as keystrokes into
// the focused window, "+"-separated and closed by "END". The fields are read
// from right to left, so that the HKID field, which comes first on the line,
// ends the parse.

#include <memory>
#include <string>

#include "client/circ/desk/circ_desk_services.h"

namespace halvex::zirp {

class TZirpInfoHandler : public IZirpInfoHandler {
public:
    void GetHKID(std::string& text) const { text = hkid_; }
    void GetDateOfIssue(std::string& text) const { text = dateOfIssue_; }
    // The Chinese name as the reader typed it (see ReaderAsksForMultiBytes).
    void GetChineseName(std::string& text) const;
    void GetEnglishName(std::string& text) const { text = englishName_; }
    void GetDateOfBirth(std::string& text) const { text = dateOfBirth_; }
    void GetError(std::string& text) const { text = error_; }
    const std::string& GetRemaining() const { return remaining_; }
    // False while the line is not complete ("END" not yet at its end, blanks
    // around it not counted).
    bool Parse(const std::string& input);

    // The desk's view of the same reader (patron access).
    bool ParseInput(const std::string& text) override { return Parse(text); }
    std::string GetError() override { return error_; }
    std::string GetIdNumber() override { return hkid_; }
    std::string GetIssueDate() override { return dateOfIssue_; }

private:
    std::string remaining_, hkid_, dateOfIssue_, chineseName_, englishName_, dateOfBirth_, error_;
};

// The reader's configuration file: a per-user setting (section "ZirpReader",
// value "ConfigFile"), by default "zirp/config.ini" in the user's
// configuration folder. The client only reads it.
std::string ZirpReaderConfigFile();
void SetZirpReaderConfigFile(const std::string& path);
// Whether the file's first "UnicodeToMultiBytes" line ends in "NO" (any
// case). The program keeps every text in UTF-8, so such a request is logged
// and the name stays as read.
bool ReaderAsksForMultiBytes(const std::string& configFile);

}  // namespace halvex::zirp
