/*
 * Serves three made-up patrons through the search interface so that the result windows can be
 * filled without a connection. The constructor builds all the records, and count and row lookups
 * read that one list; fetching, clearing and refreshing do nothing.
 */
#pragma once
// A fixed result list of patron records for the windows' tests on a real
// display: no server, every record already fetched.

#include <memory>
#include <string>
#include <vector>

#include "client/circ/patron_editor/new_patron_manager.h"
#include "client/circ/patrons/patron_test_support.h"
#include "client/opac/search/titles_search_manager.h"

namespace halvex::patron_windows_test {

class TFixedPatronResults : public ISearchManager {
public:
    TFixedPatronResults()
    {
        using server::DataField;
        const char* people[][5] = {
            {"Reader", "Ada", "1 Library Lane", "Halvex City", "P0001"},
            {"Reader", "Adam", "14 Mill Road", "Old Mill", "P0014"},
            {"Readers", "Ada M.", "3 Story Road", "Halvex City", "P0021"},
        };
        // Ids run from 1 in table order, so Ada is 001 "1" and Ada M. is "3".
        int id = 1;
        for (const auto& p : people) {
            records_.push_back(patron_test::PatronRecord(
                {{"001", std::to_string(id++)},
                 {"015", DataField("  ", {{'a', p[4]}})},
                 {"100", DataField("1 ", {{'a', p[0]}, {'h', p[1]}})},
                 {"270", DataField("1 ", {{'a', p[2]}, {'b', p[3]}, {'e', "10001"}})}}));
        }
    }
    void ClearRecords() override {}
    void FetchRange(int, int) override {}
    int GetCount() override { return static_cast<int>(records_.size()); }
    TXarRecord* GetRecord(int position) override
    {
        // Positions count from 1: 1 gives index 0 and 3 gives index 2, while 0 and 4 give null.
        // The list keeps ownership, so the pointer is good only as long as this object.
        return position >= 1 && position <= GetCount() ? records_[static_cast<size_t>(position - 1)].get() : nullptr;
    }
    void RefreshRecord(int, const std::string&) override {}
    bool IsTitleList() override { return false; }
    std::string GetResultSetName() override { return "default"; }
    TAPISearch* GetSearch() override { return nullptr; }
    std::string GetQueryText() override { return "Patron name: Reader"; }
    int GetSearchKind() override { return 5; }
    void ShowResults(bool) override {}
    // Null for every position; rows are reached through GetRecord.
    TMARCRec* GetMARCRecord(int) override { return nullptr; }
    IOPACRecord* GetOPACRecord(int) override { return nullptr; }
    void UseBriefElementSets() override {}

private:
    std::vector<TPartialPtr<TMARCRec>> records_;
};

}  // namespace halvex::patron_windows_test
