#pragma once
// The library's standard reasons for changing a patron's account by hand
// (general parameter 134: number, text, active flag). Only the active rows
// are kept, in row order; a row that does not convert is left out.

#include <string>
#include <vector>

namespace halvex {

class IParameterSource;

namespace ui {
class TStrings;
}

struct TPatronAcctAdjustReason {
    int Number = -1;
    std::string Text;
    bool Active = false;
};

class TPatronAcctAdjustReasons {
public:
    // Nothing without a connection or without the parameter.
    explicit TPatronAcctAdjustReasons(IParameterSource* connection);

    const std::vector<TPatronAcctAdjustReason>& GetReasons() const { return reasons_; }
    // Each text with its number as the string's object.
    void FillStrings(ui::TStrings& strings) const;
    // The first reason with the number; empty when none.
    std::string GetReasonText(int number) const;

private:
    std::vector<TPatronAcctAdjustReason> reasons_;
};

}  // namespace halvex
