#pragma once
// ISBN prefixes of the registration office on the MARC editor's authority
// records: the window adds the prefixes the "Create ISBN Prefix" window
// makes as 920 fields and saves the record; that window and the ISBN letters
// belong to the registration office, which installs them.

#include <memory>
#include <string>
#include <vector>

namespace halvex {

class TMARCRec;

class IISBNPrefixAdder {
public:
    virtual ~IISBNPrefixAdder() = default;
    virtual void AddPrefixes(const std::vector<std::string>& lines) = 0;
};

class IISBNPrefixWindows {
public:
    virtual ~IISBNPrefixWindows() = default;
    // "Create ISBN Prefix" for the record, adding through adder; recordState
    // -1 when it is not known.
    virtual void ShowCreateISBNPrefixForRecord(TMARCRec& /*record*/, IISBNPrefixAdder& /*adder*/,
                                               int /*recordState*/) {}
    // "Generate ISBN Letters" for the record.
    virtual void ShowCreateISBNPrefix(TMARCRec& /*record*/) {}
    // The open "Create ISBN Prefix" window to the front.
    virtual void BringCreateISBNPrefixToFront() {}
};
// The registration office installs its windows (client/regoffice); until
// then the editor's ISBN prefix entries are off. nullptr puts the stand-in
// (which does nothing) back.
void SetISBNPrefixWindows(std::shared_ptr<IISBNPrefixWindows> windows);
IISBNPrefixWindows& ISBNPrefixWindows();
bool ISBNPrefixWindowsInstalled();

// The data of the 920 field of a prefix line: "<d>a<line> <d>y<YYYYMMDD>".
std::string ISBNPrefixFieldData(char delimiter, const std::string& line, const std::string& today);

}  // namespace halvex
