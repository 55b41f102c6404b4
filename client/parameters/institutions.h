#pragma once
// The institutions of a consortium: general configuration parameter 7, one
// row per institution holding its code and its name, in the server's order.

#include <string>
#include <vector>

namespace halvex {

class IParameterSource;

class TInstitutions {
public:
    // Reads the connection's parameter; none without a connection or
    // parameter. Cells that are numbers read as their decimal text.
    explicit TInstitutions(IParameterSource* connection);

    const std::vector<std::string>& GetCodes() const { return codes_; }
    const std::vector<std::string>& GetNames() const { return names_; }
    // The name of a code; empty when no institution has it.
    std::string FindName(const std::string& code) const;

private:
    std::vector<std::string> codes_;
    std::vector<std::string> names_;
};

}  // namespace halvex
