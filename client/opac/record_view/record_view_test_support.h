#pragma once
// A search manager that passes everything on to the real one and counts the
// records it was asked to fetch again, by position and element set.

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "client/opac/search/titles_search_manager.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/present_messages.h"

namespace halvex::record_view_test {

// A title by its number, as GRS-1 records (the customer's extras come so).
inline TAPISearchPtr GRS1TitleSearch(TConnection& connection, int64_t title)
{
    auto search = TAPISearch::CreateTermSearch(SearchConnectionOf(connection), "DEFAULT", 1, 12101, std::to_string(title));
    search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
    return search;
}

class TCountingSearchManager : public ISearchManager {
public:
    explicit TCountingSearchManager(std::shared_ptr<ISearchManager> inner) : inner_(std::move(inner)) {}

    void ClearRecords() override { inner_->ClearRecords(); }
    void FetchRange(int start, int count) override { inner_->FetchRange(start, count); }
    int GetCount() override { return inner_->GetCount(); }
    TXarRecord* GetRecord(int position) override { return inner_->GetRecord(position); }
    void RefreshRecord(int position, const std::string& elementSetName) override
    {
        ++Refreshes[{position, elementSetName}];
        inner_->RefreshRecord(position, elementSetName);
    }
    bool IsTitleList() override { return inner_->IsTitleList(); }
    std::string GetResultSetName() override { return inner_->GetResultSetName(); }
    TAPISearch* GetSearch() override { return inner_->GetSearch(); }
    std::string GetQueryText() override { return inner_->GetQueryText(); }
    int GetSearchKind() override { return inner_->GetSearchKind(); }
    void ShowResults(bool showFlag) override { inner_->ShowResults(showFlag); }
    TMARCRec* GetMARCRecord(int position) override { return inner_->GetMARCRecord(position); }
    IOPACRecord* GetOPACRecord(int position) override { return inner_->GetOPACRecord(position); }
    void UseBriefElementSets() override { inner_->UseBriefElementSets(); }

    // How often a position was fetched again in an element set.
    int Count(int position, const std::string& elementSetName) const
    {
        const auto found = Refreshes.find({position, elementSetName});
        return found == Refreshes.end() ? 0 : found->second;
    }
    std::map<std::pair<int, std::string>, int> Refreshes;

private:
    std::shared_ptr<ISearchManager> inner_;
};

}  // namespace halvex::record_view_test
