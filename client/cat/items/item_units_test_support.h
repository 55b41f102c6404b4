#pragma once
// The loopback fixture of the units windows' tests: the item windows' one
// with a demo serial per test, and the reader of what the server holds.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/cat/items/item_information/item_information_form.h"
#include "client/cat/items/item_loopback_test_support.h"
#include "client/cat/items/item_record.h"
#include "client/protocol/management/management_test_support.h"
#include "client/protocol/management/record_manager.h"
#include "server/catalogue/item_units.h"

namespace halvex {

class TItemUnitsLoopbackTest : public TItemLoopbackTest {
protected:
    void SetUp() override
    {
        TItemLoopbackTest::SetUp();
        InstallItemRecordClass();
        serial_ = server::AddDemoUnitsSerial(server_->Catalogue());
        alice_ = Login("alice");
    }
    void TearDown() override
    {
        stored_.reset();
        TItemLoopbackTest::TearDown();
        UninstallItemRecordClass();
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

    server::TDemoUnitsSerial serial_;

private:
    std::unique_ptr<TRecordManager> stored_;
};

}  // namespace halvex
