#pragma once
// Test support of the connection windows: a fixture with its own settings
// folders, program INI file, connection handler and the shell's connection
// UI installed; the stand-in server on a free port (users alice/secret,
// bob/builder, carol/changeme who must change it, dora/reasons of the
// customer profile), either as it runs or with
// a hook that answers some requests itself and rewrites replies.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/connect/connect.h"
#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/ber/ber_tag.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/halvex_ini_file.h"
#include "platform/net/tcp_server.h"
#include "platform/ui/ui_testing.h"
#include "server/catalogue.h"
#include "server/halvex_server.h"
#include "server/parameter_table.h"
#include "server/password.h"
#include "server/session.h"
#include "server/test_passwords.h"
#include "utilities/language/language_test_support.h"
#include "utilities/singleton.h"

namespace halvex::connect_test {

// The stand-in server over an empty catalogue and the demo parameters.
class TStandInServer {
public:
    // Answers a request itself (true) by adding its replies, or leaves it to
    // the server's session (false). Runs on the server's client thread.
    using TIntercept = std::function<bool(const TBERValue& pdu, server::TServerSession& session,
                                          std::vector<TBERValue>& replies)>;
    using TRewrite = std::function<void(TBERValue& reply)>;

    // extraParameters: lines of the parameter file added to the demo's (or
    // instead of them).
    explicit TStandInServer(const std::string& extraParameters = "", bool demoParameters = true)
    {
        const std::string pattern = (std::filesystem::temp_directory_path() / "halvex-connect-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        folder_ = mkdtemp(buffer.data()) ? std::string(buffer.data()) : std::string();
        catalogue_ = std::make_unique<server::TCatalogue>(folder_ + "/catalogue.db");
        catalogue_->SetUser({"alice", server::test_passwords::kAlice, false, "librarian"});
        catalogue_->SetUser({"bob", server::test_passwords::kBob, false, "clerk"});
        catalogue_->SetUser({"carol", server::test_passwords::kCarol, true, "librarian"});
        catalogue_->SetUser({"dora", server::test_passwords::kDora, false, "customer"});
        if (demoParameters) parameters_.LoadFile(std::string(HALVEX_SOURCE_DIR) + "/server/demo/parameters.txt");
        if (!extraParameters.empty()) parameters_.LoadText(extraParameters, "test");
    }
    ~TStandInServer()
    {
        if (real_) real_->Stop();
        scripted_.reset();
        real_.reset();
        catalogue_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // The server as it runs; the port.
    int Start(server::TServerIdentity identity = {})
    {
        server::TServerOptions options;
        options.Port = 0;
        options.Identity = std::move(identity);
        real_ = std::make_unique<server::THalvexServer>(*catalogue_, &parameters_, options);
        real_->OnLog = [](const std::string&) {};
        real_->Start();
        return real_->GetPort();
    }

    // The same sessions behind the hooks; the port.
    int StartScripted(TIntercept intercept, TRewrite rewrite = nullptr)
    {
        intercept_ = std::move(intercept);
        rewrite_ = std::move(rewrite);
        scripted_ = std::make_unique<TTcpServer>();
        scripted_->SetBindAddress("127.0.0.1");
        scripted_->SetPort(0);
        scripted_->OnExecute = [this](TTcpServerConnection& connection) { Serve(connection); };
        scripted_->Start();
        return scripted_->GetPort();
    }

    server::TCatalogue& Catalogue() { return *catalogue_; }

    // The scripted server keeps the connection after a refused initialize.
    bool KeepLoginOpen = false;

private:
    void Serve(TTcpServerConnection& connection)
    {
        server::TServerSession session(*catalogue_, &parameters_, server::TServerIdentity(), server::TFaultOptions());
        std::string buffer;
        try {
            while (!connection.IsStopping()) {
                int64_t total = -1;
                if (buffer.empty() || !BERElementComplete(buffer, total)) {
                    buffer += connection.Receive(65536, 100);
                    continue;
                }
                const TBERValue pdu = DecodePDU(buffer.substr(0, static_cast<size_t>(total)));
                buffer.erase(0, static_cast<size_t>(total));
                std::vector<TBERValue> replies;
                bool close = false;
                if (!intercept_ || !intercept_(pdu, session, replies)) {
                    server::TSessionReply reply = session.Handle(pdu);
                    replies = std::move(reply.Pdus);
                    close = reply.CloseConnection;
                }
                for (TBERValue& reply : replies) {
                    if (rewrite_) rewrite_(reply);
                    connection.Write(EncodePDU(reply));
                }
                // A refused login may be tried again on the same connection.
                if (close && !(KeepLoginOpen && pdu.GetChoice() == 20)) return;
            }
        } catch (const std::exception&) {
            // The client went away.
        }
    }

    std::string folder_;
    std::unique_ptr<server::TCatalogue> catalogue_;
    server::TParameterTable parameters_;
    std::unique_ptr<server::THalvexServer> real_;
    std::unique_ptr<TTcpServer> scripted_;
    TIntercept intercept_;
    TRewrite rewrite_;
};

// Windows run offscreen; the settings store, the program INI file and the
// language table are the test's own; a connection handler and the shell's
// connection UI are installed and taken down again.
class TConnectTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        language_ = std::make_unique<testing_support::TLanguageFixture>();
        configFolder_ = std::string(std::getenv("HALVEX_CONFIG_DIR")) + "/";
        handler_ = std::make_unique<TConnectionHandler>();
        SetConnectionHandler(handler_.get());
        Install();
    }
    void TearDown() override
    {
        handler_.reset();
        SetConnectionHandler(nullptr);
        SetConnectionUI(nullptr);
        ui::Application().SetMainForm(nullptr);
        TUiTest::TearDown();
        language_.reset();
    }

    void Install(TConnectSettings settings = {}) { InstallConnectionUI(std::move(settings)); }

    // HALVEX.INI of the test's configuration folder, opened.
    void PutIni(const std::string& content)
    {
        std::filesystem::create_directories(configFolder_);
        std::ofstream(configFolder_ + THalvexIniFile::FileName, std::ios::binary) << content;
        TSingleton<THalvexIniFile>::Instance().Open(configFolder_);
    }
    // One entry per (name, info, port), login through the dialog.
    static std::string ServerEntry(int number, const std::string& name, const std::string& info, int port,
                                   const std::string& extra = "")
    {
        const std::string section = "Server" + std::to_string(number);
        return "[" + section + "]\nName=" + name + "\nInfo=" + info + "\nAddress=127.0.0.1\nPort=" +
               std::to_string(port) + "\nDefaultDatabase=Default\nDisabledLogin=1\n" + extra;
    }

    TConnectionHandler& Handler() { return *handler_; }

    // A main window whose caption carries the location segment.
    ui::TForm* MakeMainForm(const std::string& caption)
    {
        auto* form = ui::Create<ui::TForm>(&ui::Application());
        form->SetCaption(caption);
        ui::Application().SetMainForm(form);
        return form;
    }

    std::unique_ptr<testing_support::TLanguageFixture> language_;
    std::string configFolder_;
    std::unique_ptr<TConnectionHandler> handler_;
};

}  // namespace halvex::connect_test
