#pragma once
// Section "LoanPagesSetup": the labels of the loan and page slips the user
// chose, used when the server's printout layouts have no row for loans and
// pages. The "Loans/Pages Setup" window edits them; an empty label leaves
// its field off the slips.

#include <string>
#include <vector>

#include "utilities/settings/registry_interface.h"

namespace halvex {

struct TLoanPagesSetupValue {
    const char* Name;
    const char* DefaultLabel;
};

class TLoansPagesSetupRegistryInterface : public TRegistryInterface {
public:
    TLoansPagesSetupRegistryInterface() : TRegistryInterface("LoanPagesSetup") {}

    // The nineteen values in the setup window's order.
    static const std::vector<TLoanPagesSetupValue>& Values()
    {
        static const std::vector<TLoanPagesSetupValue> values = {
            {"PatronName", "Patron Name: "},
            {"Author", "Author: "},
            {"Title", "Title: "},
            {"CallNumber", "Call Number: "},
            {"SecondCallNumber", "Second Call Number: "},
            {"ItemBarcode", "Item Barcode: "},
            {"CopyNumber", "Copy Number: "},
            {"Edition", "Edition: "},
            {"BibId", "Bib Id: "},
            {"Units", "Units: "},
            {"ShelvingLocation", "Shelving Location: "},
            {"PickUpLocation", "Pickup Location: "},
            {"NonParameterizedShelfLoc", "Non-Parameterized Shelf Loc: "},
            {"RequestDate", "Request Date: "},
            {"CollectionCode", "Collection Code: "},
            {"Copies", "Copies: "},
            {"AVAccessionNumber", "AV Accession Number: "},
            {"GroupRequestIndicator", "Group Request Indicator: "},
            {"ItemClass", "Item Class: "},
        };
        return values;
    }

    // The stored label, else the value's default; a name that is no value
    // reads empty.
    std::string GetLabel(const std::string& name) const
    {
        for (const TLoanPagesSetupValue& value : Values())
            if (name == value.Name) return ReadString(name, value.DefaultLabel);
        return {};
    }
    void SetLabel(const std::string& name, const std::string& label) { WriteString(name, label); }
};

}  // namespace halvex
