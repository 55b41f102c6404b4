#pragma once
// Claim letters: the claims of a claim data set in vendor order, one letter
// per run of claims of one vendor (a new vendor starts a new page), from
// "PrintClaim.utf" in the letter's language. The number of letters goes to
// the window that asked for them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/output/letters/acqz_generate.h"
#include "client/protocol/records/acquisitions/acqz_print_records.h"

namespace halvex {

// A window that waits for the number of claim letters produced.
class IClaimLetterCountReceiver {
public:
    virtual ~IClaimLetterCountReceiver() = default;
    virtual void SetLettersGenerated(int count) = 0;
};

// What the claim letters need of their data set besides its records.
class IClaimLetterData : public virtual IInterface {
public:
    // nullptr when that vendor was not found.
    virtual IVendorRecord* FindClaimVendor(int32_t vendorId) const = 0;
    // The window that asked; nullptr for none.
    virtual IClaimLetterCountReceiver* GetLetterCountReceiver() const = 0;
    // Serial claims, else acquisitions claims.
    virtual bool HoldsSerialClaims() const = 0;
};

// The open claim windows by class, for letters whose data set names no
// window; a window joins while it is open.
void AddOpenClaimWindow(const std::string& className, IClaimLetterCountReceiver* window);
void RemoveOpenClaimWindow(IClaimLetterCountReceiver* window);

class TClaimLetterGenerator : public TCustomAcqzFormatGenerator {
public:
    std::string GetFileFilter() const override { return "|*.*|"; }
    std::unique_ptr<TAcqzFileParser> CreateParser() override;
    void GenerateBody() override;

protected:
    virtual IClaimRecord* ClaimAt(int index) const = 0;
    virtual std::string LanguageOf(IClaimRecord& claim) const = 0;
    virtual void WriteClaimBody(IClaimRecord& claim) = 0;
    virtual bool WritesHeadings(IClaimRecord& claim) const = 0;
    // The open windows that may take the count, in the order asked.
    virtual std::vector<std::string> CountWindowClasses() const = 0;

    int GetClaimCount() const;
    IVendorRecord* VendorOf(IClaimRecord& claim) const;
    IClaimInfo* FirstEntry(IClaimRecord& claim) const;
    std::string EntryPublication(IClaimInfo* entry) const;
    // The entry fields both kinds of claim letters print alike; nullopt for
    // any other name.
    std::optional<std::string> SharedEntryField(const std::string& name, IClaimInfo& entry) const;
    std::string VendorNotes(IClaimRecord& claim) const;
    std::string ReasonText(IClaimRecord& claim) const;

    int index_ = 0;

private:
    void StartLetter();
    void WriteLetterHead();
    void ReportLetterCount();

    int letterCount_ = 0;
    bool letterOpen_ = false;
};

class TAcqzClaimGenerator : public TClaimLetterGenerator {
public:
    // "Acquisitions Claim".
    std::string GetFormatName() const override;
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    std::string GetFieldText(const std::string& fieldName, IClaimInfo* entry);

protected:
    IClaimRecord* ClaimAt(int index) const override;
    std::string LanguageOf(IClaimRecord& claim) const override;
    void WriteClaimBody(IClaimRecord& claim) override;
    bool WritesHeadings(IClaimRecord& claim) const override;
    std::vector<std::string> CountWindowClasses() const override;
};

class TSerialClaimGenerator : public TClaimLetterGenerator {
public:
    // "Serials Claim".
    std::string GetFormatName() const override;
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    std::string GetFieldText(const std::string& fieldName, IClaimInfo* entry);

protected:
    IClaimRecord* ClaimAt(int index) const override;
    std::string LanguageOf(IClaimRecord& claim) const override;
    void WriteClaimBody(IClaimRecord& claim) override;
    bool WritesHeadings(IClaimRecord&) const override { return true; }
    std::vector<std::string> CountWindowClasses() const override;
};

}  // namespace halvex
