#pragma once
// What Print, Save and E-mail of "View Requests" produce: the requests of
// one title, holdings record or item, with the record's title and author,
// one row per request in queue order.

#include <memory>
#include <string>
#include <vector>

#include "client/output/export/export_data_set.h"

namespace halvex {

class TXarViewReqData;

class TCircRequestsExportDataSet : public TExportDataSet {
public:
    // requests: not owned; nullptr for none.
    TCircRequestsExportDataSet(int target, TConnection* connection,
                               const std::vector<std::unique_ptr<TXarViewReqData>>* requests, std::string title,
                               std::string author, std::string identifier);

    // "View Requests".
    std::string GetFormatName() const override;
    // "Bib:", "Item:" or "Holdings:" and the identifier; the identifier
    // alone for another target.
    std::string GetTitle() const override { return heading_; }
    TConnection* GetConnection() const override { return connection_; }
    const std::string& GetTitleText() const { return title_; }
    const std::string& GetAuthor() const { return author_; }

    int GetRequestCount() const;
    // An index at or beyond the count gives an empty text.
    std::string GetOrder(int index) const;
    std::string GetRequestType(int index) const;
    std::string GetStatus(int index) const;
    std::string GetLevel(int index) const;
    std::string GetPatronBarcode(int index) const;
    std::string GetPatronName(int index) const;
    std::string GetItemBarcode(int index) const;
    std::string GetExpirationDate(int index) const;
    std::string GetRequestDate(int index) const;
    std::string GetRequestLocation(int index) const;
    std::string GetPickupLocation(int index) const;

private:
    const TXarViewReqData* At(int index) const;

    int target_;
    TConnection* connection_;
    const std::vector<std::unique_ptr<TXarViewReqData>>* requests_;
    std::string title_, author_, identifier_, heading_;
};

// The list's texts of a request: its type, status and level (title-level
// requests with an FRBR level show "Manf", "Expr" or "Work").
std::string RequestTypeText(const TXarViewReqData& request);
std::string RequestStatusText(const TXarViewReqData& request);
std::string RequestLevelText(const TXarViewReqData& request);

}  // namespace halvex
