#pragma once
// The loopback fixture of the units windows' tests: a stand-in server with
// a demo serial per test, alice logged in, and the readers of what the
// server and the Messages windows hold.

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "client/msg_disp_test_support.h"
#include "client/cat/items/item_information_form.h"
#include "client/cat/items/item_record.h"
#include "client/msg_disp_form.h"
#include "client/protocol/management/management_test_support.h"
#include "client/protocol/management/record_manager.h"
#include "client/protocol/search/search_test_support.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/item_units.h"
#include "server/server_test_support.h"

namespace halvex {

class TItemUnitsLoopbackTest : public ui::testing::TUiTest {
protected:
    static void SetUpTestSuite() { server_ = new server::testing::TTestServer(); }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override
    {
        TUiTest::SetUp();
        SetSearchUI(searchUI_);
        InstallItemRecordClass();
        serial_ = server::AddDemoUnitsSerial(server_->Catalogue());
        alice_ = Login("alice");
    }
    void TearDown() override
    {
        if (HasFailure()) {
            for (const std::string& line : MessageLines()) std::cerr << "messages: " << line << "\n";
            for (const auto& message : Responder().Messages()) std::cerr << "box: " << message.text << "\n";
            for (const std::string& line : server_->Log()) std::cerr << "server: " << line << "\n";
        }
        stored_.reset();
        TUiTest::TearDown();
        alice_.reset();
        bob_.reset();
        UninstallItemRecordClass();
        SetSearchUI(nullptr);
    }
    static server::TCatalogue& Catalogue() { return server_->Catalogue(); }
    static std::unique_ptr<server::testing::TClient> Login(const std::string& user,
                                                           const std::string& password = "secret")
    {
        auto client = std::make_unique<server::testing::TClient>(server_->Port(), user, password);
        client->Connection().RequestParameters(pkGeneral, {});
        client->Connection().RequestParameters(pkCirculation, {});
        return client;
    }
    // Every line of the open Messages windows.
    static std::vector<std::string> MessageLines()
    {
        return ::halvex::test::OpenMessageWindowLines();
    }
    TItemInformationForm* OpenItem(int64_t id)
    {
        return TItemInformationForm::ShowItem(std::to_string(id), "128", &alice_->Connection(), nullptr, nullptr);
    }
    // The item as the server keeps it (opened, not locked), until the next call.
    TItemRecord& Stored(int64_t id)
    {
        auto probe = MakePartial<TItemRecord>();
        probe->SetItemID(static_cast<int32_t>(id));
        stored_ = std::make_unique<TRecordManager>(alice_->Link(), std::move(probe),
                                                   std::make_shared<test::TMessageLines>());
        stored_->OpenRecord();
        return dynamic_cast<TItemRecord&>(*stored_->GetRecord());
    }

    static inline server::testing::TTestServer* server_ = nullptr;
    std::shared_ptr<search_test::TSilentSearchUI> searchUI_ = std::make_shared<search_test::TSilentSearchUI>();
    server::TDemoUnitsSerial serial_;
    std::unique_ptr<server::testing::TClient> alice_;
    std::unique_ptr<server::testing::TClient> bob_;

private:
    std::unique_ptr<TRecordManager> stored_;
};

}  // namespace halvex
