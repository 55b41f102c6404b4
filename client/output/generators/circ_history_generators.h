#pragma once
// Print, Save, E-mail and "Save As CSV" of the circulation history windows:
// the transaction log's and the fines audit trail's entries as fixed columns
// under bold headings (registered generators) and as CSV files (the windows'
// own generators, written only into a file formatter's raw lines). Also the
// names both windows and their outputs give an entry's type.

#include <string>
#include <vector>

#include "client/output/export/format_generator.h"
#include "client/protocol/circ/audit_trail.h"
#include "client/protocol/circ/translog_messages.h"
#include "utilities/date_time.h"

namespace halvex {

// The fields of an audit line by wire tag.
namespace audit_tags {
enum : int {
    kItemBarcode = 1, kFineCode = 2, kAssessmentAmount = 3, kAuditDateTime = 4, kAmount = 5, kBalance = 6,
    kOperatorNumber = 7, kAuditType = 10, kPatronBarcode = 11, kNote = 12, kLocationNumber = 13, kReceiptNumber = 14,
    kSystemGenerated = 15, kPaymentMethod = 16, kAdjustReason = 17, kTransRefNum = 18, kHostname = 19,
    kOctopusDeviceId = 20, kOctopusCardNumber = 21, kOctopusReceiptNumber = 22, kLostDamagedNote = 23,
    kAssessmentId = 24, kETRN = 25, kCreditType = 26,
};
}  // namespace audit_tags

// The type text of a transaction code 1-66 (the language table's, else the
// built-in text); empty for any other code.
std::string CircTransLogTypeName(int code);
// A renewal (6-10) logged after its previous due date.
bool IsLateRenewal(const TXarTransLogData& entry);
// The outputs' type: "Blocked - " and "Denied - " as marked, then the late
// renewal text or the type's.
std::string CircTransLogOutputTypeText(const TXarTransLogData& entry);
// A window's text of unit "TCircTransLogForm" or "TCircAuditForm": the
// language table's or the old messages module's, else the built-in one.
std::string CircHistoryUnitText(const char* unit, const std::string& key, const std::string& builtIn);

// Audit types 1-7 ("Assessment" ... "Modify"); another code as its number.
std::string CircAuditTypeName(int code);
// Payment methods 0-8; empty for others.
std::string CircPaymentMethodText(int method);
// The audit type, " - " and the fine code's name.
std::string CircAuditOutputTypeText(const TXarAuditData& entry);
// Amounts in hundredths as the windows and outputs show them.
std::string CircAuditAmount(int64_t cents);

// A print string of the circulation print strings module.
std::string CircPrintString(const char* key);

// The window's entries in display order; read, not owned.
class TExportCircTransLogData : public TExportDataSet {
public:
    TExportCircTransLogData(const std::vector<const TXarTransLogData*>* entries, std::string title,
                            std::string patronBarcode, std::string itemBarcode, TDateTime beginDate,
                            TDateTime endDate, TConnection* connection);
    // "Transaction Log".
    std::string GetFormatName() const override;
    std::string GetTitle() const override { return title_; }
    TConnection* GetConnection() const override { return connection_; }
    const std::vector<const TXarTransLogData*>& GetEntries() const;
    const std::string& GetPatronBarcode() const { return patronBarcode_; }
    const std::string& GetItemBarcode() const { return itemBarcode_; }
    TDateTime GetBeginDate() const { return beginDate_; }
    TDateTime GetEndDate() const { return endDate_; }

private:
    const std::vector<const TXarTransLogData*>* entries_;
    std::string title_, patronBarcode_, itemBarcode_;
    TDateTime beginDate_, endDate_;
    TConnection* connection_;
};

class TExportCircAuditData : public TExportDataSet {
public:
    TExportCircAuditData(const std::vector<const TXarAuditData*>* entries, std::string title,
                         std::string patronBarcode, std::string itemBarcode, TDateTime beginDate, TDateTime endDate,
                         TConnection* connection);
    // "Audit Trail".
    std::string GetFormatName() const override;
    std::string GetTitle() const override { return title_; }
    TConnection* GetConnection() const override { return connection_; }
    const std::vector<const TXarAuditData*>& GetEntries() const;
    const std::string& GetPatronBarcode() const { return patronBarcode_; }
    const std::string& GetItemBarcode() const { return itemBarcode_; }
    TDateTime GetBeginDate() const { return beginDate_; }
    TDateTime GetEndDate() const { return endDate_; }

private:
    const std::vector<const TXarAuditData*>* entries_;
    std::string title_, patronBarcode_, itemBarcode_;
    TDateTime beginDate_, endDate_;
    TConnection* connection_;
};

class TCircTransLogGenerator : public TFormatGenerator {
public:
    // "Circulation Transactions".
    std::string GetFormatName() const override;
    std::string GetFileFilter() const override { return "|*.*|"; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    std::string GetSelectionText() const override;
    void Generate() override;
    void GenerateBody() override;
};

class TCircTransLogCSVGenerator : public TFormatGenerator {
public:
    std::string GetFormatName() const override { return {}; }
    std::string GetFileFilter() const override { return "|*.*|"; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    void Generate() override;
    void GenerateBody() override;
    // The 30 values of one entry (heading keys' order).
    static std::vector<std::string> Values(const TXarTransLogData& entry, TConnection* connection);
    static std::vector<std::string> Headings();
};

class TCircAuditGenerator : public TFormatGenerator {
public:
    // "Audit Trail Transactions".
    std::string GetFormatName() const override;
    std::string GetFileFilter() const override { return "|*.*|"; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    std::string GetSelectionText() const override;
    void Generate() override;
    void GenerateBody() override;
};

class TCircAuditCSVGenerator : public TFormatGenerator {
public:
    std::string GetFormatName() const override { return {}; }
    std::string GetFileFilter() const override { return "|*.*|"; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    void Generate() override;
    void GenerateBody() override;
    // The 22 values of one entry.
    static std::vector<std::string> Values(const TXarAuditData& entry, TConnection* connection);
    static std::vector<std::string> Headings();
};

// A CSV line of the values: each marked one enclosed in double quotes when
// it holds a comma, a double quote or a line break (its quotes doubled).
std::string CircCSVLine(std::vector<std::string> values, const std::vector<int>& quoted);

}  // namespace halvex
