#pragma once
// A logged-in connection of a handler to the stand-in server on loopback,
// for the editor's tests against it; the record classes its replies are
// read as, and a title fetched as a result list hands it over.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "client/shell/halvex_form.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/init_messages.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/xar_message.h"

namespace halvex::editor_test {

// fieldSearches: the session asks for option 7 too (heading searches from
// the editor's fields).
inline TConnection* LogInToStandIn(TConnectionHandler& handler, int port, const std::string& user,
                                   const std::string& password, bool fieldSearches = false) {
    TConnectionSettings entry;
    entry.Name = "halvex";
    entry.Address = "127.0.0.1";
    entry.Port = port;
    entry.DefaultDatabase = "Default";
    TConnection* connection = handler.AddConnection(entry, true);
    connection->OnNotice = [](TConnection* from, std::unique_ptr<TXarMessage> notice) {
        RouteAPINotice(from, std::move(notice));
    };
    connection->OpenSession();
    TXarInitializeRequest init(connection);
    init.SetString(4, user);
    init.SetString(5, password);
    if (fieldSearches) init.SetBit(7, 2, true);
    init.SetBit(10, 2, true);
    connection->SendRequest(init);
    return connection;
}

// What results and update replies from the stand-in are read as: OPAC
// records, the extended-services replies, MARC records from their octets.
inline void RegisterLoopbackRecordClasses() {
    RegisterOPACRecordClass();
    RegisterExtendedServicesClasses();
    SetMARCRecordFactory([](const std::string& octets, const std::string& syntax) -> TPartialPtr<TXarRecord> {
        return TMARCRecFactory::CreateRecord(octets, syntax);
    });
}

// The title as a result list hands it over (no lock taken), owned by the
// connection.
inline TPartialPtr<TMARCRec> ListedTitle(TConnection* connection, int64_t id) {
    auto search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), "", 1, 12101, std::to_string(id));
    search->Execute();
    EXPECT_EQ(search->GetState(), ssReady);
    TPartialPtr<TXarRecord> found = search->ExtractRecord(1);
    if (!found || !found->GetMARCRecord()) {
        ADD_FAILURE() << "no title " << id;
        return nullptr;
    }
    TPartialPtr<TMARCRec> record = found->GetMARCRecord()->Clone();
    record->SetOwner(connection);
    return record;
}

}  // namespace halvex::editor_test
