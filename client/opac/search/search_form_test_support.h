#pragma once
// What the Search window's tests share: the user's settings in a folder of
// their own, the message texts, the recording stand-in for the windows the
// searches open, the search filters, and the program's connection handler,
// whose current connection the window binds to.

#include <cstdlib>
#include <memory>
#include <string>

#include "client/shell/data_modules.h"
#include "client/opac/opac_commands.h"
#include "client/opac/opac_windows_test_support.h"
#include "client/opac/search/search_filters.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/init_messages.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/search/search_test_support.h"
#include "server/server_test_support.h"

namespace halvex::opac_test {

class TSearchFormTestEnvironment {
public:
    // After the application is up.
    TSearchFormTestEnvironment()
    {
        setenv("HALVEX_CONFIG_DIR", config_.Path().c_str(), 1);
        old_ = ui::Create<TOldMessagesModule>(&ui::Application());
        SetOldMessagesModule(&old_->GetMessageTable());
        SetOPACWindows(Windows);
        SetSearchUI(UI);
        RegisterOPACRecordClass();
        SetMARCRecordFactory([](const std::string& octets, const std::string& syntax) -> TPartialPtr<TXarRecord> {
            return TMARCRecFactory::CreateRecord(octets, syntax);
        });
        InstallSearchFilters();
        SetConnectionHandler(&Handler);
    }
    // Before the application frees its components.
    void FreeModules()
    {
        SetOldMessagesModule(nullptr);
        if (old_) ui::TComponent::Free(old_);
        old_ = nullptr;
    }
    ~TSearchFormTestEnvironment()
    {
        FreeModules();
        Windows->Manager.reset();
        Windows->HeadingSearch.reset();
        SetConnectionHandler(nullptr);
        SetSearchFilterFactory(nullptr);
        SetSearchUI(nullptr);
        SetOPACWindows(nullptr);
        unsetenv("HALVEX_CONFIG_DIR");
    }

    // A new current connection to the port (not opened).
    TConnection* AddConnection(int port, bool generic = false, const std::string& info = "")
    {
        TConnectionSettings entry;
        entry.Name = "halvex";
        entry.Info = info;
        entry.Address = "127.0.0.1";
        entry.Port = port;
        entry.DefaultDatabase = "DEFAULT";
        entry.GenericZ3950 = generic;
        TConnection* connection = Handler.AddConnection(entry, false);
        Handler.SetCurrentConnection(connection);
        return connection;
    }

    // A login with the option bits the program asks for (scan only when
    // wanted) and the login's preloads; nullptr when refused.
    TConnection* LogIn(int port, const std::string& user, const std::string& password, bool scan = true,
                       bool generic = false, const std::string& info = "")
    {
        TConnection* connection = AddConnection(port, generic, info);
        if (!dynamic_cast<TXarConnect*>(connection->OpenSession().get())) return nullptr;
        TXarInitializeRequest init(connection);
        init.SetString(4, user);
        init.SetString(5, password);
        for (int bit : {0, 1, 10, 8, 6}) init.SetBit(bit, 2, true);
        init.SetBit(7, 2, scan);
        connection->SendRequest(init);
        if (!connection->IsInitialized()) return nullptr;
        LoadOPACParameters(*connection);
        return connection->GetParametersLoaded() ? connection : nullptr;
    }

    std::shared_ptr<TRecordingOPACWindows> Windows = std::make_shared<TRecordingOPACWindows>();
    std::shared_ptr<search_test::TSilentSearchUI> UI = std::make_shared<search_test::TSilentSearchUI>();
    TConnectionHandler Handler;

private:
    server::testing::TTempDir config_;
    TOldMessagesModule* old_ = nullptr;
};

}  // namespace halvex::opac_test
