#pragma once
// What the server's processing of uploaded offline transactions left to
// look at: one GRS-1 record (schema .45) from "DEFAULT-TARVIKERRORS" or
// "DEFAULT-TARVIKWARNINGS", each (4, 10) element below its root one entry.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/records/generic_record.h"
#include "utilities/int_unit.h"

namespace halvex {

class TConnection;
class TXarTaggedElement;

inline constexpr const char* kTarvikWarningsDatabase = "DEFAULT-TARVIKWARNINGS";
inline constexpr const char* kTarvikErrorsDatabase = "DEFAULT-TARVIKERRORS";

// One failed or remarked transaction, read from its element when made.
class TTarvikErrorsWarningsEntry {
public:
    // nullptr raises EXarInvalidData.
    explicit TTarvikErrorsWarningsEntry(const TXarTaggedElement* element);

    const std::string& GetTimestamp() const { return timestamp_; }
    const std::string& GetTransactionId() const { return transactionId_; }
    std::int32_t GetLocation() const { return location_; }
    std::int32_t GetUser() const { return user_; }
    const std::string& GetPatronBarcode() const { return patronBarcode_; }
    const std::string& GetItemBarcode() const { return itemBarcode_; }
    std::int32_t GetTransactionType() const { return transactionType_; }
    const std::vector<std::string>& GetMessages() const { return messages_; }
    // A new copy; nullptr without an amount.
    std::unique_ptr<TCurrencyUnit> GetAmountPaid() const;

private:
    std::string timestamp_, transactionId_, patronBarcode_, itemBarcode_;
    std::int32_t location_ = 0, user_ = 0, transactionType_ = 0;
    std::vector<std::string> messages_;
    std::unique_ptr<TIntUnitRecord> amount_;
};

using TTarvikEntryPtr = std::shared_ptr<const TTarvikErrorsWarningsEntry>;
using TTarvikEntries = std::vector<TTarvikEntryPtr>;

class TTarvikErrorsWarningsFactory {
public:
    TTarvikErrorsWarningsFactory() = delete;
    static TTarvikEntryPtr CreateEntry(const TXarTaggedElement* element);
};

// The library of a location: locations 10000 to 19999 are one library.
std::int32_t LibraryOfLocation(std::int32_t location);

class TTarvikErrorsWarningsRecord : public TXarGenericRecord {
public:
    TTarvikErrorsWarningsRecord(std::string recordSyntax, TBERValue elementList,
                                std::unique_ptr<TXarTaggedElement> root);

    const TTarvikEntries& GetAllEntries() const { return all_; }
    // The entries whose location is in the library of `location`.
    TTarvikEntries GetLibraryEntries(std::int32_t location) const;

private:
    TTarvikEntries all_;
};

// Joins the record class to schema .45 (idempotent).
void RegisterTarvikErrorsWarningsRecordClass();

class TTarvikTransactionTypeTranslator {
public:
    TTarvikTransactionTypeTranslator() = delete;
    // Types 0 to 5 through the circulation module's texts; other numbers in
    // decimal.
    static std::string GetTypeText(std::int32_t type);
};

class TTarvikDiagnosticFormatter {
public:
    TTarvikDiagnosticFormatter() = delete;
    // One message as it is; otherwise every line followed by CR LF.
    static std::string FormatMessages(const std::vector<std::string>& messages);
};

// Loads the warnings or the errors of a connection and keeps both lists of
// each kind (all, and those of the library of the connection's login
// location).
class TTarvikErrorsWarningsManager {
public:
    // nullptr: the connection handler's current connection at each load.
    explicit TTarvikErrorsWarningsManager(TConnection* connection = nullptr) : connection_(connection) {}

    // True when the record has at least one entry; the server's diagnostics
    // of a search that found nothing go to a message window.
    bool LoadWarnings(TConnection* connection);
    bool LoadErrors(TConnection* connection);
    // With reload, the matching load on the manager's connection first.
    TTarvikEntries GetWarnings(bool reload);
    TTarvikEntries GetLibraryWarnings(bool reload);
    TTarvikEntries GetErrors(bool reload);
    TTarvikEntries GetLibraryErrors(bool reload);
    // The diagnostics of the last load (0 when it found records or nothing).
    int GetDiagnosticCount() const { return diagnosticCount_; }

private:
    bool Load(TConnection* connection, const char* database, TTarvikEntries& all, TTarvikEntries& library);

    TConnection* connection_;
    TTarvikEntries warnings_, libraryWarnings_, errors_, libraryErrors_;
    int diagnosticCount_ = 0;
};

// The main window's openers: the review window when there is something to
// show, else the information that there is nothing (or the server's
// diagnostics).
void ShowTarvikWarnings();
void ShowTarvikErrors();

}  // namespace halvex
