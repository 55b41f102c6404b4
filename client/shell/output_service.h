#pragma once
// Print, Save and E-mail of plain text lines, as windows offer them on the
// File menu. The output subsystem's printer, file saver and e-mailer sit above
// the shell, so program start installs them here; until then the commands do
// nothing.

#include <memory>
#include <string>
#include <vector>

#include "utilities/object.h"

namespace halvex {

class IOutputService : public virtual IInterface {
public:
    // A text data set of the lines under the title, handed to the
    // program-wide record printer (print option off).
    virtual void PrintText(const std::vector<std::string>& lines, const std::string& title) = 0;
    // ... to the record file saver.
    virtual void SaveText(const std::vector<std::string>& lines, const std::string& title) = 0;
    // ... to the record e-mailer.
    virtual void EmailText(const std::vector<std::string>& lines, const std::string& title) = 0;
};

void SetOutputService(std::shared_ptr<IOutputService> service);
// nullptr until program start installs one.
std::shared_ptr<IOutputService> GetOutputService();

// A window's Print, Save or E-mail command (cmPrint, cmSave, cmEmail) on
// its lines; another command, or no service installed, does nothing.
void OutputLines(int command, const std::vector<std::string>& lines, const std::string& title);

}  // namespace halvex
