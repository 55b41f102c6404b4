#pragma once
// Which MARC flavour a server connection works in, from the server's MARC
// flag (configuration parameter 48) and sub-flag (parameter 49): the record
// format the client uses, whether the server mixes formats, and whether the
// connection runs in the registration-office mode.

#include <functional>
#include <memory>
#include <string>

#include "utilities/object.h"

namespace halvex {

// What the flag needs of a server connection.
class IMARCFlagConnection : public virtual IInterface {
public:
    // The value at the first position of general configuration parameter
    // number; false when the server does not have the parameter.
    virtual bool GetConfigurationParameter(int number, std::string& value) = 0;
    // The record syntax OID the connection asks for.
    virtual std::string GetPreferredRecordSyntax() = 0;
};

// The connection handler's current connection; nullptr when there is none.
using TCurrentMARCFlagConnectionSource = std::function<std::shared_ptr<IMARCFlagConnection>()>;

// Record format codes of GetRecordFormat (a numbering of their own).
enum : int {
    kMARCFlagFormatMARC21 = 0,
    kMARCFlagFormatMARC21ISSN = 6,
    kMARCFlagFormatUNIMARCWithMARC21Auth = 7,
    kMARCFlagFormatCATMARC = 8,
    kMARCFlagFormatUNIMARCWithUNIMARCAuth = 9,
};

class TMARCFlag : public TObject {
public:
    inline static constexpr int kMARCFlagParameter = 48;
    inline static constexpr int kMARCSubFlagParameter = 49;

    // Both 0 for a nil connection. Without parameter 48 the flag comes from
    // the preferred syntax: UNIMARC gives 1, CATMARC 5, any other 0.
    explicit TMARCFlag(const std::shared_ptr<IMARCFlagConnection>& connection);

    int GetMARCFlag() const { return marcFlag_; }
    int GetSubFlag() const { return subFlag_; }
    int GetRecordFormat() const;
    // The server holds records of several formats.
    bool IsMultiFormat() const { return marcFlag_ == 9; }
    // The current connection exists and has MARC flag 0 with sub-flag 8.
    static bool IsRegistrationOffice();

    // Where IsRegistrationOffice finds the current connection; the
    // connection layer plugs itself in.
    static void SetCurrentConnectionSource(TCurrentMARCFlagConnectionSource source);

    // The format number of TGlobals for a format code (0 for unknown codes).
    static int FormatCodeToFormatNumber(int code);

private:
    int marcFlag_ = 0;
    int subFlag_ = 0;
};

}  // namespace halvex
