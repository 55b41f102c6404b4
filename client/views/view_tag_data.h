#pragma once
// A snapshot of one MARC tag with what a display needs to draw and label it,
// independent of the record it came from (the MARC view's lines carry one).

#include <string>
#include <vector>

#include "utilities/object.h"

namespace halvex {

class TMARCTag;

class TString : public TObject {
public:
    explicit TString(const TMARCTag& tag);

    int TagNumber = 0;
    // Among the tags of its number in its record; 0 without a record.
    int Occurrence = 0;
    // The subfields' texts joined by blanks (a control field's data).
    std::string Text;
    // Blank indicators read as empty.
    std::string Indicator1;
    std::string Indicator2;
    // Delimiter, code and data per subfield, non-filing marks kept.
    std::string DisplayText;
    bool HasDisplayType = false;
    char DisplayType = ' ';
    bool IsElectronicLocation = false;
    bool HasURL = false;
    // The tag belongs to a bibliographic record.
    bool IsBibliographic = false;
    // A control field: its data; a data field: per subfield its code and
    // text (non-filing marks removed).
    std::vector<std::string> Lines;
};

}  // namespace halvex
