#pragma once
// The fine codes the server defines (circulation parameter 20): one row per
// code, the code and its name. Codes 0 to 23 keep the client's own
// (translatable) names whatever the server calls them.

#include <memory>
#include <string>
#include <vector>

namespace halvex {

class IParameterSource;

struct TFineCode {
    int Code = 0;
    std::string Name;
};

class TFineCodeList {
public:
    // The rows of the source's circulation parameter 20, in row order; no
    // source or no parameter: an empty list.
    explicit TFineCodeList(IParameterSource* source);

    const std::vector<TFineCode>& GetCodes() const { return codes_; }
    // The name of the first entry with the code; the code in decimal when
    // there is none.
    std::string GetName(int code) const;
    // Name and code of every entry, in list order; adjustableOnly leaves out
    // 0, 1, 2 and 11, which no new fee may take.
    std::vector<TFineCode> GetStrings(bool adjustableOnly) const;

private:
    std::vector<TFineCode> codes_;
};

}  // namespace halvex
