#pragma once
// The library bill-to and ship-to record the server returns for a library
// (record syntax 1.2.840.10003.5.1000.24.23): two parts of fourteen fields
// each, thirteen optional texts and a number, the bill-to part first. Order
// printouts build one address text of a part.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "client/protocol/records/acquisitions/acqz_print_records.h"
#include "client/protocol/xar_record.h"

namespace halvex {

inline constexpr const char* kLibraryBillShipSyntax = "1.2.840.10003.5.1000.24.23";

// One part: fields 0 to 12 texts (an absent one is empty), field 13 a
// 32-bit value copied as it comes.
class TXarRecLibrary : public TObject {
public:
    static constexpr int TextCount = 13;

    TXarRecLibrary() = default;
    // Fields [1] to [14] of a decoded part; an absent part leaves all empty.
    explicit TXarRecLibrary(const TBERValue& part);
    // Asserts "TXarRecLibrary: nil in copy constructor" for nullptr.
    explicit TXarRecLibrary(const TXarRecLibrary* source);

    // Field 0 to 12; empty outside.
    std::string GetText(int field) const;
    int32_t GetNumber() const { return number_; }
    // Fields 2, 4, 5, 6, 7 and 8, then 9 and 10 joined by a blank, then 12;
    // each part that is not empty follows ", " once the text is not empty.
    std::string GetAddressText() const;

private:
    std::array<std::string, TextCount> texts_;
    int32_t number_ = 0;
};

class TXarRecLibraryBillShip : public TXarGeneralRecord, public IXarRecLibraryBillShip {
public:
    // Asserts "TXarRecLibraryBillShip: Invalid Syntax." for another syntax.
    TXarRecLibraryBillShip(std::string recordSyntax, TBERValue data);
    // Copies of both parts of another record (of the same syntax).
    static TPartialPtr<TXarRecLibraryBillShip> CreateCopy(const TXarRecLibraryBillShip& record);

    const TXarRecLibrary& GetBillTo() const { return *billTo_; }
    const TXarRecLibrary& GetShipTo() const { return *shipTo_; }
    // Elements 1 to 13 are fields 0 to 12.
    std::string GetBillToElement(int element) const override { return billTo_->GetText(element - 1); }
    std::string GetShipToElement(int element) const override { return shipTo_->GetText(element - 1); }

private:
    std::unique_ptr<TXarRecLibrary> billTo_;
    std::unique_ptr<TXarRecLibrary> shipTo_;
};

// Joins the retrieval-record factory (program start).
void RegisterLibraryBillShipClass();

}  // namespace halvex
