#pragma once
// A logged-in session on the stand-in server for tests of the OPAC's
// windows: the record classes registered, the option bits the program asks
// for, the login's preloads, and keyword searches to start.

#include <string>

#include "client/opac/opac_commands.h"
#include "client/opac/search/search_filters.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/init_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"

namespace halvex::opac_test {

class TOPACSession {
public:
    // Check IsInitialized() afterwards.
    TOPACSession(int port, const std::string& user, const std::string& password)
    {
        RegisterOPACRecordClass();
        SetMARCRecordFactory([](const std::string& octets, const std::string& syntax) -> TPartialPtr<TXarRecord> {
            return TMARCRecFactory::CreateRecord(octets, syntax);
        });
        InstallSearchFilters();
        TConnectionSettings entry;
        entry.Name = "halvex";
        entry.Address = "127.0.0.1";
        entry.Port = port;
        entry.DefaultDatabase = "DEFAULT";
        connection_ = handler_.AddConnection(entry, true);
        if (!dynamic_cast<TXarConnect*>(connection_->OpenSession().get())) return;
        TXarInitializeRequest init(connection_);
        init.SetString(4, user);
        init.SetString(5, password);
        // Search, present, scan, extended services, sort, access control.
        for (int bit : {0, 1, 7, 10, 8, 6}) init.SetBit(bit, 2, true);
        connection_->SendRequest(init);
        if (connection_->IsInitialized()) LoadOPACParameters(*connection_);
    }
    ~TOPACSession() { SetSearchFilterFactory(nullptr); }

    bool IsInitialized() const { return connection_->IsInitialized() && connection_->GetParametersLoaded(); }
    TConnection& Connection() { return *connection_; }
    // For a test that makes the session's connection the program's current one.
    TConnectionHandler& Handler() { return handler_; }

    // A keyword search (any word, use 1016) as the search window builds it.
    TAPISearchPtr Keyword(const std::string& term)
    {
        auto search = TAPISearch::CreateForDatabase(SearchConnectionOf(*connection_), "");
        search->SetWindowCount(5);
        auto leaf = TXarAttrTermQueryNode::Create();
        leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, 1016));
        leaf->GetTerm().GetTerm().SetText(term);
        search->GetSearchRequest().GetQuery().AddNode(kOperatorAnd, std::move(leaf));
        return search;
    }

private:
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
};

}  // namespace halvex::opac_test
