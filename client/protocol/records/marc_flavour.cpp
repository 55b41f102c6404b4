/*
 * Reads the two configuration values of a connection once, in the constructor, and derives the
 * record format from them afterwards without asking the server again. The static
 * registration-office query instead builds a fresh flag from whatever connection the plugged-in
 * source returns at that moment, so its answer follows a change of connection.
 */
#include "client/protocol/records/marc_flavour.h"

#include <charconv>

#include "client/protocol/records/globals.h"
#include "client/protocol/records/marc_rec_factory.h"

namespace halvex {

namespace {

TCurrentMARCFlagConnectionSource& CurrentSource() {
    static TCurrentMARCFlagConnectionSource source;
    return source;
}

// An integer parameter value; 0 for anything that is not one.
int IntegerValue(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return 0;
    const std::size_t last = text.find_last_not_of(' ');
    int value = 0;
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // The whole trimmed text must be consumed: " 7 " gives 7, while "7a" stops early and gives 0,
    // as does a number too large for int.
    return ec == std::errc() && ptr == end ? value : 0;
}

}  // namespace

TMARCFlag::TMARCFlag(const std::shared_ptr<IMARCFlagConnection>& connection) {
    if (!connection) return;
    std::string value;
    if (connection->GetConfigurationParameter(kMARCFlagParameter, value)) {
        // A parameter that exists but does not parse leaves 0; the preferred syntax is not
        // consulted then.
        marcFlag_ = IntegerValue(value);
    } else {
        const std::string syntax = connection->GetPreferredRecordSyntax();
        if (syntax == kUNIMARCRecordSyntax)
            marcFlag_ = 1;
        else if (syntax == kCATMARCRecordSyntax)
            marcFlag_ = 5;
    }
    value.clear();
    if (connection->GetConfigurationParameter(kMARCSubFlagParameter, value)) subFlag_ = IntegerValue(value);
}

// Sub-flag 7 counts only with flag 1, and 6 only when the flag is neither 1 nor 5, so flag 9 with
// sub-flag 6 also yields the ISSN code.
int TMARCFlag::GetRecordFormat() const {
    if (marcFlag_ == 1)
        return subFlag_ == 7 ? kMARCFlagFormatUNIMARCWithUNIMARCAuth : kMARCFlagFormatUNIMARCWithMARC21Auth;
    if (marcFlag_ == 5) return kMARCFlagFormatCATMARC;
    return subFlag_ == 6 ? kMARCFlagFormatMARC21ISSN : kMARCFlagFormatMARC21;
}

bool TMARCFlag::IsRegistrationOffice() {
    const auto& source = CurrentSource();
    if (!source) return false;
    const auto connection = source();
    if (!connection) return false;
    const TMARCFlag flag(connection);
    return flag.GetMARCFlag() == 0 && flag.GetSubFlag() == 8;
}

void TMARCFlag::SetCurrentConnectionSource(TCurrentMARCFlagConnectionSource source) {
    CurrentSource() = std::move(source);
}

int TMARCFlag::FormatCodeToFormatNumber(int code) {
    switch (code) {
        case kMARCFlagFormatMARC21ISSN: return kFormatMARC21ISSN;
        case kMARCFlagFormatUNIMARCWithMARC21Auth: return kFormatUNIMARCWithMARC21Auth;
        case kMARCFlagFormatCATMARC: return kFormatCATMARC;
        case kMARCFlagFormatUNIMARCWithUNIMARCAuth: return kFormatUNIMARCWithUNIMARCAuth;
        default: return kFormatMARC21;
    }
}

}  // namespace halvex
