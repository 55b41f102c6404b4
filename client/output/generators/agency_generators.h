#pragma once
// Print, Save and E-mail of the agency request windows: the rows of "Manage
// Agency Requests" and of the pull list as fixed columns under bold
// headings, the last column running to 120 (past the right margin).

#include <string>
#include <vector>

#include "client/output/export/format_generator.h"
#include "utilities/date_time.h"

namespace halvex {

// What the list prints of a row of "Manage Agency Requests"; the window's
// row class implements it.
class IAgencyRequestManageRow {
public:
    virtual ~IAgencyRequestManageRow() = default;
    virtual int GetRequestingLocation() const = 0;
    virtual std::string GetCallNumber() const = 0;
    virtual std::string GetAuthor() const = 0;
    virtual std::string GetTitle() const = 0;
    virtual int GetNumberRequested() const = 0;
    virtual int GetNumberSent() const = 0;
    virtual TDateTime GetRequestDate() const = 0;
    virtual TDateTime GetExpireDate() const = 0;
};

// One row of the pull list, filled once from the server's pull-list record.
class TAgencyRequestPullListRecordType {
public:
    TAgencyRequestPullListRecordType(int requestId, int bibId, std::string callNumber, std::string author,
                                     std::string title, int numberToPull, TDateTime requestDate, TDateTime expireDate);
    int GetRequestID() const { return requestId_; }
    int GetBibID() const { return bibId_; }
    const std::string& GetCallNumber() const { return callNumber_; }
    const std::string& GetAuthor() const { return author_; }
    const std::string& GetTitle() const { return title_; }
    int GetNumberToPull() const { return numberToPull_; }
    TDateTime GetRequestDate() const { return requestDate_; }
    TDateTime GetExpireDate() const { return expireDate_; }

private:
    int requestId_, bibId_;
    std::string callNumber_, author_, title_;
    int numberToPull_;
    TDateTime requestDate_, expireDate_;
};

// The rows stay the window's (the list is the window's too).
class TExportCircAgencyRequestData : public TExportDataSet {
public:
    TExportCircAgencyRequestData(const std::vector<const IAgencyRequestManageRow*>* rows, TConnection* connection,
                                 std::string title);
    // "Agency Requests".
    std::string GetFormatName() const override;
    std::string GetTitle() const override { return title_; }
    TConnection* GetConnection() const override { return connection_; }
    const std::vector<const IAgencyRequestManageRow*>& GetRows() const;

private:
    const std::vector<const IAgencyRequestManageRow*>* rows_;
    TConnection* connection_;
    std::string title_;
};

class TExportCircARPullListData : public TExportDataSet {
public:
    TExportCircARPullListData(const std::vector<const TAgencyRequestPullListRecordType*>* rows,
                              TConnection* connection, std::string title);
    // "Agency Request Pull List".
    std::string GetFormatName() const override;
    std::string GetTitle() const override { return title_; }
    TConnection* GetConnection() const override { return connection_; }
    const std::vector<const TAgencyRequestPullListRecordType*>& GetRows() const;

private:
    const std::vector<const TAgencyRequestPullListRecordType*>* rows_;
    TConnection* connection_;
    std::string title_;
};

class TCircAgencyRequestGenerator : public TFormatGenerator {
public:
    std::string GetFormatName() const override { return "Agency Request Records"; }
    std::string GetFileFilter() const override { return "|*.*|"; }
    std::string GetSelectionText() const override { return "All"; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    void Generate() override;
    void GenerateBody() override;
};

class TCircARPullListGenerator : public TFormatGenerator {
public:
    // "Pull List Records".
    std::string GetFormatName() const override;
    std::string GetFileFilter() const override { return "|*.*|"; }
    std::string GetSelectionText() const override { return "All"; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    void Generate() override;
    void GenerateBody() override;
};

}  // namespace halvex
