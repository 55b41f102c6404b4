#pragma once
// The deposit account record (1.2.840.10003.5.1000.24.37): a patron's
// deposit accounts, each with its locations and their fee codes, and the
// record's server messages. Nothing in the client reads the accounts yet;
// the record is decoded so that a search returning one is understood.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/circ/circ_response.h"
#include "client/protocol/xar_record.h"
#include "utilities/date_time.h"

namespace halvex {

class TBERValue;

inline constexpr const char* kCircDepAcctSyntax = "1.2.840.10003.5.1000.24.37";

class TXarDepAcctFee {
public:
    // nullptr: fee code -1.
    explicit TXarDepAcctFee(const TBERValue* data);
    int GetFeeCode() const { return feeCode_; }

private:
    int feeCode_ = -1;
};

class TXarDepAcctLoc {
public:
    // nullptr: location -1, no fees.
    explicit TXarDepAcctLoc(const TBERValue* data);
    int GetLocation() const { return location_; }
    const std::vector<std::unique_ptr<TXarDepAcctFee>>& GetFees() const { return fees_; }

private:
    int location_ = -1;
    std::vector<std::unique_ptr<TXarDepAcctFee>> fees_;
};

class TXarDepAcctData {
public:
    explicit TXarDepAcctData(const TBERValue& data);
    // [1] to [3].
    const std::string& GetText(int index) const;
    // [4] in cents; -1 when absent.
    int64_t GetAmount() const { return amount_; }
    // [5] to [8] (index 1 to 4); 0 when absent.
    TDateTime GetDate(int index) const;
    const std::vector<std::unique_ptr<TXarDepAcctLoc>>& GetLocations() const { return locations_; }

private:
    std::string texts_[3];
    int64_t amount_ = -1;
    TDateTime dates_[4] = {0, 0, 0, 0};
    std::vector<std::unique_ptr<TXarDepAcctLoc>> locations_;
};

class TXarRecCircDepAcct : public TXarGeneralRecord {
public:
    TXarRecCircDepAcct(std::string recordSyntax, TBERValue data);
    ~TXarRecCircDepAcct() override;

    const std::vector<std::unique_ptr<TXarDepAcctData>>& GetAccounts() const { return accounts_; }
    const TXarMessageDataList& Messages() const { return messages_; }

private:
    std::vector<std::unique_ptr<TXarDepAcctData>> accounts_;
    TXarMessageDataList messages_;
};

}  // namespace halvex
