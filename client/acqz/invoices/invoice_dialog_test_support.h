/*
 * Builds what an invoice dialog needs to run under test: a server, a logged-in connection and an
 * owner window that passes the dialog's owner check. Both worlds create these in that order and
 * take them down from the host back to the server, because the host keeps a bare pointer to the
 * connection and the connection talks to the server. The Xvfb world also installs two program-wide
 * pointers, the connection handler and the shared currency controller, and clears both in its
 * destructor.
 */
#pragma once
// Test support for the invoice window's dialogs: a small invoice window that
// opens them on its connection, a headless world (the stand-in server, alice
// logged in, such a window) and the world of the Xvfb tests (the same on the
// current connection, with the general currency controller holding USD as
// program start installs it, and the user folders of a test).

#include <memory>
#include <optional>
#include <string>

#include "client/acqz/invoices/invoice_discount_form.h"
#include "client/opac/opac_commands.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "components/currency_controller.h"
#include "platform/ui/forms.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex::invoice_test {

// Both bases are needed: the form base makes it a component that can own a dialog, and the
// interface is what the dialog's dynamic_cast looks for in its owner.
class TInvoiceDialogHost : public THalvexForm, public IAcqzInvoiceWindow {
public:
    TInvoiceDialogHost(ui::TComponent* owner, IParameterSource* connection)
        : THalvexForm(owner), connection_(connection)
    {
    }
    IParameterSource* GetInvoiceConnection() override { return connection_; }

private:
    // Borrowed from the world, which must free the host before the connection.
    IParameterSource* connection_;
};

// Check Initialized() before use.
class TInvoiceDialogWorld {
public:
    TInvoiceDialogWorld()
        : server_(std::make_unique<server::testing::TTestServer>()),
          session_(std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret"))
    {
        host_ = ui::Create<TInvoiceDialogHost>(&ui::Application(), &session_->Connection());
    }
    ~TInvoiceDialogWorld()
    {
        ui::TComponent::Free(host_);
        session_.reset();
        server_.reset();
    }
    TInvoiceDialogWorld(const TInvoiceDialogWorld&) = delete;
    TInvoiceDialogWorld& operator=(const TInvoiceDialogWorld&) = delete;

    bool Initialized() const { return session_->IsInitialized(); }
    TInvoiceDialogHost* Host() const { return host_; }
    TConnection& Connection() const { return session_->Connection(); }

private:
    // Must stay declared before session_, whose initializer already asks the server for its port.
    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
    TInvoiceDialogHost* host_ = nullptr;
};

class TInvoiceDialogXvfbWorld {
public:
    explicit TInvoiceDialogXvfbWorld(const std::string& folder)
    {
        // The folders are set up first and removed last, so everything in between runs with them
        // in place.
        folders_.emplace(folder);
        SetConnectionHandler(&handler_);
        server_.emplace();
        server::testing::TClient::Register();
        controller_ = std::make_unique<TCurrencyController>();
        controller_->LoadFormats({
            {std::string("USD"), int64_t(1), int64_t(0), std::string("Dollar"), std::string("$"), int64_t(2),
             std::string("."), int64_t(3), int64_t(1), int64_t(0), int64_t(0), std::string(","), int64_t(1),
             int64_t(1), int64_t(0)},
        });
        // Installs a bare pointer; controller_ keeps the ownership, so the destructor has to
        // install nullptr before that member is destroyed.
        InstallSharedCurrencyController(controller_.get());
        connection_ = server::testing::LogIn(handler_, server_->Port(), "alice", "secret");
        handler_.SetCurrentConnection(connection_);
        LoadOPACParameters(*connection_);
        host_ = ui::Create<TInvoiceDialogHost>(&ui::Application(), connection_);
    }
    ~TInvoiceDialogXvfbWorld()
    {
        // The host goes first because it points at the connection, and the connection is freed
        // while its server still exists.
        ui::TComponent::Free(host_);
        SetConnectionHandler(nullptr);
        InstallSharedCurrencyController(nullptr);
        handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
    }
    TInvoiceDialogXvfbWorld(const TInvoiceDialogXvfbWorld&) = delete;
    TInvoiceDialogXvfbWorld& operator=(const TInvoiceDialogXvfbWorld&) = delete;

    TInvoiceDialogHost* Host() const { return host_; }
    TConnection* Connection() const { return connection_; }

private:
    std::unique_ptr<TCurrencyController> controller_;
    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    TInvoiceDialogHost* host_ = nullptr;
};

}  // namespace halvex::invoice_test
