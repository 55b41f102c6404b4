#pragma once
// The data sets that carry claims to the claim letters: the claims in letter
// order and the record of every vendor they name (fetched from
// "DEFAULT-VENDOR" when the data set is asked whether it is complete, each
// vendor once, in the order the claims first name it), and the window that
// asked for the letters, which learns how many were produced.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/output/letters/claim_letters.h"
#include "client/output/export/export_data_sets.h"
#include "client/protocol/search/api_search.h"

namespace halvex {

class TVendorRecord;

// A window that waits for the number of claim letters produced.
using IClaimLetterCountTarget = IClaimLetterCountReceiver;

class TExportClaimRecords : public TExportRecordList, public IClaimLetterData {
public:
    // The claims (TSerialClaimRecord or TAcqzClaimRecord) in letter order.
    TExportClaimRecords(std::vector<std::unique_ptr<TObject>> claims, TConnection* connection);
    ~TExportClaimRecords() override;

    // "PSEClaimRecordsFormat" of the output texts, for both kinds.
    std::string GetFormatName() const override;
    // Loads the vendors anew on every call.
    bool IsComplete() override;
    // The first loaded vendor of the id; nullptr before IsComplete or when
    // the vendor was not found.
    TVendorRecord* FindVendor(int32_t vendorId) const;
    // The loaded vendors in the order they were fetched.
    int GetVendorCount() const { return static_cast<int>(vendors_.size()); }
    TVendorRecord* GetVendor(int index) const { return vendors_.at(static_cast<size_t>(index)); }

    // The window the letter count goes to (nullptr: none).
    void SetLetterCountTarget(IClaimLetterCountTarget* target) { target_ = target; }
    IClaimLetterCountTarget* GetLetterCountTarget() const { return target_; }
    // What the letter generators call after generating: the count goes to
    // the window that asked; without one the user is told to transmit again.
    void ReportLettersGenerated(int count);

    // What the claim letters ask.
    IVendorRecord* FindClaimVendor(int32_t vendorId) const override;
    IClaimLetterCountReceiver* GetLetterCountReceiver() const override { return target_; }

protected:
    virtual int32_t VendorIdOf(TObject* claim) const = 0;

private:
    void LoadVendors();
    void FetchVendor(int32_t vendorId);
    void VendorFetched(TAPISearch* search);

    // The searches own the vendor records they fetched.
    std::vector<TAPISearchPtr> searches_;
    std::vector<TVendorRecord*> vendors_;
    bool loaded_ = false;
    IClaimLetterCountTarget* target_ = nullptr;
};

class TExportAcqClaimRecords : public TExportClaimRecords {
public:
    using TExportClaimRecords::TExportClaimRecords;
    bool HoldsSerialClaims() const override { return false; }

protected:
    int32_t VendorIdOf(TObject* claim) const override;
};

class TExportSerialClaimRecords : public TExportClaimRecords {
public:
    using TExportClaimRecords::TExportClaimRecords;
    bool HoldsSerialClaims() const override { return true; }

protected:
    int32_t VendorIdOf(TObject* claim) const override;
};

// The e-mail address claim letters to the vendor go to: its claim address
// (kind 3), else its default one (kind 6); empty for a vendor not in the
// data set or without either.
std::string ClaimLetterAddress(const TExportClaimRecords& data, int32_t vendorId);

// Hands the data set's letters to the program's record output: e-mailed to
// the claim address (kind 3) of the vendor, else its default one (kind 6),
// for transmit method 1; printed otherwise. The count goes to target.
void SendClaimLetters(const std::shared_ptr<TExportClaimRecords>& data, int32_t vendorId, int32_t transmitMethod,
                      IClaimLetterCountTarget* target);

}  // namespace halvex
