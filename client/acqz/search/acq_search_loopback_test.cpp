// The acquisitions search over the real connection: a manager filled as the
// window fills it, run on every kind's database of the stand-in, finds the
// demo orders, receipts, invoices, payments, accounts and requests its
// keyword rows and filters name; filters a kind does not index leave its
// hits alone.
#include "client/acqz/search/acq_search_runs.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "client/acqz/requests/purchase_request_test_support.h"
#include "client/acqz/search/acq_searches_manager.h"
#include "client/parameters/acquisitions_parameters.h"
#include "server/acquisitions/acq_search_databases.h"

namespace halvex {
namespace {

class AcqSearchLoopbackTest : public request_test::TRequestWindowTest {
protected:
    // Hits by kind caption; -1 for a failed search.
    std::map<std::string, int> Counts(IAcqSearchesManager& manager)
    {
        std::map<std::string, int> counts;
        for (const TAcqSearchKind& kind : AcqSearchKinds()) {
            TAPISearchPtr search = RunAcqSearch(session_->Connection(), manager, kind.Database);
            counts[kind.Caption] = search->GetDiagnosticCount() > 0 ? -1 : search->GetResultCount();
        }
        return counts;
    }
    // The every-record count of each kind (a use no kind indexes).
    std::map<std::string, int> All()
    {
        TAcqSearchFiltersManager manager;
        manager.AddKeywordTerm(1016, "x", -1);
        return Counts(manager);
    }
};

TEST_F(AcqSearchLoopbackTest, EveryKindsDatabaseAnswersTheManagersQuery)
{
    server::AddDemoAcqSearchOrders(server_->Catalogue());
    LogOn("alice", "secret");
    const std::map<std::string, int> all = All();
    for (const auto& [kind, count] : all) EXPECT_GT(count, 0) << kind;

    struct TCase {
        const char* Name;
        std::function<void(TAcqSearchFiltersManager&)> Fill;
        std::map<std::string, int> Expected;  // kinds left out index none of the uses: all their records
    };
    const TCase cases[] = {
        {"a title word: the order line and its receipt",
         [](TAcqSearchFiltersManager& m) { m.AddKeywordTerm(4, "War", -1); },
         {{"Purchase Order", 1}, {"Receipts", 1}, {"Invoices", 0}, {"Purchase Request", 0}}},
        {"title OR author across orders and invoices",
         [](TAcqSearchFiltersManager& m) {
             m.AddKeywordTerm(4, "sea", -1);
             m.AddKeywordTerm(4, "peace", 1);
         },
         {{"Purchase Order", 3}, {"Receipts", 1}, {"Invoices", 5}, {"Purchase Request", 1}}},
        // A kind that indexes no title has all of its records on both sides of AND NOT.
        {"AND NOT and a price filter the orders read",
         [](TAcqSearchFiltersManager& m) {
             m.AddKeywordTerm(4, "war", -1);
             m.AddKeywordTerm(4, "peace", 2);
             m.SetFilterPOPrice(true);
             m.SetPOPrice("0.00", 2);
         },
         {{"Purchase Order", 0}, {"Receipts", 0}, {"Invoices", 0}, {"Payments", 0}, {"Account", 0},
          {"Purchase Request", 0}}},
        {"a free order at price 0",
         [](TAcqSearchFiltersManager& m) {
             m.AddKeywordTerm(4, "war", -1);
             m.SetFilterPOPrice(true);
             m.SetPOPrice("0", 2);
         },
         {{"Purchase Order", 1}, {"Receipts", 1}, {"Invoices", 0}, {"Purchase Request", 0}}},
        {"an invoice number finds its invoice lines and its payment",
         [](TAcqSearchFiltersManager& m) { m.AddKeywordTerm(5002, "INV-7001", -1); },
         {{"Invoices", 1}, {"Payments", 1}}},
        {"an account by its name",
         [](TAcqSearchFiltersManager& m) { m.AddKeywordTerm(5231, "zzzz-no-such", -1); },
         {{"Account", 0}}},
        {"a purchase request by its title",
         [](TAcqSearchFiltersManager& m) { m.AddKeywordTerm(4, "darkness", -1); },
         {{"Purchase Request", 1}, {"Purchase Order", 0}, {"Receipts", 0}, {"Invoices", 0}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TAcqSearchFiltersManager manager;
        manager.SetConnection(&session_->Connection());
        c.Fill(manager);
        const std::map<std::string, int> counts = Counts(manager);
        for (const auto& [kind, count] : counts) {
            const auto expected = c.Expected.find(kind);
            EXPECT_EQ(count, expected == c.Expected.end() ? all.at(kind) : expected->second) << kind;
        }
    }
}

TEST_F(AcqSearchLoopbackTest, TheSearchCarriesTheDescriptionOfItsQuery)
{
    LogOn("alice", "secret");
    TAcqSearchFiltersManager manager;
    manager.SetConnection(&session_->Connection());
    manager.AddKeywordTerm(4, "sea", -1);
    manager.SetFilterOrderStatus(true);
    manager.SetOrderStatuses({2});
    manager.SetFilterOrderType(true);
    manager.SetOrderTypes({"0"});
    TAPISearchPtr search = RunAcqSearch(session_->Connection(), manager, "DEFAULT-ACQ_PO");
    EXPECT_EQ(search->GetQueryText(), "Title: sea and Order Type: " +
                                          TAcquisitionsParameters(&session_->Connection()).GetOrderTypeName(0) +
                                          " and PO Status: On Order");
}

}  // namespace
}  // namespace halvex
