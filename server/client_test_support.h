#pragma once
// A connection of the client's own classes to a test server, logged in:
// the tests and benchmarks that drive the server through the real client.

#include <memory>
#include <string>

#include "client/protocol/cat/es_update.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/init_messages.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/xar_message.h"

namespace halvex::server::testing {

// A new connection of the handler to the test server, logged in.
inline TConnection* LogIn(TConnectionHandler& handler, int port, const std::string& user, const std::string& password,
                          const std::string& database = "Default")
{
    TConnectionSettings entry;
    entry.Name = "halvex";
    entry.Address = "127.0.0.1";
    entry.Port = port;
    entry.DefaultDatabase = database;
    TConnection* connection = handler.AddConnection(entry, true);
    connection->OpenSession();
    TXarInitializeRequest init(connection);
    init.SetString(4, user);
    init.SetString(5, password);
    init.SetBit(10, 2, true);  // extended services
    connection->SendRequest(init);
    return connection;
}

class TLoggedInConnection {
public:
    TLoggedInConnection(int port, const std::string& user, const std::string& password,
                        const std::string& database = "Default")
        : connection_(LogIn(handler_, port, user, password, database))
    {
    }
    TConnection& Connection() { return *connection_; }

private:
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
};

// The client's connection to a test server, logged in, with the record
// classes its searches and updates read.
class TClient {
public:
    TClient(int port, const std::string& user, const std::string& password)
        : link_((Register(), port), user, password), connection_(&link_.Connection())
    {
    }
    static void Register()
    {
        RegisterOPACRecordClass();
        RegisterExtendedServicesClasses();
        SetMARCRecordFactory([](const std::string& octets, const std::string& syntax) -> TPartialPtr<TXarRecord> {
            return TMARCRecFactory::CreateRecord(octets, syntax);
        });
    }
    ~TClient() { SetMARCRecordFactory(nullptr); }
    TConnection& Connection() { return *connection_; }
    ISearchConnectionPtr Link() { return SearchConnectionOf(*connection_); }

    // One Update of a MARC record; the response for the validator.
    std::unique_ptr<TXarMessage> Update(int action, const std::string& id, const std::string& iso)
    {
        TXarESUpdateRequest request(connection_, "Default");
        request.SetString(3, "Record update operation");
        request.SetAction(action);
        TPartialPtr<TXarRecord> record = iso.empty() ? nullptr : TMARCRecFactory::CreateRecord(iso, "1.2.840.10003.5.10");
        request.AddSuppliedRecord(id, record.get());
        return connection_->SendRequest(request);
    }

private:
    TLoggedInConnection link_;
    TConnection* connection_ = nullptr;
};

}  // namespace halvex::server::testing
