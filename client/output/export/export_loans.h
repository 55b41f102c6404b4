#pragma once
// The loans of the Loans/Pages window as a data set: the loan lines (of the
// list view, all or the selected ones, or a list given), each with the
// title record searched for it when the data set is completed.

#include <memory>
#include <string>
#include <vector>

#include "client/output/export/export_data_set.h"
#include "utilities/partial_interface.h"

namespace halvex {

namespace ui {
class TListView;
}
class TXarLoanData;
class TXarRecord;

class TExportLoanData : public TExportDataSet {
public:
    // The loans of the view's items (their data), read when completing; the
    // view stays the window's.
    TExportLoanData(ui::TListView* view, TConnection* connection, std::string title);
    // CreateFromList: the loans stay the caller's.
    TExportLoanData(std::vector<TXarLoanData*> loans, TConnection* connection, std::string title);
    ~TExportLoanData() override;

    // "Loan Item Details".
    std::string GetFormatName() const override;
    std::string GetTitle() const override { return title_; }
    TConnection* GetConnection() const override { return connection_; }
    // Searches the title of each loan in turn: by bibliographic number
    // (kind 101) or item barcode (kind 127). A holdings line (104) has no
    // title to search and is passed over with a log line; any other kind
    // stops with a message and answers False, and so does a cancel.
    bool IsComplete() override;

    // Only the view's selected items (the generator's option).
    void SetSelectedOnly(bool selectedOnly) { selectedOnly_ = selectedOnly; }
    bool GetSelectedOnly() const { return selectedOnly_; }
    int GetLoanCount() const { return static_cast<int>(loans_.size()); }
    TXarLoanData* GetLoan(int index) const;
    // Loan index's record; nullptr when its search found none, before
    // completion, and outside the loans.
    TXarRecord* GetLoanRecord(int index) const;
    // The searches answered in the last completion.
    int GetResponseCount() const { return responseCount_; }

private:
    std::string title_;
    TConnection* connection_;
    ui::TListView* view_ = nullptr;
    bool loansGiven_ = false;
    bool selectedOnly_ = false;
    std::vector<TXarLoanData*> loans_;
    std::vector<TPartialPtr<TXarRecord>> records_;
    int responseCount_ = 0;
};

class TExportCustomLoanData : public TExportLoanData {
public:
    using TExportLoanData::TExportLoanData;
    // "Loan Item Single Line Details".
    std::string GetFormatName() const override;
};

}  // namespace halvex
