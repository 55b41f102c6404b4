#pragma once
// Loan and page requests on the wire: the loan operation (circulation
// operation 13, reply 14) that satisfies, denies, resubmits or deletes one
// line, and the ":LOANS" record (.24.35) of a library's lines.
//
// Request fields by index:
//   integer 1 [1] loan id        integer 2 [2] library's location number
//   integer 3 [3] operation      integer 4 [6] request group (absent for -1)
//   integer 5 [7] transaction reference (absent for -1)
//   text 1 [4] operation text    text 2 [5] item barcode (absent when empty)
//
// Integers 1-3 are always sent (-1 at first).

#include <memory>
#include <string>
#include <vector>

#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/circ/circ_objects.h"
#include "client/protocol/circ/circ_response.h"
#include "utilities/date_time.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TMARCRec;

inline constexpr const char* kCircLoansSyntax = "1.2.840.10003.5.1000.24.35";

enum TLoanOperation : int { loSatisfy = 1, loDeny = 2, loResubmit = 3, loDelete = 4 };

class TXarLoanRequest : public TXarCircRequest {
public:
    explicit TXarLoanRequest(TObject* connection);
    void SetField(int index, int value);
    int GetField(int index);
    void SetText(int index, const std::string& text);
    std::string GetText(int index);
};

class TXarLoanResponse : public TXarCircResponse {
public:
    // Another operation: EXarInvalidData "Create: PDU is not a circ Loan
    // Response".
    TXarLoanResponse(TObject* connection, TBERValue record);
    // 1 loan id, 2 [2], 3 operation, 4 transaction reference; -1 otherwise
    // and when absent.
    int GetField(int index) const;
};

// One loan line; keeps its own copies of the values.
class TXarLoanData : public TObject {
public:
    TXarLoanData(TObject* connection, const TBERValue& line);
    ~TXarLoanData() override;

    TObject* GetConnection() const { return connection_; }
    void SetConnection(TObject* connection) { connection_ = connection; }

    // 1 state, 2 denying location, 3 id kind, 4 pickup location, 5 level,
    // 6 loan id, 7 shelf location, 8 [19], 9 group request, 10 copies,
    // 11 [40], 12 [41], 13 item class; -1 otherwise.
    int GetField(int index) const;
    // 1 requesting location, 2 author, 3 title, 4 call number, 5 patron
    // name, 6 patron type, 7 notes, 8 patron barcode, 9 identifier,
    // 10 collection code, 11 accession number; empty otherwise.
    std::string GetText(int index) const;
    // 1 request date, 2 expiry date; 0 otherwise.
    TDateTime GetDate(int index) const;
    const std::string& GetUnitsText() const { return unitsText_; }
    bool IsDenied() const { return GetField(1) == 2; }

    // The caption/value lines of the "Information" window.
    TItemDataList& GetInfoLines(TItemDataList& list) const;

private:
    TObject* connection_;
    int fields_[14] = {};
    std::string texts_[12];
    TDateTime dates_[3] = {0, 0, 0};
    std::vector<std::string> units1_, units2_, units3_, units4_;
    int unitsOption_ = -1;
    TPartialPtr<TMARCRec> bib_;
    std::string unitsText_;
};

using TLoanDataList = std::vector<std::unique_ptr<TXarLoanData>>;

// The loans record (.24.35).
class TXarRecCircLoan : public TXarGeneralRecord {
public:
    TXarRecCircLoan(std::string recordSyntax, TBERValue data);
    ~TXarRecCircLoan() override;

    // 1 the library's location number, 2 number of lines, 3 number of
    // messages, 4 number of agency requests; -1 otherwise.
    int GetField(int index) const;
    // A new line the caller owns, bound to connection; nullptr beyond the last.
    std::unique_ptr<TXarLoanData> GetEntry(int index, TObject* connection = nullptr) const;
    const TXarMessageDataList& Messages() const { return messages_; }

private:
    const TBERValue& Lines() const;
    TXarMessageDataList messages_;
};

// Registers the reply and the record class (RegisterCirculationClasses
// calls it).
void RegisterLoanClasses();

}  // namespace halvex
